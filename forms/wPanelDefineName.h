#pragma once

#include <wx/panel.h>

class wxTextCtrl;

/// The wizard's name page's base: in the box "Insert the name of the exhibition", the label "Name" and an
/// empty text field.
class wPanelDefineName : public wxPanel
{
public:
    explicit wPanelDefineName(wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(300, 105),
                              long style = wxTAB_TRAVERSAL);

    wxTextCtrl* m_textName;
};
