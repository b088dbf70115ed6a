// The viewer frame with its 3-D view and browser panel, in the test process, on the sample exhibition and
// copies of it, with a web server on the loopback address. Each test starts the renderer of its own process
// (CTest runs every test alone), from the renderer configuration the tests put in the user's data folder.

#include "Configuration.h"
#include "DORODI.h"
#include "DescriptionPage.h"
#include "Cameras.h"
#include "Exhibition.h"
#include "FrontEnds.h"
#include "GuiHarness.h"
#include "LocalHttpServer.h"
#include "Navi.h"
#include "NaviLink.h"
#include "NaviText.h"
#include "PanelLinks.h"
#include "DescriptionPanel.h"
#include "Process.h"
#include "ProgramRun.h"
#include "RenderWeb.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "ScriptedDialogs.h"
#include "StopDescription.h"
#include "Stops.h"
#include "ServerInput.h"
#include "TempDir.h"
#include "WebLoads.h"
#include "WindowManager.h"
#include "wxAwesomium.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlayElement.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::runtime;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::WebLoads;

const std::string kEntryStop = "--- Entry ---";

/// The sample exhibition's folder as the build lays it out.
fs::path sampleFolder()
{
    return fs::path(qem::sampleExhibitionPath(qem::applicationDir())).parent_path();
}

class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        fs::copy_file(qem::test::fixturesDir() / "editor" / "ogre.cfg",
                      fs::path(qem::userDataDir()) / "ogre.cfg", fs::copy_options::overwrite_existing);
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
        qem::openConfiguration();
        viewerMode = true;
    }

    void TearDown() override
    {
        loads.reset();
        if (alive)
            frame->Destroy();
        qem::test::pumpEvents(100);
        viewerMode = false;
    }

    /// The viewer as the program makes it on `file`; null when it made none.
    DORODI* open(const fs::path& file)
    {
        wxWindow* made = qem::programFrontEnds(noClose).viewer(qem::applicationDir(), file.string());
        frame = dynamic_cast<DORODI*>(made);
        alive = frame;
        if (frame) {
            loads = std::make_unique<WebLoads>(frame->browser->getWebView());
            qem::test::pumpEvents(300);
        }
        return frame;
    }

    /// A copy of the sample exhibition in a temporary folder; its document.
    fs::path copySample()
    {
        fs::copy(sampleFolder(), copies / "Sample", fs::copy_options::recursive);
        return copies / "Sample" / "Sample Exhibition.qem";
    }

    /// Hands the 3-D view a mouse event at (x, y) of its window, as the toolkit would.
    void mouse(wxEventType type, int x, int y, bool left)
    {
        wxMouseEvent event(type);
        event.SetEventObject(frame->renderView);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = left;
        frame->renderView->ProcessWindowEvent(event);
    }

    /// Clicks a tool of the frame's tool bar.
    void clickTool(int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(frame->m_toolBar);
        frame->m_toolBar->ProcessWindowEvent(event);
    }

    struct NoClose : ListenerClose
    {
        void closeApplication() override { ADD_FAILURE() << "the viewer asked the process to end"; }
    } noClose;

    qem::test::TempDir copies;
    DORODI* frame = nullptr;
    wxWeakRef<wxFrame> alive;
    std::unique_ptr<WebLoads> loads;
};

/// Whether every corner of the box lies inside the first-person camera's view.
bool wholeInView(const Ogre::AxisAlignedBox& box)
{
    Ogre::Camera* camera = runtime().view.firstPersonCamera;
    camera->getParentSceneNode()->_update(true, true);
    for (const Ogre::Vector3& corner : box.getAllCorners()) {
        const Ogre::Vector3 inView = camera->getViewMatrix() * corner;
        const Ogre::Vector3 onScreen = camera->getProjectionMatrix() * inView;
        if (inView.z >= 0 || std::abs(onScreen.x) > 1 || std::abs(onScreen.y) > 1)
            return false;
    }
    return true;
}

