#pragma once

#include <wx/panel.h>

class wxFilePickerCtrl;

/// The wizard's environment page's base: in the box "Select the environment file", a file picker with a
/// text field for the environment model (qem::forms::environmentWildcard).
class wPanelSelectEnvironment : public wxPanel
{
public:
    explicit wPanelSelectEnvironment(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxSize(300, 105), long style = wxTAB_TRAVERSAL);

    wxFilePickerCtrl* m_pickerEnvironment;
};
