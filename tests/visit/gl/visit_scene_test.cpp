// The visit on the started runtime (the program's set-up, media and renderer): the sample's carries, which
// keep clear of what they pass and turn level, and its viewpoints no carry reaches; the guidance text drawn
// from the media, the view turned by the renderer's tracking during a transport, and the scene reset between
// exhibitions leaving nothing of them behind.

#include "VisitFixture.h"

#include "GeometryDistance.h"

#include "GuiHarness.h"
#include "LoaderTestSupport.h"
#include "RecordingListener.h"
#include "RecordingVisitListener.h"
#include "TestPanel.h"

#include "Manipulation.h"
#include "SceneServices.h"
#include "Transport.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Items.h"
#include "Exhibition.h"
#include "Process.h"
#include "Stops.h"
#include "Tours.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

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

/// The sample exhibition, copied into the test's folder and loaded.
std::unique_ptr<Exhibition> loadSample(qem::test::TestPanel& panel, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition", folder / "Sample",
             fs::copy_options::recursive);
    return Exhibition::load(panel.getSceneManager(), panel.getRoot(), panel.getRenderWindow(),
                            (folder / "Sample" / "Sample Exhibition.qem").string(), nullptr);
}

/// The pitch of the view from `eye` towards `gaze`, radians.
float pitchTowards(const Ogre::Vector3& eye, const Ogre::Vector3& gaze)
{
    return std::asin((gaze - eye).normalisedCopy().y);
}

