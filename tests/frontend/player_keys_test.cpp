// The player's key table over a scripted keyboard: movement keys while held, the guarded keys once per half
// second, Ctrl and the left Alt keeping the movement flags as they were, Esc asking to close.

#include "PlayerKeys.h"

#include "RuntimeState.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using qem::Key;
using ::testing::ElementsAreArray;

// Each action is recorded as a short text, in the order it was called, so a frame's expected calls
// can be compared as a list; setViewMode records the number it was given, so "view 1" means mode 1
// was passed.
class RecordingKeyActions : public qem::PlayerKeyActions
{
public:
    void switchNavigationMode() override { calls.push_back("mode"); }
    void nextSpeedLevel() override { calls.push_back("speed"); }
    void setViewMode(int mode) override { calls.push_back("view " + std::to_string(mode)); }
    void toggleStatistics() override { calls.push_back("statistics"); }
    void toggleHeadlight() override { calls.push_back("headlight"); }
    void takeScreenshot() override { calls.push_back("screenshot"); }

    std::vector<std::string> calls;
};

// Only the listed keys are down in the returned state; an empty list gives a frame with no key
// held.
qem::KeyboardState held(const std::vector<Key>& keys)
{
    qem::KeyboardState state;
    for (Key key : keys)
        state.set(key, true);
    return state;
}

/// The movement flags as letters: f(orward) b(ackward) a d l(eft) r(ight) u(p) d(o)w(n).
std::string flagsOf(const qem::MovementFlags& flags)
{
    // The letters are appended in a fixed order (f b a d l r u w), so each expected string in the
    // table must follow that order: A and D held together read "ad", never "da".
    std::string text;
    const std::pair<bool, const char*> named[] = {
        {flags.forward, "f"}, {flags.backward, "b"}, {flags.a, "a"},      {flags.d, "d"},
        {flags.left, "l"},    {flags.right, "r"},    {flags.pageUp, "u"}, {flags.pageDown, "w"}};
    for (const auto& [on, letter] : named)
        text += on ? letter : "";
    return text;
}

/// One frame: the keys held, and what it leaves.
struct Frame
{
    // The keys down during this frame; each frame is built from scratch, so a key not listed
    // counts as released.
    std::vector<Key> keys;
    const char* flags;
    std::vector<std::string> calls;
    // The expected return of processPlayerKeys for this frame; only the Esc case expects false.
    bool going = true;
};

struct KeyCase
{
    const char* name;
    // The elapsed time passed with every frame. At 0.25 s the half-second guard lets a held key
    // act every second frame (frames 1, 3, 5); at 0.125 s it lets it act every fourth frame.
    float frameSeconds;
    std::vector<Frame> frames;
};

// In the Alt case, digits 3 and 2 held together give "view 1", one less than digit 2. In the Esc
// case the close returns false, F does not act, and D still sets its flag; the guard stays
// unspent, so F acts in the next frame.
const KeyCase keyCases[] = {
    {"each movement key sets its flag while held",
     0.125f,
     {{{Key::W}, "f", {}},
      {{Key::Up}, "f", {}},
      {{Key::S, Key::Down}, "b", {}},
      {{Key::A, Key::D}, "ad", {}},
      {{Key::Left, Key::Right}, "lr", {}},
      {{Key::PageUp, Key::PageDown}, "uw", {}},
      {{}, "", {}}}},
    {"a flag stays while the other of its keys is held",
     0.125f,
     {{{Key::W, Key::Up}, "f", {}}, {{Key::Up}, "f", {}}, {{}, "", {}}}},
    // The guard starts at 0.5 s and runs down by 0.125 s a frame: held on, F acts every fourth frame.
    {"a held toggle key acts once every half second",
     0.125f,
     {{{Key::F}, "", {"statistics"}},
      {{Key::F}, "", {}},
      {{Key::F}, "", {}},
      {{Key::F}, "", {}},
      {{Key::F}, "", {"statistics"}},
      {{}, "", {}},
      {{}, "", {}},
      {{}, "", {}},
      {{Key::H}, "", {"headlight"}}}},
    {"holding Ctrl+M switches the mode once every half second",
     0.25f,
     {{{Key::LeftCtrl, Key::M}, "", {"mode"}},
      {{Key::LeftCtrl, Key::M}, "", {}},
      {{Key::LeftCtrl, Key::M}, "", {"mode"}},
      {{Key::RightCtrl, Key::M}, "", {}},
      {{Key::RightCtrl, Key::M}, "", {"mode"}}}},
    {"Ctrl+S steps the speed, and with M held too both act in one frame",
     0.25f,
     {{{Key::RightCtrl, Key::S}, "", {"speed"}},
      {{}, "", {}},
      {{}, "", {}},
      {{Key::LeftCtrl, Key::M, Key::S}, "", {"mode", "speed"}}}},
    {"Ctrl keeps the movement flags as they were and reads no other key",
     0.125f,
     {{{Key::W, Key::A}, "fa", {}},
      {{Key::LeftCtrl, Key::W, Key::A}, "fa", {}},
      {{Key::LeftCtrl, Key::F, Key::Escape}, "fa", {}},
      {{Key::LeftCtrl}, "fa", {}},
      {{}, "", {}}}},
    {"the left Alt chooses the view mode by the first digit held",
     0.25f,
     {{{Key::W}, "f", {}},
      {{Key::LeftAlt, Key::Digit3, Key::Digit2}, "f", {"view 1"}},
      {{Key::LeftAlt, Key::Digit4}, "f", {}},
      {{Key::LeftAlt, Key::Digit4}, "f", {"view 3"}},
      {{Key::LeftAlt, Key::Digit1}, "f", {}},
      {{Key::LeftAlt, Key::Digit1}, "f", {"view 0"}}}},
    {"the toggle keys act in one frame in the table's order",
     0.125f,
     {{{Key::SysRq, Key::H, Key::F}, "", {"statistics", "headlight", "screenshot"}}}},
    {"Esc asks to close, and the toggle keys wait",
     0.125f,
     {{{Key::Escape, Key::F, Key::D}, "d", {}, false}, {{Key::F}, "", {"statistics"}}}},
};

