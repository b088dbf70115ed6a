#pragma once

// The tour graph of the editor's Tours page: the selected tour drawn as a graph of its stops, with their
// entry and exit markers and the transitions between them, edited with the mouse. The editor frame makes one
// when it is built and shows it in the 3-D view's place while the Tours page is shown; the page hands it the
// selected tour and stop.
//
// Mouse: a left drag moves a stop (the drop moves it by the pointer's displacement, without limit); a right
// drag from the selected stop to another adds a transition (at most one from one stop to another), asking for
// its condition and action; a left click on a transition's label or on an entry or exit marker asks to edit
// or delete it, or for a new condition where there is none. Every press that hits something reports the stop
// concerned through Listener::tourStopSelected, whose answer (the page's selection) comes back as selectStop.
// The questions go through BehaviourDialogs.h; a gesture ends only with the release of the button that began
// it, and presses of either button during a gesture are ignored. Resting over a label shows its whole text
// in a tooltip, since a text too long for its box is drawn shortened.
//
// The graph works in virtual pixels of its 2000 x 2000 scroll area. It never owns the tour or its instances;
// it lets go of them when it shows another tour, and the frame tells it when the shown tour or one of its
// stops is removed, before they are destroyed.

#include "TourGraphGeometry.h"

#include <wx/bitmap.h>
#include <wx/dragimag.h>
#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Behavior;
class Items;
class Listener;
class Stops;
class StopInstance;
class Tour;

namespace qem {
class BehaviourDialogs;
}
namespace qem::graph {
class Painter;
}

class RenderGraph : public wxScrolledWindow
{
public:
    enum Gesture : int
    {
        Idle = 0,
        /// The left button went down on a stop; no move beyond 2 pixels yet.
        Pressed = 1,
        /// A stop is dragged: its picture follows the pointer, the graph is not repainted meanwhile.
        Dragging = 2,
        /// The right button went down on a stop: a line follows the pointer to the new transition's target.
        Connecting = 3,
    };

    /// An empty graph over a scroll area of 2000 x 2000 pixels; `listener` (the editor frame) is not owned.
    RenderGraph(wxWindow* parent, Listener* listener);
    ~RenderGraph() override;

    /// Shows `tour` (none: an empty graph) with the document's items and stops, from the top left of the
    /// scroll area, nothing selected and any gesture ended. Stops' pictures become bitmaps here, once for as
    /// long as the tour is shown.
    void setTour(Items* items, Stops* stops, Tour* tour);
    /// A stop's viewpoint was set again: the shown stops' pictures are made anew from their thumbnails.
    void refreshThumbnails();
    /// Highlights the instance when it is one of the shown tour's; otherwise (also for none) nothing is.
    void selectStop(StopInstance* instance);
    /// Where the graph asks its questions (not owned); none asks nothing.
    void setBehaviourDialogs(qem::BehaviourDialogs* dialogs) { mDialogs = dialogs; }
    /// Told after each edit of the shown tour the graph makes (a transition added, changed or removed, a
    /// condition changed, a stop moved).
    std::function<void()> onEdited;

    /// The document took a stop out of the tour `tour`, or removed the tour: the graph drops what it holds of
    /// them, since they are destroyed right after the report.
    void tourStopRemoved(const std::string& tour);
    void tourRemoved(const std::string& tour);

    /// Draws the graph in its gesture's state on `dc`, prepared with the scroll origin; the background is the
    /// caller's.
    void paintGraph(wxDC& dc);

    /// The colour of the line that follows the pointer during a right drag: white, as on the usual dark
    /// workspace, unless the background is so light that a white line would not show.
    wxColour connectingLineColour() const;

    // What a press at `point` (virtual pixels) hits; each walks the tour's instances in order, the first hit
    // wins. A stop's picture counts whether it is drawn or not.
    StopInstance* stopAt(qem::graph::Point point) const;
    /// The instance and the transition (none: no hit).
    std::pair<StopInstance*, Behavior*> transitionAt(qem::graph::Point point) const;
    StopInstance* entryLabelAt(qem::graph::Point point) const;
    StopInstance* exitLabelAt(qem::graph::Point point) const;
    /// The whole texts of the label at `point`, which its tooltip shows (a label too long for its box is
    /// drawn shortened); empty over anything else.
    std::string labelTextAt(qem::graph::Point point) const;

    Tour* getTour() const { return mTour; }
    StopInstance* getSelected() const { return mSelected; }
    Gesture getGesture() const { return mGesture; }
    /// Pressed and dragging: the stop pressed; connecting: the stop under the pointer, if any.
    StopInstance* getGestureInstance() const { return mGestureInstance; }
    /// The bitmap the graph draws for the instance (invalid when it is not shown or has no picture).
    const wxBitmap& thumbnailOf(const StopInstance* instance) const;

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);

    void onMotion(const wxMouseEvent& event, qem::graph::Point point);
    /// The pointer moved to `point` with no button held: the label there, if any, shows whole in a tooltip.
    void showLabelTip(qem::graph::Point point);
    void onLeftDown(qem::graph::Point point);
    void onRightDown(qem::graph::Point point);
    void onLeftUp(qem::graph::Point point);
    void onRightUp();
    /// Adds a transition from `source` to `target` unless there is one, asking for its condition and action.
    void connect(StopInstance& source, StopInstance& target);
    /// Asks about an entry or exit condition and reports the stop again when it changed.
    void editStopCondition(StopInstance& instance, bool entry);
    void beginDrag(const wxMouseEvent& event);
    /// Ends a drag without moving the stop, which is shown again.
    void abandonDrag();
    void endDragImage();
    /// Drops the instances the shown tour no longer has.
    void followTour();
    void report(const StopInstance& instance);
    void edited();
    std::vector<std::string> itemNames() const;

    Tour* mTour = nullptr;
    Items* mItems = nullptr;
    Stops* mStops = nullptr;
    Listener* mListener;
    qem::BehaviourDialogs* mDialogs = nullptr;
    /// The shown tour's instances in tour order; the tour owns them.
    std::vector<StopInstance*> mInstances;
    Gesture mGesture = Idle;
    StopInstance* mGestureInstance = nullptr;
    StopInstance* mSelected = nullptr;
    /// Pressed and dragging: where the left button went down; connecting: the last pointer position.
    qem::graph::Point mGesturePoint;
    std::unique_ptr<wxDragImage> mDragImage;
    std::unordered_map<const StopInstance*, wxBitmap> mThumbnails;
    std::unique_ptr<qem::graph::Painter> mPainter;

    wxDECLARE_CLASS(RenderGraph);
    wxDECLARE_EVENT_TABLE();
};