// Every transport the sample's tours can make, from each of its stops (the list of tours among them) to each
// stop of each tour, goes around what stands in the way: frame after frame the eye keeps the avatar's radius
// (0.3 m) from every surface of the collision world (the marble column's capital at eye height above all)
// and passes from room to room only through the doors; it never first backs away from the stop it is
// carried to, and it arrives there, looking where the stop looks as the carry ends. The view never looks
// further down or up than the start, the viewpoint and the level walk between them do, never jumps from one
// frame to the next, sets off while it turns at the start (standing first no longer than the turn takes), and
// turns in place after the arrival only as long as what is left of its turn needs.
TEST_F(VisitGlTest, TheSamplesTransportsGoAroundWhatStandsInTheWay)
{
    exhibition = loadSample(*panel, dir.path());
    ASSERT_TRUE(exhibition);
    // The walls between the rooms, at the middle of their thickness; their doors span z 2.4 to 3.6.
    const float walls[] = {6.1f, 14.3f};
    const float radius = 0.3f;

    startVisit(exhibition.get());
    const float square = 0.25f;
    int carried = 0, samples = 0;
    float least = 1.0f, inPlace = 0.0f, stood = 0.0f;
    for (std::size_t t = 0; t < exhibition->getTours().size(); ++t) {
        const Tour& tour = *exhibition->getTours().getTour(int(t));
        for (std::size_t s = 0; s < exhibition->getStops().size(); ++s) {
            const Stop& from = *exhibition->getStops().getStop(int(s));
            for (StopInstance* to : tour.getInstances()) {
                if (&to->getStop() == &from)
                    continue;
                SCOPED_TRACE(tour.getName() + ": from " + from.getName() + " to " + to->getStopName());
                Action::fromString("8#" + tour.getName())->execute();
                const qem::Pose start = from.getViewpoint().getPose();
                const qem::Pose end = to->getStop().getViewpoint().getPose();
                const Ogre::Vector3 goal = end.position;
                jumpToPose(start.position, start.orientation);
                enterStop(to);
                ASSERT_TRUE(runtime().visit.carried()) << "not carried";
                ++carried;
                const float startPitch =
                    pitchTowards(Ogre::Vector3::ZERO, start.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z);
                const float endPitch =
                    pitchTowards(Ogre::Vector3::ZERO, end.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z);
                const float away = start.position.distance(goal);
                bool closer = false;
                Ogre::Vector3 before = start.position;
                Ogre::Vector3 looked = Ogre::Vector3::ZERO;
                std::optional<Ogre::Vector3> lookOnArrival;
                int framesInPlace = 0;
                // The visitor sets off while the view turns: standing (or creeping at less than a quarter of
                // the walking pace) at the start no longer than the turn takes.
                const float firstTurn = runtime().visit.carry.keys.turns.front().end;
                const float walking = runtime().navigation.settings.currentSpeed / 1.75f;
                int standing = 0;
                bool setOff = false;
                for (int frames = 0; runtime().visit.carried() && frames < 2000; ++frames) {
                    const Ogre::Vector3 at = getAvatarPosition();
                    if (frames > 0 && !setOff) {
                        setOff = at.distance(before) >= 0.25f * walking * 0.05f;
                        standing += !setOff;
                    }
                    const float distance = qem::test::distanceToGeometry(at, 1.0f);
                    least = std::min(least, distance);
                    ++samples;
                    EXPECT_GE(distance, radius - 0.001f) << "at " << at << " in frame " << frames;
                    for (float wall : walls)
                        if ((before.x - wall) * (at.x - wall) < 0) {
                            const float z =
                                before.z + (at.z - before.z) * (wall - before.x) / (at.x - before.x);
                            EXPECT_TRUE(z > 2.4f && z < 3.6f)
                                << "through the wall at x " << wall << ", z " << z;
                        }
                    closer |= at.distance(goal) < away - square;
                    if (!closer) {
                        EXPECT_LE(at.distance(goal), away + square) << "backs away to " << at;
                    }
                    const Ogre::Vector3 look = sm->getSceneNode(qem::kGazeNode)->_getDerivedPosition() - at;
                    if (frames > 0) {
                        EXPECT_LT(look.angleBetween(looked).valueRadians(), 0.3f)
                            << "the view jumps in frame " << frames;
                    }
                    looked = look;
                    if (at.positionEquals(goal, 1e-4f)) {
                        if (!lookOnArrival)
                            lookOnArrival = look.normalisedCopy();
                        ++framesInPlace;
                    }
                    const float pitch =
                        pitchTowards(at, sm->getSceneNode(qem::kGazeNode)->_getDerivedPosition());
                    EXPECT_GE(pitch, std::min({startPitch, endPitch, 0.0f}) - 1e-3f) << "frame " << frames;
                    EXPECT_LE(pitch, std::max({startPitch, endPitch, 0.0f}) + 1e-3f) << "frame " << frames;
                    before = at;
                    updateVisit(50);
                    sm->getRootSceneNode()->_update(true, false);
                }
                EXPECT_FALSE(runtime().visit.carried()) << "still carried";
                EXPECT_LE(standing * 0.05f, firstTurn + 0.05f) << "standing still longer than the turn needs";
                stood = std::max(stood, standing * 0.05f);
                // The last frame of the carry looks where the stop looks: entering it turns the view no more.
                const Ogre::Vector3 view = end.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z;
                EXPECT_LT(looked.angleBetween(view).valueDegrees(), 3.0f) << "the last frame looks aside";
                if (lookOnArrival) { // before the last frame
                    const float pace = 1.75f / runtime().navigation.settings.currentSpeed;
                    const float turnNeeds =
                        (*lookOnArrival - view).length() * qem::kGazeDistance * pace + 1.5f;
                    EXPECT_LE((framesInPlace - 1) * 0.05f, turnNeeds + 0.05f)
                        << "a turn in place longer than needed";
                    inPlace = std::max(inPlace, (framesInPlace - 1) * 0.05f);
                }
                EXPECT_EQ(runtime().visit.currentStop, to);
                EXPECT_TRUE(getAvatarPosition().positionEquals(goal, 1e-3f)) << getAvatarPosition();
            }
        }
    }
    EXPECT_GE(carried, 30);
    std::cout << carried << " carries, " << samples << " frames, the eye at least " << least
              << " m from every surface, at most " << inPlace << " s turning in place at the end and "
              << stood << " s standing at the start\n";
}