// Lets gtest print a failing parameter by its case name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c)
{
    return out << c.name;
}

class PlayerKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(PlayerKeys, FollowTheKeyTable)
{
    const KeyCase& c = GetParam();
    RecordingKeyActions actions;
    qem::MovementFlags flags;
    // The guard starts at 0, so the first guarded key in a case acts in frame 1. The guard and the
    // flags carry from frame to frame within a case.
    float guard = 0.0f;
    int number = 0;
    for (const Frame& frame : c.frames) {
        SCOPED_TRACE("frame " + std::to_string(++number));
        // Cleared so that each frame's expectation covers only the calls made in that frame.
        actions.calls.clear();
        EXPECT_EQ(qem::processPlayerKeys(held(frame.keys), c.frameSeconds, guard, flags, actions),
                  frame.going);
        EXPECT_EQ(flagsOf(flags), frame.flags);
        EXPECT_THAT(actions.calls, ElementsAreArray(frame.calls));
    }
}

// gtest takes only letters, digits and underscores in parameter names, so every other character
// becomes '_'; for example, "Esc asks to close, and..." becomes "Esc_asks_to_close__and...".
INSTANTIATE_TEST_SUITE_P(Table, PlayerKeys, ::testing::ValuesIn(keyCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(PlayerKeySteps, ModesAndSpeedsCycleWithTheirTexts)
{
    struct ModeStep
    {
        int from;
        int to;
        std::string text;
        bool stopTracking;
    };
    // Mode 0 goes to 1 and mode 1 goes to 0. Mode 2 also goes to 1 ("Fly"), and it is the only
    // step that stops tracking.
    const ModeStep modes[] = {{0, 1, "Fly", false}, {1, 0, "Walk", false}, {2, 1, "Fly", true}};
    for (const ModeStep& step : modes) {
        const qem::NavigationSwitch next = qem::nextNavigationMode(step.from);
        EXPECT_EQ(next.mode, step.to) << step.from;
        EXPECT_EQ(next.text, step.text) << step.from;
        EXPECT_EQ(next.stopTracking, step.stopTracking) << step.from;
    }
    // Each step is given the level the previous step returned, starting at 0, so the levels cycle
    // 0→1→2→0.
    const std::pair<int, std::string> speeds[] = {{1, "Normal speed"}, {2, "Fast speed"}, {0, "Slow speed"}};
    int level = 0;
    for (const auto& [to, text] : speeds) {
        const qem::SpeedSwitch next = qem::nextSpeedLevel(level);
        EXPECT_EQ(next.level, to);
        EXPECT_EQ(next.text, text);
        level = next.level;
    }
    EXPECT_STREQ(qem::headlightText(false), "Headlight OFF");
    EXPECT_STREQ(qem::headlightText(true), "Headlight ON");
}

} // namespace
