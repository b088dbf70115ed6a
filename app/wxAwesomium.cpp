/*
 * Wraps one WebKit web view in a panel it fills, passes loads and history steps on to it, and
 * keeps canGoBack from counting the empty page the view starts on.
 */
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
    // Only one step whatever the offset's size: -3 goes back a single page, and a step with no
    // page that way does nothing.
    if (offset < 0 && canGoBack())
        mWebView->GoBack();
    else if (offset > 0 && canGoForward())
        mWebView->GoForward();
}

bool wxAwesomium::canGoBack() const
{
    if (!mWebView->CanGoBack())
        return false;
    // Only the empty page it started with lies behind the first address loaded.
    for (const wxSharedPtr<wxWebViewHistoryItem>& item : mWebView->GetBackwardHistory())
        if (item->GetUrl() != wxWebViewDefaultURLStr)
            return true;
    return false;
}

bool wxAwesomium::canGoForward() const
{
    return mWebView->CanGoForward();
}
