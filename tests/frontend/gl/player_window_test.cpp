// The player's window as a visitor's desktop treats it, under a window manager: fitted to the screen and
// maximised at the start, restored, made smaller and larger. At each size the renderer draws the whole window
// (its viewport, its picture and the mouse's area follow), and the list of tours stays in the middle of it,
// inside it. Then what the visitor reaches and reads in it: every link of the sample's pages at 1024 x 768,
// the statistics line after Print Screen into a folder that cannot be written, and a message that goes from
// the screen once it is answered.

#include "PlayerSupport.h"

#include "GuiHarness.h"
#include "PanelLinks.h"
#include "ScriptedDialogs.h"
#include "WindowManager.h"

#include "RenderOgre.h"

#include "Exhibition.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Navi.h"
#include "Process.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "StopDescription.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/config.h>
#include <wx/dialog.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qem::Key;

/// The X server's side of the player's window, on a connection of the test's own.
class XWindow
{
public:
    explicit XWindow(Ogre::RenderWindow* window) : mDisplay(XOpenDisplay(nullptr))
    {
        window->getCustomAttribute("WINDOW", &mWindow);
    }
    ~XWindow() { XCloseDisplay(mDisplay); }
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    /// The window's size.
    std::pair<int, int> size() const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(mDisplay, mWindow, &attributes);
        return {attributes.width, attributes.height};
    }

    /// Where the window and the frame the window manager put around it lie on the screen.
    XRectangle outerRectangle() const
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
        const auto [width, height] = size();
        const std::vector<long> frame = cardinals("_NET_FRAME_EXTENTS");
        const long left = frame.size() == 4 ? frame[0] : 0, right = frame.size() == 4 ? frame[1] : 0;
        const long top = frame.size() == 4 ? frame[2] : 0, bottom = frame.size() == 4 ? frame[3] : 0;
        return {short(x - left), short(y - top), (unsigned short)(width + left + right),
                (unsigned short)(height + top + bottom)};
    }

    bool maximised() const
    {
        const Atom vertical = XInternAtom(mDisplay, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        for (long state : atoms("_NET_WM_STATE"))
            if (Atom(state) == vertical)
                return true;
        return false;
    }

    /// As the title bar's restore button does.
    void restore()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = mWindow;
        event.xclient.message_type = XInternAtom(mDisplay, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 0; // remove
        event.xclient.data.l[1] = long(XInternAtom(mDisplay, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = long(XInternAtom(mDisplay, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 1;
        XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(mDisplay);
    }

    /// As a drag of the window's corner does: the window manager is asked for the size.
    void resize(int width, int height)
    {
        XResizeWindow(mDisplay, mWindow, unsigned(width), unsigned(height));
        XFlush(mDisplay);
    }

    int screenWidth() const { return DisplayWidth(mDisplay, DefaultScreen(mDisplay)); }
    int screenHeight() const { return DisplayHeight(mDisplay, DefaultScreen(mDisplay)); }

private:
    std::vector<long> property(const char* name, Atom type) const
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(mDisplay, mWindow, XInternAtom(mDisplay, name, False), 0, 64, False, type,
                               &actual, &format, &count, &left, &data) == Success &&
            data && format == 32)
            values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        if (data)
            XFree(data);
        return values;
    }
    std::vector<long> cardinals(const char* name) const { return property(name, XA_CARDINAL); }
    std::vector<long> atoms(const char* name) const { return property(name, XA_ATOM); }

    Display* mDisplay;
    Window mWindow = 0;
};

/// The leftmost and rightmost pixels of a row of the picture that have the colour `colour`.
std::pair<int, int> spanOf(const Ogre::Image& picture, int y, const Ogre::ColourValue& colour)
{
    int first = -1, last = -1;
    for (int x = 0; x < int(picture.getWidth()); ++x) {
        const Ogre::ColourValue c = picture.getColourAt(std::size_t(x), std::size_t(y), 0);
        if (std::abs(c.r - colour.r) < 0.02f && std::abs(c.g - colour.g) < 0.02f &&
            std::abs(c.b - colour.b) < 0.02f) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

class PlayerWindow : public qem::test::RendererRunTest
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        // The size of the tests' screen: with the window manager's frame around it, the window does not fit.
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>(
            "OpenGL Rendering Subsystem",
            Ogre::NameValuePairList{{"Full Screen", "No"}, {"VSync", "No"}, {"Video Mode", "1280 x 1024"}}));
    }
};

/// What the window should look like at a size: the renderer, the mouse and the overlays follow it.
void expectFollowsItsWindow(RenderOgre& player, const qem::ScriptedInput& input, int width, int height)
{
    Ogre::RenderWindow* window = player.getRenderWindow();
    EXPECT_EQ(int(window->getWidth()), width);
    EXPECT_EQ(int(window->getHeight()), height);
    const Ogre::Viewport* viewport = window->getViewport(0);
    EXPECT_EQ(viewport->getActualWidth(), width);
    EXPECT_EQ(viewport->getActualHeight(), height);
    EXPECT_EQ(input.windowWidth(), width) << "the mouse's area";
    EXPECT_EQ(input.windowHeight(), height);
    EXPECT_NEAR(qem::runtime().view.firstPersonCamera->getAspectRatio(), float(width) / float(height), 1e-4f);

    // The list of tours in the middle of the window, whole.
    EXPECT_EQ(qem::test::frameOutsideWindow(width, height), "");
    Ogre::OverlayElement* frame = qem::runtime().description.frame;
    const float middle = frame->_getDerivedLeft() * float(width) + frame->getWidth() / 2.0f;
    EXPECT_NEAR(middle, float(width) / 2.0f, 2.0f);
    // And so in the picture: the page's white is centred on the window's picture, as large as the window.
    // The page fades in on the clock of the wall.
    static const bool faded = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(qem::kDescriptionFadeMs + 100));
        updateDescriptionDisplay();
        return true;
    }();
    ASSERT_TRUE(faded);
    const Ogre::Image picture = qem::test::grabWindow(window);
    ASSERT_EQ(int(picture.getWidth()), width);
    // The page's own background, in its margin above the text, runs from one side of the panel to the other.
    const NaviOverlay page = qem::runtime().description.panel->getOverlay();
    const int row = page.y + 2;
    const Ogre::ColourValue background = picture.getColourAt(std::size_t(page.x + 2), std::size_t(row), 0);
    const auto [first, last] = spanOf(picture, row, background);
    EXPECT_NEAR(last - first + 1, page.width, 4) << "the page where the panel is";
    EXPECT_NEAR((first + last) / 2.0, width / 2.0, 3.0);
}

