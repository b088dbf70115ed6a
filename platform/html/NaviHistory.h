#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qem {

/// A page shown in a panel, as the panel's history keeps it.
struct NaviPage
{
    /// "file://..." or "about:blank" (or an address that cannot be shown); empty for a page given as text.
    std::string address;
    /// The page's HTML when it was given as text.
    std::string html;
    /// The named place the page was opened at (decoded, without "#"), or empty.
    std::string fragment;
    /// How far the page was scrolled when it was left, in pixels; -1 until then.
    int scrollY = -1;
};

/// The pages a panel has shown, with a current one, as a browser keeps them: opening a page drops the pages
/// ahead of the current one; back and forward move along the list. The oldest pages go when the list is full.
class NaviHistory
{
public:
    explicit NaviHistory(std::size_t capacity = 100) : mCapacity(capacity < 1 ? 1 : capacity) {}

    /// Makes `page` the current page, after the current one.
    void open(NaviPage page);
    bool canGoBack() const { return mCurrent > 0; }
    bool canGoForward() const { return mCurrent + 1 < mPages.size(); }
    /// Moves to the previous or next page; false (and nothing changes) when there is none.
    bool back();
    bool forward();

    /// The current page, or null before the first page.
    NaviPage* current() { return mPages.empty() ? nullptr : &mPages[mCurrent]; }
    const NaviPage* current() const { return mPages.empty() ? nullptr : &mPages[mCurrent]; }
    std::size_t size() const { return mPages.size(); }

private:
    std::vector<NaviPage> mPages;
    std::size_t mCurrent = 0;
    std::size_t mCapacity;
};

} // namespace qem
