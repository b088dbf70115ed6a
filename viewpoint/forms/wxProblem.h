#pragma once

#include "FormKit.h"

#include <wx/panel.h>

class wxButton;
class wxListBox;
class wxTextCtrl;

/// The problem panel's base, 250 x 475 at least, inside the static box "Problem": the position bounds and the
/// look-at bounds (each a "Get scene bounds" button and six fields, minimum and maximum x, y, z), the roll
/// and vertical field-of-view ranges (two fields each), the constraint list and "Add", "Remove" and "Edit",
/// of which the last two start disabled. Every field is empty at first; the subclass writes them.
///
/// The sixteen fields report losing the focus; their handlers must let the event go on (the toolkit needs
/// it), as the defaults do.
class wxProblem : public wxPanel
{
public:
    wxProblem(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(250, 475), long style = wxTAB_TRAVERSAL);
    ~wxProblem() override;

    wxButton* m_buttonPositionSceneBounds;
    wxTextCtrl* m_textCtrlPositionMinX;
    wxTextCtrl* m_textCtrlPositionMinY;
    wxTextCtrl* m_textCtrlPositionMinZ;
    wxTextCtrl* m_textCtrlPositionMaxX;
    wxTextCtrl* m_textCtrlPositionMaxY;
    wxTextCtrl* m_textCtrlPositionMaxZ;
    wxButton* m_buttonLookAtSceneBounds;
    wxTextCtrl* m_textCtrlLookAtMinX;
    wxTextCtrl* m_textCtrlLookAtMinY;
    wxTextCtrl* m_textCtrlLookAtMinZ;
    wxTextCtrl* m_textCtrlLookAtMaxX;
    wxTextCtrl* m_textCtrlLookAtMaxY;
    wxTextCtrl* m_textCtrlLookAtMaxZ;
    wxTextCtrl* m_textCtrlRollMin;
    wxTextCtrl* m_textCtrlRollMax;
    wxTextCtrl* m_textCtrlFovMin;
    wxTextCtrl* m_textCtrlFovMax;
    wxListBox* m_listBoxConstraints;
    wxButton* m_buttonAdd;
    wxButton* m_buttonRemove;
    wxButton* m_buttonEdit;

protected:
    virtual void OnPositionSceneBoundsClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMinXKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMinYKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMinZKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMaxXKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMaxYKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPositionMaxZKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtSceneBoundsClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMinXKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMinYKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMinZKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMaxXKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMaxYKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLookAtMaxZKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRollMinKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRollMaxKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFovMinKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFovMaxKillFocus(wxFocusEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnConstraintSelect(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAddClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRemoveClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEditClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
