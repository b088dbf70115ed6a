/*
 * Routes the views' pointer and key events to the runtime's operations. Both mouse routes first
 * pass takeIn, which stops on a stopped view, a leave or an event the panel took, and otherwise
 * records the pointer as fractions of the view. They then set or clear the border flags, handle a
 * plain move and then a drag, and give everything else to the shared buttons helper. The editor's
 * route adds the skip flag, hover reports, item drags and the quick right-click menu.
 */
#include "ControlInput.h"

#include "RuntimeState.h"

#include <wx/defs.h>

namespace qem {

namespace {

bool isPress(const PointerEvent& event, PointerButton button)
{
    return event.action == PointerAction::Press && event.button == button;
}

bool isRelease(const PointerEvent& event, PointerButton button)
{
    return event.action == PointerAction::Release && event.button == button;
}

/// What both views do first: nothing while stopped; leaving the view clears the border flags; the
/// description panel may take the event. Otherwise the view takes the focus and the pointer follows the
/// event, and the caller goes on (true).
bool takeIn(const PointerEvent& event, const ViewContext& context, ViewPointer& pointer, BorderFlags& border,
            ViewOperations& operations)
{
    if (!context.running)
        return false;
    if (event.action == PointerAction::Leave) {
        clearBorderFlags(border);
        return false;
    }
    if (operations.offerToPanel(event))
        return false;
    operations.takeFocus();
    // The old point is saved before the new one is stored, so a drag turns the view by the
    // distance since the last event only.
    pointer.previousX = pointer.x;
    pointer.previousY = pointer.y;
    // A non-positive size divides by 1 instead; for example x 200 in an 800-pixel-wide view
    // becomes 0.25.
    pointer.x = double(event.x) / double(context.width > 0 ? context.width : 1);
    pointer.y = double(event.y) / double(context.height > 0 ? context.height : 1);
    return true;
}

/// What both views do with the buttons and the wheel: a left press goes to the items, else to the visit; the
/// right press and both releases to the items; the wheel zooms the map.
void buttons(const PointerEvent& event, double x, double y, ViewOperations& operations)
{
    if (isPress(event, PointerButton::Left)) {
        // The visit pick runs only when no item took the left press.
        if (!operations.leftPress(x, y))
            operations.pickVisitItem(x, y);
    } else if (isPress(event, PointerButton::Right)) {
        operations.rightPress(x, y);
    } else if (isRelease(event, PointerButton::Right)) {
        operations.rightRelease(x, y);
    } else if (isRelease(event, PointerButton::Left)) {
        operations.leftRelease(x, y);
    } else if (event.action == PointerAction::Wheel) {
        // A wheel value of zero does nothing.
        if (event.wheel > 0)
            operations.zoomMapIn();
        else if (event.wheel < 0)
            operations.zoomMapOut();
    }
}

bool isDrag(const PointerEvent& event)
{
    return event.action == PointerAction::Move && event.anyHeld();
}

} // namespace

void routeEditorMouse(const PointerEvent& event, const ViewContext& context, ViewPointer& pointer,
                      BorderFlags& border, ViewOperations& operations)
{
    // The warped event is dropped before takeIn, so focus, pointer fields and border flags all
    // keep their values.
    if (pointer.skipNext) {
        pointer.skipNext = false;
        return;
    }
    if (!takeIn(event, context, pointer, border, operations))
        return;
    const double x = pointer.x, y = pointer.y;
    // The border flags follow the point only while a button is held; any other event clears them.
    if (event.leftHeld || event.rightHeld) {
        setBorderFlags(border, x, y);
    } else {
        clearBorderFlags(border);
        // A plain move ends here after the hover report; presses, releases and the wheel go on.
        if (event.action == PointerAction::Move && !event.anyHeld()) {
            operations.reportHover(x, y);
            return;
        }
    }
    if (isDrag(event)) {
        // The item drag comes first, and only when dragStep declines does the view turn: moving
        // from x 0.5 to 0.4 gives a yaw of 240 × 0.1 = 24 degrees.
        if (!operations.dragStep(x, y))
            operations.rotateView(kEditorTurn * float(pointer.previousX - x),
                                  kEditorTurn * float(pointer.previousY - y));
        return;
    }
    // The press time is stored before buttons runs, so the release check below can measure the
    // click against it.
    if (isPress(event, PointerButton::Right))
        pointer.lastRightPress = context.now;
    buttons(event, x, y, operations);
    // This runs after buttons has already passed the release to the items: a release at 1180 after
    // a press at 1000 is 180 ms, under 250, and opens the menu at the event's pixel position.
    if (isRelease(event, PointerButton::Right) && context.now - pointer.lastRightPress < kItemMenuClick)
        operations.showItemMenu(event.x, event.y);
}

void routeViewerMouse(const PointerEvent& event, const ViewContext& context, ViewPointer& pointer,
                      BorderFlags& border, ViewOperations& operations)
{
    if (!takeIn(event, context, pointer, border, operations))
        return;
    const double x = pointer.x, y = pointer.y;
    if (event.leftHeld || event.rightHeld) {
        setBorderFlags(border, x, y);
    } else {
        clearBorderFlags(border);
        // Without a document, a plain move falls through to the drag and button steps, and neither
        // of them acts on it.
        if (context.documentShown && event.action == PointerAction::Move && !event.anyHeld()) {
            operations.setHandCursor(operations.clickTargetAt(x, y));
            return;
        }
    }
    if (isDrag(event)) {
        // The viewer has no item drag, so every drag turns the view at 140 degrees per view width.
        operations.rotateView(kViewerTurn * float(pointer.previousX - x),
                              kViewerTurn * float(pointer.previousY - y));
        return;
    }
    buttons(event, x, y, operations);
}

bool routeViewKey(Key key, bool down, bool running, MovementFlags& flags)
{
    if (!running)
        return false;
    // A null flag means the key moves nothing, and the caller learns that the key was not handled.
    bool* flag = movementFlag(flags, key);
    if (!flag)
        return false;
    *flag = down;
    return true;
}

std::optional<Key> keyOfToolkitCode(int keyCode)
{
    // Letters match in either case; the arrows and page keys use the toolkit's codes.
    switch (keyCode) {
    case 'W':
    case 'w':
        return Key::W;
    case 'S':
    case 's':
        return Key::S;
    case 'A':
    case 'a':
        return Key::A;
    case 'D':
    case 'd':
        return Key::D;
    case WXK_UP:
        return Key::Up;
    case WXK_DOWN:
        return Key::Down;
    case WXK_LEFT:
        return Key::Left;
    case WXK_RIGHT:
        return Key::Right;
    case WXK_PAGEUP:
        return Key::PageUp;
    case WXK_PAGEDOWN:
        return Key::PageDown;
    default:
        return std::nullopt;
    }
}

} // namespace qem
