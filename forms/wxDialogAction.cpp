/*
 * Builds the action dialog from the shared behaviour-dialog parts: a main one-column grid, a
 * prompt column holding the prompt text and a placeholder radio box, then the separator and the Ok
 * and Cancel buttons. The close event, the radio box and both buttons go to virtual handlers that
 * skip by default, and the destructor undoes each binding.
 */
#include "wxDialogAction.h"

#include "BehaviourDialogParts.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

wxDialogAction::wxDialogAction(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    m_sizerMain = qem::forms::makeColumnGrid(1);
    m_sizerMain->SetMinSize(wxSize(300, 250));

    wxFlexGridSizer* groups = qem::forms::makeColumnGrid(-1);
    // makePromptColumn fills in m_textPrompt and m_radioChoices through its arguments; the Bind
    // calls below depend on that.
    m_sizerPrompt = qem::forms::makePromptColumn(this, _("Actions"), m_textPrompt, m_radioChoices);
    groups->Add(m_sizerPrompt, 1, wxEXPAND | wxALL, 5);

    // This call fills in m_staticline, m_buttonOk and m_buttonCancel the same way, so it must run
    // before those buttons are bound.
    qem::forms::finishBehaviourDialog(this, m_sizerMain, groups, m_staticline, m_buttonOk, m_buttonCancel);

    Bind(wxEVT_CLOSE_WINDOW, &wxDialogAction::OnClose, this);
    m_radioChoices->Bind(wxEVT_RADIOBOX, &wxDialogAction::OnChoiceChange, this);
    m_buttonOk->Bind(wxEVT_BUTTON, &wxDialogAction::OnOkClick, this);
    m_buttonCancel->Bind(wxEVT_BUTTON, &wxDialogAction::OnCancelClick, this);
}

wxDialogAction::~wxDialogAction()
{
    Unbind(wxEVT_CLOSE_WINDOW, &wxDialogAction::OnClose, this);
    m_radioChoices->Unbind(wxEVT_RADIOBOX, &wxDialogAction::OnChoiceChange, this);
    m_buttonOk->Unbind(wxEVT_BUTTON, &wxDialogAction::OnOkClick, this);
    m_buttonCancel->Unbind(wxEVT_BUTTON, &wxDialogAction::OnCancelClick, this);
}

void wxDialogAction::replaceRadioBox(const wxString& label, const wxArrayString& choices)
{
    // The old box is unbound while the pointer still names it, and the new one is bound after.
    // That way exactly one radio box is tied to OnChoiceChange, and the destructor's Unbind
    // reaches the current one.
    m_radioChoices->Unbind(wxEVT_RADIOBOX, &wxDialogAction::OnChoiceChange, this);
    m_radioChoices = qem::forms::replaceRadioBox(m_radioChoices, m_sizerPrompt, label, choices);
    m_radioChoices->Bind(wxEVT_RADIOBOX, &wxDialogAction::OnChoiceChange, this);
}
