// The transport on the fixture exhibition: carried from one room to the other through the door, looking at
// the gaze point all the way and keeping the avatar's radius from every wall, and the stop entered once; a
// transport that cannot start, and one left half way; turns of half a circle that keep the view level;
// viewpoints no carry reaches, entered at once with a word on why; and a path no way can show, said so.

#include "VisitScene.h"

#include "Transport.h"
#include "CaseNames.h"
#include "GeometryDistance.h"
#include "VectorExpect.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "Connectivity.h"
#include "Env.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "structure/Polyline.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>

namespace {

using qem::runtime;
using qem::test::expectVectorNear;
using qem::test::VisitSceneTest;
using ::testing::ElementsAre;

/// The avatar's radius in the fixture, and the least distance a carried eye keeps from every surface: the
/// radius, less the hair the checks of a carry allow.
constexpr float kRadius = 0.3f;
constexpr float kLeast = kRadius - qem::kBodySkin - 0.001f;

/// The fixture exhibition's visit, with what a frame does to the view.
class CarryingTest : public qem::test::VisitSceneTest
{
protected:
    /// Loads the fixture, changed by `edit`, and previews its tour "Main" from Gallery. The structure is
    /// rebuilt, as a save leaves it: the fixture's grids show the rooms alone, and those of an author's
    /// exhibition show its items too.
    void previewFromGallery(const std::function<void(std::string&)>& edit = {})
    {
        loadFixture(edit);
        exhibition->getEnvironment()->getStructure()->rebuild();
        startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Gallery"));
        takeVisitCalls();
    }

    /// What rendering a frame does to the scene: transforms brought up to date, then the view turned to what
    /// it tracks.
    void render()
    {
        sm->_updateSceneGraph(runtime().view.firstPersonCamera);
        if (runtime().view.avatarNode->getAutoTrackTarget())
            runtime().view.avatarNode->_autoTrack();
    }

