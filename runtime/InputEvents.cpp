/*
 * Turns the keys held and the pointer's events into the flags that walking reads and into the
 * mouse state the description panel takes. Movement flags are rebuilt from scratch out of the
 * whole keyboard state each time, and the border flags are set from the pointer's position as a
 * fraction of the view. Views and the player build the panel's mouse state differently: views
 * report discrete presses and releases, while the player reports buttons that are held.
 */
#include "InputEvents.h"

#include "DescriptionPanel.h"
#include "RuntimeState.h"

namespace qem {

bool* movementFlag(MovementFlags& flags, Key key)
{
    switch (key) {
    case Key::W:
    case Key::Up:
        return &flags.forward;
    case Key::S:
    case Key::Down:
        return &flags.backward;
    case Key::A:
        return &flags.a;
    case Key::D:
        return &flags.d;
    case Key::Left:
        return &flags.left;
    case Key::Right:
        return &flags.right;
    case Key::PageUp:
        return &flags.pageUp;
    case Key::PageDown:
        return &flags.pageDown;
    default:
        return nullptr;
    }
}

void setMovementFlags(MovementFlags& flags, const KeyboardState& keys)
{
    // The flags are reset first, so a key that was released clears its flag.
    flags = MovementFlags();
    for (std::size_t k = 0; k < std::size_t(Key::Count); ++k) {
        const Key key = Key(k);
        if (bool* flag = movementFlag(flags, key); flag && keys.isDown(key))
            *flag = true;
    }
}

void setBorderFlags(BorderFlags& flags, double x, double y)
{
    // For example, a pointer at x = 0.99, y = 0.5 sets only `right`; each flag is assigned on
    // every call, never just set.
    flags.left = x < 0.03;
    flags.right = x > 0.97;
    flags.top = y < 0.02;
    flags.bottom = y > 0.98;
}

void clearBorderFlags(BorderFlags& flags)
{
    flags = BorderFlags();
}

DescriptionMouse viewDescriptionMouse(const PointerEvent& event)
{
    DescriptionMouse mouse;
    mouse.x = event.x;
    mouse.y = event.y;
    const bool press = event.action == PointerAction::Press;
    const bool release = event.action == PointerAction::Release;
    // Only left and right presses and releases register; a middle button or a double click leaves
    // every button flag false.
    mouse.leftPress = press && event.button == PointerButton::Left;
    mouse.leftRelease = release && event.button == PointerButton::Left;
    mouse.rightPress = press && event.button == PointerButton::Right;
    mouse.rightRelease = release && event.button == PointerButton::Right;
    if (event.action == PointerAction::Wheel)
        mouse.wheel = event.wheel;
    return mouse;
}

DescriptionMouse playerDescriptionMouse(const PointerEvent& event)
{
    DescriptionMouse mouse;
    mouse.x = event.x;
    mouse.y = event.y;
    mouse.leftPress = event.leftHeld;
    // Left takes priority: with both buttons held, only leftPress is set.
    mouse.rightPress = !mouse.leftPress && event.rightHeld;
    // The wheel is dropped while a button counts as pressed: with left held and a wheel turn of
    // 120, the result is leftPress with wheel 0.
    mouse.wheel = mouse.leftPress || mouse.rightPress ? 0 : event.wheel;
    return mouse;
}

} // namespace qem
