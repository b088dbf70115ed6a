#pragma once

#include "FormKit.h"

#include <wx/dialog.h>
#include <wx/intl.h>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

/// The display settings dialog's base: where the description panel is anchored, its width and height with
/// their units (percentage of the window or pixels), its opacity and a transparent background. There is no OK
/// or Cancel: every change goes to its handler at once. Each spin control's typing (text) and its committed
/// change (spin) reach the same handler, since the toolkit tells the spin change only when typing ends.
class dOSDSettings : public wxDialog
{
public:
    explicit dOSDSettings(wxWindow* parent, wxWindowID id = wxID_ANY,
                          const wxString& title = _("Informative Display Settings"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE);
    ~dOSDSettings() override;

    wxChoice* m_choiceAlignment;
    wxSpinCtrl* m_spinWidth;
    wxChoice* m_choiceWidthUnit;
    wxSpinCtrl* m_spinHeight;
    wxChoice* m_choiceHeightUnit;
    wxSpinCtrl* m_spinOpacity;
    wxCheckBox* m_checkTransparent;

protected:
    virtual void OnAlignmentChoice(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnWidthChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnWidthUnitChoice(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnHeightChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnHeightUnitChoice(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnOpacityChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnTransparentCheck(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
