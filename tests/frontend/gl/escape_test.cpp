// Esc asks to leave, as the close box does, whichever part of the window the visitor clicked last: in the
// player after a click on a link of the description panel, and in the viewer after a click on that link, on
// the browser pane or in the address field; in the player, the time the question stays up is no carry's. The
// clicks and the keys are a person's, through the X server, so they take their real way through the input
// library and the toolkit; Esc is tapped quicker than a frame.

#include "PlayerSupport.h"

#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "ServerInput.h"

#include "DORODI.h"
#include "FrontEnds.h"
#include "RenderOgre.h"
#include "RenderWeb.h"
#include "wxAwesomium.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Process.h"
#include "RuntimeState.h"

#include "Action.h"

#include <OgreRenderWindow.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

/// Where on the render window the first link of the description panel's page is (of those `wanted` takes by
/// their address), once its fade is over.
std::optional<std::pair<int, int>> linkOnPanel(const std::function<bool(const std::string&)>& wanted = {})
{
    // The page fades in on the clock of the wall.
    std::this_thread::sleep_for(std::chrono::milliseconds(qem::kDescriptionFadeMs + 100));
    updateDescriptionDisplay();
    return qem::test::linkOnPanel(wanted);
}

class PlayerEscape : public qem::test::RendererRunTest
{
};

/// The keyboard and the mouse of the player's window, frames of 1/64 s, and every question noted in `asked`
/// ("title: question") and answered yes.
qem::PlayerOptions answeringYes(std::vector<std::string>& asked)
{
    qem::PlayerOptions options;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [&asked](const wxString& title, const wxString& question) {
        asked.push_back((title + ": " + question).utf8_string());
        return true;
    };
    return options;
}

TEST_F(PlayerEscape, AfterALinkClickAsksToClose)
{
    const qem::test::PlayerFolder folder;
    qem::test::ServerInput person;
    constexpr unsigned kClick = 40, kEscape = 60, kGiveUp = 300;
    bool linkClicked = false, tourChosen = false;
    std::vector<std::string> asked;
    qem::PlayerOptions options = answeringYes(asked);
    options.afterFrame = [&](RenderOgre& player) {
        Ogre::RenderWindow* window = player.getRenderWindow();
        const unsigned frame = player.framesRendered();
        if (frame == kClick) {
            // The first tour's link on the list of tours.
            if (const auto link = linkOnPanel()) {
                unsigned long id = 0;
                window->getCustomAttribute("WINDOW", &id);
                const auto [x, y] = person.onScreen(id, link->first, link->second);
                person.moveTo(x, y);
                person.click();
                linkClicked = true;
            }
        } else if (frame == kEscape) {
            tourChosen = qem::runtime().visit.active;
            person.tap(XK_Escape);
        } else if (frame == kGiveUp) {
            window->destroy(); // Esc went unheard: the loop ends with the window
        }
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);

    ASSERT_TRUE(linkClicked) << "no link on the list of tours";
    EXPECT_TRUE(tourChosen) << "the click did not reach the link";
    EXPECT_EQ(asked, std::vector<std::string>{"Quit: Do you want to close the application?"});
    EXPECT_LT(player.framesRendered(), kGiveUp);
    EXPECT_EQ(owner.closed, 1);
}