TEST_F(PlayerWindow, FollowsItsSizeMaximisedRestoredSmallerAndLarger)
{
    const qem::test::WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    const qem::test::PlayerFolder folder;
    qem::test::ScriptedDialogs noDialogs;
    auto input = std::make_shared<qem::ScriptedInput>();

    // Each step: what is asked of the window, and the size it then has (none: whatever fits the screen).
    struct Step
    {
        const char* name;
        std::function<void(XWindow&)> ask;
        std::optional<std::pair<int, int>> size;
        bool maximised;
    };
    const std::vector<Step> steps = {
        {"fitted and maximised at the start", [](XWindow&) {}, std::nullopt, true},
        {"restored", [](XWindow& x) { x.restore(); }, std::nullopt, false},
        {"smaller", [](XWindow& x) { x.resize(640, 480); }, std::pair{640, 480}, false},
        {"larger", [](XWindow& x) { x.resize(1000, 700); }, std::pair{1000, 700}, false},
    };
    std::unique_ptr<XWindow> x;
    std::size_t step = 0;
    unsigned steady = 0;
    std::pair<int, int> last{0, 0};
    std::vector<std::string> checked;

    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        Ogre::RenderWindow* window = player.getRenderWindow();
        if (!x)
            x = std::make_unique<XWindow>(window);
        if (player.framesRendered() > 3000) {
            ADD_FAILURE() << "the window never settled at step " << step;
            window->destroy();
            return;
        }
        if (step >= steps.size())
            return;
        const Step& s = steps[step];
        // A size is taken once the renderer has had it for a few frames (the overlays follow a frame later)
        // and the window manager has done what was asked.
        const std::pair<int, int> size = x->size();
        const bool renderer =
            int(window->getWidth()) == size.first && int(window->getHeight()) == size.second;
        steady = renderer && size == last ? steady + 1 : 0;
        last = size;
        if (steady < 3 || x->maximised() != s.maximised || (s.size && size != *s.size))
            return;
        SCOPED_TRACE(s.name);
        checked.push_back(s.name);
        const XRectangle outer = x->outerRectangle();
        EXPECT_GE(outer.x, 0);
        EXPECT_GE(outer.y, 0);
        EXPECT_LE(outer.x + outer.width, x->screenWidth()) << "the window and its frame fit the screen";
        EXPECT_LE(outer.y + outer.height, x->screenHeight());
        expectFollowsItsWindow(player, *input, size.first, size.second);
        if (++step < steps.size()) {
            steps[step].ask(*x);
            steady = 0;
        } else {
            input->at(player.framesRendered() + 1, [](qem::ScriptedInput& in) { in.press(Key::Escape); });
        }
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_EQ(checked.size(), steps.size());
    EXPECT_EQ(owner.closed, 1);
}

