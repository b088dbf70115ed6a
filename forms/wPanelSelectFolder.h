#pragma once

#include <wx/panel.h>

class wxDirPickerCtrl;
class wxStaticText;

/// The wizard's folder page's base: in the box "Select the folder", a folder picker with a text field (the
/// folder in which the new exhibition's own folder will be made) and a line saying so.
class wPanelSelectFolder : public wxPanel
{
public:
    explicit wPanelSelectFolder(wxWindow* parent, wxWindowID id = wxID_ANY,
                                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(300, 105),
                                long style = wxTAB_TRAVERSAL);

    wxStaticText* m_textHint;
    wxDirPickerCtrl* m_pickerFolder;
};