// Esc two seconds into the carry that choosing the tour of the pictures starts, and its question left open
// for 4 s before it is answered no: the carry goes on from where it stood, each frame a frame's walk further,
// never a leap of those 4 s, and the frame statistics count no frame of 4 s. The player's frames go by the
// test's clock here, 1/32 s each.
TEST_F(PlayerEscape, AQuestionDuringACarryTakesNoTimeFromIt)
{
    const qem::test::PlayerFolder folder;
    constexpr unsigned kChoose = 20, kEscape = kChoose + 64, kGiveUp = kEscape + 200;
    constexpr std::int64_t kFrameMilliseconds = 31;
    std::int64_t now = 0;
    auto input = std::make_shared<qem::ScriptedInput>();
    bool chosen = false;
    input->at(kChoose, [&chosen](qem::ScriptedInput& in) {
        const auto link = linkOnPanel(
            [](const std::string& address) { return address.find("8#Pictures") != std::string::npos; });
        ASSERT_TRUE(link) << "no link to the tour of the pictures";
        in.click(link->first, link->second);
        chosen = true;
    });
    input->hold(qem::Key::Escape, kEscape, kEscape + 2);
    input->hold(qem::Key::Escape, kGiveUp, kGiveUp + 2);
    int questions = 0;
    bool askedWhileCarried = false;
    qem::PlayerOptions options;
    options.input = input;
    options.frameClock = [&now] { return now; };
    options.askYesNo = [&](const wxString&, const wxString&) {
        askedWhileCarried |= qem::runtime().visit.carried();
        now += 4000; // the box stays up
        return ++questions > 1;
    };
    std::optional<Ogre::Vector3> before;
    float longest = 0.0f;
    int carriedAfterTheQuestion = 0;
    options.afterFrame = [&](RenderOgre&) {
        now += kFrameMilliseconds;
        if (!qem::runtime().visit.carried()) {
            before.reset();
            return;
        }
        const Ogre::Vector3 at = getAvatarPosition();
        if (before)
            longest = std::max(longest, at.distance(*before));
        before = at;
        carriedAfterTheQuestion += questions > 0;
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);

    ASSERT_TRUE(chosen);
    EXPECT_TRUE(askedWhileCarried) << "the question came after the carry";
    EXPECT_GT(carriedAfterTheQuestion, 10) << "the carry did not go on";
    // The carry walks 1 m in 1.75 s at a speed of 1 m/s.
    const float fastest = qem::runtime().navigation.settings.currentSpeed / 1.75f;
    EXPECT_LE(longest, fastest * kFrameMilliseconds / 1000.0f + 1e-3f) << "a leap of the carry";
    // Nor is it a frame's in the frame statistics F shows.
    EXPECT_EQ(player.frameStatistics().worstFrameTime(), kFrameMilliseconds);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(owner.closed, 1);
}

// Alt+Tab to another window and back, while W walks: the player's window sees W and left Alt go down, then
// loses the keyboard's focus, and both come up where it has none; only its focus events tell it, as a window
// manager's Alt+Tab does. Back in the window, the visitor stands, Esc asks to close, and W walks again.
TEST_F(PlayerEscape, KeysReleasedInAnotherWindowAreReleasedHereToo)
{
    const qem::test::PlayerFolder folder;
    qem::test::ServerInput person;
    constexpr unsigned kGiveUp = 400;
    std::vector<std::string> asked;
    qem::PlayerOptions options = answeringYes(asked);
    std::optional<Ogre::Vector3> looked, still, walked;
    // What the person does after a frame, with the player's X window.
    const std::map<unsigned, std::function<void(unsigned long)>> steps = {
        {10, [&](unsigned long window) { person.focus(window); }},
        {20,
         [&](unsigned long) {
             person.press(XK_w);
             person.press(XK_Alt_L);
         }},
        {40, // Alt+Tab: the keys come up in another window
         [&](unsigned long) {
             person.focus(0);
             person.release(XK_Alt_L);
             person.release(XK_w);
         }},
        {50, [&](unsigned long window) { person.focus(window); }},
        {70, [&](unsigned long) { looked = getAvatarPosition(); }},
        {100,
         [&](unsigned long) {
             still = getAvatarPosition();
             person.press(XK_w);
         }},
        {110, [&](unsigned long) { person.release(XK_w); }},
        {130, [&](unsigned long) { walked = getAvatarPosition(); }},
        {140, [&](unsigned long) { person.tap(XK_Escape); }},
    };
    options.afterFrame = [&](RenderOgre& player) {
        Ogre::RenderWindow* window = player.getRenderWindow();
        if (player.framesRendered() == kGiveUp) {
            window->destroy(); // Esc went unheard: the loop ends with the window
            return;
        }
        const auto step = steps.find(player.framesRendered());
        unsigned long id = 0;
        window->getCustomAttribute("WINDOW", &id);
        if (step != steps.end())
            step->second(id);
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);

    ASSERT_TRUE(looked && still && walked)
        << "the player ended after " << player.framesRendered() << " frames";
    EXPECT_LT(looked->distance(*still), 1e-4f) << "W walks on, released in another window";
    EXPECT_GT(still->distance(*walked), 0.3f) << "W does not walk";
    EXPECT_EQ(asked, std::vector<std::string>{"Quit: Do you want to close the application?"});
    EXPECT_LT(player.framesRendered(), kGiveUp) << "Esc went unheard";
    EXPECT_EQ(owner.closed, 1);
}

