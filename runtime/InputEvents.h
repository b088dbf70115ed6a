#pragma once

// The runtime's own input: which keys are held and what the pointer did. Each front end translates its
// source once into these (the editor's and the viewer's views from the toolkit's events, the player from the
// input library on its own window); the movement and screen-border flags that walking reads are set from
// them here, so every front end drives walking alike.

#include <bitset>
#include <cstddef>

namespace qem {

struct BorderFlags;
struct MovementFlags;
struct DescriptionMouse;

/// The keys the 3-D front ends read.
enum class Key
{
    W,
    S,
    A,
    D,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Escape,
    F,
    H,
    M,
    SysRq, ///< Print Screen
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Count ///< not a key: the number of keys
};

/// The keys held down at one moment.
class KeyboardState
{
public:
    bool isDown(Key key) const { return key != Key::Count && mHeld.test(std::size_t(key)); }
    void set(Key key, bool down)
    {
        if (key != Key::Count)
            mHeld.set(std::size_t(key), down);
    }
    void clear() { mHeld.reset(); }
    bool any() const { return mHeld.any(); }

private:
    std::bitset<std::size_t(Key::Count)> mHeld;
};

/// The movement flag a key drives while it is held (W and Up drive the same flag, as do S and Down); none for
/// the other keys.
bool* movementFlag(MovementFlags& flags, Key key);
/// Sets each of the eight movement flags exactly when one of its keys is held.
void setMovementFlags(MovementFlags& flags, const KeyboardState& keys);

/// The four screen-border flags for a pointer at (x, y), fractions of the view: left below 0.03, right above
/// 0.97, top below 0.02, bottom above 0.98; each flag is set or cleared.
void setBorderFlags(BorderFlags& flags, double x, double y);
void clearBorderFlags(BorderFlags& flags);

enum class PointerAction
{
    Move,        ///< the pointer moved (the player's moves also carry the wheel's turn)
    Press,       ///< `button` went down
    Release,     ///< `button` went up
    DoubleClick, ///< `button` was clicked twice
    Wheel,       ///< the wheel turned by `wheel`
    Leave,       ///< the pointer left the view
    Enter        ///< the pointer entered the view
};

enum class PointerButton
{
    None,
    Left,
    Middle,
    Right
};

/// One thing the pointer did over a 3-D view.
struct PointerEvent
{
    PointerAction action = PointerAction::Move;
    PointerButton button = PointerButton::None; ///< of a press, release or double click
    // The buttons held once the event has happened.
    bool leftHeld = false;
    bool middleHeld = false;
    bool rightHeld = false;
    int x = 0;  ///< pixels of the view, from its left edge
    int y = 0;  ///< pixels of the view, from its top edge
    int dx = 0; ///< how far it moved since the last event, pixels
    int dy = 0;
    int wheel = 0; ///< the wheel's turn, 120 a notch, positive away from the user

    bool anyHeld() const { return leftHeld || middleHeld || rightHeld; }
};

/// The event as the description panel takes it from the editor's and the viewer's views: a press or a
/// release of the left or the right button, or a turn of the wheel, at the pointer.
DescriptionMouse viewDescriptionMouse(const PointerEvent& event);
/// The event as the description panel takes it from the player: a move or press counts as a left press
/// while the left button is held and as a right press while only the right one is; with neither held it
/// carries the wheel's turn.
DescriptionMouse playerDescriptionMouse(const PointerEvent& event);

} // namespace qem
