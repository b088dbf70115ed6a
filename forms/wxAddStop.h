#pragma once

#include "FormKit.h"

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxCheckListBox;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;

/// The add-stops dialog's base: a check list of stops with "Select All", "Unselect All" and "Invert
/// Selection" under it, then OK and Cancel. Cancel has no handler: the toolkit ends the dialog with its
/// cancel code. OK's handler skips by default, so the toolkit's own OK ends the dialog unless the subclass
/// keeps the event.
class wxAddStop : public wxDialog
{
public:
    explicit wxAddStop(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Tour"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, 250),
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~wxAddStop() override;

    wxCheckListBox* m_checkListStops;
    wxButton* m_buttonSelectAll;
    wxButton* m_buttonUnselectAll;
    wxButton* m_buttonInvertSelection;
    wxStdDialogButtonSizer* m_sdbSizer;
    wxButton* m_sdbSizerOK;
    wxButton* m_sdbSizerCancel;
    wxStaticText* m_textPrompt;
    wxStaticLine* m_staticline;

protected:
    virtual void OnSelectAllClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnUnselectAllClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnInvertSelectionClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnOkClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
