#include "NaviFade.h"

#include <algorithm>

namespace qem {

void NaviFade::show(bool fade, unsigned milliseconds)
{
    start(true, fade, milliseconds);
}

void NaviFade::hide(bool fade, unsigned milliseconds)
{
    start(false, fade, milliseconds);
}

void NaviFade::start(bool shown, bool fade, unsigned milliseconds)
{
    mShown = shown;
    mFrom = mFactor;
    mElapsed = 0.0;
    mDuration = fade ? milliseconds : 0.0;
    if (mDuration <= 0.0)
        mFactor = shown ? 1.0 : 0.0;
}

void NaviFade::advance(double milliseconds)
{
    if (milliseconds <= 0.0 || !fading())
        return;
    mElapsed += milliseconds;
    // Measured from the start of the fade, so that steps which add up to the fade time end exactly on 0 or 1.
    const double change = mElapsed / mDuration;
    mFactor = mShown ? std::min(1.0, mFrom + change) : std::max(0.0, mFrom - change);
}

} // namespace qem
