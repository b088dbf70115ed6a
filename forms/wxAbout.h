#pragma once

#include <wx/dialog.h>

/// The about box: the program's credits on a white panel. Used as it is; it has no handlers.
class wxAbout : public wxDialog
{
public:
    wxAbout(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxDEFAULT_DIALOG_STYLE);
};
