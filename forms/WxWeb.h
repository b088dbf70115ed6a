#pragma once

#include "FormKit.h"

#include <wx/frame.h>

class wxBoxSizer;
class wxPanel;
class wxSplitterWindow;
class wxTextCtrl;
class wxToolBar;

/// The viewer frame's base: a splitter with, on the left, the browser's tool bar ("Go Back", "Go Forward",
/// "Go Home") and address field above the room the browser panel takes in `m_sizerLeft`, and on the right an
/// empty pane whose `m_sizerRight` takes the 3-D view. The sash stands at 512 pixels once the frame has its
/// size, then stays where the user puts it; both panes share a change of width.
class WxWeb : public wxFrame
{
public:
    /// The browser's tools.
    enum ToolId
    {
        ID_GO_BACK = 0,
        ID_GO_FORWARD = 1,
        ID_GO_HOME = 2,
    };

    explicit WxWeb(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(1024, 700),
                   long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~WxWeb() override;

    wxSplitterWindow* m_splitter;
    wxPanel* m_panelLeft;
    wxBoxSizer* m_sizerLeft;
    wxToolBar* m_toolBar;
    wxTextCtrl* m_textAddress;
    wxPanel* m_panelRight;
    wxBoxSizer* m_sizerRight;

protected:
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSize(wxSizeEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAddressEnter(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnGoBackClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnGoForwardClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnGoHomeClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
