// How the editor's and the viewer's 3-D views route their pointer and keys: each row an event (with the
// view's state before it) and the runtime operations it reaches, in order, with the border flags it leaves.

#include "ControlInput.h"

#include "DescriptionPanel.h"
#include "RuntimeState.h"

#include <gmock/gmock.h>

#include <wx/defs.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using qem::PointerAction;
using qem::PointerButton;
using qem::PointerEvent;
using ::testing::ElementsAreArray;

// Formats a call's name with two numbers to three decimals, so that fractions of the view compare
// as exact strings: x 50 of the 200-pixel width prints as 0.250.
std::string point(const char* name, double x, double y)
{
    // snprintf cuts a longer text at 63 characters rather than write past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%s %.3f %.3f", name, x, y);
    return text;
}

/// The runtime's operations as a list of calls; presses, releases, drags, picks and the panel answer as told.
class RecordingOperations : public qem::ViewOperations
{
public:
    bool offerToPanel(const PointerEvent&) override { return panelTakes; }
    void takeFocus() override { calls.push_back("focus"); }
    void reportHover(double x, double y) override { calls.push_back(point("hover", x, y)); }
    bool dragStep(double x, double y) override
    {
        calls.push_back(point("drag", x, y));
        return dragApplies;
    }
    void rotateView(float yaw, float pitch) override { calls.push_back(point("rotate", yaw, pitch)); }
    bool leftPress(double x, double y) override
    {
        calls.push_back(point("leftPress", x, y));
        return pressTakes;
    }
    bool rightPress(double x, double y) override
    {
        calls.push_back(point("rightPress", x, y));
        return pressTakes;
    }
    bool leftRelease(double x, double y) override
    {
        calls.push_back(point("leftRelease", x, y));
        return true;
    }
    bool rightRelease(double x, double y) override
    {
        calls.push_back(point("rightRelease", x, y));
        return true;
    }
    bool pickVisitItem(double x, double y) override
    {
        calls.push_back(point("pick", x, y));
        return true;
    }
    void showItemMenu(int x, int y) override
    {
        calls.push_back("menu " + std::to_string(x) + " " + std::to_string(y));
    }
    void zoomMapIn() override { calls.push_back("zoomIn"); }
    void zoomMapOut() override { calls.push_back("zoomOut"); }
    // Asked but not recorded, so only the cursor change it leads to shows in the calls.
    bool clickTargetAt(double x, double y) override { return clickTarget; }
    void setHandCursor(bool hand) override { calls.push_back(hand ? "hand" : "normal"); }

    // The answers a case's `before` may set; all false at first, so presses and drags go on to the
    // view's own handling.
    bool panelTakes = false;
    bool dragApplies = false;
    bool pressTakes = false;
    bool clickTarget = false;
    std::vector<std::string> calls;
};

/// Events in a 200 x 100 view.
PointerEvent move(int x, int y, bool left = false, bool right = false)
{
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.leftHeld = left;
    event.rightHeld = right;
    return event;
}

// A button event whose held flags match it: on a press only that button is held, on a release none
// is.
PointerEvent button(PointerAction action, PointerButton which, int x, int y)
{
    PointerEvent event = move(x, y);
    event.action = action;
    event.button = which;
    const bool down = action == PointerAction::Press;
    event.leftHeld = which == PointerButton::Left && down;
    event.rightHeld = which == PointerButton::Right && down;
    event.middleHeld = which == PointerButton::Middle && down;
    return event;
}

// An event with no position of its own (leave, wheel, double click), placed at the centre of the
// 200 x 100 view.
PointerEvent kind(PointerAction action, int wheel = 0)
{
    PointerEvent event = move(100, 50);
    event.action = action;
    event.wheel = wheel;
    return event;
}

// Border flags as a string in the fixed order L, R, T, B: a pointer at the top-left corner reads
// "LT", none reads empty.
std::string bordersOf(const qem::BorderFlags& b)
{
    return std::string(b.left ? "L" : "") + (b.right ? "R" : "") + (b.top ? "T" : "") + (b.bottom ? "B" : "");
}

