/*
 * Draws one tour as a graph of stop pictures and transitions, and turns mouse gestures into edits
 * of it. setTour fills mInstances and caches a bitmap per instance in mThumbnails; paintGraph
 * draws them through the Painter. onMouse converts each event to virtual pixels and dispatches on
 * mGesture (Idle, Pressed, Dragging, Connecting) to handlers that hit-test with stopAt,
 * transitionAt and the label lookups. Edits go through mDialogs and call onEdited only when the
 * stop's part text changed. Each stop that is hit is reported to the listener, whose answer
 * arrives as selectStop; followTour and tourRemoved drop pointers before the tour destroys its
 * instances.
 */
#include "RenderGraph.h"

#include "BehaviourDialogs.h"
#include "ImageBitmap.h"
#include "TourGraphDrawing.h"

#include "Exhibition.h"
#include "Items.h"
#include "Listener.h"
#include "StopViewpoint.h"
#include "Tours.h"

#include <wx/dcclient.h>
#include <wx/dragimag.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

using qem::graph::Point;

wxIMPLEMENT_CLASS(RenderGraph, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(RenderGraph, wxScrolledWindow) EVT_PAINT(RenderGraph::onPaint)
    EVT_MOUSE_EVENTS(RenderGraph::onMouse) wxEND_EVENT_TABLE()

        namespace
{

    /// Moves of at most this many pixels on both axes after a left press are a click, not a drag.
    constexpr int kDragThreshold = 2;
    /// While connecting, the line's bounding box grown by this much on every side is repainted.
    constexpr int kLineMargin = 50;

    // Linear search by pointer identity; it is used to check that a pointer still belongs to the
    // shown tour.
    bool contains(const std::vector<StopInstance*>& instances, const StopInstance* instance)
    {
        return std::find(instances.begin(), instances.end(), instance) != instances.end();
    }

    /// Perceived brightness, 0 to 255.
    double brightness(const wxColour& colour)
    {
        // Weighted sum of the channels: pure white gives 255, and a mid grey of (128, 128, 128)
        // gives 128.
        return 0.299 * colour.Red() + 0.587 * colour.Green() + 0.114 * colour.Blue();
    }

} // namespace

RenderGraph::RenderGraph(wxWindow* parent, Listener* listener)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      mListener(listener), mPainter(std::make_unique<qem::graph::Painter>())
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    // Starts from the empty graph, so the scrollbars and the gesture state are set the same way as
    // for any later tour.
    setTour(nullptr, nullptr, nullptr);
}

RenderGraph::~RenderGraph()
{
    mInstances.clear();
    // Ends a drag that is still under way, so the drag image does not outlive the window.
    endDragImage();
}

void RenderGraph::setTour(Items* items, Stops* stops, Tour* tour)
{
    // Restores the old tour's dragged instance while its pointer is still valid, before the
    // instances are replaced.
    if (mGesture == Dragging)
        abandonDrag();
    mItems = items;
    mStops = stops;
    mTour = tour;
    mInstances = tour ? tour->getInstances() : std::vector<StopInstance*>();
    // Units of 20 pixels: the graph's 2000 x 2000 pixels, scrolled to the top left, or as much more as its
    // stops reach with their labels (a tour's many stops land apart, row after row down).
    int width = 2000, height = 2000;
    for (const StopInstance* instance : mInstances) {
        width = std::max(width, instance->x + static_cast<int>(StopViewpoint::thumbnailWidth) + 200);
        height = std::max(height, instance->y + static_cast<int>(StopViewpoint::thumbnailHeight) + 60);
    }
    // Pixels are rounded up to whole scroll units: 2000 pixels give 100 units, and 2001 give 101.
    SetScrollbars(20, 20, (width + 19) / 20, (height + 19) / 20, 0, 0);

    // Pictures of stops still shown are kept; the others' go, since their instances may not outlive this.
    std::unordered_map<const StopInstance*, wxBitmap> thumbnails;
    for (const StopInstance* instance : mInstances) {
        auto kept = mThumbnails.find(instance);
        thumbnails[instance] =
            kept != mThumbnails.end() ? kept->second : qem::toBitmap(instance->getThumbnail());
    }
    mThumbnails = std::move(thumbnails);
    mPainter->clear();

    // The gesture and selection are reset after the old drag has ended; nothing is selected until
    // the next selectStop.
    mGesture = Idle;
    mGestureInstance = nullptr;
    endDragImage();
    mSelected = nullptr;
    Refresh(true);
}

void RenderGraph::refreshThumbnails()
{
    // Unlike setTour, every bitmap is rebuilt here, including the cached ones.
    for (const StopInstance* instance : mInstances)
        mThumbnails[instance] = qem::toBitmap(instance->getThumbnail());
    mPainter->clear();
    Refresh(true);
}

