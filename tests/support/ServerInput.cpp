/*
 * Fakes pointer moves, button clicks, wheel notches and key presses through the X test extension
 * on a display connection that the object opens itself and closes when destroyed. The connection
 * is stored untyped and cast back by displayOf. Each input method returns at once when the
 * connection could not be opened, and ends with XSync so that the server has taken its events
 * before the test goes on. tap and chord are built from press and release, and onScreen turns
 * window points into the root coordinates that moveTo takes.
 */
#include "ServerInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <iterator>

namespace qem::test {

namespace {

// The header holds the connection as void* and includes no Xlib header, so every use casts it back
// here.
Display* displayOf(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

// A null connection is kept as null, and every method checks for it.
ServerInput::ServerInput() : mDisplay(XOpenDisplay(nullptr))
{
    if (!mDisplay) {
        ADD_FAILURE() << "no X display";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(displayOf(mDisplay), &event, &error, &major, &minor)) {
        ADD_FAILURE() << "the X server has no test extension";
        return;
    }
    // Keys go to the window under the pointer, as on a display without a window manager; a program that ran
    // before on the same server may have left the focus on a window of its own, or on none.
    XSetInputFocus(displayOf(mDisplay), PointerRoot, RevertToPointerRoot, CurrentTime);
    // Waits until the focus change is in effect, so that the first faked key already follows the
    // pointer.
    XSync(displayOf(mDisplay), False);
}

ServerInput::~ServerInput()
{
    if (mDisplay)
        XCloseDisplay(displayOf(mDisplay));
}

void ServerInput::moveTo(int x, int y)
{
    if (!mDisplay)
        return;
    // Screen -1 means the screen the pointer is on; x and y are root coordinates.
    XTestFakeMotionEvent(displayOf(mDisplay), -1, x, y, CurrentTime);
    XSync(displayOf(mDisplay), False);
}

void ServerInput::click()
{
    if (!mDisplay)
        return;
    XTestFakeButtonEvent(displayOf(mDisplay), Button1, True, CurrentTime);
    XTestFakeButtonEvent(displayOf(mDisplay), Button1, False, CurrentTime);
    XSync(displayOf(mDisplay), False);
}

void ServerInput::tap(unsigned long keySymbol)
{
    chord({keySymbol});
}

void ServerInput::chord(std::initializer_list<unsigned long> keySymbols)
{
    // Example: chord({Control_L, s}) presses Control_L, then s, then releases s, then Control_L.
    // Each step syncs on its own.
    for (const unsigned long key : keySymbols)
        press(key);
    for (auto key = std::rbegin(keySymbols); key != std::rend(keySymbols); ++key)
        release(*key);
}

void ServerInput::press(unsigned long keySymbol)
{
    if (!mDisplay)
        return;
    const KeyCode code = XKeysymToKeycode(displayOf(mDisplay), KeySym(keySymbol));
    XTestFakeKeyEvent(displayOf(mDisplay), code, True, CurrentTime);
    XSync(displayOf(mDisplay), False);
}

void ServerInput::release(unsigned long keySymbol)
{
    if (!mDisplay)
        return;
    const KeyCode code = XKeysymToKeycode(displayOf(mDisplay), KeySym(keySymbol));
    XTestFakeKeyEvent(displayOf(mDisplay), code, False, CurrentTime);
    XSync(displayOf(mDisplay), False);
}

void ServerInput::wheel(int steps)
{
    if (!mDisplay)
        return;
    // Buttons 4 and 5 are the wheel's up and down. With 0 steps the loop does not run and only the
    // sync is sent; wheel(-3) gives three presses and releases of button 5.
    const unsigned int button = steps > 0 ? Button4 : Button5;
    for (int i = 0; i < std::abs(steps); ++i) {
        XTestFakeButtonEvent(displayOf(mDisplay), button, True, CurrentTime);
        XTestFakeButtonEvent(displayOf(mDisplay), button, False, CurrentTime);
    }
    XSync(displayOf(mDisplay), False);
}

void ServerInput::focus(unsigned long window)
{
    if (!mDisplay)
        return;
    // A window of 0 gives None, and RevertToNone leaves the focus nowhere if the window goes.
    XSetInputFocus(displayOf(mDisplay), window ? Window(window) : None, RevertToNone, CurrentTime);
    XSync(displayOf(mDisplay), False);
}

std::pair<int, int> ServerInput::onScreen(unsigned long window, int x, int y) const
{
    // Starts from the given point, so without a connection the point comes back unchanged.
    int screenX = x, screenY = y;
    Window child = 0;
    if (mDisplay)
        XTranslateCoordinates(displayOf(mDisplay), Window(window), DefaultRootWindow(displayOf(mDisplay)), x,
                              y, &screenX, &screenY, &child);
    return {screenX, screenY};
}

} // namespace qem::test
