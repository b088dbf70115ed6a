#pragma once

#include "FormKit.h"

#include <wx/dialog.h>

class wxBitmapButton;
class wxButton;
class wxRadioBox;
class wxStaticLine;
class wxStaticText;

/// The start dialog's base: the viewer and editor buttons (the application choice), the sample question
/// with "Yes" and "No", the language choice and the manual button. The title starts empty; the subclass
/// sets every text that depends on the language.
class wxSelectApplication : public wxDialog
{
public:
    explicit wxSelectApplication(wxWindow* parent, wxWindowID id = wxID_ANY,
                                 const wxString& title = wxEmptyString,
                                 const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxSize(310, 290), long style = wxDEFAULT_DIALOG_STYLE);
    ~wxSelectApplication() override;

    wxBitmapButton* m_buttonViewer;
    wxBitmapButton* m_buttonEditor;
    wxStaticText* m_textMessage;
    wxButton* m_buttonYes;
    wxButton* m_buttonNo;
    wxStaticLine* m_staticline;
    wxRadioBox* m_radioLanguage;
    wxButton* m_buttonManual;

protected:
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnViewerClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEditorClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnYesClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLanguageChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnManualClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
