// The player's keyboard and mouse through the input library on a window of its own: a key and a click sent
// to the window arrive as the runtime's events, a key tapped between two captures is not lost, and a keyboard
// reset forgets a key whose release never came.

#include "PlayerInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class OisWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display";
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 320, 240, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    void TearDown() override
    {
        if (!display)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    /// Sends an event to the window, as another program may, and gives the server a moment to pass it on.
    void send(XEvent event, long mask)
    {
        event.xany.display = display;
        event.xany.window = window;
        XSendEvent(display, window, True, mask, &event);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    void key(int type, KeySym symbol)
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display, symbol);
        send(event, type == KeyPress ? KeyPressMask : KeyReleaseMask);
    }

    void motion(int x, int y)
    {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.root = DefaultRootWindow(display);
        event.xmotion.same_screen = True;
        event.xmotion.x = x;
        event.xmotion.y = y;
        send(event, PointerMotionMask);
    }

    void button(int type, int x, int y)
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        send(event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }

    std::vector<qem::PointerEvent> capture(qem::PlayerInput& input)
    {
        std::vector<qem::PointerEvent> events;
        input.capture([&events](const qem::PointerEvent& event) { events.push_back(event); });
        return events;
    }

    Display* display = nullptr;
    Window window = 0;
};

TEST_F(OisWindow, PassesKeysAndClicksOnAsTheRuntimesEvents)
{
    EXPECT_EQ(qem::OisInput::parameters(window),
              (std::vector<std::pair<std::string, std::string>>{{"WINDOW", std::to_string(window)},
                                                                {"x11_mouse_grab", "false"},
                                                                {"x11_mouse_hide", "false"},
                                                                {"x11_keyboard_grab", "false"}}));
    qem::OisInput input(window, 320, 240);
    capture(input);

    key(KeyPress, XK_w);
    key(KeyPress, XK_Print);
    capture(input);
    EXPECT_TRUE(input.keyboard().isDown(qem::Key::W));
    EXPECT_TRUE(input.keyboard().isDown(qem::Key::SysRq));
    EXPECT_FALSE(input.keyboard().isDown(qem::Key::S));
    key(KeyRelease, XK_w);
    capture(input);
    EXPECT_FALSE(input.keyboard().isDown(qem::Key::W));
    EXPECT_TRUE(input.keyboard().isDown(qem::Key::SysRq));

    // A key pressed and released before the next capture, a tap quicker than a frame, is held for that
    // capture, and only for it.
    key(KeyPress, XK_Escape);
    key(KeyRelease, XK_Escape);
    capture(input);
    EXPECT_TRUE(input.keyboard().isDown(qem::Key::Escape));
    capture(input);
    EXPECT_FALSE(input.keyboard().isDown(qem::Key::Escape));

    // A modal dialog takes the release of a key held when it opened.
    input.resetKeyboard();
    EXPECT_FALSE(input.keyboard().isDown(qem::Key::SysRq));
    capture(input);
    EXPECT_FALSE(input.keyboard().isDown(qem::Key::SysRq));

    // The pointer goes to the window's (120, 80), and a click is sent there.
    XWarpPointer(display, None, window, 0, 0, 0, 0, 120, 80);
    motion(120, 80);
    button(ButtonPress, 120, 80);
    std::vector<qem::PointerEvent> events = capture(input);
    const auto pressed = std::find_if(events.begin(), events.end(), [](const qem::PointerEvent& event) {
        return event.action == qem::PointerAction::Press;
    });
    ASSERT_NE(pressed, events.end());
    const qem::PointerEvent& press = *pressed;
    EXPECT_EQ(press.button, qem::PointerButton::Left);
    EXPECT_TRUE(press.leftHeld);
    EXPECT_EQ(press.x, 120);
    EXPECT_EQ(press.y, 80);

    button(ButtonRelease, 120, 80);
    events = capture(input);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().action, qem::PointerAction::Release);
    EXPECT_FALSE(events.back().leftHeld);
}

} // namespace
