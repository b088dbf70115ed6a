#pragma once

// The time the front ends' frames advance the runtime by (walking, the visit and its carries, the camera and
// falling animations). A front end that draws nothing a visitor can follow for a while (a modal box over it,
// its window minimised or hidden, the renderer's dialog) lets that time pass for nothing: the next frame goes
// on from where the last one stood, so that a carry never leaps ahead, through what it goes around, and a
// wait or a time condition does not run out unseen.

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace qem {

/// Milliseconds of a clock that never goes back.
using MillisecondClock = std::function<std::int64_t()>;

/// The process's steady clock, in milliseconds.
std::int64_t steadyMilliseconds();

class FrameClock
{
public:
    explicit FrameClock(MillisecondClock clock = steadyMilliseconds);

    /// The milliseconds a frame drawn now advances by: those since the last frame or restart. The next
    /// frame counts from now.
    int frame();
    /// The time since the last frame passes for nothing: the next frame counts from now.
    void restart();

private:
    MillisecondClock mClock;
    std::int64_t mLast;
};

/// The player's frame statistics, over the frames drawn and their times as the frame clock gives them, so
/// that the time it lets pass for nothing (a question standing over the view for half a minute) is no frame's
/// and no second's. Rates are in frames per second, times in milliseconds.
class FrameStatistics
{
public:
    /// A frame drawn `milliseconds` after the last one.
    void frame(int milliseconds);

    /// The rate over the last whole second of frames (0 until one has passed).
    float lastFps() const { return mLastFps; }
    /// The rate over every frame so far.
    float averageFps() const;
    /// The best and the worst rate of a whole second of frames (0 until one has passed).
    float bestFps() const { return mBestFps; }
    float worstFps() const { return mWorstFps; }
    /// The shortest and the longest frame (0 before the first).
    int bestFrameTime() const { return mBestTime; }
    int worstFrameTime() const { return mWorstTime; }

private:
    long long mFrames = 0;
    long long mTime = 0;
    int mSecondFrames = 0; ///< the frames of the second under way
    int mSecondTime = 0;   ///< and its milliseconds
    float mLastFps = 0.0f;
    float mBestFps = 0.0f;
    float mWorstFps = 0.0f;
    int mBestTime = 0;
    int mWorstTime = 0;
};

/// While it lives, the end of every modal box of the toolkit (its Exit) restarts `clock`: the frames stand
/// still while such a box shows, and its time is no frame's.
class ModalBoxesRestart : public wxModalDialogHook
{
public:
    explicit ModalBoxesRestart(FrameClock& clock);
    ~ModalBoxesRestart() override;
    ModalBoxesRestart(const ModalBoxesRestart&) = delete;
    ModalBoxesRestart& operator=(const ModalBoxesRestart&) = delete;

    /// Whether a modal box shows now. A front end whose frames go on meanwhile (the toolkit's timers run
    /// under the box) lets them advance by nothing.
    bool boxShown();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    FrameClock& mClock;
    /// The boxes entered and not yet left; one that another hook answered without showing it is never left,
    /// and counts no more once it is gone.
    std::vector<wxWeakRef<wxDialog>> mShown;
};

} // namespace qem
