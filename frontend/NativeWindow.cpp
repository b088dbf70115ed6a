#include "NativeWindow.h"

#include <OgreRenderWindow.h>

#include <wx/display.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace qem {

unsigned long nativeWindowId(wxWindow* window)
{
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (!widget)
        return 0;
    // Realising the widget realises its parents too, so the renderer can start before the frame is shown.
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return 0;
    // Asking for the id also gives the window an X window of its own, which the renderer's window becomes a
    // child of; the server must know it before the renderer, on its own connection, refers to it.
    const unsigned long id = gdk_x11_window_get_xid(gdkWindow);
    gdk_display_sync(gdk_window_get_display(gdkWindow));
    return id;
}

namespace {

/// The X display and window of a render window still open; false when it has none.
bool xWindowOf(Ogre::RenderWindow* window, Display*& display, Window& id)
{
    display = nullptr;
    id = 0;
    if (!window || window->isClosed())
        return false;
    window->getCustomAttribute("XDISPLAY", &display);
    window->getCustomAttribute("WINDOW", &id);
    return display && id;
}

} // namespace

void setWindowCursor(Ogre::RenderWindow* window, ViewCursor cursor)
{
    Display* display = nullptr;
    Window id = 0;
    if (!xWindowOf(window, display, id))
        return;
    if (cursor == ViewCursor::Normal) {
        XUndefineCursor(display, id);
    } else {
        const Cursor shape = XCreateFontCursor(display, cursor == ViewCursor::Hand ? XC_hand2 : XC_watch);
        XDefineCursor(display, id, shape);
        // The window keeps the cursor while it uses it.
        XFreeCursor(display, shape);
    }
    XFlush(display);
}

namespace {

/// The widths of the window manager's frame around a window: left, right, top, bottom.
struct FrameExtents
{
    long left = 0, right = 0, top = 0, bottom = 0;
};

bool windowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &left, &data) == Success &&
                       data && count == 1;
    if (data)
        XFree(data);
    return found;
}

/// The frame the window manager put around `window`, waiting a moment for it to frame a window just mapped;
/// none when it has not said.
FrameExtents frameExtents(Display* display, Window window)
{
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    for (int attempt = 0; attempt < 30; ++attempt) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                               &left, &data) == Success &&
            data && count == 4) {
            const long* values = reinterpret_cast<const long*>(data);
            const FrameExtents frame{values[0], values[1], values[2], values[3]};
            XFree(data);
            return frame;
        }
        if (data)
            XFree(data);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

void askToMaximise(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // asked by an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

} // namespace

void fitToScreen(Ogre::RenderWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    if (!xWindowOf(window, display, id) || window->isFullScreen())
        return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, id, &attributes))
        return;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const int screen = wxDisplay::GetFromPoint(wxPoint(x + attributes.width / 2, y + attributes.height / 2));
    const wxRect area = wxDisplay(unsigned(std::max(screen, 0))).GetClientArea();
    if (area.IsEmpty())
        return;

    const bool managed = windowManagerRuns(display);
    const FrameExtents frame = managed ? frameExtents(display, id) : FrameExtents{};
    const int width = area.width - int(frame.left + frame.right);
    const int height = area.height - int(frame.top + frame.bottom);
    if (attributes.width <= width && attributes.height <= height)
        return;
    // The size the window manager restores the window to fits the area too, frame and all: asked first, it
    // is the size the window has before it is maximised.
    XMoveResizeWindow(display, id, area.x, area.y, unsigned(std::max(1, std::min(attributes.width, width))),
                      unsigned(std::max(1, std::min(attributes.height, height))));
    if (managed)
        askToMaximise(display, id);
    XFlush(display);
}

bool screenArea(Ogre::RenderWindow* window, wxRect& area)
{
    Display* display = nullptr;
    Window id = 0;
    XWindowAttributes attributes;
    if (!xWindowOf(window, display, id) || !XGetWindowAttributes(display, id, &attributes))
        return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    area = wxRect(x, y, attributes.width, attributes.height);
    return true;
}

unsigned long keyboardFocus(Ogre::RenderWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    if (!xWindowOf(window, display, id))
        return 0;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

PointerQuery::PointerQuery() : mDisplay(XOpenDisplay(nullptr))
{
}

PointerQuery::~PointerQuery()
{
    if (mDisplay)
        XCloseDisplay(static_cast<Display*>(mDisplay));
}

bool PointerQuery::position(unsigned long window, int& x, int& y) const
{
    if (!mDisplay || !window)
        return false;
    Window root, child;
    int rootX, rootY;
    unsigned int buttons;
    return XQueryPointer(static_cast<Display*>(mDisplay), window, &root, &child, &rootX, &rootY, &x, &y,
                         &buttons);
}

} // namespace qem
