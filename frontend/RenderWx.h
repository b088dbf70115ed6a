#pragma once

// The editor's 3-D view: a 30 ms tick, item manipulation under the pointer (a drag keeps the dragged item
// under the pointer while the view moves), the item menu on a quick right click, and everything it picks or
// hovers told to the editor's listener.

#include "RenderView.h"

class Listener;

class RenderWx : public qem::RenderView
{
public:
    /// Made as a child of `parent` (its frame need not be shown yet) and rendering at once; the editor frame
    /// is `listener`. Without a renderer configuration the process ends with code 0.
    RenderWx(wxWindow* parent, Listener* listener, const std::string& appFolder);

    /// The renderer's window is made on the control; "FSAA" from the program's configuration when above 0.
    bool createRenderWindow() override;
    /// Runs (true) or stops (false) the view's tick.
    void setRunning(bool running);
    void renderFrame() override;

    /// The editor warped the pointer: the next pointer event is dropped.
    void skipNextMouseEvent() { mPointer.skipNext = true; }

    /// The tick timer's id, from the toolkit's id generator.
    static const int ID_TIMER;

protected:
    void showItemMenu(int x, int y) override;

private:
    void onMouse(wxMouseEvent& event);

    Listener* mListener;

    wxDECLARE_EVENT_TABLE();
};