// At its default size the viewer shows the exhibition alone: the 3-D view in a landscape shape, each stop's
// page at least 320 pixels wide with all its links whole, what each stop looks at whole in its view. An
// opened address brings the browser beside the view, 512 pixels wide, and the sash then stays where the user
// moves it.
TEST_F(ViewerTest, ShowsTheSampleWholeWithTheListOfToursAndNoMarkers)
{
    ASSERT_TRUE(open(qem::sampleExhibitionPath(qem::applicationDir())));
    EXPECT_EQ(frame->GetMinSize(), wxSize(700, 625));
    EXPECT_EQ(frame->GetClientSize(), wxSize(1024, 768)) << "the configuration has no size yet";
    EXPECT_EQ(frame->GetTitle(), "QEM");
    EXPECT_FALSE(frame->m_splitter->IsSplit());
    const wxSize view = frame->renderView->GetClientSize();
    EXPECT_GE(view.x * 3, view.y * 4) << "the 3-D view is " << view.x << " x " << view.y;

    Exhibition* shown = frame->getExhibition();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(frame->renderView->getDocument(), shown);
    EXPECT_FALSE(shown->getStops().markersShown());
    EXPECT_EQ(runtime().visit.visitListener, static_cast<ListenerVisit*>(frame));
    EXPECT_EQ(runtime().description.linkListener, static_cast<ListenerVisit*>(frame));
    // Two tours: the visit waits on the entry stop's page, the list of tours.
    EXPECT_EQ(runtime().visit.tours, &shown->getTours());
    ASSERT_NE(shown->getEntryStop(), nullptr);
    EXPECT_EQ(runtime().description.current, &shown->getEntryStop()->getDescription());
    EXPECT_TRUE(runtime().description.descriptionShown);
    ASSERT_NE(runtime().description.title, nullptr);
    EXPECT_EQ(runtime().description.title->getCaption(), "LIST OF TOURS:");
    EXPECT_TRUE(frame->renderView->isRunning());

    const fs::path shot = qem::test::screenshot("sample", frame);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG));
    const wxRect area(frame->renderView->GetScreenPosition() - frame->GetScreenPosition(),
                      frame->renderView->GetSize());
    EXPECT_FALSE(qem::test::isOneColour(picture.GetSubImage(area))) << "the 3-D view shows nothing";

    const std::map<std::string, std::vector<std::string>> lookedAt = {
        {"Sculptures", {"Vase", "Column", "Bust"}},
        {"Lamp Corner", {"Lamp"}},
        {"Pictures", {"Sunset", "Waves"}}};
    for (std::size_t i = 0; i < shown->getStops().size(); ++i) {
        const Stop& stop = *shown->getStops().getStop(int(i));
        SCOPED_TRACE(stop.getName());
        showDescription(stop.getName(), shown->getFolder(), &stop.getDescription());
        EXPECT_GE(runtime().description.panel->getOverlay().width, 320);
        EXPECT_EQ(qem::test::linksNotWhole(*runtime().description.panel), std::vector<std::string>());
        const qem::Pose pose = stop.getViewpoint().getPose();
        jumpToPose(pose.position, pose.orientation);
        const auto items = lookedAt.find(stop.getName());
        for (const std::string& name : items == lookedAt.end() ? std::vector<std::string>() : items->second)
            EXPECT_TRUE(wholeInView(getNodeBoundingBox(shown->findItem(name)->getNode()))) << name;
    }

    // An address opened: the browser beside the view, where the user's sash then stays.
    frame->openUrl("about:blank");
    qem::test::pumpEvents(300);
    ASSERT_TRUE(frame->m_splitter->IsSplit());
    EXPECT_EQ(frame->m_splitter->GetWindow1(), frame->m_panelLeft);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 512);
    frame->m_splitter->SetSashPosition(300);
    qem::test::pumpEvents(200);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 300);
    frame->openUrl("about:blank");
    qem::test::pumpEvents(100);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 300);
}

