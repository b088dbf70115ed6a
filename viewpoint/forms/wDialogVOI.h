#pragma once

#include "FormKit.h"

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/listctrl.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxListBox;
class wxPanel;
class wxSplitterWindow;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;

/// The stop-viewpoint dialog's base. Above, an outer splitter holds an inner one with the computation pane
/// (empty: the subclass puts the computation panel into its sizer) and the zone thumbnails; below, the
/// available items, the buttons that move them and the items to include, each list with an icon view that
/// starts disabled and hidden. The zone row ("Zone:" and the zone choice) is built hidden and stays so: the
/// thumbnails choose the zone. The sashes go to 165 pixels from the top and to the middle on the first idle
/// event, once the dialog has its size.
///
/// The ">" button and a double click on an available item share `OnIncludeClick`; "<" and a double click on
/// an included item share `OnRemoveClick`. Under the splitter, a row with a warning sign and a text, built
/// hidden, says what a computed view leaves unseen; below it "Close" ends the dialog; it is the dialog's
/// escape button, so the Escape key and the close box end it the same way.
class wDialogVOI : public wxDialog
{
public:
    wDialogVOI(wxWindow* parent, wxWindowID id = wxID_ANY,
               const wxString& title = _("Compute Stop Viewpoint"), const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(550, 400), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~wDialogVOI() override;

    wxSplitterWindow* m_splitterOuter;
    wxSplitterWindow* m_splitterInner;
    wxPanel* m_panelComputation;
    wxBoxSizer* m_sizerComputation;
    wxListCtrl* m_listCtrlZones;
    wxBoxSizer* m_sizerZone;
    wxChoice* m_choiceZone;
    wxListBox* m_listBoxAvailable;
    wxListCtrl* m_listCtrlAvailable;
    wxButton* m_buttonInclude;
    wxButton* m_buttonRemove;
    wxStaticLine* m_staticline;
    wxButton* m_buttonIncludeAll;
    wxButton* m_buttonRemoveAll;
    wxListBox* m_listBoxIncluded;
    wxListCtrl* m_listCtrlIncluded;
    wxBitmapButton* m_buttonMoveDown;
    wxBitmapButton* m_buttonMoveUp;
    wxBoxSizer* m_sizerViewWarning;
    wxStaticBitmap* m_bitmapViewWarning;
    wxStaticText* m_textViewWarning;
    wxButton* m_buttonClose;

protected:
    virtual void OnZoneThumbnailSelect(wxListEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnZoneChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAvailableSelect(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIncludeClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAvailableIconActivate(wxListEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAvailableIconSelect(wxListEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRemoveClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIncludeAllClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRemoveAllClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIncludedSelect(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIncludedIconActivate(wxListEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIncludedIconSelect(wxListEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMoveDownClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMoveUpClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCloseClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
