// The visit on the started runtime (the program's set-up, media and renderer): the guidance text drawn from
// the media, the view turned by the renderer's tracking during a transport, and the scene reset between
// exhibitions leaving nothing of them behind.

#include "VisitFixture.h"

#include "GuiHarness.h"
#include "LoaderTestSupport.h"
#include "RecordingListener.h"
#include "RecordingVisitListener.h"
#include "TestPanel.h"

#include "Manipulation.h"
#include "SceneServices.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "RuntimeState.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using qem::runtime;
using ::testing::ElementsAre;

constexpr unsigned kWidth = 640;
constexpr unsigned kHeight = 480;

class VisitGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = &qem::test::startedRuntime(kWidth, kHeight);
        sm = panel->getSceneManager();
        runtime().visit.visitListener = &visitor;
        runtime().description.linkListener = &visitor;
        runtime().editing.editorListener = &editor;
    }
    void TearDown() override
    {
        exhibition.reset();
        resetScene();
        runtime().visit.active = false;
        runtime().visit.visitListener = nullptr;
        runtime().description.linkListener = nullptr;
        runtime().editing.editorListener = nullptr;
        Action::setExecutor({});
    }

    Exhibition& load()
    {
        exhibition = qem::test::loadVisitFixture(sm, panel->getRoot(), panel->getRenderWindow(), dir.path());
        if (!exhibition)
            throw std::runtime_error("the fixture exhibition does not load");
        return *exhibition;
    }
    StopInstance& tourStop(const std::string& tour, const std::string& stop)
    {
        return *exhibition->findTour(tour)->findInstance(stop);
    }

    void frame(int milliseconds)
    {
        updateVisit(milliseconds);
        updateDescriptionDisplay();
        updateFallingAnimation(milliseconds);
        updateCameraAnimation(milliseconds);
        panel->getRoot()->renderOneFrame();
    }

    /// The window's picture (RGB), kept as a test artefact under `name`.
    Ogre::Image grab(const std::string& name)
    {
        Ogre::Image image = qem::test::grabWindow(*panel->getRenderWindow());
        std::filesystem::create_directories(qem::test::artefactsDir());
        image.save((qem::test::artefactsDir() / ("VisitGlTest." + name + ".png")).string());
        return image;
    }

    /// Whether a rectangle of the picture (pixels) holds text of the guidance panel's colour, a light yellow
    /// (the description's title is white).
    static bool holdsText(const Ogre::Image& image, int left, int top, int width, int height)
    {
        for (int y = std::max(top, 0); y < std::min<int>(top + height, int(image.getHeight())); ++y)
            for (int x = std::max(left, 0); x < std::min<int>(left + width, int(image.getWidth())); ++x) {
                const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
                if (c.r > 0.8f && c.g > 0.8f && c.b < c.r - 0.08f)
                    return true;
            }
        return false;
    }

    qem::test::TestPanel* panel = nullptr;
    Ogre::SceneManager* sm = nullptr;
    std::unique_ptr<Exhibition> exhibition;
    qem::test::RecordingVisitListener visitor;
    qem::test::RecordingListener editor;
    qem::test::TempDir dir;
};

TEST_F(VisitGlTest, TheGuidanceTextShowsBelowOrAboveTheDescription)
{
    ASSERT_NE(runtime().visit.tourOverlay, nullptr) << "set-up found the media's overlay";
    load();
    auto& overlays = Ogre::OverlayManager::getSingleton();
    const Ogre::OverlayElement* tourPanel = overlays.getOverlayElement("QEM/TourPanel");

    // Hall's page at the top left: the text at the bottom.
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Hall"));
    for (int i = 0; i < 20; ++i)
        frame(20);
    const int width = int(tourPanel->getWidth()), height = int(tourPanel->getHeight());
    EXPECT_EQ(width, 8 * 60);
    EXPECT_EQ(height, 3 * 22);
    Ogre::Image picture = grab("hall");
    EXPECT_TRUE(holdsText(picture, 5, int(kHeight) - height - 5, width, height));
    EXPECT_FALSE(holdsText(picture, 5, 5, width, height));

    // Gallery's page at the bottom: the text at the top.
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Gallery"));
    for (int i = 0; i < 20; ++i)
        frame(20);
    picture = grab("gallery");
    EXPECT_TRUE(holdsText(picture, 5, 5, int(tourPanel->getWidth()), int(tourPanel->getHeight())));
}

