#include "NativeWindow.h"

#include <OgreRenderWindow.h>

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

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

void setWindowCursor(Ogre::RenderWindow* window, ViewCursor cursor)
{
    if (!window || window->isClosed())
        return;
    Display* display = nullptr;
    Window id = 0;
    window->getCustomAttribute("XDISPLAY", &display);
    window->getCustomAttribute("WINDOW", &id);
    if (!display || !id)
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

PointerQuery::PointerQuery() : mDisplay(XOpenDisplay(nullptr)) {}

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
