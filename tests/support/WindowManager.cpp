#include "WindowManager.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qem::test {

namespace {

/// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, or None.
Window supportingWindow(Display* display, Window window)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return named;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

/// Whether a window manager that follows the desktop conventions manages the default screen: the root names
/// a window that names itself (a manager that ended leaves the root's note behind, naming a window gone).
bool managed()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto previous = XSetErrorHandler(ignoreErrors);
    const Window named = supportingWindow(display, DefaultRootWindow(display));
    const bool found = named != None && supportingWindow(display, named) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

} // namespace

WindowManager::WindowManager()
{
    if (managed()) {
        ADD_FAILURE() << "a window manager already runs on the display";
        return;
    }
    mChild = fork();
    if (mChild == 0) {
        // It goes with the test, also when the test is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (mChild < 0) {
        mChild = 0;
        ADD_FAILURE() << "cannot start the window manager";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!managed()) {
        int status = 0;
        if (waitpid(mChild, &status, WNOHANG) == mChild || std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "openbox did not start (scripts/setup.sh installs it)";
            kill(mChild, SIGTERM);
            waitpid(mChild, &status, 0);
            mChild = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WindowManager::~WindowManager()
{
    if (!mChild)
        return;
    kill(mChild, SIGTERM);
    int status = 0;
    waitpid(mChild, &status, 0);
}

} // namespace qem::test