/// A window a visitor may give the player, and the sample's pages whose every link shows whole in it (none
/// named: every page, the list of tours among them).
struct PagesCase
{
    const char* name;
    unsigned width, height;
    std::vector<std::string> stops;
};

void PrintTo(const PagesCase& c, std::ostream* out)
{
    *out << c.name;
}

class SamplePages : public PlayerWindow, public ::testing::WithParamInterface<PagesCase>
{
};

// Every link of every page of the sample, the list of tours among them, shows whole in a player of
// 1024 x 768 without scrolling, and so does the link of its first page, Hall's, in the smallest window a
// visitor may give the player, 640 x 480; each can be reached with the mouse alone: the panel lies inside the
// window, and a page longer than it scrolls by its scroll bar.
TEST_P(SamplePages, EveryLinkShowsWhole)
{
    const PagesCase& c = GetParam();
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>(
        "OpenGL Rendering Subsystem",
        Ogre::NameValuePairList{{"Full Screen", "No"},
                                {"VSync", "No"},
                                {"Video Mode", std::to_string(c.width) + " x " + std::to_string(c.height)}}));
    const qem::test::PlayerFolder folder;
    qem::test::ScriptedDialogs noDialogs;
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(Key::Escape, 10, 11);
    int pages = 0;
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        if (player.framesRendered() != 5)
            return;
        Ogre::RenderWindow* window = player.getRenderWindow();
        ASSERT_EQ(window->getWidth(), c.width);
        ASSERT_EQ(window->getHeight(), c.height);
        // A left click as the player takes it from the mouse.
        const auto press = [&player](int x, int y) {
            qem::PointerEvent event;
            event.x = x;
            event.y = y;
            event.action = qem::PointerAction::Press;
            event.button = qem::PointerButton::Left;
            event.leftHeld = true;
            player.mousePressed(event);
            event.action = qem::PointerAction::Release;
            event.leftHeld = false;
            player.mouseReleased(event);
        };
        const Stops& stops = player.getDocument()->getStops();
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const Stop& stop = *stops.getStop(int(i));
            if (!c.stops.empty() &&
                std::find(c.stops.begin(), c.stops.end(), stop.getName()) == c.stops.end())
                continue;
            SCOPED_TRACE(stop.getName());
            showDescription(stop.getName(), player.getDocument()->getFolder(), &stop.getDescription());
            showDescriptionDisplay(false);
            updateDescriptionDisplay();
            EXPECT_EQ(qem::test::frameOutsideWindow(int(c.width), int(c.height)), "");
            EXPECT_EQ(qem::test::linksNotWhole(*qem::runtime().description.panel),
                      std::vector<std::string>());
            EXPECT_EQ(qem::test::linksOutOfReach(*qem::runtime().description.panel, press),
                      std::vector<std::string>());
            ++pages;
        }
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_GE(pages, c.stops.empty() ? 6 : int(c.stops.size())) << "the sample's pages";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SamplePages,
                         ::testing::Values(PagesCase{"1024x768", 1024, 768, {}},
                                           PagesCase{"640x480", 640, 480, {"Hall"}}),
                         [](const ::testing::TestParamInfo<PagesCase>& info) { return info.param.name; });

