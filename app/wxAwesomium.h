#pragma once

// The viewer's browser panel: a panel holding one web view of the toolkit (the WebKit engine), which renders
// its pages and takes keys, mouse, focus and painting itself. The viewer frame loads addresses into it and
// steps through its history.

#include <wx/panel.h>

#include <string>

class wxWebView;

class wxAwesomium : public wxPanel
{
public:
    /// A panel of `size` in `parent` (name "panel"), its web view filling it and showing an empty page.
    wxAwesomium(wxWindow* parent, const wxSize& size);

    /// Loads `address` (UTF-8) as addressToLoad completes it.
    void loadURL(const std::string& address);
    /// One step back (a negative offset) or forward (a positive one) in the web view's history; nothing when
    /// there is no page that way (canGoBack, canGoForward), or for 0.
    void goToHistoryOffset(int offset);
    /// Whether a step back leads to a page: the empty page the web view starts with is none, so that the
    /// first address loaded has nothing behind it.
    bool canGoBack() const;
    /// Whether a step forward leads to a page.
    bool canGoForward() const;

    /// What loadURL loads for an address typed or linked: "http://" in front when it names no scheme of its
    /// own (qem::completeAddress); the empty address gives "http://".
    static std::string addressToLoad(const std::string& address);

    wxWebView* getWebView() const { return mWebView; }

private:
    wxWebView* mWebView;
};