// The arrival the sample's visitors met most: from the tour of the pictures' door to the sculptures, which
// the stop looks at back the way the carry came. The visitor walks through the gallery turning round and
// arrives facing the sculptures, with no turn in place after the arrival.
TEST_F(VisitGlTest, FromTheGalleryDoorTheVisitorArrivesFacingTheSculptures)
{
    exhibition = loadSample(*panel, dir.path());
    ASSERT_TRUE(exhibition);
    startVisit(exhibition.get());
    Action::fromString("8#Sculptures")->execute();
    const qem::Pose door = exhibition->findStop("Gallery Door")->getViewpoint().getPose();
    const qem::Pose sculptures = exhibition->findStop("Sculptures")->getViewpoint().getPose();
    jumpToPose(door.position, door.orientation);
    enterStop(exhibition->findTour("Sculptures")->findInstance("Sculptures"));
    ASSERT_TRUE(runtime().visit.carried());
    const float length = runtime().visit.carry.keys.length;
    float arrived = length;
    Ogre::Vector3 look;
    for (float t = 0; runtime().visit.carried(); t += 0.05f) {
        sm->getRootSceneNode()->_update(true, false);
        runtime().view.avatarNode->_autoTrack();
        look = runtime().view.avatarNode->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        if (getAvatarPosition().positionEquals(sculptures.position, 1e-4f))
            arrived = std::min(arrived, t);
        updateVisit(50);
    }
    EXPECT_LT(length - arrived, 0.1f) << "turning in place for " << length - arrived << " s";
    EXPECT_LT(look.angleBetween(sculptures.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z).valueDegrees(),
              3.0f);
    std::cout << "carried for " << length << " s, arrived " << length - arrived << " s before the end\n";
}

// The sample with the viewpoint of its stop Sculptures placed where no carry reaches it: behind the
// gallery's side wall, inside the marble column, beyond the building's east wall. Chosen from the hall, the
// stop is entered at once (no frame of a carry, so none inside anything), its page shown, and the visit's
// notice says why.
TEST_F(VisitGlTest, ASampleViewpointNoCarryReachesIsEnteredAtOnce)
{
    exhibition = loadSample(*panel, dir.path());
    ASSERT_TRUE(exhibition);
    struct Case
    {
        const char* name;
        Ogre::Vector3 viewpoint;
        const char* why;
    };
    const Case cases[] = {
        {"behind the gallery's side wall", {10, 1.7f, 8}, "lies in no cell"},
        {"inside the marble column", {12, 1.7f, 3}, "inside something"},
        {"beyond the east wall", {22, 1.7f, 3}, "lies in no cell"},
    };
    Stop& sculptures = *exhibition->findStop("Sculptures");
    const Ogre::Quaternion looking = sculptures.getViewpoint().getPose().orientation;
    std::vector<std::string> notices;
    runtime().visit.notice = [&notices](const std::string& text) { notices.push_back(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sculptures.getViewpoint().setPose(*exhibition, {c.viewpoint, looking});
        startVisit(exhibition.get());
        Action::fromString("8#Sculptures")->execute();
        const Stop& hall = *exhibition->findStop("Hall");
        jumpToPose(hall.getViewpoint().getPose().position, hall.getViewpoint().getPose().orientation);
        notices.clear();
        visitor.calls.clear();
        enterStop(exhibition->findTour("Sculptures")->findInstance("Sculptures"));
        EXPECT_FALSE(runtime().visit.carried());
        EXPECT_THAT(visitor.calls, ElementsAre("stopChanged Sculptures"));
        EXPECT_TRUE(getAvatarPosition().positionEquals(c.viewpoint, 1e-4f)) << getAvatarPosition();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices.front().find(c.why), std::string::npos) << notices.front();
    }
    runtime().visit.notice = {};
}

