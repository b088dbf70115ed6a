#pragma once

#include "FormKit.h"

#include <wx/dialog.h>

class wxButton;
class wxHyperlinkCtrl;
class wxStaticText;

/// The help dialog's base: the user manual's label and its "Open PDF" button, the video introduction's label
/// and its link, on a white panel.
class wxHelp : public wxDialog
{
public:
    wxHelp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = wxDEFAULT_DIALOG_STYLE);
    ~wxHelp() override;

    wxStaticText* m_textManual;
    wxButton* m_buttonOpenPdf;
    wxStaticText* m_textVideo;
    wxHyperlinkCtrl* m_linkVideo;

protected:
    virtual void OnOpenPdfClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