TEST_F(ViewerTest, ADocumentWithoutToursOpensWithNoVisit)
{
    const fs::path document = copySample();
    std::string text = qem::test::readFile(document);
    text = std::regex_replace(text, std::regex("<tours>[\\s\\S]*</tours>"), "<tours />");
    ASSERT_TRUE(qem::test::writeFile(document, text));

    ASSERT_TRUE(open(document));
    ASSERT_NE(frame->getExhibition(), nullptr);
    EXPECT_EQ(frame->getExhibition()->getTours().size(), 0u);
    EXPECT_FALSE(frame->getExhibition()->getStops().markersShown());
    EXPECT_FALSE(runtime().visit.active);
    EXPECT_EQ(runtime().visit.tours, nullptr) << "a visit was started";
    EXPECT_FALSE(runtime().description.descriptionShown);
}

// A document named relative to the folder the program started in keeps a whole folder, so that the
// addresses of its pages lead to them.
TEST_F(ViewerTest, ADocumentGivenByARelativePathKeepsAWholeFolder)
{
    const fs::path document = copySample();
    const fs::path relative = fs::relative(document, fs::current_path());
    ASSERT_TRUE(relative.is_relative()) << relative;
    ASSERT_TRUE(open(relative));
    ASSERT_NE(frame->getExhibition(), nullptr);
    const fs::path folder = frame->getExhibition()->getFolder();
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_TRUE(fs::equivalent(folder, document.parent_path())) << folder;
}