TEST_F(VisitGlTest, TheRenderedViewFacesTheGazePointWhileCarried)
{
    load();
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Gallery"));
    enterStop(&tourStop("Main", "Hall"));
    ASSERT_NE(runtime().visit.transportAnimation, nullptr);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frame(100);
        ASSERT_NE(runtime().visit.transportAnimation, nullptr);
        const Ogre::Vector3 eye = runtime().view.firstPersonCamera->getDerivedPosition();
        const Ogre::Vector3 gaze = sm->getSceneNode(qem::kGazeNode)->_getDerivedPosition();
        EXPECT_LT(
            runtime().view.firstPersonCamera->getDerivedDirection().angleBetween(gaze - eye).valueRadians(),
            1e-3f);
    }
}

TEST_F(VisitGlTest, AResetKeepsTheProgramsCamerasAndDropsTheScenes)
{
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode();
    node->attachObject(sm->createCamera("Lobby"));
    editor.calls.clear();
    resetScene();
    EXPECT_FALSE(sm->hasCamera("Lobby"));
    EXPECT_TRUE(sm->hasCamera("QEM First Person Camera"));
    EXPECT_TRUE(sm->hasCamera("QEM Map Camera"));
    EXPECT_TRUE(sm->hasCamera("QEM-ZOV Camera"));
    EXPECT_THAT(editor.calls, ElementsAre("undoRedoChanged(true, true)"));
}

TEST_F(VisitGlTest, SetUpResetAndSetUpAgainLeaveNoNamesBehind)
{
    const qem::test::SceneRecord setUp = qem::test::recordScene(sm);
    // An exhibition visited and edited, destroyed, and the scene reset: twice.
    const auto round = [&] {
        qem::test::TempDir folder;
        exhibition =
            qem::test::loadVisitFixture(sm, panel->getRoot(), panel->getRenderWindow(), folder.path());
        startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Hall"));
        qem::routeDescriptionLink(&visitor, {"path", "5#Gallery"});
        enterStop(&tourStop("Main", "Gallery"));
        for (int i = 0; i < 10; ++i)
            frame(100);
        Item* vase = exhibition->findItem("Vase");
        vase->getNode()->translate(0, 2, 0);
        setItemRestSide(vase, qem::RestBottom);
        for (int i = 0; i < 10; ++i)
            frame(100);
        EXPECT_NE(runtime().editing.fallingAnimation, nullptr);
        EXPECT_NE(runtime().visit.transportAnimation, nullptr);
        exhibition.reset();
        resetScene();
        return qem::test::recordScene(sm);
    };
    const qem::test::SceneRecord first = round();
    const qem::test::SceneRecord second = round();
    EXPECT_EQ(first, second);

    // Nothing of the exhibitions stays in the scene, and the set-up's own services are as they were.
    EXPECT_EQ(first.nodes, setUp.nodes);
    EXPECT_EQ(first.unnamedNodes, setUp.unnamedNodes);
    EXPECT_EQ(first.entities, setUp.entities);
    EXPECT_EQ(first.cameras, setUp.cameras);
    EXPECT_EQ(first.animations, setUp.animations);
    EXPECT_EQ(first.groups, setUp.groups);
    initEditing(sm);
    createTourOverlay(sm);
    EXPECT_EQ(qem::test::recordScene(sm), second);
}

} // namespace