/// A part of the viewer frame the visitor clicks: where it is on the screen, and whether the click took.
struct ClickedPart
{
    const char* name;
    std::function<std::optional<wxPoint>(DORODI&)> where;
    std::function<bool(DORODI&)> took;
    bool inTheBrowser = false; ///< shown once an address is opened
};

wxPoint middleOf(const wxWindow* window)
{
    const wxRect area = window->GetScreenRect();
    return area.GetPosition() + area.GetSize() / 2;
}

const ClickedPart kParts[] = {
    {"LinkInTheView",
     [](DORODI& viewer) -> std::optional<wxPoint> {
         const auto link = linkOnPanel();
         if (!link)
             return std::nullopt;
         return viewer.renderView->ClientToScreen(wxPoint(link->first, link->second));
     },
     [](DORODI&) { return qem::runtime().visit.active; }},
    {"BrowserPane", [](DORODI& viewer) -> std::optional<wxPoint> { return middleOf(viewer.browser); },
     [](DORODI& viewer) {
         // The web engine's own widget inside the web view takes the focus, which the toolkit does not see.
         GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(viewer.GetHandle()));
         auto* view = static_cast<GtkWidget*>(viewer.browser->getWebView()->GetHandle());
         return focus && (focus == view || gtk_widget_is_ancestor(focus, view));
     },
     true},
    {"AddressField", [](DORODI& viewer) -> std::optional<wxPoint> { return middleOf(viewer.m_textAddress); },
     [](DORODI& viewer) { return wxWindow::FindFocus() == viewer.m_textAddress; }, true},
};

class ViewerEscape : public qem::test::RendererRunTest, public ::testing::WithParamInterface<ClickedPart>
{
};

/// The viewer on the sample, brought to the front with the keyboard's focus, as a window manager brings a
/// window that comes up.
DORODI* openSampleViewer()
{
    auto* viewer = new DORODI(qem::applicationDir(), qem::sampleExhibitionPath(qem::applicationDir()));
    viewer->Raise();
    qem::test::pumpEvents(300);
    return viewer;
}

TEST_P(ViewerEscape, AsksToCloseWhicheverPartWasClickedLast)
{
    const ClickedPart& part = GetParam();
    ScriptedDialogs dialogs{DialogAnswer::no().titled("Quit")};
    wxWeakRef<DORODI> viewer = openSampleViewer();
    ASSERT_TRUE(viewer);
    if (part.inTheBrowser) {
        viewer->openUrl("about:blank");
        qem::test::pumpEvents(300);
    }
    qem::test::ServerInput person;

    const std::optional<wxPoint> at = part.where(*viewer);
    ASSERT_TRUE(at) << "the part is not on the screen";
    person.moveTo(at->x, at->y);
    person.click();
    qem::test::pumpEvents(300);
    EXPECT_TRUE(part.took(*viewer)) << "the click did not reach the part";

    // The web engine hands back the keys its page leaves alone a moment later.
    person.tap(XK_Escape);
    for (int waited = 0; waited < 5000 && dialogs.shown().empty(); waited += 50)
        qem::test::pumpEvents(50);
    ASSERT_EQ(dialogs.shown().size(), 1u) << "Esc went unheard";
    EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
    ASSERT_TRUE(viewer) << "the frame closed though the answer was no";
    EXPECT_TRUE(viewer->IsShown());
    viewer->Destroy();
    qem::test::pumpEvents(100);
}