TEST_F(ViewerTest, AnOpenedAddressBecomesHomeAndTheToolsStepThroughTheBrowser)
{
    qem::test::LocalHttpServer server(qem::test::fixturesDir() / "browser");
    ASSERT_TRUE(open(qem::sampleExhibitionPath(qem::applicationDir())));
    ASSERT_TRUE(loads->waitFor("about:blank"));

    frame->openUrl(server.address("a.html"));
    EXPECT_EQ(frame->m_textAddress->GetValue(), server.address("a.html"));
    EXPECT_EQ(frame->getHome(), server.address("a.html"));
    ASSERT_TRUE(loads->waitFor(server.url("a.html")));
    EXPECT_EQ(server.requestsOf("a.html"), 1);

    clickTool(WxWeb::ID_GO_HOME);
    ASSERT_TRUE(loads->waitFor(server.url("a.html")));
    EXPECT_EQ(server.requestsOf("a.html"), 2);

    // Typed in the field and entered: b becomes home; Back and Forward step between the two.
    frame->m_textAddress->SetValue(server.address("b.html"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->m_textAddress->GetId());
    enter.SetEventObject(frame->m_textAddress);
    frame->m_textAddress->ProcessWindowEvent(enter);
    ASSERT_TRUE(loads->waitFor(server.url("b.html")));
    EXPECT_EQ(frame->getHome(), server.address("b.html"));
    clickTool(WxWeb::ID_GO_BACK);
    ASSERT_TRUE(loads->waitFor(server.url("a.html")));
    clickTool(WxWeb::ID_GO_FORWARD);
    ASSERT_TRUE(loads->waitFor(server.url("b.html")));
    EXPECT_EQ(frame->browser->getWebView()->GetCurrentURL(), server.url("b.html"));
}

// The address field shows the page the browser panel shows, also after a link in the page and a step back;
// Go Back and Go Forward are enabled exactly when there is a page that way: the first address opened has
// none behind it (the empty page the panel starts with is none), and Back there leaves the page as it is.
// Home stays the address last loaded through the field.
TEST_F(ViewerTest, TheAddressFieldAndTheHistoryToolsFollowTheBrowsersPage)
{
    qem::test::LocalHttpServer server(qem::test::fixturesDir() / "browser");
    ASSERT_TRUE(open(qem::sampleExhibitionPath(qem::applicationDir())));
    ASSERT_TRUE(loads->waitFor("about:blank"));
    const auto tools = [this] {
        frame->m_toolBar->UpdateWindowUI();
        return std::pair{frame->m_toolBar->GetToolEnabled(WxWeb::ID_GO_BACK),
                         frame->m_toolBar->GetToolEnabled(WxWeb::ID_GO_FORWARD)};
    };
    EXPECT_EQ(tools(), std::pair(false, false));
    EXPECT_EQ(frame->m_textAddress->GetValue(), "");

    frame->openUrl(server.address("a.html"));
    ASSERT_TRUE(loads->waitFor(server.url("a.html")));
    EXPECT_EQ(tools(), std::pair(false, false));
    clickTool(WxWeb::ID_GO_BACK);
    EXPECT_TRUE(loads->during(500).empty()) << "Back from the first address left its page";
    EXPECT_EQ(frame->browser->getWebView()->GetCurrentURL(), server.url("a.html"));
    EXPECT_EQ(frame->m_textAddress->GetValue(), server.url("a.html"));

    frame->browser->getWebView()->RunScript("document.getElementById('next').click()");
    ASSERT_TRUE(loads->waitFor(server.url("b.html")));
    EXPECT_EQ(frame->m_textAddress->GetValue(), server.url("b.html"));
    EXPECT_EQ(frame->getHome(), server.address("a.html"));
    EXPECT_EQ(tools(), std::pair(true, false));

    clickTool(WxWeb::ID_GO_BACK);
    ASSERT_TRUE(loads->waitFor(server.url("a.html")));
    EXPECT_EQ(frame->m_textAddress->GetValue(), server.url("a.html"));
    EXPECT_EQ(tools(), std::pair(false, true));
}

/// A renderer configuration that says on standard error that it was asked for: the renderer was starting.
class NotedConfiguration : public qem::RendererConfigProvider
{
public:
    bool configure(Ogre::Root&) override
    {
        std::cerr << "the renderer starts" << std::endl;
        return false;
    }
};

// A missing document, a document whose environment's model is missing, one whose list of tours is missing
// and a folder are refused before the renderer starts: the message names the file, and the process ends
// with code 1.
TEST_F(ViewerTest, ADocumentItCannotShowIsRefusedBeforeTheRendererAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path lost = copySample();
    fs::copy(lost.parent_path(), copies / "Listless", fs::copy_options::recursive);
    fs::remove(copies / "Listless" / "Stops" / "--- Entry ---" / "description.html");
    fs::remove(lost.parent_path() / "Environment" / "rooms.dae");
    struct Case
    {
        const char* name;
        fs::path file;
        std::string says;
    };
    const Case cases[] = {
        {"a missing document", copies / "Nowhere.qem", "Nowhere\\.qem.*\n.*does not exist"},
        {"its environment's model missing", lost, "Environment/rooms\\.dae.*is missing"},
        {"its list of tours missing", copies / "Listless" / lost.filename(),
         "Listless/Stops/--- Entry ---/description\\.html.*missing"},
        {"a folder", copies / "Listless", "\"[^\"]*/Listless\" is a folder, not a file QEM can show\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                // No saved configuration: a renderer that started would ask for one.
                fs::remove(fs::path(qem::userDataDir()) / "ogre.cfg");
                qem::setRendererConfigProvider(std::make_unique<NotedConfiguration>());
                ScriptedDialogs dialogs{DialogAnswer::ok()};
                qem::programFrontEnds(noClose).viewer(qem::applicationDir(), c.file.string());
            },
            ::testing::ExitedWithCode(1),
            ::testing::AllOf(::testing::ContainsRegex(c.says),
                             ::testing::Not(::testing::HasSubstr("the renderer starts"))));
    }
}

