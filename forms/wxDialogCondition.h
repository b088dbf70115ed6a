#pragma once

#include "FormKit.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxListBox;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

/// The condition dialog's base: a prompt above a radio box of sentences, a row asking for a number (seconds
/// or metres) and a list to pick an item or a link from, then Ok and Cancel. The radio box is a placeholder
/// until the subclass knows its sentences (`replaceRadioBox`); the parameter row and the list group are shown
/// and hidden through their sizers.
class wxDialogCondition : public wxDialog
{
public:
    wxDialogCondition(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE);
    ~wxDialogCondition() override;

    wxStaticLine* m_staticline;
    wxButton* m_buttonCancel;
    wxFlexGridSizer* m_sizerMain;
    wxBoxSizer* m_sizerPrompt;
    wxTextCtrl* m_textPrompt;
    wxRadioBox* m_radioChoices;
    wxBoxSizer* m_sizerParameter;
    wxStaticText* m_textParameter;
    wxSpinCtrl* m_spinParameter;
    wxFlexGridSizer* m_sizerList;
    wxTextCtrl* m_textList;
    wxListBox* m_listNames;
    wxButton* m_buttonOk;

    /// Puts a radio box with `label` and `choices` (one column, the first selected) in the placeholder's
    /// place, bound to `OnChoiceChange` as the placeholder was.
    void replaceRadioBox(const wxString& label, const wxArrayString& choices);

protected:
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnChoiceChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnListSelect(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnOkClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCancelClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