    Ogre::Vector3 lookingAt() const
    {
        return runtime().view.avatarNode->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    }
};

class TransportTest : public CarryingTest
{
protected:
    void SetUp() override
    {
        CarryingTest::SetUp();
        previewFromGallery();
    }
};

TEST_F(TransportTest, CarriesTheVisitorThroughTheDoorFacingTheGazePoint)
{
    // From Gallery to Hall the straight line meets the wall beside the door.
    enterStop(&tourStop("Main", "Hall"));
    ASSERT_TRUE(runtime().visit.carried());
    const float length = runtime().visit.carry.keys.length;

    Ogre::Vector3 before = getAvatarPosition();
    bool throughTheDoor = false;
    int frames = 0;
    while (runtime().visit.carried() && frames < 400) {
        frame(100);
        ++frames;
        if (!runtime().visit.carried())
            break;
        render();
        const Ogre::Vector3 at = getAvatarPosition();
        const Ogre::Vector3 gaze = sm->getSceneNode(qem::kGazeNode)->_getDerivedPosition();
        SCOPED_TRACE("frame " + std::to_string(frames));
        EXPECT_LT(lookingAt().angleBetween(gaze - at).valueRadians(), 1e-3f) << "facing the gaze point";
        EXPECT_GE(qem::test::distanceToGeometry(at, 1.0f), kLeast) << at;
        // Crossing the wall between the rooms (x 6 to 6.2), only through the door (z 1.5 to 2.5).
        if (before.x >= 6.1f && at.x < 6.1f) {
            const float z = before.z + (at.z - before.z) * (before.x - 6.1f) / (before.x - at.x);
            EXPECT_GT(z, 1.5f);
            EXPECT_LT(z, 2.5f);
            throughTheDoor = true;
        }
        before = at;
    }
    EXPECT_TRUE(throughTheDoor);
    EXPECT_NEAR(frames * 0.1f, length, 0.1f);

    // Arrived: the stop entered once, the view free and looking the way the stop's viewpoint looks.
    const qem::Pose hall = tourStop("Main", "Hall").getStop().getViewpoint().getPose();
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged Hall"));
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_EQ(sm->getSceneNode(qem::kGazeNode)->getParent(), nullptr) << "the gaze point left the scene";
    expectVectorNear(getAvatarPosition(), hall.position, 1e-5f);
    for (int i = 0; i < 10; ++i) {
        frame(100);
        render();
    }
    EXPECT_TRUE(
        runtime().view.avatarNode->_getDerivedOrientation().equals(hall.orientation, Ogre::Radian(1e-4f)));
    EXPECT_TRUE(takeVisitCalls().empty());
}

TEST_F(TransportTest, LeavingWhileCarriedEndsTheTransport)
{
    enterStop(&tourStop("Main", "Door"));
    frames(10, 100);
    ASSERT_TRUE(runtime().visit.carried());

    // A teleport out of the tour (a stop it does not hold) leaves: the carrying stops where it is.
    followLink("entry", "7#Entry");
    const Ogre::Vector3 there = getAvatarPosition();
    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    frames(200, 100);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 7#Entry", "stopChanged "));
    expectVectorNear(getAvatarPosition(), there, 0.0f);
}

TEST_F(TransportTest, WithoutAPathTheVisitHeadsForTheStopWithNothingRunning)
{
    // Carried towards Door, then asked to go to Hall where no environment can lead.
    enterStop(&tourStop("Main", "Door"));
    frames(10, 100);
    runtime().visit.environment = nullptr;
    transportToStop(&tourStop("Main", "Hall"));
    EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Hall"));
    EXPECT_EQ(runtime().visit.currentBehaviours, nullptr);
    EXPECT_FALSE(runtime().visit.carried()) << "the transport that ran ended";
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    frames(100, 100);
    EXPECT_TRUE(takeVisitCalls().empty());

    // A click on its entry condition enters it all the same.
    followLink("next", "7#Hall");
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 7#Hall", "stopChanged Hall"));
}

// Carried where no route starts or ends exactly (from by a wall or the pillar, from no cell, to the very end
// of the connection, where the stop Door stands, or into no cell), the visitor goes around the pillar and
// never first backs away from the goal: frame after frame, the eye keeps the avatar's radius from every
// surface of the collision world (but on the first step away from a start that stood closer, where it never
// comes closer than it stood), and until it has come a square closer to the goal it is never more than a
// square further from it than at the start.
TEST_F(TransportTest, CarriesAroundThePillarKeepingTheRadiusFromEverySurface)
{
    struct Case
    {
        const char* name;
        Ogre::Vector3 start, goal;
    };
    const Case cases[] = {
        {"from by the west wall to Door", {0.3f, 1.7f, 1.2f}, {5.5f, 1.7f, 2}},
        {"from beside the pillar to Gallery", {3.8f, 1.7f, 2}, {9, 1.7f, 2}},
        {"from the doorway, in no cell", {6.1f, 1.7f, 2}, {1, 1.7f, 2}},
        {"into the doorway, in no cell", {1, 1.7f, 1.2f}, {6.1f, 1.7f, 2}},
        {"from Gallery to Door", {9, 1.7f, 2}, {5.5f, 1.7f, 2}},
        {"from Door to Hall, past the pillar", {5.5f, 1.7f, 2}, {2, 1.7f, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qem::Pose start{c.start, Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y)};
        const qem::Pose end{c.goal, Ogre::Quaternion::IDENTITY};
        jumpToPose(start.position, start.orientation);
        std::string why;
        const std::unique_ptr<Polyline> path =
            qem::findPath(*exhibition->getEnvironment(), c.start, c.goal, &why);
        ASSERT_TRUE(path) << why;
        const std::optional<qem::TransportKeys> keys =
            qem::transportKeys(*path, start, end, runtime().navigation.settings.currentSpeed);
        ASSERT_TRUE(keys);
        runtime().visit.currentStop = &tourStop("Main", "Door");
        qem::startTransport(*keys);

        const float away = c.start.distance(c.goal);
        float least = std::min(qem::test::distanceToGeometry(c.start, 1.0f), kLeast);
        bool closer = false;
        int frames = 0;
        while (runtime().visit.carried() && frames++ < 1000) {
            const Ogre::Vector3 at = getAvatarPosition();
            const float distance = qem::test::distanceToGeometry(at, 1.0f);
            EXPECT_GE(distance, least) << "frame " << frames << " at " << at;
            // Once it has stepped away from where it stood, the whole radius.
            if (distance >= kLeast)
                least = kLeast;
            closer |= at.distance(c.goal) < away - 0.25f;
            if (!closer) {
                EXPECT_LE(at.distance(c.goal), away + 0.25f)
                    << "backs away at frame " << frames << ": " << at;
            }
            frame(50);
        }
        EXPECT_TRUE(closer);
        takeVisitCalls();
    }
}

// Carries that start looking away from the way, down at the floor, and arrive at a viewpoint that looks back
// the way they came, a little down: a long one through the door and a short one of a metre and a half. Frame
// by frame at 30 frames a second, the view never looks further down (or up) than the start, the viewpoint
// and the level walk between them do, and never jumps.
TEST_F(CarryingTest, TurnsOfHalfACircleKeepThePitchBetweenTheirEnds)
{
    const float viewpointPitch = -0.3f;
    const Ogre::Quaternion backEast = Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y) *
                                      Ogre::Quaternion(Ogre::Radian(viewpointPitch), Ogre::Vector3::UNIT_X);
    previewFromGallery([&](std::string& document) {
        // Door looks back east, into the room the visitor comes from, a little down.
        const std::string door = "<position x=\"5.5\" y=\"1.7\" z=\"2\" />";
        const std::size_t at = document.find(door) + door.size();
        const std::size_t end = document.find("/>", at) + 2;
        std::ostringstream orientation;
        orientation << "\n<orientation w=\"" << backEast.w << "\" x=\"" << backEast.x << "\" y=\""
                    << backEast.y << "\" z=\"" << backEast.z << "\" />";
        document.replace(at, end - at, orientation.str());
    });
    struct Case
    {
        const char* name;
        Ogre::Vector3 start;
        Ogre::Degree startYaw;
        float startPitch;
    };
    const Case cases[] = {
        {"long, from Gallery looking east, down at the floor", {9, 1.7f, 2}, Ogre::Degree(-90), -0.5f},
        {"short, from by the pillar looking west, down", {4.5f, 1.7f, 3.5f}, Ogre::Degree(90), -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jumpToPose(c.start, Ogre::Quaternion(c.startYaw, Ogre::Vector3::UNIT_Y) *
                                Ogre::Quaternion(Ogre::Radian(c.startPitch), Ogre::Vector3::UNIT_X));
        render();
        const float low = std::min({c.startPitch, viewpointPitch, 0.0f});
        const float high = std::max({c.startPitch, viewpointPitch, 0.0f});
        transportToStop(&tourStop("Main", "Door"));
        ASSERT_TRUE(runtime().visit.carried());
        Ogre::Vector3 before = lookingAt();
        for (int frames = 0; runtime().visit.carried() && frames < 1000; ++frames) {
            frame(33);
            render();
            const Ogre::Vector3 look = lookingAt();
            const float pitch = std::asin(look.y);
            EXPECT_GE(pitch, low - 1e-3f) << "frame " << frames;
            EXPECT_LE(pitch, high + 1e-3f) << "frame " << frames;
            EXPECT_LT(look.angleBetween(before).valueRadians(), 0.2f) << "a jump at frame " << frames;
            before = look;
        }
        EXPECT_NEAR(std::asin(lookingAt().y), viewpointPitch, 1e-3f);
        EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Door"));
        // Out again for the next carry.
        enterStop(nullptr);
        takeVisitCalls();
    }
}

// Hall's viewpoint moved behind the north wall, where no walkable way leaves from: the visitor, taken there
// at once, waits the 5 s of Hall's first transition, whose path to Gallery no way can show. The guidance says
// so and the visit's notice says why, once; the visitor stays in Hall with its transitions, and walking away
// from the vase, as the guidance says, leaves the stop.
TEST_F(CarryingTest, APathNoWayCanShowIsSaidAndTheStopCanStillBeLeft)
{
    const Ogre::Vector3 outside(2, 1.7f, 4.6f);
    loadFixture([&](std::string& document) {
        const std::string hall = "<position x=\"2\" y=\"1.7\" z=\"3.5\" />";
        document.replace(document.find(hall), hall.size(), "<position x=\"2\" y=\"1.7\" z=\"4.6\" />");
    });
    std::vector<std::string> notices;
    runtime().visit.notice = [&notices](const std::string& text) { notices.push_back(text); };
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Hall"));
    takeVisitCalls();
    frames(21, 250); // the transition waits 5 s

    const qem::VisitState& visit = runtime().visit;
    EXPECT_EQ(visit.currentStop, &tourStop("Main", "Hall"));
    EXPECT_NE(visit.currentBehaviours, nullptr);
    EXPECT_FALSE(visit.carried());
    EXPECT_FALSE(sm->hasManualObject("Path pline"));
    EXPECT_EQ(guidance(), "No way leads from here to \"Gallery\": no path can be shown.\n"
                          "You are at: Hall\n"
                          "Wait 5.0 seconds or click on \"next\" to advance in the tour.\n"
                          "Walk away from \"Vase\" to exit from the current stop.\n");
    EXPECT_THAT(notices, ElementsAre("No path to the stop \"Gallery\" is shown, since no carry reaches its "
                                     "viewpoint: no walkable square has a clear way from (2, 1.7, 4.6)."));
    frames(8, 250);
    EXPECT_EQ(notices.size(), 1u) << "said again";
    EXPECT_TRUE(takeVisitCalls().empty());

    jumpToPose(outside + Ogre::Vector3(0, 0, 2), Ogre::Quaternion::IDENTITY);
    frame(250);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged "));
    EXPECT_EQ(visit.currentStop, nullptr);
    runtime().visit.notice = {};
}

// Rooms that no connection joins: no walkable way leads from the one to the other, and instead of carrying
// the visitor through the wall, the visit takes the visitor to the stop at once.
TEST_F(VisitSceneTest, WhereNoWalkableWayLeadsTheStopIsEnteredAtOnce)
{
    loadFixture([](std::string& document) {
        const std::size_t from = document.find("<connections>");
        const std::string end = "</connections>";
        document.replace(from, document.find(end) + end.size() - from, "<connections />");
    });
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Gallery"));
    takeVisitCalls();
    enterStop(&tourStop("Main", "Hall"));
    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged Hall"));
    EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Hall"));
    EXPECT_NE(runtime().visit.currentBehaviours, nullptr);
    expectVectorNear(getAvatarPosition(),
                     tourStop("Main", "Hall").getStop().getViewpoint().getPose().position, 1e-5f);
    EXPECT_NE(guidance().find("You are at: Hall"), std::string::npos) << guidance();
}

/// A viewpoint no carry reaches, and the word the visit gives for it.
struct Misplaced
{
    const char* name;
    Ogre::Vector3 viewpoint;
    const char* why;
};

void PrintTo(const Misplaced& c, std::ostream* out)
{
    *out << c.name;
}

class MisplacedViewpoint : public CarryingTest, public ::testing::WithParamInterface<Misplaced>
{
};

// The stop Door's viewpoint placed where no carry reaches it: from Gallery the visitor is not carried at all
// (no frame of a carry, so none inside anything), but enters the stop at once, standing at its viewpoint,
// and the visit's notice and the renderer's log say why.
TEST_P(MisplacedViewpoint, TheStopIsEnteredAtOnceAndTheNoticeSaysWhy)
{
    const Misplaced& c = GetParam();
    previewFromGallery([&](std::string& document) {
        const std::string door = "<position x=\"5.5\" y=\"1.7\" z=\"2\" />";
        std::ostringstream moved;
        moved << "<position x=\"" << c.viewpoint.x << "\" y=\"" << c.viewpoint.y << "\" z=\"" << c.viewpoint.z
              << "\" />";
        document.replace(document.find(door), door.size(), moved.str());
    });
    std::vector<std::string> notices;
    runtime().visit.notice = [&notices](const std::string& text) { notices.push_back(text); };
    enterStop(&tourStop("Main", "Door"));
    runtime().visit.notice = {};

    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged Door"));
    EXPECT_NE(runtime().visit.currentBehaviours, nullptr);
    expectVectorNear(getAvatarPosition(), c.viewpoint, 1e-5f);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices.front().find("taken to the stop \"Door\" at once"), std::string::npos)
        << notices.front();
    EXPECT_NE(notices.front().find(c.why), std::string::npos) << notices.front();
}

const Misplaced misplaced[] = {
    {"behind the north wall", {3, 1.7f, 4.6f}, "lies in no cell"},
    {"inside the pillar", {3.25f, 1.7f, 2}, "inside something"},
    {"beside the pillar closer than the radius", {2.85f, 1.7f, 1}, "inside something"},
    {"outside every room", {20, 1.7f, 2}, "lies in no cell"},
};
INSTANTIATE_TEST_SUITE_P(Fixture, MisplacedViewpoint, ::testing::ValuesIn(misplaced), qem::test::CaseName());

} // namespace
