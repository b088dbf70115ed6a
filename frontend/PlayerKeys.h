#pragma once

// The player's key table, as a function of the keys held and the frame time: the movement keys set walking's
// flags while they are held; Ctrl+M, Ctrl+S, left Alt with 1 to 4, F, H and Print Screen each act once and
// then wait half a second (the key guard) before the next of them is taken; Esc asks to close the window.

#include "InputEvents.h"

namespace qem {

struct MovementFlags;

/// What the guarded keys ask the player to do.
class PlayerKeyActions
{
public:
    virtual void switchNavigationMode() = 0; ///< Ctrl+M
    virtual void nextSpeedLevel() = 0;       ///< Ctrl+S
    virtual void setViewMode(int mode) = 0;  ///< left Alt + 1, 2, 3 or 4: mode 0 to 3
    virtual void toggleStatistics() = 0;     ///< F
    virtual void toggleHeadlight() = 0;      ///< H
    virtual void takeScreenshot() = 0;       ///< Print Screen

protected:
    ~PlayerKeyActions() = default;
};

/// How long a guarded key makes the next one wait, seconds.
constexpr float kKeyGuardSeconds = 0.5f;

/// One frame of the key table, `frameSeconds` after the last: the guard runs down by the frame time; while
/// either Ctrl is held only M and then S are read, while the left Alt is held only the first of 1 to 4 held,
/// and the movement flags keep their values; otherwise the flags follow the movement keys and F, H and Print
/// Screen are read in this order. The guarded keys are read only when the guard is 0 or less at the start of
/// the frame, and each that acts sets it to half a second. False when Esc is held (the window is to close):
/// F, H and Print Screen are not read then.
bool processPlayerKeys(const KeyboardState& keys, float frameSeconds, float& keyGuard, MovementFlags& flags,
                       PlayerKeyActions& actions);

/// Ctrl+M's step through the navigation modes (0 walk, 1 fly, 2 examine): walk to fly, fly to walk, examine
/// to fly (the view stops following what it examined first), with the status text it shows.
struct NavigationSwitch
{
    int mode;
    const char* text;
    bool stopTracking;
};
NavigationSwitch nextNavigationMode(int mode);

/// Ctrl+S's step through the speed levels (0 slow, 1 normal, 2 fast): slow to normal to fast to slow, with
/// the status text it shows.
struct SpeedSwitch
{
    int level;
    const char* text;
};
SpeedSwitch nextSpeedLevel(int level);

/// The status text of the headlight's new state.
const char* headlightText(bool on);

} // namespace qem
