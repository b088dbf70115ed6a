/*
 * Handles one frame of the player's keys and gives the next navigation mode and speed level.
 * RenderOgre::processKeys calls it from each frameStarted and implements PlayerKeyActions. The
 * guard is shared between frames through `keyGuard`. A held Ctrl or Alt returns before the
 * movement flags or the plain keys are read.
 */
#include "PlayerKeys.h"

#include "RuntimeState.h"

#include <utility>

namespace qem {

bool processPlayerKeys(const KeyboardState& keys, float frameSeconds, float& keyGuard, MovementFlags& flags,
                       PlayerKeyActions& actions)
{
    // The guard can go below 0 and then stays there: 0.5 with frames of 0.3 gives 0.2, then -0.1.
    if (keyGuard > 0.0f)
        keyGuard -= frameSeconds;

    if (keys.isDown(Key::LeftCtrl) || keys.isDown(Key::RightCtrl)) {
        // While the guard runs, Ctrl returns before anything is read.
        if (keyGuard > 0.0f)
            return true;
        // M and S are both checked, so Ctrl+M+S does both in one frame.
        if (keys.isDown(Key::M)) {
            actions.switchNavigationMode();
            keyGuard = kKeyGuardSeconds;
        }
        if (keys.isDown(Key::S)) {
            actions.nextSpeedLevel();
            keyGuard = kKeyGuardSeconds;
        }
        return true;
    }
    if (keys.isDown(Key::LeftAlt)) {
        if (keyGuard > 0.0f)
            return true;
        const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
        // The first held digit wins: Alt with 1 and 3 gives mode 0.
        for (int mode = 0; mode < 4; ++mode) {
            if (keys.isDown(digits[mode])) {
                actions.setViewMode(mode);
                keyGuard = kKeyGuardSeconds;
                break;
            }
        }
        return true;
    }

    // The flags are set before Esc is checked, so they follow the keys even in the frame that asks
    // to close.
    setMovementFlags(flags, keys);
    if (keys.isDown(Key::Escape))
        return false;
    // The guard is checked once before the loop, so F and H held together both act in one frame.
    if (keyGuard <= 0.0f) {
        const std::pair<Key, void (PlayerKeyActions::*)()> toggles[] = {
            {Key::F, &PlayerKeyActions::toggleStatistics},
            {Key::H, &PlayerKeyActions::toggleHeadlight},
            {Key::SysRq, &PlayerKeyActions::takeScreenshot},
        };
        for (const auto& [key, action] : toggles) {
            if (keys.isDown(key)) {
                (actions.*action)();
                keyGuard = kKeyGuardSeconds;
            }
        }
    }
    return true;
}

NavigationSwitch nextNavigationMode(int mode)
{
    switch (mode) {
    case 0:
        return {1, "Fly", false};
    case 1:
        return {0, "Walk", false};
    // Any mode other than 0 or 1 goes to fly and stops the tracking.
    default:
        return {1, "Fly", true};
    }
}

SpeedSwitch nextSpeedLevel(int level)
{
    switch (level) {
    case 0:
        return {1, "Normal speed"};
    case 1:
        return {2, "Fast speed"};
    // Any level other than 0 or 1 wraps to slow.
    default:
        return {0, "Slow speed"};
    }
}

const char* headlightText(bool on)
{
    return on ? "Headlight ON" : "Headlight OFF";
}

} // namespace qem