void RenderGraph::selectStop(StopInstance* instance)
{
    // A pointer that is not in the shown tour is never kept, so a stale selection from the page
    // cannot be drawn or used.
    mSelected = instance && contains(mInstances, instance) ? instance : nullptr;
    Refresh(true);
}

void RenderGraph::tourStopRemoved(const std::string& tour)
{
    // Reports about other tours are ignored; followTour dereferences mTour, so it runs only when a
    // tour is shown.
    if (mTour && mTour->getName() == tour)
        followTour();
}

void RenderGraph::tourRemoved(const std::string& tour)
{
    if (mTour && mTour->getName() == tour)
        setTour(nullptr, nullptr, nullptr);
}

// Each vanished instance is cleared from the gesture, the selection and the bitmap cache before
// mInstances is replaced, so no freed instance is dereferenced, drawn or used as a map key
// afterwards.
void RenderGraph::followTour()
{
    const std::vector<StopInstance*> current = mTour->getInstances();
    for (StopInstance* instance : mInstances) {
        if (contains(current, instance))
            continue;
        if (instance == mGestureInstance) {
            if (mGesture == Dragging)
                abandonDrag();
            mGesture = Idle;
            mGestureInstance = nullptr;
        }
        if (instance == mSelected)
            mSelected = nullptr;
        mThumbnails.erase(instance);
    }
    mInstances = current;
    Refresh(true);
}

const wxBitmap& RenderGraph::thumbnailOf(const StopInstance* instance) const
{
    auto found = mThumbnails.find(instance);
    // An unknown instance yields the global null bitmap; beginDrag checks IsOk before using it.
    return found != mThumbnails.end() ? found->second : wxNullBitmap;
}

wxColour RenderGraph::connectingLineColour() const
{
    // A background of (128, 128, 128) has brightness 128, which is not above 200, so the line is
    // white; pure white (255) gives a black line.
    return brightness(GetBackgroundColour()) > 200.0 ? *wxBLACK : *wxWHITE;
}

void RenderGraph::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the DC origin by the scroll position, so paintGraph can draw in virtual pixels.
    DoPrepareDC(dc);
    paintGraph(dc);
}

