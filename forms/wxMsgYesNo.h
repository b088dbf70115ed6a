#pragma once

#include "FormKit.h"

#include <wx/dialog.h>

class wxButton;
class wxStaticBitmap;
class wxStaticText;

/// The question box's base: an icon, the question and the "Yes" and "No" buttons. Its style is the caption
/// alone: no system menu and no close box, so only the buttons end it.
class wxMsgYesNo : public wxDialog
{
public:
    wxMsgYesNo(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxCAPTION);
    ~wxMsgYesNo() override;

    wxButton* m_buttonYes;
    wxButton* m_buttonNo;
    wxStaticBitmap* m_bitmapIcon;
    wxStaticText* m_textMessage;

protected:
    virtual void OnYesClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
