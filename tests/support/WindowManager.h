#pragma once

// A window manager on the test display, as on a desktop: it decorates the top-level windows with a title
// bar and borders, so that a window whose size the program gives with the frame included is seen to lose
// that much of its client area. Every window on the display gets the frame; the display is the test's own
// (test_screen), so no other test's windows are on it.

#include <sys/types.h>

namespace qem::test {

class WindowManager
{
public:
    /// Starts openbox on the display and waits until it manages the screen. Fails the test when it cannot.
    WindowManager();
    /// Ends it; the windows lose their frames.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return mChild != 0; }

private:
    pid_t mChild = 0;
};

} // namespace qem::test