// Print Screen where the screenshot folder cannot be made (a file stands in its place): the statistics line
// says so and why, instead of nothing.
TEST_F(PlayerWindow, PrintScreenIntoAFolderThatCannotBeWrittenSaysSo)
{
    const qem::test::PlayerFolder folder;
    ASSERT_TRUE(qem::test::writeFile(folder.path() / "screenshot", "not a folder"));
    qem::test::ScriptedDialogs noDialogs;
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(Key::F, 2, 3);
    input->hold(Key::SysRq, 40, 41);
    input->hold(Key::Escape, 45, 46);
    std::string shown;
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        if (player.framesRendered() == 44)
            shown = Ogre::OverlayManager::getSingleton()
                        .getOverlayElement("Core/DebugText")
                        ->getCaption()
                        .asUTF8();
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_EQ(player.getDebugText().rfind("Screenshot not saved: ", 0), 0u) << player.getDebugText();
    EXPECT_NE(player.getDebugText().find((folder.path() / "screenshot").string()), std::string::npos);
    EXPECT_NE(shown.find("Screenshot not saved:"), std::string::npos) << "in the statistics: " << shown;
}

/// Whether the X window `id` is mapped on the screen; false once it is gone.
bool mappedOnScreen(unsigned long id)
{
    Display* display = XOpenDisplay(nullptr);
    // A window destroyed meanwhile is no error of the test's.
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes{};
    const bool found = XGetWindowAttributes(display, Window(id), &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
    return found && attributes.map_state != IsUnmapped;
}

// A message box the player shows (the visit log cannot be written: a file stands where its folder would be)
// goes from the screen as soon as it is answered, while the player draws; it does not stay, drawn but dead,
// until the view is clicked.
TEST_F(PlayerWindow, AnAnsweredMessageGoesFromTheScreenAtOnce)
{
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
    wxConfigBase::Get()->Write("log", true);
    ASSERT_TRUE(qem::test::writeFile(fs::path(qem::userDataDir()) / "logs", "not a folder"));
    const qem::test::PlayerFolder folder;
    unsigned long message = 0;
    // The message box shown for real, and answered as a person does, once it is up.
    qem::test::ScriptedDialogs dialogs{qem::test::DialogAnswer::run([&message](wxDialog& box) {
        auto* widget = static_cast<GtkWidget*>(box.GetHandle());
        message = gdk_x11_window_get_xid(gtk_widget_get_window(widget));
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
    })};
    unsigned goneAt = 0;
    qem::PlayerOptions options;
    options.input = std::make_shared<qem::ScriptedInput>();
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        if (message && !goneAt && !mappedOnScreen(message))
            goneAt = player.framesRendered();
        if (player.framesRendered() == 20)
            player.getRenderWindow()->destroy();
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown()[0].text.find("cannot be written"), std::string::npos)
        << dialogs.shown()[0].text;
    ASSERT_NE(message, 0u);
    EXPECT_EQ(goneAt, 1u) << "the answered message stayed on the screen";
}

} // namespace