// The entry stop's page, the list of tours, gets an address link to the server as the description editor
// writes one; a click on it in the 3-D view opens the address in the browser pane.
TEST_F(ViewerTest, AnAddressLinkClickedInTheViewOpensInTheBrowser)
{
    qem::test::LocalHttpServer server(qem::test::fixturesDir() / "browser");
    const fs::path document = copySample();
    const std::string link = qem::addressLinkAddress(qem::completeAddress(server.address("b.html")));
    ASSERT_TRUE(qem::test::writeFile(
        document.parent_path() / "Stops" / kEntryStop / "description.html",
        "<html><body><font size=\"7\"><a href=\"" + qem::escapeHtml(link) +
            "\">WEB WEB WEB WEB<br>WEB WEB WEB WEB<br>WEB WEB WEB WEB</a></font></body></html>"));

    ASSERT_TRUE(open(document));
    ASSERT_TRUE(loads->waitFor("about:blank"));
    qem::test::pumpEvents(qem::kDescriptionFadeMs + 300); // the page fades in
    ASSERT_NE(runtime().description.panel, nullptr);
    const NaviOverlay page = runtime().description.panel->getOverlay();
    ASSERT_GT(page.width, 60);
    ASSERT_GT(page.height, 40);

    const int x = page.x + 40, y = page.y + 20;
    mouse(wxEVT_MOTION, x, y, false);
    mouse(wxEVT_LEFT_DOWN, x, y, true);
    mouse(wxEVT_LEFT_UP, x, y, false);
    ASSERT_TRUE(loads->waitFor(server.url("b.html")));
    EXPECT_EQ(frame->m_textAddress->GetValue(), server.url("b.html"));
    EXPECT_EQ(frame->getHome(), server.url("b.html"));
    EXPECT_EQ(server.requestsOf("b.html"), 1);
    qem::test::pumpEvents(300);
    qem::test::screenshot("link opened", frame);
}

TEST_F(ViewerTest, TheCloseQuestionAnsweredNoKeepsTheFrameAndYesWritesItsSize)
{
    ASSERT_TRUE(open(qem::sampleExhibitionPath(qem::applicationDir())));
    frame->SetClientSize(wxSize(900, 700));
    qem::test::pumpEvents(100);
    wxConfigBase* config = wxConfigBase::Get();
    {
        ScriptedDialogs dialogs{DialogAnswer::no()};
        EXPECT_FALSE(frame->Close());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "Quit");
        EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
    }
    qem::test::pumpEvents(50);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(config->Exists("width"));
    EXPECT_FALSE(config->Exists("height"));
    EXPECT_FALSE(fs::exists(fs::path(qem::userDataDir()) / "qem.ini"));

    {
        ScriptedDialogs dialogs{DialogAnswer::yes()};
        frame->Close();
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    qem::test::pumpEvents(100);
    EXPECT_FALSE(alive) << "the frame was not destroyed";
    EXPECT_EQ(config->ReadLong("width", 0), 900);
    EXPECT_EQ(config->ReadLong("height", 0), 700);
    const std::string ini = qem::test::readFile(fs::path(qem::userDataDir()) / "qem.ini");
    EXPECT_NE(ini.find("width=900"), std::string::npos) << ini;
    EXPECT_NE(ini.find("height=700"), std::string::npos) << ini;
}

// The built program, with "browser" on and a file on its command line, in a child process of its own.
class ViewerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        const fs::path user = home / ".local" / "share" / "qem";
        fs::create_directories(user);
        fs::copy_file(qem::test::fixturesDir() / "editor" / "ogre.cfg", user / "ogre.cfg");
        ASSERT_TRUE(qem::test::writeFile(user / "qem.ini", "browser=1\n"));
    }

    std::unique_ptr<qem::test::ProgramRun> run(const fs::path& file)
    {
        return std::make_unique<qem::test::ProgramRun>(qem::applicationDir() + "qem", home.path(),
                                                       std::vector<std::string>{file.string()});
    }

    qem::test::TempDir home;
};

TEST_F(ViewerProgramTest, OpensTheSampleInTheViewerWindow)
{
    auto program = run(qem::sampleExhibitionPath(qem::applicationDir()));
    const std::optional<qem::test::WindowOnScreen> window = program->waitForWindow("QEM", 40);
    ASSERT_TRUE(window) << (program->ended() ? "the program ended" : "no window titled \"QEM\" came up");
    const std::optional<qem::test::WindowPicture> shown = qem::test::paintedWindow("QEM", "viewer");
    ASSERT_TRUE(shown) << "the viewer's window went away";
    EXPECT_GE(window->width, 700);
    EXPECT_GE(window->height, 625);
    EXPECT_FALSE(qem::test::isOneColour(shown->picture));
    EXPECT_FALSE(program->ended());
}