// The views of the sample's stops as a visitor sees them, in windows of 1024 x 768 and 1600 x 1000, with the
// headlight off and on: the rooms close round every one, and no pixel of the void behind the scene (the
// view's background) shows above or between the walls. The headlight adds light without washing anything out
// to white: not the walls it faces, nor the white marble column, nor the ceiling a visitor looks up at.
TEST_F(VisitGlTest, TheSamplesStopViewsShowNoVoid)
{
    exhibition = loadSample(*panel, dir.path());
    ASSERT_TRUE(exhibition);
    exhibition->getStops().showMarkers(false);
    Ogre::Camera* camera = runtime().view.firstPersonCamera;
    const float aspect = camera->getAspectRatio();
    const Ogre::ColourValue background = panel->getRenderWindow()->getViewport(0)->getBackgroundColour();
    struct Size
    {
        unsigned width, height;
    };
    int views = 0;
    for (const Size size : {Size{1024, 768}, Size{1600, 1000}}) {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            "VisitGlTest view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, size.width, size.height, 0,
            Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        Ogre::Viewport* viewport = target->addViewport(camera);
        viewport->setBackgroundColour(background);
        viewport->setOverlaysEnabled(false);
        camera->setAspectRatio(float(size.width) / float(size.height));
        for (const bool headlight : {false, true}) {
            if (runtime().view.headlightOn != headlight)
                toggleHeadlight();
            // The brightest pixel of these views, for the log: how far below white the headlight leaves it.
            Ogre::ColourValue brightest = Ogre::ColourValue::Black;
            std::string brightestView;
            // With the headlight, each stop's view looking up at the ceiling, which only the headlight lights
            // straight on, too.
            for (std::size_t i = 0; i < 2 * exhibition->getStops().size(); ++i) {
                const bool up = i % 2 == 1;
                if (up && !headlight)
                    continue;
                const Stop& stop = *exhibition->getStops().getStop(int(i / 2));
                const std::string name = stop.getName() + (up ? " looking up " : " ") +
                                         std::to_string(size.width) + "x" + std::to_string(size.height) +
                                         (headlight ? " headlight" : "");
                SCOPED_TRACE(name);
                const qem::Pose pose = stop.getViewpoint().getPose();
                const Ogre::Quaternion lookingUp(Ogre::Degree(60), Ogre::Vector3::UNIT_X);
                jumpToPose(pose.position, up ? pose.orientation * lookingUp : pose.orientation);
                target->update();
                Ogre::Image image(Ogre::PF_BYTE_RGBA, size.width, size.height);
                target->copyContentsToMemory(Ogre::Box(0, 0, size.width, size.height), image.getPixelBox());
                std::size_t void_ = 0, white = 0;
                for (unsigned y = 0; y < size.height; ++y)
                    for (unsigned x = 0; x < size.width; ++x) {
                        const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                        void_ += std::abs(c.r - background.r) < 0.5f / 255 &&
                                 std::abs(c.g - background.g) < 0.5f / 255 &&
                                 std::abs(c.b - background.b) < 0.5f / 255;
                        white += c.r > 254.5f / 255 && c.g > 254.5f / 255 && c.b > 254.5f / 255;
                        if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b) {
                            brightest = c;
                            brightestView = name;
                        }
                    }
                EXPECT_EQ(void_, 0u) << "pixels of the void";
                EXPECT_EQ(white, 0u) << "washed out to white";
                std::filesystem::create_directories(qem::test::artefactsDir());
                image.save((qem::test::artefactsDir() / ("VisitGlTest.view " + name + ".png")).string());
                ++views;
            }
            std::cout << size.width << "x" << size.height << (headlight ? " headlight on" : " headlight off")
                      << ": the brightest pixel (" << std::lround(brightest.r * 255) << ", "
                      << std::lround(brightest.g * 255) << ", " << std::lround(brightest.b * 255) << ") in \""
                      << brightestView << "\"\n";
        }
        target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(texture);
    }
    camera->setAspectRatio(aspect);
    if (runtime().view.headlightOn)
        toggleHeadlight();
    EXPECT_GE(views, 2 * 3 * 7);
}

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
    ASSERT_TRUE(runtime().visit.carried());
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frame(100);
        ASSERT_TRUE(runtime().visit.carried());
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
        EXPECT_TRUE(runtime().visit.carried());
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
