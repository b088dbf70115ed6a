#pragma once

#include "FormKit.h"

#include <wx/dialog.h>
#include <wx/intl.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxTextCtrl;

/// The constraint dialog's base, 250 x 390 at least, inside the static box "Properties": the id field and the
/// type choice (empty: the subclass lists the engine's type names), the number panel (weight "1", desired,
/// minimum and maximum values, start and end time "0", enabled or disabled as a whole), the type section and
/// "Cancel" and "OK". The type section's four rows, "Horizontal" (set), "Descriptor:" (the six relative
/// places, "LEFT" chosen) and the two "Object:" choices (empty), are each a sizer of their own, to be shown
/// or hidden as a whole.
///
/// The id field reports losing the focus; its handler must let the event go on, as the default does.
class wxConstraint : public wxDialog
{
public:
    wxConstraint(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Constraint"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(250, 390),
                 long style = wxDEFAULT_DIALOG_STYLE);
    ~wxConstraint() override;

    wxTextCtrl* m_textCtrlId;
    wxChoice* m_choiceType;
    wxPanel* m_panelNumbers;
    wxTextCtrl* m_textCtrlWeight;
    wxTextCtrl* m_textCtrlDesired;
    wxTextCtrl* m_textCtrlMin;
    wxTextCtrl* m_textCtrlMax;
    wxTextCtrl* m_textCtrlStartTime;
    wxTextCtrl* m_textCtrlEndTime;
    wxBoxSizer* m_sizerHorizontal;
    wxCheckBox* m_checkHorizontal;
    wxBoxSizer* m_sizerDescriptor;
    wxChoice* m_choiceDescriptor;
    wxBoxSizer* m_sizerObject1;
    wxChoice* m_choiceObject1;
    wxBoxSizer* m_sizerObject2;
    wxChoice* m_choiceObject2;
    wxButton* m_buttonCancel;
    wxButton* m_buttonOk;

protected:
    virtual void OnCancelClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIdKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnTypeChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnObject1Change(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnObject2Change(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnOkClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