TEST_F(ViewerProgramTest, FilesItDoesNotShowLeaveNoWindowAndEndTheProcess)
{
    const qem::test::TempDir files;
    for (const char* name : {"world.wrl", "world.x3d", "picture.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(qem::test::writeFile(files / name, "not shown"));
        auto program = run(files / name);
        bool windowSeen = false;
        EXPECT_TRUE(program->waitForEnd(40, "QEM", &windowSeen)) << "the program still runs";
        EXPECT_FALSE(windowSeen);
        EXPECT_TRUE(WIFEXITED(program->status()) && WEXITSTATUS(program->status()) == 1) << program->status();
    }
}

namespace {

/// Asks the window manager to give the X11 window `window` the size `size`, as a user drags its border, and
/// waits until the window keeps it for a second; the size it has then. A window that has just come up may
/// still be given the size it asked for once the window manager's frame is known (the toolkit keeps its
/// inside as asked), undoing a resize that came before: the resize is asked again then, as a user would drag
/// again.
wxSize resizeWindow(unsigned long window, const wxSize& size)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    XWindowAttributes attributes{};
    const auto current = [&] {
        XGetWindowAttributes(display, Window(window), &attributes);
        return wxSize(attributes.width, attributes.height);
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        XResizeWindow(display, Window(window), unsigned(size.x), unsigned(size.y));
        XSync(display, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (current() != size && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bool kept = current() == size;
        for (int tenth = 0; kept && tenth < 10; ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kept = current() == size;
        }
        if (kept)
            break;
        std::cout << "the window went back to " << current().x << " x " << current().y << " after a resize\n";
    }
    const wxSize result = current();
    XCloseDisplay(display);
    return result;
}

} // namespace

// Under a window manager, whose frame around the window the toolkit learns of only once the window shows,
// the viewer comes back at the size it was left: three starts in a row, left at another size twice and
// once as it came, each next start at the size of the last end, none grown.
TEST_F(ViewerProgramTest, ReopensAtTheSizeItWasLeft)
{
    const qem::test::WindowManager manager;
    ASSERT_TRUE(manager.running());
    const fs::path settings = home / ".local" / "share" / "qem" / "qem.ini";
    ASSERT_TRUE(qem::test::writeFile(settings, "browser=1\nwidth=900\nheight=700\n"));
    wxSize expected(900, 700);
    for (const wxSize& left : {wxSize(1000, 740), wxSize(1100, 800), wxSize(1100, 800)}) {
        SCOPED_TRACE("left at " + std::to_string(left.x) + " x " + std::to_string(left.y));
        auto program = run(qem::sampleExhibitionPath(qem::applicationDir()));
        const std::optional<qem::test::WindowOnScreen> window = program->waitForWindow("QEM", 40);
        ASSERT_TRUE(window) << (program->ended() ? "the program ended" : "no window titled \"QEM\" came up");
        // The window manager frames the window when it maps: its inside keeps the size the program gave. The
        // toolkit, still settling its first size on a loaded machine, may miss a resize in the window's first
        // moments (the window takes it, the frame's size stays as given); a user resizes a window that has
        // stood.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const std::optional<qem::test::WindowOnScreen> shown = qem::test::findMappedWindow("QEM");
        ASSERT_TRUE(shown);
        EXPECT_EQ(std::pair(shown->width, shown->height), std::pair(expected.x, expected.y));
        if (left != expected)
            ASSERT_TRUE(resizeWindow(shown->id, left) == left) << "the window manager did not resize it";

        qem::test::ServerInput person;
        person.focus(shown->id);
        person.tap(XK_Escape);
        ASSERT_TRUE(program->waitForWindow("Quit", 20)) << "Esc asked nothing";
        person.focus(qem::test::findMappedWindow("Quit")->id);
        person.tap(XK_Return); // yes
        ASSERT_TRUE(program->waitForEnd(20)) << "the viewer did not close";
        const std::string stored = qem::test::readFile(settings);
        EXPECT_NE(stored.find("width=" + std::to_string(left.x) + "\n"), std::string::npos) << stored;
        EXPECT_NE(stored.find("height=" + std::to_string(left.y) + "\n"), std::string::npos) << stored;
        expected = left;
    }
}

} // namespace
