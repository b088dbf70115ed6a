#include "WxWeb.h"

#include <wx/artprov.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

WxWeb::WxWeb(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
             long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    SetSizeHints(wxSize(700, 625), wxDefaultSize);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_splitter = new wxSplitterWindow(this, wxID_ANY);
    m_splitter->SetSashGravity(0.5);
    m_splitter->SetMinimumPaneSize(1);

    m_panelLeft = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_sizerLeft = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxToolBar(m_panelLeft, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(24, 24));
    m_toolBar->AddTool(ID_GO_BACK, _("Go Back"), wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_OTHER));
    m_toolBar->AddTool(ID_GO_FORWARD, _("Go Forward"),
                       wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_OTHER));
    m_toolBar->AddTool(ID_GO_HOME, _("Go Home"), wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_OTHER));
    m_toolBar->Realize();
    m_sizerLeft->Add(m_toolBar, 0, wxEXPAND, 5);
    m_textAddress = new wxTextCtrl(m_panelLeft, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PROCESS_ENTER);
    m_sizerLeft->Add(m_textAddress, 0, wxALL | wxEXPAND, 5);
    // The browser panel comes below, taking the rest of the height.
    m_panelLeft->SetSizer(m_sizerLeft);
    m_panelLeft->Layout();

    m_panelRight = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_sizerRight = new wxBoxSizer(wxVERTICAL);
    m_panelRight->SetSizer(m_sizerRight);
    m_panelRight->Layout();

    m_splitter->SplitVertically(m_panelLeft, m_panelRight, 512);
    qem::forms::setSashOnFirstIdle(m_splitter, 512);
    column->Add(m_splitter, 1, wxEXPAND, 0);

    SetSizer(column);
    Layout();

    Bind(wxEVT_CLOSE_WINDOW, &WxWeb::OnClose, this);
    Bind(wxEVT_SIZE, &WxWeb::OnSize, this);
    m_textAddress->Bind(wxEVT_TEXT_ENTER, &WxWeb::OnAddressEnter, this);
    m_toolBar->Bind(wxEVT_TOOL, &WxWeb::OnGoBackClick, this, ID_GO_BACK);
    m_toolBar->Bind(wxEVT_TOOL, &WxWeb::OnGoForwardClick, this, ID_GO_FORWARD);
    m_toolBar->Bind(wxEVT_TOOL, &WxWeb::OnGoHomeClick, this, ID_GO_HOME);
}

WxWeb::~WxWeb()
{
    Unbind(wxEVT_CLOSE_WINDOW, &WxWeb::OnClose, this);
    Unbind(wxEVT_SIZE, &WxWeb::OnSize, this);
    m_textAddress->Unbind(wxEVT_TEXT_ENTER, &WxWeb::OnAddressEnter, this);
    m_toolBar->Unbind(wxEVT_TOOL, &WxWeb::OnGoBackClick, this, ID_GO_BACK);
    m_toolBar->Unbind(wxEVT_TOOL, &WxWeb::OnGoForwardClick, this, ID_GO_FORWARD);
    m_toolBar->Unbind(wxEVT_TOOL, &WxWeb::OnGoHomeClick, this, ID_GO_HOME);
}
