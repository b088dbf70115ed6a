#pragma once

// The X11 side of the 3-D front ends: the window id the renderer draws into inside a toolkit control, and
// the cursor of the player's own window, which the toolkit does not know.

class wxRect;
class wxWindow;

namespace Ogre {
class RenderWindow;
}

namespace qem {

/// The X11 window id of a toolkit window. The window is realised first (it and its parents get their X
/// windows, the frame need not be shown yet) and given an X window of its own, so that the renderer can make
/// its window inside it. 0 when the toolkit does not draw through X11.
unsigned long nativeWindowId(wxWindow* window);

/// The pointer's looks over a 3-D view.
enum class ViewCursor
{
    Normal,
    Hand, ///< over an item a click would do something with
    Busy  ///< while the player loads
};

/// Sets the pointer's looks over the renderer's own X11 window; nothing for a window without one.
void setWindowCursor(Ogre::RenderWindow* window, ViewCursor cursor);

/// Keeps a top-level window of the renderer's, not full screen, on the screen it opens on: when the window
/// with the window manager's frame around it does not fit the screen's work area (the screen without the
/// desktop's panels), it is made as large as fits there with its frame, at the area's corner, and then the
/// window manager is asked to maximise it; restored, it keeps the size that fits. With no window manager it
/// is only made as large as the area at most. The window's size follows when its events are next read.
void fitToScreen(Ogre::RenderWindow* window);

/// Where the renderer's own X11 window lies on the screen, in pixels; false for a window without one.
bool screenArea(Ogre::RenderWindow* window, wxRect& area);

/// The X11 window that has the keyboard's focus on the display of the renderer's own window, as the X server
/// tells it (1 while the focus follows the pointer, 0 while it is nowhere, and for a window without one).
unsigned long keyboardFocus(Ogre::RenderWindow* window);

/// Asks the X server where the pointer is, on a connection of its own to the display.
class PointerQuery
{
public:
    PointerQuery();
    ~PointerQuery();
    PointerQuery(const PointerQuery&) = delete;
    PointerQuery& operator=(const PointerQuery&) = delete;

    /// The pointer's position in the X11 window `window`'s pixels (outside it too); false when the server
    /// cannot tell.
    bool position(unsigned long window, int& x, int& y) const;

private:
    void* mDisplay;
};

} // namespace qem
