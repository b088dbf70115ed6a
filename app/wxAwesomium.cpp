#include "wxAwesomium.h"

#include "FormKit.h"
#include "NaviLink.h"

#include <wx/sizer.h>
#include <wx/webview.h>

wxAwesomium::wxAwesomium(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL, "panel")
{
    mWebView = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, size,
                              wxWebViewBackendWebKit);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mWebView, 1, wxEXPAND, 0);
    SetSizer(sizer);
}

std::string wxAwesomium::addressToLoad(const std::string& address)
{
    return qem::completeAddress(address);
}

void wxAwesomium::loadURL(const std::string& address)
{
    mWebView->LoadURL(qem::toWx(addressToLoad(address)));
}

void wxAwesomium::goToHistoryOffset(int offset)
{
    if (offset < 0 && mWebView->CanGoBack())
        mWebView->GoBack();
    else if (offset > 0 && mWebView->CanGoForward())
        mWebView->GoForward();
}
