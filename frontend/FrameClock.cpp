#include "FrameClock.h"

#include <wx/defs.h>

#include <chrono>
#include <limits>

namespace qem {

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FrameClock::FrameClock(MillisecondClock clock) : mClock(std::move(clock)), mLast(mClock())
{
}

int FrameClock::frame()
{
    const std::int64_t now = mClock();
    const std::int64_t elapsed = now > mLast ? now - mLast : 0;
    mLast = now;
    return elapsed < std::numeric_limits<int>::max() ? int(elapsed) : std::numeric_limits<int>::max();
}

void FrameClock::restart()
{
    mLast = mClock();
}

ModalBoxesRestart::ModalBoxesRestart(FrameClock& clock) : mClock(clock)
{
    Register();
}

ModalBoxesRestart::~ModalBoxesRestart()
{
    Unregister();
}

int ModalBoxesRestart::Enter(wxDialog*)
{
    return wxID_NONE; // the box shows as it would
}

void ModalBoxesRestart::Exit(wxDialog*)
{
    mClock.restart();
}

} // namespace qem
