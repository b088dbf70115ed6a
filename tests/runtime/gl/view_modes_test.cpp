/*
 * Tests the view modes of a running renderer against a fixed scene: for each mode, how many
 * viewports the window holds, which camera fills the main view and which fills the inset, and
 * which viewport draws the overlays. Each test switches modes with setViewMode and reads pixels
 * from a grabbed window image with colourAt, at fractions of the width and height, comparing them
 * to the surface colours with alike. Other tests cover screenshots written to disk and the reset
 * that removes cameras added to the scene. Renderer state is shared across tests, so
 * OverlaysAreDrawnOverTheInset restores the panel position, the overlay and mode 0 when it ends.
 */
#include "RuntimeGl.h"

#include "Cameras.h"
#include "RuntimeState.h"
#include "Screenshot.h"
#include "TempDir.h"

#include <CameraPose.h>
#include <OffScreenNames.h>

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

namespace {

using qem::runtime;
using qem::test::alike;
using qem::test::colourAt;

// Floor and wall differ strongly in red and blue, so one sampled pixel is enough to tell which
// surface a camera sees.
const Ogre::ColourValue kFloor(0.9f, 0.1f, 0.1f);
const Ogre::ColourValue kWall(0.1f, 0.2f, 0.9f);

/// The visitor stands on a red floor in front of a blue wall that fills the first-person view; from above,
/// the map shows the floor behind the visitor.
class ViewModesTest : public qem::test::RuntimeGlTest
{
protected:
    void SetUp() override
    {
        RuntimeGlTest::SetUp();
        // The box is centred at y = -0.5 and is 1 m tall, so its top lies at y = 0. The eye,
        // placed at 1.7 below, stands 1.7 m above that top.
        addBox({0, -0.5f, 0}, {50, 1, 50}, kFloor);
        // A 100 by 100 wall 1.5 m ahead along -Z, which the identity orientation faces, covers the
        // whole first-person view at the eye's height.
        addBox({0, 1.7f, -1.5f}, {100, 100, 1}, kWall);
        jumpToPose({0, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    }
};

// One row per step of the mode test: the viewport count, whether the frame overlay shows, and the
// colours expected in the main view and in the inset.
struct ModeCase
{
    int mode;
    unsigned viewports;
    bool frameShown;
    // Fractions of the window width and height. They are chosen to land on the surface that the
    // main camera of the mode sees.
    double mainX, mainY; ///< a point outside the inset
    Ogre::ColourValue main;
    // Where no inset exists, this point falls in the main view, so it repeats the main colour.
    Ogre::ColourValue inset; ///< at (0.78, 0.93), inside the inset
};

// Modes 0 and 2 put the first-person camera (wall) in the main view, and modes 1 and 3 put the map
// camera (floor) there. The inset modes show the other camera in the inset. The final row returns
// to mode 0 to check that leaving an inset mode takes its extra viewports away.
TEST_F(ViewModesTest, EachModeShowsItsCamerasAndTheInset)
{
    // With the inset, a third viewport above it draws the overlays.
    const ModeCase cases[] = {
        {0, 1, false, 0.25, 0.25, kWall, kWall}, {1, 1, false, 0.3, 0.9, kFloor, kFloor},
        {2, 3, true, 0.25, 0.25, kWall, kFloor}, {3, 3, true, 0.3, 0.9, kFloor, kWall},
        {0, 1, false, 0.25, 0.25, kWall, kWall},
    };
    Ogre::RenderWindow* window = runtime().renderWindow;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        setViewMode(c.mode);
        EXPECT_EQ(window->getNumViewports(), c.viewports);
        // With a single viewport, viewport 0 draws the overlays. With three, it must not, and the
        // third viewport takes them over.
        EXPECT_EQ(window->getViewport(0)->getOverlaysEnabled(), c.viewports == 1);
        // The frame overlay around the inset is visible exactly in the two inset modes.
        EXPECT_EQ(runtime().view.viewportOverlay->isVisible(), c.frameShown);
        const Ogre::Image image = grabWindow();
        EXPECT_TRUE(alike(colourAt(image, c.mainX, c.mainY), c.main)) << colourAt(image, c.mainX, c.mainY);
        EXPECT_TRUE(alike(colourAt(image, 0.78, 0.93), c.inset)) << colourAt(image, 0.78, 0.93);
    }
}

TEST_F(ViewModesTest, SwitchingInsetModesSwapsTheCamerasOfOneInset)
{
    Ogre::RenderWindow* window = runtime().renderWindow;
    // In mode 2 the map camera sits in viewport 1, the inset, which draws no overlays of its own.
    setViewMode(2);
    Ogre::Viewport* inset = window->getViewport(1);
    EXPECT_EQ(inset->getCamera(), runtime().view.mapCamera);
    EXPECT_FALSE(inset->getOverlaysEnabled());
    setViewMode(3);
    ASSERT_EQ(window->getNumViewports(), 3u);
    // Changing from mode 2 to mode 3 keeps the same inset Viewport object and only swaps the
    // cameras between viewport 0 and viewport 1.
    EXPECT_EQ(window->getViewport(1), inset);
    EXPECT_EQ(inset->getCamera(), runtime().view.firstPersonCamera);
    EXPECT_EQ(window->getViewport(0)->getCamera(), runtime().view.mapCamera);
}

// The overlays lie above the inset: an overlay panel over the inset's corner is seen there, not the map.
TEST_F(ViewModesTest, OverlaysAreDrawnOverTheInset)
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* panel = overlays.getOverlayElement("Core/StatsPanel");
    Ogre::Overlay* stats = overlays.getByName("Core/DebugOverlay");
    // The original position is saved because overlay elements persist into later tests, and it is
    // restored at the end.
    const Ogre::Real left = panel->getLeft(), top = panel->getTop();
    // The sample point is at 0.78 × 320 = 249.6 and 0.93 × 240 = 223.2, so the panel's corner goes
    // to (229.6, 213.2). That puts the sampled inset pixel inside the panel, assuming the panel is
    // positioned in pixels of the 320×240 window.
    panel->setPosition(0.78f * 320 - 20, 0.93f * 240 - 10);
    stats->show();
    for (int mode : {2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        setViewMode(mode);
        const Ogre::Image image = grabWindow();
        const Ogre::ColourValue inset = mode == 2 ? kFloor : kWall;
        // A pixel that differs from the inset camera's colour means the panel was drawn over the
        // inset.
        EXPECT_FALSE(alike(colourAt(image, 0.78, 0.93), inset)) << colourAt(image, 0.78, 0.93);
    }
    stats->hide();
    panel->setPosition(left, top);
    setViewMode(0);
}

TEST_F(ViewModesTest, StatisticsTextShows)
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    overlays.getOverlayElement("Core/CurrFps")->setCaption("Current FPS: 60");
    Ogre::Overlay* stats = overlays.getByName("Core/DebugOverlay");
    stats->show();
    const Ogre::Image image = grabWindow();
    stats->hide();
    // The first line of the statistics panel, top left where the player has not moved it: light text on the
    // dark panel.
    int lit = 0;
    // The scan covers rows 12 to 29 and columns 14 to 149, which is 18 × 136 = 2448 pixels. The
    // test passes when more than 50 of them have red above 0.7.
    for (size_t y = 12; y < 30; ++y)
        for (size_t x = 14; x < 150; ++x)
            lit += image.getColourAt(x, y, 0).r > 0.7f;
    EXPECT_GT(lit, 50);
}

TEST_F(ViewModesTest, ScreenshotWritesTheWindow)
{
    qem::test::TempDir folder;
    setViewMode(2);
    // saveScreenshot reports failure through its return value, not by throwing.
    ASSERT_TRUE(saveScreenshot((folder / "shot.png").string()));
    const Ogre::Image shot = qem::test::readImage(folder / "shot.png");
    EXPECT_EQ(shot.getWidth(), 320u);
    EXPECT_EQ(shot.getHeight(), 240u);
    EXPECT_TRUE(alike(colourAt(shot, 0.25, 0.25), kWall));
    // Mode 2 is still active, so the inset's floor colour must appear in the saved file as well as
    // in the window.
    EXPECT_TRUE(alike(colourAt(shot, 0.78, 0.93), kFloor));

    // The extension chooses the format.
    ASSERT_TRUE(saveScreenshot((folder / "shot.jpg").string()));
    // Comparing the first bytes shows that the .jpg extension, not a default format, chose the
    // encoder. Reading the file back with "jpg" named checks that it decodes at full width.
    EXPECT_EQ(qem::test::readFile(folder / "shot.jpg").substr(0, 3), "\xff\xd8\xff");
    EXPECT_EQ(qem::test::readImage(folder / "shot.jpg", "jpg").getWidth(), 320u);

    // A format no codec writes is reported, and leaves no file.
    EXPECT_FALSE(saveScreenshot((folder / "shot.nosuchformat").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.nosuchformat"));
}

TEST_F(ViewModesTest, ResetRemovesOnlyTheScenesOwnCameras)
{
    // One camera has an arbitrary name, and one has the name the off-screen library reserves for
    // itself.
    sm->createCamera("Scene Camera");
    sm->createCamera(scopelet::offscreen::CAMERA);
    // removeForeignCameras removes the arbitrary camera but keeps the off-screen library's camera
    // and the program's two cameras.
    removeForeignCameras();
    EXPECT_FALSE(sm->hasCamera("Scene Camera"));
    EXPECT_TRUE(sm->hasCamera(scopelet::offscreen::CAMERA));
    EXPECT_TRUE(sm->hasCamera("QEM First Person Camera"));
    EXPECT_TRUE(sm->hasCamera("QEM Map Camera"));
    // The reset keeps this camera, so the test destroys it itself.
    sm->destroyCamera(scopelet::offscreen::CAMERA);
}

TEST_F(ViewModesTest, ResetTakesTheUnnamedNodeMadeForASceneCameraAlongAndNoOtherNode)
{
    Ogre::SceneNode* root = sm->getRootSceneNode();
    const std::size_t before = root->numChildren();
    scopelet::cameraNode(sm->createCamera("Loose")); // came without a node: an unnamed one of its own
    Ogre::SceneNode* named = root->createChildSceneNode("Stand");
    named->attachObject(sm->createCamera("On A Stand"));
    Ogre::SceneNode* shared = root->createChildSceneNode();
    shared->attachObject(sm->createCamera("Beside A Light"));
    Ogre::Light* light = sm->createLight("Lamp");
    shared->attachObject(light);
    Ogre::SceneNode* parent = root->createChildSceneNode();
    parent->attachObject(sm->createCamera("Above A Node"));
    Ogre::SceneNode* child = parent->createChildSceneNode();

    removeForeignCameras();
    EXPECT_TRUE(listCameras().empty());
    // Four nodes were added directly under the root: the loose camera's node, "Stand", shared and
    // parent (child sits under parent). Only the loose camera's node is removed, which leaves
    // before + 3.
    EXPECT_EQ(root->numChildren(), before + 3) << "only the loose camera's node went";
    for (Ogre::SceneNode* kept : {named, shared, parent})
        EXPECT_EQ(kept->getParent(), root);
    // The node the light shares with a removed camera stays, and it keeps the light.
    ASSERT_EQ(shared->numAttachedObjects(), 1u);
    EXPECT_EQ(shared->getAttachedObject(0), light);
    EXPECT_EQ(parent->getChild(0), child);

    // The light is destroyed first, then the nodes from child up to its parent, because the reset
    // left all of them in place.
    sm->destroyLight(light);
    for (Ogre::SceneNode* node : {child, parent, shared, named})
        sm->destroySceneNode(node);
}

} // namespace
