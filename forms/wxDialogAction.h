#pragma once

#include "FormKit.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxRadioBox;
class wxStaticLine;
class wxTextCtrl;

/// The action dialog's base: a prompt above a radio box of actions, then Ok and Cancel. The radio box is a
/// placeholder until the subclass knows its sentences (`replaceRadioBox`).
class wxDialogAction : public wxDialog
{
public:
    wxDialogAction(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE);
    ~wxDialogAction() override;

    wxStaticLine* m_staticline;
    wxButton* m_buttonCancel;
    wxFlexGridSizer* m_sizerMain;
    wxBoxSizer* m_sizerPrompt;
    wxTextCtrl* m_textPrompt;
    wxRadioBox* m_radioChoices;
    wxButton* m_buttonOk;

    /// Puts a radio box with `label` and `choices` (one column, the first selected) in the placeholder's
    /// place, bound to `OnChoiceChange` as the placeholder was.
    void replaceRadioBox(const wxString& label, const wxArrayString& choices);

protected:
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnChoiceChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnOkClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCancelClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
