#pragma once

#include "wxDialogEdit.h"

/// The condition edit dialog's base: delete or modify a stop's entry or exit condition.
class wxDialogEditCondition : public wxDialogEdit
{
public:
    explicit wxDialogEditCondition(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxString& title = wxEmptyString,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE);
};
