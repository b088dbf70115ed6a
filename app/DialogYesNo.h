#pragma once

#include "wxMsgYesNo.h"

/// The program's yes/no question box with the question icon. Made as a local object and shown modal, it
/// ends with the toolkit's yes code 2 (wxYES) or no code 8 (wxNO); callers take anything but 2 as no. The
/// box fits its question without wrapping it.
class DialogYesNo : public wxMsgYesNo
{
public:
    /// `title` and `message` are already translated.
    DialogYesNo(wxWindow* parent, const wxString& title, const wxString& message);

protected:
    void OnYesClick(wxCommandEvent& event) override;
    void OnNoClick(wxCommandEvent& event) override;
};
