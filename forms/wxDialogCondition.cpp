/*
 * Builds the condition dialog from the shared behaviour-dialog parts: a prompt column with a
 * placeholder radio box, a row with a label and a number, and a single-choice list with its own
 * prompt, then the separator and the Ok and Cancel buttons. The close event, the radio box, the
 * list and both buttons go to virtual handlers that skip by default; the destructor undoes each
 * binding. replaceRadioBox swaps the placeholder later and keeps the binding on the current box.
 */
#include "wxDialogCondition.h"

#include "BehaviourDialogParts.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxDialogCondition::wxDialogCondition(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    m_sizerMain = qem::forms::makeColumnGrid(1);
    m_sizerMain->SetMinSize(wxSize(300, 400));

    // The prompt column, the parameter row and the list group.
    wxFlexGridSizer* groups = qem::forms::makeColumnGrid(-1);
    // makePromptColumn fills in m_textPrompt and m_radioChoices through its arguments; the Bind
    // calls below depend on that.
    m_sizerPrompt = qem::forms::makePromptColumn(this, _("Contitions"), m_textPrompt, m_radioChoices);
    groups->Add(m_sizerPrompt, 1, wxEXPAND | wxALL, 5);

    m_sizerParameter = new wxBoxSizer(wxHORIZONTAL);
    // The label starts empty, for a subclass to fill in.
    m_textParameter = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_textParameter->Wrap(-1);
    m_sizerParameter->Add(m_textParameter, 0, wxALIGN_CENTER_VERTICAL, 5);
    // An empty 0 by 0 spacer whose 5-pixel border makes a gap between the label and the number.
    m_sizerParameter->Add(0, 0, 0, wxALL, 5);
    // Accepts whole numbers from 0 to 60 and starts at 4.
    m_spinParameter = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 0, 60, 4);
    m_sizerParameter->Add(m_spinParameter, 0, 0, 5);
    // A fixed 75-pixel-wide blank after the number.
    m_sizerParameter->Add(75, 0, 0, 0, 5);
    groups->Add(m_sizerParameter, 1, wxEXPAND | wxALL, 5);

    m_sizerList = qem::forms::makeColumnGrid(-1);
    m_textList = qem::forms::makePromptText(this, 0);
    m_sizerList->Add(m_textList, 0, wxEXPAND, 5);
    // Single selection, so at most one name is chosen; the height is fixed at 115 pixels and the
    // width follows the column.
    m_listNames = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 115), 0, nullptr, wxLB_SINGLE);
    m_sizerList->Add(m_listNames, 0, wxEXPAND, 5);
    groups->Add(m_sizerList, 1, wxEXPAND | wxALL, 5);

    // This call fills in m_staticline, m_buttonOk and m_buttonCancel, so it must run before they
    // are bound below.
    qem::forms::finishBehaviourDialog(this, m_sizerMain, groups, m_staticline, m_buttonOk, m_buttonCancel);

    Bind(wxEVT_CLOSE_WINDOW, &wxDialogCondition::OnClose, this);
    m_radioChoices->Bind(wxEVT_RADIOBOX, &wxDialogCondition::OnChoiceChange, this);
    m_listNames->Bind(wxEVT_LISTBOX, &wxDialogCondition::OnListSelect, this);
    m_buttonOk->Bind(wxEVT_BUTTON, &wxDialogCondition::OnOkClick, this);
    m_buttonCancel->Bind(wxEVT_BUTTON, &wxDialogCondition::OnCancelClick, this);
}

wxDialogCondition::~wxDialogCondition()
{
    Unbind(wxEVT_CLOSE_WINDOW, &wxDialogCondition::OnClose, this);
    m_radioChoices->Unbind(wxEVT_RADIOBOX, &wxDialogCondition::OnChoiceChange, this);
    m_listNames->Unbind(wxEVT_LISTBOX, &wxDialogCondition::OnListSelect, this);
    m_buttonOk->Unbind(wxEVT_BUTTON, &wxDialogCondition::OnOkClick, this);
    m_buttonCancel->Unbind(wxEVT_BUTTON, &wxDialogCondition::OnCancelClick, this);
}

void wxDialogCondition::replaceRadioBox(const wxString& label, const wxArrayString& choices)
{
    // Unbind before the pointer changes and Bind after, so only the current radio box reaches
    // OnChoiceChange and the destructor unbinds the right one.
    m_radioChoices->Unbind(wxEVT_RADIOBOX, &wxDialogCondition::OnChoiceChange, this);
    m_radioChoices = qem::forms::replaceRadioBox(m_radioChoices, m_sizerPrompt, label, choices);
    m_radioChoices->Bind(wxEVT_RADIOBOX, &wxDialogCondition::OnChoiceChange, this);
}
