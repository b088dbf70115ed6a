// The editor's and the viewer's 3-D views in a small frame, each made before its frame is shown as the
// frames do: the renderer draws into a child of the view's own window, frames follow the tick, a resized
// frame resizes the renderer's window, and events the toolkit hands the view drive walking's flags, the look
// around, the editor's item menu and the viewer's hand cursor.

#include "PlayerSupport.h"

#include "GuiHarness.h"
#include "RecordingListener.h"

#include "RenderWeb.h"
#include "RenderWx.h"

#include "VisitEngine.h"

#include "Exhibition.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Picking.h"
#include "RuntimeState.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gmock/gmock.h>

namespace {

using qem::runtime;

class ViewInAFrame : public qem::test::RendererRunTest
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        if (IsSkipped())
            return;
        folder = std::make_unique<qem::test::PlayerFolder>();
        frame = new wxFrame(nullptr, wxID_ANY, "QEM view", wxPoint(0, 0), wxSize(480, 360));
    }
    void TearDown() override
    {
        document.reset();
        if (frame)
            frame->Destroy();
        qem::test::pumpEvents(50);
        RendererRunTest::TearDown();
    }

    /// The sample exhibition, loaded as the frames load a document.
    Exhibition& loadSample(Listener* listener)
    {
        document = Exhibition::load(runtime().sceneManager, Ogre::Root::getSingletonPtr(),
                                    runtime().renderWindow, folder->sample().string(), listener);
        if (!document)
            throw std::runtime_error("the sample does not load");
        return *document;
    }

    /// Hands the view a mouse event of the toolkit at (x, y), as the toolkit would.
    void mouse(wxWindow* view, wxEventType type, int x, int y, bool left = false, bool right = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(view);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = left;
        event.m_rightDown = right;
        view->ProcessWindowEvent(event);
    }

    void key(wxWindow* view, wxEventType type, int code)
    {
        wxKeyEvent event(type);
        event.SetEventObject(view);
        event.m_keyCode = code;
        view->ProcessWindowEvent(event);
    }

    std::unique_ptr<qem::test::PlayerFolder> folder;
    wxFrame* frame = nullptr;
    std::unique_ptr<Exhibition> document;
};

