#pragma once

// How the editor's and the viewer's 3-D views route their keys and pointer events: which runtime operation
// each event reaches, in which order, and what stops it. The views translate the toolkit's events into the
// runtime's (InputEvents.h) and hand them here with the runtime's operations behind one interface, so that
// the routing is tested with a recording double and no window.

#include "InputEvents.h"

#include <cstdint>
#include <optional>

namespace qem {

struct BorderFlags;
struct MovementFlags;

/// The runtime's operations a view's pointer reaches (Manipulation.h, VisitEngine.h, Cameras.h, the
/// description panel and the editor's listener). Points are fractions of the view.
class ViewOperations
{
public:
    /// The description panel first: true when it took the event.
    virtual bool offerToPanel(const PointerEvent& event) = 0;
    virtual void takeFocus() = 0;
    virtual void reportHover(double x, double y) = 0;
    virtual bool dragStep(double x, double y) = 0;
    virtual void rotateView(float yawDegrees, float pitchDegrees) = 0;
    virtual bool leftPress(double x, double y) = 0;
    virtual bool rightPress(double x, double y) = 0;
    virtual bool leftRelease(double x, double y) = 0;
    virtual bool rightRelease(double x, double y) = 0;
    virtual bool pickVisitItem(double x, double y) = 0;
    /// The editor's item menu at a point in pixels of the view.
    virtual void showItemMenu(int x, int y) = 0;
    virtual void zoomMapIn() = 0;
    virtual void zoomMapOut() = 0;
    /// Whether the document's item under the point is one a click would do something with.
    virtual bool clickTargetAt(double x, double y) = 0;
    /// The hand cursor (true) or the normal one over the view.
    virtual void setHandCursor(bool hand) = 0;

protected:
    ~ViewOperations() = default;
};

/// Where a view's pointer was and is (fractions of the view), and what the editor's view remembers of it.
struct ViewPointer
{
    double previousX = 0.0;
    double previousY = 0.0;
    double x = 0.0;
    double y = 0.0;
    /// Drop the next event: the editor warped the pointer, which must not turn the view.
    bool skipNext = false;
    /// The clock's milliseconds at the last right press.
    std::uint32_t lastRightPress = 0;
};

/// A right release this soon after the right press, milliseconds, opens the editor's item menu.
constexpr std::uint32_t kItemMenuClick = 250;
/// Degrees the view turns for a drag across the whole view: the editor's, the viewer's.
constexpr float kEditorTurn = 240.0f;
constexpr float kViewerTurn = 140.0f;

/// The view's size in pixels and the time of the event.
struct ViewContext
{
    bool running = false; ///< the view's tick runs
    int width = 1;
    int height = 1;
    std::uint32_t now = 0;      ///< the view's clock, milliseconds
    bool documentShown = false; ///< the viewer shows a document
};

/// The editor's view: the skipped event, a stopped view, leaving the view, the description panel, then the
/// border flags while a button is held (else the hover report), a drag (the item, or the view turning), the
/// presses (an item, else a visit pick), the releases (a quick right click opens the item menu) and the
/// wheel.
void routeEditorMouse(const PointerEvent& event, const ViewContext& context, ViewPointer& pointer,
                      BorderFlags& border, ViewOperations& operations);
/// The viewer's view: as the editor's without the skip, the hover report, the drag of items and the item
/// menu; a plain move over a document sets the hand cursor over a click target and the normal one elsewhere.
void routeViewerMouse(const PointerEvent& event, const ViewContext& context, ViewPointer& pointer,
                      BorderFlags& border, ViewOperations& operations);

/// A movement key going down (sets its flag) or up (clears it), only while the view runs; false for any
/// other key, or when the view is stopped.
bool routeViewKey(Key key, bool down, bool running, MovementFlags& flags);

/// The key of a toolkit key code, among those the views read; none for the others.
std::optional<Key> keyOfToolkitCode(int keyCode);

} // namespace qem
