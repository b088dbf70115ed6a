#pragma once

// The loads a web view finishes, as its "loaded" events report them, and a wait for the next one of a given
// address. The first such event of a new view is its initial "about:blank".

#include "GuiHarness.h"

#include <wx/weakref.h>
#include <wx/webview.h>

#include <chrono>
#include <string>
#include <vector>

namespace qem::test {

class WebLoads
{
public:
    explicit WebLoads(wxWebView* view) : mView(view)
    {
        mView->Bind(wxEVT_WEBVIEW_LOADED, &WebLoads::onLoaded, this);
    }
    /// Unbinds from the view unless it was destroyed first.
    ~WebLoads()
    {
        if (mView)
            mView->Unbind(wxEVT_WEBVIEW_LOADED, &WebLoads::onLoaded, this);
    }
    WebLoads(const WebLoads&) = delete;
    WebLoads& operator=(const WebLoads&) = delete;

    /// Waits up to `seconds` for a load of `url` reported after the loads already awaited; whether it came.
    /// The loads up to it count as awaited.
    bool waitFor(const std::string& url, int seconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            for (; mAwaited < mLoaded.size(); ++mAwaited)
                if (mLoaded[mAwaited] == url) {
                    ++mAwaited;
                    return true;
                }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pumpEvents(20);
        }
    }

    /// Lets the toolkit run for `milliseconds`; the loads reported meanwhile, which then count as awaited.
    std::vector<std::string> during(int milliseconds)
    {
        pumpEvents(milliseconds);
        std::vector<std::string> loads(mLoaded.begin() + long(mAwaited), mLoaded.end());
        mAwaited = mLoaded.size();
        return loads;
    }

    /// The view's title once it reads `expected`, or what it reads after `seconds`: WebKit may report a load
    /// before the page's title reaches the view.
    std::string titleOnceItIs(const std::string& expected, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const std::string title = mView ? mView->GetCurrentTitle().utf8_string() : std::string();
            if (title == expected || std::chrono::steady_clock::now() >= deadline)
                return title;
            pumpEvents(20);
        }
    }

    /// Every load reported so far.
    const std::vector<std::string>& all() const { return mLoaded; }

private:
    void onLoaded(wxWebViewEvent& event)
    {
        mLoaded.push_back(event.GetURL().utf8_string());
        event.Skip();
    }

    wxWeakRef<wxWebView> mView;
    std::vector<std::string> mLoaded;
    std::size_t mAwaited = 0;
};

} // namespace qem::test