TEST_F(ViewInAFrame, TheEditorsViewRendersIntoItsOwnWindowAndFollowsItsEvents)
{
    qem::test::RecordingListener editor;
    auto* view = new RenderWx(frame, &editor, folder->app());
    runtime().editing.editorListener = &editor;
    Ogre::RenderWindow* window = view->getRenderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(view->GetName(), "control");
    // The renderer's window hangs in the view's own, made before the frame was shown.
    EXPECT_EQ(view->windowParameters(),
              (Ogre::NameValuePairList{{"parentWindowHandle", std::to_string(qem::nativeWindowId(view))}}));
    EXPECT_TRUE(view->isRunning());

    frame->Show();
    loadSample(&editor);
    jumpToPose({8.0f, 1.7f, 3.0f}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    const unsigned before = view->framesRendered();
    // Its timer's events come late when the machine is busy with other tests: waited for, not timed.
    qem::test::pumpEventsUntil([&] { return view->framesRendered() >= before + 4; }, 5000);
    EXPECT_GE(view->framesRendered(), before + 4) << "a frame every 30 ms";

    // A bigger frame: the renderer's window takes the view's new size.
    frame->SetClientSize(600, 420);
    qem::test::pumpEvents(200);
    const wxSize client = view->GetClientSize();
    EXPECT_EQ(client, wxSize(600, 420));
    EXPECT_EQ(wxSize(int(window->getWidth()), int(window->getHeight())), client);
    EXPECT_FLOAT_EQ(runtime().view.firstPersonCamera->getAspectRatio(), 600.0f / 420.0f);

    // Keys set walking's flags while the view runs, and not while it is stopped.
    key(view, wxEVT_KEY_DOWN, 'W');
    EXPECT_TRUE(runtime().navigation.keys.forward);
    key(view, wxEVT_KEY_UP, WXK_UP);
    EXPECT_FALSE(runtime().navigation.keys.forward);
    view->setRunning(false);
    EXPECT_FALSE(view->IsEnabled());
    key(view, wxEVT_KEY_DOWN, WXK_PAGEUP);
    EXPECT_FALSE(runtime().navigation.keys.pageUp);
    view->setRunning(true);

    // Dragging across the view turns it; the pointer at the border keeps the border's flag.
    const Ogre::Quaternion facing = getViewOrientation();
    mouse(view, wxEVT_MOTION, 300, 210);
    mouse(view, wxEVT_MOTION, 6, 210, true);
    EXPECT_TRUE(runtime().navigation.border.left);
    EXPECT_FALSE(getViewOrientation().equals(facing, Ogre::Degree(1)));
    mouse(view, wxEVT_LEAVE_WINDOW, 6, 210);
    EXPECT_FALSE(runtime().navigation.border.left);

    // A quick right click opens the item menu where it was.
    editor.calls.clear();
    mouse(view, wxEVT_RIGHT_DOWN, 120, 90, false, true);
    mouse(view, wxEVT_RIGHT_UP, 120, 90);
    EXPECT_THAT(editor.calls, ::testing::Contains("showItemMenu(120, 90)"));

    // The screen shows the render where the view is.
    jumpToPose({8.0f, 1.7f, 3.0f}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    qem::test::pumpEvents(200);
    const std::filesystem::path shot = qem::test::screenshot("editor view", frame);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG));
    const wxRect area(view->GetPosition(), view->GetClientSize());
    EXPECT_FALSE(qem::test::isOneColour(picture.GetSubImage(area)));
    runtime().editing.editorListener = nullptr;
}

TEST_F(ViewInAFrame, TheEditorsViewAsksForTheAntiAliasingTheConfigurationSets)
{
    wxConfigBase::Get()->Write("FSAA", 4);
    qem::test::RecordingListener editor;
    auto* view = new RenderWx(frame, &editor, folder->app());
    EXPECT_EQ(view->windowParameters().count("FSAA"), 1u);
    EXPECT_EQ(view->windowParameters().at("FSAA"), "4");
}

TEST_F(ViewInAFrame, TheViewersViewShowsTheHandOverWhatAClickWouldTake)
{
    auto* view = new RenderWeb(frame, folder->app());
    frame->Show();
    qem::test::pumpEvents(100);
    Exhibition& sample = loadSample(nullptr);
    view->setDocument(&sample);
    // Between stops of the tour "Sculptures", whose stop of that name is entered by a click on the bust.
    startVisit(&sample);
    hideDescriptionDisplay(false);
    runtime().visit.currentTour = sample.findTour("Sculptures");
    jumpToPose({8.0f, 1.7f, 3.0f}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    qem::test::pumpEvents(100);

    const wxSize size = view->GetClientSize();
    const auto at = [&](const std::string& item) {
        const Ogre::Vector2 point =
            projectToViewport(sample.findItem(item)->getPosition(), runtime().view.firstPersonCamera);
        return wxPoint(int(point.x * size.x), int(point.y * size.y));
    };
    const wxPoint bust = at("Bust"), vase = at("Vase");
    mouse(view, wxEVT_MOTION, bust.x, bust.y);
    mouse(view, wxEVT_MOTION, vase.x, vase.y);
    mouse(view, wxEVT_MOTION, bust.x, bust.y);
    EXPECT_THAT(view->cursorChanges(), ::testing::ElementsAre(qem::ViewCursor::Hand, qem::ViewCursor::Normal,
                                                              qem::ViewCursor::Hand));
    qem::test::screenshot("viewer view", frame);
    runtime().visit.currentTour = nullptr;
    startVisit(nullptr);
}

} // namespace