void RenderGraph::paintGraph(wxDC& dc)
{
    dc.SetFont(*wxNORMAL_FONT);
    qem::graph::drawCrisp(dc);
    // The rubber line runs from the selected stop's centre to the last pointer position and is
    // drawn first, so stops cover it.
    if (mGesture == Connecting && mSelected) {
        const Point from = qem::graph::center(qem::graph::nodeOf(*mSelected));
        dc.SetPen(wxPen(connectingLineColour(), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(from.x, from.y, mGesturePoint.x, mGesturePoint.y);
    }
    // While a stop is dragged, its picture follows the pointer and no transition is drawn.
    if (mGesture != Dragging) {
        for (const StopInstance* instance : mInstances)
            if (instance->shown)
                mPainter->drawTransitions(dc, *instance, instance == mSelected);
    }
    // Pictures are drawn last, over lines and labels; a dragged instance is hidden and skipped.
    for (const StopInstance* instance : mInstances)
        if (instance->shown)
            mPainter->drawStopInstance(dc, *instance, thumbnailOf(instance), instance == mSelected);
}

StopInstance* RenderGraph::stopAt(Point point) const
{
    // Tour order decides ties: when pictures overlap, the earlier instance wins.
    for (StopInstance* instance : mInstances)
        if (qem::graph::thumbnailBox(qem::graph::nodeOf(*instance)).contains(point))
            return instance;
    return nullptr;
}

std::pair<StopInstance*, Behavior*> RenderGraph::transitionAt(Point point) const
{
    for (StopInstance* instance : mInstances)
        if (Behavior* transition = qem::graph::transitionAt(*instance, point))
            return {instance, transition};
    return {nullptr, nullptr};
}

StopInstance* RenderGraph::entryLabelAt(Point point) const
{
    for (StopInstance* instance : mInstances)
        if (qem::graph::hitsEntryLabel(*instance, point))
            return instance;
    return nullptr;
}

StopInstance* RenderGraph::exitLabelAt(Point point) const
{
    for (StopInstance* instance : mInstances)
        if (qem::graph::hitsExitLabel(*instance, point))
            return instance;
    return nullptr;
}

void RenderGraph::onMouse(wxMouseEvent& event)
{
    // Every mouse event ends here: a gesture ends only with the release of the button that began it.
    const wxPoint unscrolled = CalcUnscrolledPosition(event.GetPosition());
    const Point point{unscrolled.x, unscrolled.y};
    // Presses count only when Idle, so a second button pressed during a gesture is ignored, and
    // each release only ends its own gesture.
    if (event.Dragging())
        onMotion(event, point);
    else if (event.Moving() && mGesture == Idle)
        showLabelTip(point);
    else if (event.LeftDown() && mGesture == Idle)
        onLeftDown(point);
    else if (event.RightDown() && mGesture == Idle)
        onRightDown(point);
    else if (event.LeftUp() && (mGesture == Pressed || mGesture == Dragging))
        onLeftUp(point);
    else if (event.RightUp() && mGesture == Connecting)
        onRightUp();
}

void RenderGraph::onMotion(const wxMouseEvent& event, Point point)
{
    switch (mGesture) {
    case Pressed:
        // With a press at (100, 100), a move to (102, 102) stays Pressed; a move to (102, 103)
        // exceeds the threshold on y and starts the drag.
        if (std::abs(point.x - mGesturePoint.x) > kDragThreshold ||
            std::abs(point.y - mGesturePoint.y) > kDragThreshold)
            beginDrag(event);
        break;
    case Dragging:
        // The drag image moves in window coordinates, so the raw event position is used rather
        // than the virtual point.
        if (mDragImage)
            mDragImage->Move(event.GetPosition());
        break;
    case Connecting: {
        const Point previous = mGesturePoint;
        // The stop under the pointer is tracked continuously and becomes the target when the right
        // button is released.
        mGestureInstance = stopAt(point);
        mGesturePoint = point;
        if (!mSelected)
            break;
        // The line's old and new extents: a fast move must not leave the old line behind.
        const Point from = qem::graph::center(qem::graph::nodeOf(*mSelected));
        // From (100, 100) with a previous point of (300, 150) and a new one of (320, 160): left
        // 50, top 50, right 370, bottom 210, so a 320 x 160 area is repainted.
        const int left = std::min({from.x, point.x, previous.x}) - kLineMargin;
        const int top = std::min({from.y, point.y, previous.y}) - kLineMargin;
        const int right = std::max({from.x, point.x, previous.x}) + kLineMargin;
        const int bottom = std::max({from.y, point.y, previous.y}) + kLineMargin;
        // The area is computed in virtual pixels, but RefreshRect takes window coordinates.
        const wxPoint origin = CalcScrolledPosition(wxPoint(left, top));
        RefreshRect(wxRect(origin.x, origin.y, right - left, bottom - top), true);
        break;
    }
    case Idle:
        break;
    }
}

std::string RenderGraph::labelTextAt(Point point) const
{
    // A stop's picture lies over the labels, as its clicks do.
    if (stopAt(point))
        return {};
    for (StopInstance* instance : mInstances) {
        const std::string text = qem::graph::labelTextAt(*instance, point);
        if (!text.empty())
            return text;
    }
    return {};
}

void RenderGraph::showLabelTip(Point point)
{
    const wxString tip = wxString::FromUTF8(labelTextAt(point));
    // The tooltip is only touched when its text changes, not on every move.
    if (tip == GetToolTipText())
        return;
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

void RenderGraph::onLeftDown(Point point)
{
    // Hit order: stop picture, then transition label, then entry marker, then exit marker. A press
    // on a stop only arms the gesture; any move happens at release.
    if (StopInstance* instance = stopAt(point)) {
        mGesture = Pressed;
        mGesturePoint = point;
        mGestureInstance = instance;
        report(*instance);
        return;
    }
    if (auto [instance, transition] = transitionAt(point); instance) {
        report(*instance);
        const BehaviorList& transitions = instance->getTransitions();
        // Transitions and successors are parallel lists, so the transition's position gives its
        // target. The loop ends because transitionAt took the transition from this instance's
        // list.
        std::size_t index = 0;
        while (&transitions.at(index) != transition)
            ++index;
        const std::string target = instance->getSuccessors()[index]->getStopName();
        // A text snapshot taken before the dialog: onEdited fires only when the stop really
        // changed.
        const std::string before = Exhibition::partText(instance->toXml());
        if (mDialogs &&
            qem::storeTransition(
                *instance, *transition,
                mDialogs->editTransition(this, instance->getStop(), target, *transition, itemNames())) &&
            Exhibition::partText(instance->toXml()) != before)
            edited();
        Refresh(true);
        return;
    }
    if (StopInstance* instance = entryLabelAt(point)) {
        editStopCondition(*instance, true);
        return;
    }
    if (StopInstance* instance = exitLabelAt(point))
        editStopCondition(*instance, false);
}

void RenderGraph::editStopCondition(StopInstance& instance, bool entry)
{
    // Reported before the dialog, so the page selects the stop being edited.
    report(instance);
    const std::string before = Exhibition::partText(instance.toXml());
    if (mDialogs && qem::askStopCondition(*mDialogs, this, instance, entry, itemNames())) {
        // The page shows the new condition on hearing of the stop again.
        report(instance);
        // A condition given again as it was changes nothing.
        if (Exhibition::partText(instance.toXml()) != before)
            edited();
    }
    Refresh(true);
}

void RenderGraph::onRightDown(Point point)
{
    StopInstance* instance = stopAt(point);
    if (!instance)
        return;
    // The answer selects the stop, which becomes the new transition's source.
    report(*instance);
    mGesturePoint = point;
    mGesture = Connecting;
}

void RenderGraph::onLeftUp(Point point)
{
    mGesture = Idle;
    // A click with no drag leaves mDragImage empty, so only the state is reset. For a drop:
    // pressed at (100, 100) on a stop at x 80 and released at (160, 130), the stop moves to x 140
    // and 30 pixels down.
    if (mGestureInstance && mDragImage) {
        mGestureInstance->x += point.x - mGesturePoint.x;
        mGestureInstance->y += point.y - mGesturePoint.y;
        endDragImage();
        mGestureInstance->shown = true;
        Refresh(true);
        if (point.x != mGesturePoint.x || point.y != mGesturePoint.y)
            edited();
    }
    mGestureInstance = nullptr;
}

void RenderGraph::onRightUp()
{
    StopInstance* source = mSelected;
    StopInstance* target = mGestureInstance;
    mGesture = Idle;
    mGestureInstance = nullptr;
    // Releasing over nothing, or over the source itself, adds nothing.
    if (source && target && source != target)
        connect(*source, *target);
    Refresh(true);
}

void RenderGraph::connect(StopInstance& source, StopInstance& target)
{
    // Only one transition per pair of stops; a cancelled condition or action dialog leaves the
    // tour unchanged.
    if (source.hasSuccessor(&target) || !mDialogs)
        return;
    const std::string targetName = target.getStopName();
    qem::ConditionAnswer condition = mDialogs->newCondition(
        nullptr, source.getStop(), qem::ConditionUse::Transition, targetName, itemNames());
    if (condition.end != qem::DialogEnd::Accepted || !condition.condition)
        return;
    qem::ActionAnswer action = mDialogs->newAction(nullptr, source.getStopName(), targetName);
    if (action.end != qem::DialogEnd::Accepted || !action.action)
        return;
    source.addTransition(std::move(condition.condition), std::move(action.action), &target);
    edited();
}

void RenderGraph::edited()
{
    if (onEdited)
        onEdited();
}

void RenderGraph::beginDrag(const wxMouseEvent& event)
{
    mGesture = Dragging;
    endDragImage();
    // The stop is hidden, and Update paints at once, before BeginDrag, so the image moves over a
    // graph without the stop.
    mGestureInstance->shown = false;
    // The graph shows once without the stop and without transitions; the picture moves over that.
    Refresh(true);
    Update();

    const wxBitmap& picture = thumbnailOf(mGestureInstance);
    if (!picture.IsOk()) {
        abandonDrag();
        return;
    }
    mDragImage = std::make_unique<wxDragImage>(picture, wxCursor(wxCURSOR_HAND));
    // The press's offset inside the picture: a press at (100, 100) on a stop at (80, 90) gives
    // (20, 10), so the picture keeps its place under the pointer.
    const wxPoint hotSpot(mGesturePoint.x - mGestureInstance->x, mGesturePoint.y - mGestureInstance->y);
    if (!mDragImage->BeginDrag(hotSpot, this)) {
        mDragImage.reset();
        abandonDrag();
        return;
    }
    mDragImage->Move(event.GetPosition());
    mDragImage->Show();
}

void RenderGraph::abandonDrag()
{
    endDragImage();
    // The stop is shown again; the gesture ends without changing its position.
    if (mGestureInstance)
        mGestureInstance->shown = true;
    mGesture = Idle;
    Refresh(true);
}

void RenderGraph::endDragImage()
{
    if (!mDragImage)
        return;
    // The image is hidden before the drag ends and the image is released.
    mDragImage->Hide();
    mDragImage->EndDrag();
    mDragImage.reset();
}

void RenderGraph::report(const StopInstance& instance)
{
    // Without a listener, presses select nothing on the page.
    if (mListener)
        mListener->tourStopSelected(instance.getStopName());
}

std::vector<std::string> RenderGraph::itemNames() const
{
    // With no items set, the dialogs are offered an empty list of item names.
    return mItems ? mItems->getNames() : std::vector<std::string>();
}
