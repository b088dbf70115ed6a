/*
 * Moves a cursor over a bounded page list: opening cuts the pages ahead and drops the oldest past
 * capacity, while back and forward only move the cursor.
 */
#include "NaviHistory.h"

namespace qem {

void NaviHistory::open(NaviPage page)
{
    if (!mPages.empty())
        mPages.erase(mPages.begin() + static_cast<std::ptrdiff_t>(mCurrent) + 1, mPages.end());
    mPages.push_back(std::move(page));
    // With capacity 3 and four pages after the push, the oldest one goes and the cursor lands on
    // the last of the three.
    if (mPages.size() > mCapacity)
        mPages.erase(mPages.begin(), mPages.begin() + static_cast<std::ptrdiff_t>(mPages.size() - mCapacity));
    mCurrent = mPages.size() - 1;
}

bool NaviHistory::back()
{
    if (!canGoBack())
        return false;
    --mCurrent;
    return true;
}

bool NaviHistory::forward()
{
    if (!canGoForward())
        return false;
    ++mCurrent;
    return true;
}

} // namespace qem
