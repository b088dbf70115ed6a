/*
 * Measures frame times and keeps statistics over them. FrameClock reads an injected millisecond
 * clock and returns the gap since the last frame or restart. FrameStatistics folds those gaps into
 * per-second and overall rates. ModalBoxesRestart, a toolkit modal hook, tracks the boxes that
 * show and restarts the clock when one ends.
 */
#include "FrameClock.h"

#include <wx/defs.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace qem {

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Members initialise in declaration order, mClock before mLast, so the first frame counts from
// construction.
FrameClock::FrameClock(MillisecondClock clock) : mClock(std::move(clock)), mLast(mClock())
{
}

int FrameClock::frame()
{
    const std::int64_t now = mClock();
    // A reading at or before the last one gives 0 rather than a negative step.
    const std::int64_t elapsed = now > mLast ? now - mLast : 0;
    mLast = now;
    // The gap is clamped to int: anything from INT_MAX milliseconds up returns INT_MAX.
    return elapsed < std::numeric_limits<int>::max() ? int(elapsed) : std::numeric_limits<int>::max();
}

void FrameClock::restart()
{
    mLast = mClock();
}

void FrameStatistics::frame(int milliseconds)
{
    milliseconds = std::max(milliseconds, 0);
    // The first frame sets the best time outright, since the initial 0 would otherwise always stay
    // the minimum.
    mBestTime = mFrames == 0 ? milliseconds : std::min(mBestTime, milliseconds);
    mWorstTime = std::max(mWorstTime, milliseconds);
    ++mFrames;
    mTime += milliseconds;
    ++mSecondFrames;
    mSecondTime += milliseconds;
    // Rates update once a second of time has gathered: 30 frames totalling 1020 ms give 30000 /
    // 1020 ≈ 29.4 frames per second, and both counters restart.
    if (mSecondTime < 1000)
        return;
    mLastFps = float(mSecondFrames) * 1000.0f / float(mSecondTime);
    // A best rate of zero marks that no whole second has passed yet.
    const bool first = mBestFps == 0.0f;
    mBestFps = first ? mLastFps : std::max(mBestFps, mLastFps);
    mWorstFps = first ? mLastFps : std::min(mWorstFps, mLastFps);
    mSecondFrames = 0;
    mSecondTime = 0;
}

float FrameStatistics::averageFps() const
{
    return mTime > 0 ? float(double(mFrames) * 1000.0 / double(mTime)) : 0.0f;
}

ModalBoxesRestart::ModalBoxesRestart(FrameClock& clock) : mClock(clock)
{
    Register();
}

ModalBoxesRestart::~ModalBoxesRestart()
{
    Unregister();
}

bool ModalBoxesRestart::boxShown()
{
    // Drops boxes already destroyed, whose weak references now read as null.
    mShown.erase(
        std::remove_if(mShown.begin(), mShown.end(), [](const wxWeakRef<wxDialog>& box) { return !box; }),
        mShown.end());
    return !mShown.empty();
}

int ModalBoxesRestart::Enter(wxDialog* dialog)
{
    mShown.emplace_back(dialog);
    return wxID_NONE; // the box shows as it would
}

void ModalBoxesRestart::Exit(wxDialog* dialog)
{
    mShown.erase(std::remove(mShown.begin(), mShown.end(), dialog), mShown.end());
    // The clock restarts whether or not the box was in the list.
    mClock.restart();
}

} // namespace qem
