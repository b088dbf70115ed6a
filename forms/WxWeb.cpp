#include "WxWeb.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>

namespace {

/// The picture for a tool: the desktop theme's plain glyph of that name at the tool bar's size when it has
/// one, else the art provider's picture. A theme may give a light grey glyph, which it means to be drawn in
/// the colour of text, and which drawn as it is looks like a tool that is disabled: a picture all in greys
/// takes the colour of the tool bar's text, keeping its shape, so that a tool that works looks so beside one
/// that does not.
wxBitmap toolPicture(const char* glyph, const wxArtID& art)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(glyph, wxART_OTHER, wxSize(24, 24));
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(art, wxART_OTHER);
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const unsigned char* rgb = image.GetData();
    const std::size_t pixels = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    for (std::size_t i = 0; i < pixels; ++i) {
        const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        if (image.GetAlpha()[i] > 0 && (std::abs(r - g) > 8 || std::abs(g - b) > 8 || std::abs(r - b) > 8))
            return bitmap; // a picture in colour is drawn as it is
    }
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), text.Red(), text.Green(), text.Blue());
    return wxBitmap(image);
}

} // namespace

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
    m_toolBar->AddTool(ID_GO_BACK, _("Go Back"), toolPicture("go-previous-symbolic", wxART_GO_BACK));
    m_toolBar->AddTool(ID_GO_FORWARD, _("Go Forward"), toolPicture("go-next-symbolic", wxART_GO_FORWARD));
    m_toolBar->AddTool(ID_GO_HOME, _("Go Home"), toolPicture("go-home-symbolic", wxART_GO_HOME));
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
