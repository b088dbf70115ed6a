#pragma once

#include "wxDialogEdit.h"

/// The transition edit dialog's base: delete or modify a transition of a tour.
class wxDialogEditTransition : public wxDialogEdit
{
public:
    explicit wxDialogEditTransition(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& title = wxEmptyString,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
};