// One event of a case and what it must leave. Pointer and border state carry from the step before,
// so rows read in order: in the border row x 4 sets L, y 1 adds T and (199, 99) gives R and B,
// while x 6, y 2, x 194 and y 98 set nothing.
struct Step
{
    PointerEvent event;
    // Milliseconds put into the context before the event: a right press at 1000 and release at
    // 1249 is 249 ms, short enough for the menu, while 1250 is not.
    std::uint32_t now;
    std::vector<std::string> calls;
    const char* borders;
};

struct RouteCase
{
    const char* name;
    bool editor;
    // Runs once before the first step to change the operations' answers, the pointer or the
    // context; empty keeps the defaults.
    std::function<void(RecordingOperations&, qem::ViewPointer&, qem::ViewContext&)> before;
    std::vector<Step> steps;
};

const RouteCase routeCases[] = {
    {"editor: a plain move reports the hover",
     true,
     {},
     {{move(50, 25), 0, {"focus", "hover 0.250 0.250"}, ""}}},
    {"editor: a drag the item does not take turns the view",
     true,
     {},
     {{move(100, 50), 0, {"focus", "hover 0.500 0.500"}, ""},
      {move(110, 40, true), 0, {"focus", "drag 0.550 0.400", "rotate -12.000 24.000"}, ""}}},
    {"editor: a drag the item takes does not turn the view",
     true,
     [](RecordingOperations& o, auto&, auto&) { o.dragApplies = true; },
     {{move(110, 40, true), 0, {"focus", "drag 0.550 0.400"}, ""}}},
    {"editor: a button held at a border keeps its flag until released or left",
     true,
     {},
     {{move(4, 50, true), 0, {"focus", "drag 0.020 0.500", "rotate -4.800 -120.000"}, "L"},
      {move(4, 1, false, true), 0, {"focus", "drag 0.020 0.010", "rotate 0.000 117.600"}, "LT"},
      {move(199, 99, true), 0, {"focus", "drag 0.995 0.990", "rotate -234.000 -235.200"}, "RB"},
      {kind(PointerAction::Leave), 0, {}, ""}}},
    {"editor: the border is strict",
     true,
     {},
     {{move(6, 2, true), 0, {"focus", "drag 0.030 0.020", "rotate -7.200 -4.800"}, ""},
      {move(194, 98, true), 0, {"focus", "drag 0.970 0.980", "rotate -225.600 -230.400"}, ""}}},
    {"editor: a left press the item does not take picks for the visit",
     true,
     {},
     {{button(PointerAction::Press, PointerButton::Left, 20, 10),
       0,
       {"focus", "leftPress 0.100 0.100", "pick 0.100 0.100"},
       ""}}},
    {"editor: a left press the item takes picks nothing",
     true,
     [](RecordingOperations& o, auto&, auto&) { o.pressTakes = true; },
     {{button(PointerAction::Press, PointerButton::Left, 100, 50), 0, {"focus", "leftPress 0.500 0.500"}, ""},
      {button(PointerAction::Release, PointerButton::Left, 100, 50),
       0,
       {"focus", "leftRelease 0.500 0.500"},
       ""}}},
    {"editor: a right click shorter than 250 ms opens the item menu where it was",
     true,
     {},
     {{button(PointerAction::Press, PointerButton::Right, 120, 30),
       1000,
       {"focus", "rightPress 0.600 0.300"},
       ""},
      {button(PointerAction::Release, PointerButton::Right, 120, 30),
       1249,
       {"focus", "rightRelease 0.600 0.300", "menu 120 30"},
       ""}}},
    {"editor: a right press of 250 ms or more opens no menu",
     true,
     {},
     {{button(PointerAction::Press, PointerButton::Right, 120, 30),
       1000,
       {"focus", "rightPress 0.600 0.300"},
       ""},
      {button(PointerAction::Release, PointerButton::Right, 120, 30),
       1250,
       {"focus", "rightRelease 0.600 0.300"},
       ""}}},
    {"editor: the wheel zooms the map",
     true,
     {},
     {{kind(PointerAction::Wheel, 120), 0, {"focus", "zoomIn"}, ""},
      {kind(PointerAction::Wheel, -120), 0, {"focus", "zoomOut"}, ""},
      {kind(PointerAction::DoubleClick), 0, {"focus"}, ""}}},
    {"editor: after a warp of the pointer exactly one event is dropped",
     true,
     [](RecordingOperations&, qem::ViewPointer& p, auto&) { p.skipNext = true; },
     {{move(10, 10, true), 0, {}, ""}, {move(50, 25), 0, {"focus", "hover 0.250 0.250"}, ""}}},
    {"editor: the description panel takes what it is under",
     true,
     [](RecordingOperations& o, auto&, auto&) { o.panelTakes = true; },
     {{button(PointerAction::Press, PointerButton::Left, 20, 10), 0, {}, ""}}},
    {"editor: a stopped view takes nothing",
     true,
     [](RecordingOperations&, auto&, qem::ViewContext& c) { c.running = false; },
     {{move(4, 50, true), 0, {}, ""},
      {button(PointerAction::Press, PointerButton::Left, 20, 10), 0, {}, ""}}},
    {"viewer: a plain move over a click target shows the hand",
     false,
     [](RecordingOperations& o, auto&, auto&) { o.clickTarget = true; },
     {{move(50, 25), 0, {"focus", "hand"}, ""}}},
    {"viewer: a plain move elsewhere shows the normal cursor",
     false,
     {},
     {{move(50, 25), 0, {"focus", "normal"}, ""}}},
    {"viewer: without a document a move does nothing more",
     false,
     [](RecordingOperations& o, auto&, qem::ViewContext& c) {
         // The hand would show if the move got that far; with no document shown the viewer is
         // expected to stop after taking focus.
         o.clickTarget = true;
         c.documentShown = false;
     },
     {{move(50, 25), 0, {"focus"}, ""}}},
    {"viewer: a drag turns the view by 140 degrees a view",
     false,
     {},
     {{move(100, 50), 0, {"focus", "normal"}, ""},
      {move(110, 40, false, true), 0, {"focus", "rotate -7.000 14.000"}, ""}}},
    {"viewer: presses and releases reach the items, then the visit",
     false,
     {},
     {{button(PointerAction::Press, PointerButton::Left, 20, 10),
       0,
       {"focus", "leftPress 0.100 0.100", "pick 0.100 0.100"},
       ""},
      {button(PointerAction::Release, PointerButton::Left, 20, 10),
       0,
       {"focus", "leftRelease 0.100 0.100"},
       ""},
      {button(PointerAction::Press, PointerButton::Right, 4, 1),
       1000,
       {"focus", "rightPress 0.020 0.010"},
       "LT"},
      {button(PointerAction::Release, PointerButton::Right, 4, 1),
       1010,
       {"focus", "rightRelease 0.020 0.010"},
       ""}}},
    {"viewer: the warp's skip is the editor's",
     false,
     [](RecordingOperations&, qem::ViewPointer& p, auto&) { p.skipNext = true; },
     {{kind(PointerAction::Wheel, -1), 0, {"focus", "zoomOut"}, ""}}},
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RouteCase& c)
{
    return out << c.name;
}