INSTANTIATE_TEST_SUITE_P(Parts, ViewerEscape, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<ClickedPart>& info) { return info.param.name; });

class ViewerFocus : public qem::test::RendererRunTest
{
};

// The player's Alt+Tab (above) in the viewer: W and left Alt go down in the 3-D view, the frame loses the
// keyboard's focus, and both come up where it has none. Back in the frame the visitor stands, Esc asks to
// close and W walks again.
TEST_F(ViewerFocus, KeysReleasedInAnotherWindowAreReleasedHereToo)
{
    ScriptedDialogs dialogs{DialogAnswer::no().titled("Quit")};
    wxWeakRef<DORODI> viewer = openSampleViewer();
    ASSERT_TRUE(viewer);
    qem::test::ServerInput person;
    const unsigned long frame =
        gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(viewer->GetHandle())));
    person.focus(frame);
    viewer->renderView->SetFocus();
    qem::test::pumpEvents(200);

    person.press(XK_w);
    person.press(XK_Alt_L);
    qem::test::pumpEvents(200);
    EXPECT_TRUE(qem::runtime().navigation.keys.forward) << "W did not reach the view";
    person.focus(0);
    person.release(XK_Alt_L);
    person.release(XK_w);
    qem::test::pumpEvents(200);
    person.focus(frame);
    qem::test::pumpEvents(200);
    const Ogre::Vector3 looked = getAvatarPosition();
    qem::test::pumpEvents(400);
    EXPECT_LT(looked.distance(getAvatarPosition()), 1e-4f) << "W walks on, released in another window";

    person.tap(XK_Escape);
    for (int waited = 0; waited < 5000 && dialogs.shown().empty(); waited += 50)
        qem::test::pumpEvents(50);
    ASSERT_EQ(dialogs.shown().size(), 1u) << "Esc went unheard";
    EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
    ASSERT_TRUE(viewer);

    viewer->renderView->SetFocus();
    qem::test::pumpEvents(100);
    const Ogre::Vector3 still = getAvatarPosition();
    person.press(XK_w);
    qem::test::pumpEvents(400);
    person.release(XK_w);
    qem::test::pumpEvents(100);
    EXPECT_GT(still.distance(getAvatarPosition()), 0.3f) << "W does not walk";
    viewer->Destroy();
    qem::test::pumpEvents(100);
}

class ViewerBox : public qem::test::RendererRunTest
{
};

// A box over the viewer (its question, a message) stands over a carry: the visit waits while it stands,
// though the view's tick goes on under it, and the carry goes on from where it stood once the box is gone.
TEST_F(ViewerBox, TheVisitWaitsWhileABoxStands)
{
    wxWeakRef<DORODI> viewer = openSampleViewer();
    ASSERT_TRUE(viewer);
    Action::fromString("8#Pictures")->execute();
    for (int waited = 0; waited < 3000 && !qem::runtime().visit.carried(); waited += 50)
        qem::test::pumpEvents(50);
    ASSERT_TRUE(qem::runtime().visit.carried()) << "no carry";
    qem::test::pumpEvents(300);

    wxDialog box(nullptr, wxID_ANY, "A box");
    std::optional<Ogre::Vector3> opened, closing;
    wxTimer look, end;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { opened = getAvatarPosition(); });
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        closing = getAvatarPosition();
        box.EndModal(wxID_OK);
    });
    look.StartOnce(200);
    end.StartOnce(1700);
    box.ShowModal();
    ASSERT_TRUE(opened && closing);
    EXPECT_LT(opened->distance(*closing), 1e-4f) << "the carry went on under the box";
    ASSERT_TRUE(qem::runtime().visit.carried());
    qem::test::pumpEvents(300);
    EXPECT_GT(closing->distance(getAvatarPosition()), 0.1f) << "the carry did not go on";
    viewer->Destroy();
    qem::test::pumpEvents(100);
}

} // namespace
