#pragma once

// Input as a person gives it: pointer moves, clicks and keys made by the X server's test extension. The
// server hands them to the window under the pointer, or to the one with the keyboard's focus, as it would the
// keyboard's and the mouse's own, so they reach the toolkit and the input library by their real way.

#include <initializer_list>
#include <utility>

namespace qem::test {

class ServerInput
{
public:
    /// On a connection of its own to the display, whose keys it sends to the window under the pointer from
    /// then on; fails the test when there is no display or the server lacks the test extension.
    ServerInput();
    ~ServerInput();
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    /// Moves the pointer to (x, y) on the screen.
    void moveTo(int x, int y);
    /// Presses and releases the left button where the pointer is.
    void click();
    /// Presses and releases the key of the X11 key symbol `keySymbol` at once, quicker than a frame.
    void tap(unsigned long keySymbol);
    /// Presses the keys in order and releases them in the reverse order, as a person types a combination
    /// (Control_L, then s).
    void chord(std::initializer_list<unsigned long> keySymbols);
    /// Presses the key and holds it down until release.
    void press(unsigned long keySymbol);
    void release(unsigned long keySymbol);

    /// Turns the mouse wheel where the pointer is: `steps` notches up (towards the top of a page), or down
    /// when negative.
    void wheel(int steps);
    /// Gives the keyboard's focus to the X11 window `window`, or to none (0): the keys pressed and released
    /// meanwhile reach no window, as those released while a person works in another program's window do not
    /// reach this one.
    void focus(unsigned long window);

    /// Where the point (x, y) of the X11 window `window` is on the screen.
    std::pair<int, int> onScreen(unsigned long window, int x, int y) const;

private:
    void* mDisplay = nullptr;
};

} // namespace qem::test