class ViewRouting : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(ViewRouting, ReachesTheRuntimeInTheViewsOrder)
{
    const RouteCase& c = GetParam();
    RecordingOperations operations;
    // Kept across steps: the last position a drag is measured from, and skipNext, after which the
    // editor drops exactly one event and the viewer none.
    qem::ViewPointer pointer;
    qem::ViewContext context;
    // A running 200 x 100 view with a document shown, the state every case starts from before its
    // `before` changes it.
    context.running = true;
    context.width = 200;
    context.height = 100;
    context.documentShown = true;
    if (c.before)
        c.before(operations, pointer, context);
    // One set of flags for the whole case, so a flag set by one event is still there, or cleared,
    // after the next.
    qem::BorderFlags border;
    int number = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        // Cleared per step, so each step's list holds only what its own event caused.
        operations.calls.clear();
        context.now = step.now;
        if (c.editor)
            qem::routeEditorMouse(step.event, context, pointer, border, operations);
        else
            qem::routeViewerMouse(step.event, context, pointer, border, operations);
        // Order counts: focus comes first, and a press comes before its pick.
        EXPECT_THAT(operations.calls, ElementsAreArray(step.calls));
        EXPECT_EQ(bordersOf(border), step.borders);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ViewRouting, ::testing::ValuesIn(routeCases), [](const auto& info) {
    std::string name = info.param.name;
    // gtest names allow only letters, digits and underscores, so any other character becomes '_';
    // the cast keeps isalnum defined for bytes above 127.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(ViewKeys, SetTheirFlagOnlyWhileTheViewRuns)
{
    qem::MovementFlags flags;
    // Pressed while the view is stopped: not taken, and the flag stays clear.
    EXPECT_FALSE(qem::routeViewKey(qem::Key::W, true, false, flags));
    EXPECT_FALSE(flags.forward) << "a stopped view";
    EXPECT_TRUE(qem::routeViewKey(qem::Key::W, true, true, flags));
    EXPECT_TRUE(flags.forward);
    // W and Up share one flag: either key's release clears it.
    EXPECT_TRUE(qem::routeViewKey(qem::Key::Up, false, true, flags));
    EXPECT_FALSE(flags.forward);
    EXPECT_FALSE(qem::routeViewKey(qem::Key::F, true, true, flags)) << "not a movement key";

    // Letters map whatever their case ('s' gives S); codes that move nothing, as Q and Escape, map
    // to no key.
    const std::pair<int, std::optional<qem::Key>> codes[] = {
        {'W', qem::Key::W},
        {'s', qem::Key::S},
        {'A', qem::Key::A},
        {'D', qem::Key::D},
        {WXK_UP, qem::Key::Up},
        {WXK_DOWN, qem::Key::Down},
        {WXK_LEFT, qem::Key::Left},
        {WXK_RIGHT, qem::Key::Right},
        {WXK_PAGEUP, qem::Key::PageUp},
        {WXK_PAGEDOWN, qem::Key::PageDown},
        {'Q', std::nullopt},
        {WXK_ESCAPE, std::nullopt},
    };
    for (const auto& [code, key] : codes)
        EXPECT_EQ(qem::keyOfToolkitCode(code), key) << code;
}

TEST(PlayerPointer, ReachesTheDescriptionPanelAsItsPressesAndWheel)
{
    // Both buttons held with a wheel turn: the panel is expected to see a left press only, and no
    // wheel.
    PointerEvent dragged = move(30, 40, true, true);
    dragged.wheel = 120;
    qem::DescriptionMouse mouse = qem::playerDescriptionMouse(dragged);
    EXPECT_TRUE(mouse.leftPress);
    EXPECT_FALSE(mouse.rightPress);
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.x, 30);
    EXPECT_EQ(mouse.y, 40);

    // No button held: the wheel's -120 passes through and no press is seen.
    PointerEvent turned = move(30, 40);
    turned.wheel = -120;
    mouse = qem::playerDescriptionMouse(turned);
    EXPECT_FALSE(mouse.leftPress || mouse.rightPress);
    EXPECT_EQ(mouse.wheel, -120);

    // A right release, whose held flags button() leaves clear, still reaches the panel as a right
    // release and nothing else.
    mouse = qem::viewDescriptionMouse(button(PointerAction::Release, PointerButton::Right, 3, 4));
    EXPECT_TRUE(mouse.rightRelease);
    EXPECT_FALSE(mouse.leftRelease || mouse.leftPress || mouse.rightPress);
}

} // namespace
