// The transport on the fixture exhibition: carried from one room to the other through the door, looking at
// the gaze point all the way, and the stop entered once; a transport that cannot start, and one left
// half way.

#include "VisitScene.h"

#include "Transport.h"
#include "VectorExpect.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "Env.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "structure/Polyline.h"

#include <OgreAnimation.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

namespace {

using qem::runtime;
using qem::test::expectVectorNear;
using qem::test::VisitSceneTest;
using ::testing::ElementsAre;

class TransportTest : public qem::test::VisitSceneTest
{
protected:
    void SetUp() override
    {
        VisitSceneTest::SetUp();
        loadFixture();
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

TEST_F(TransportTest, CarriesTheVisitorThroughTheDoorFacingTheGazePoint)
{
    // From Gallery to Hall the straight line meets the wall beside the door.
    enterStop(&tourStop("Main", "Hall"));
    ASSERT_NE(runtime().visit.transportAnimation, nullptr);
    const float length = runtime().visit.transportAnimation->getLength();

    Ogre::Vector3 before = getAvatarPosition();
    bool throughTheDoor = false;
    int frames = 0;
    while (runtime().visit.transportAnimation && frames < 400) {
        frame(100);
        ++frames;
        if (!runtime().visit.transportAnimation)
            break;
        render();
        const Ogre::Vector3 at = getAvatarPosition();
        const Ogre::Vector3 gaze = sm->getSceneNode(qem::kGazeNode)->_getDerivedPosition();
        SCOPED_TRACE("frame " + std::to_string(frames));
        EXPECT_LT(lookingAt().angleBetween(gaze - at).valueRadians(), 1e-3f) << "facing the gaze point";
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
    EXPECT_FALSE(sm->hasAnimation(qem::kTransportAnimation));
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
    ASSERT_NE(runtime().visit.transportAnimation, nullptr);

    // A teleport out of the tour (a stop it does not hold) leaves: the carrying stops where it is.
    followLink("entry", "7#Entry");
    const Ogre::Vector3 there = getAvatarPosition();
    EXPECT_EQ(runtime().visit.transportAnimation, nullptr);
    EXPECT_FALSE(sm->hasAnimation(qem::kTransportAnimation));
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
    EXPECT_EQ(runtime().visit.transportAnimation, nullptr);
    EXPECT_FALSE(sm->hasAnimation(qem::kTransportAnimation)) << "the transport that ran ended";
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    frames(100, 100);
    EXPECT_TRUE(takeVisitCalls().empty());

    // A click on its entry condition enters it all the same.
    followLink("next", "7#Hall");
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 7#Hall", "stopChanged Hall"));
}

/// Whether the point lies on the squares of room A's grid that the pillar stands on (x 3 to 3.5, z 1 to 3).
/// The squares around them that only touch it are blocked as well, and a route's straight legs may cut their
/// corners.
bool onThePillar(const Ogre::Vector3& point)
{
    return point.x > 3 && point.x < 3.5f && point.z > 1 && point.z < 3;
}

// Carried where no route starts or ends exactly (from a blocked square or from no cell, to the very end of
// the connection, where the stop Door stands, or into no cell), the visitor goes around the pillar and never
// first backs away from the goal: frame after frame, the avatar stays off the pillar's squares, and until it
// has come a square closer to the goal it is never more than a square further from it than at the start.
TEST_F(TransportTest, CarriesAroundThePillarWhereNoRouteStartsOrEnds)
{
    struct Case
    {
        const char* name;
        Ogre::Vector3 start, goal;
    };
    const Case cases[] = {
        {"from the west wall's squares to Door", {0.1f, 1.7f, 1.2f}, {5.5f, 1.7f, 2}},
        {"from the doorway, in no cell", {6.1f, 1.7f, 2}, {1, 1.7f, 2}},
        {"into the doorway, in no cell", {1, 1.7f, 1.2f}, {6.1f, 1.7f, 2}},
        {"from Gallery to Door", {9, 1.7f, 2}, {5.5f, 1.7f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qem::Pose start{c.start, Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y)};
        const qem::Pose end{c.goal, Ogre::Quaternion::IDENTITY};
        jumpToPose(start.position, start.orientation);
        const std::unique_ptr<Polyline> path = qem::findPath(*exhibition->getEnvironment(), c.start, c.goal);
        ASSERT_TRUE(path);
        const std::optional<qem::TransportKeys> keys =
            qem::transportKeys(*path, start, end, runtime().navigation.settings.currentSpeed);
        ASSERT_TRUE(keys);
        runtime().visit.currentStop = &tourStop("Main", "Door");
        qem::startTransport(*keys);

        const float away = c.start.distance(c.goal);
        bool closer = false;
        int frames = 0;
        while (runtime().visit.transportAnimation && frames++ < 1000) {
            const Ogre::Vector3 at = getAvatarPosition();
            EXPECT_FALSE(onThePillar(at)) << "frame " << frames << " at " << at;
            closer |= at.distance(c.goal) < away - 0.25f;
            if (!closer)
                EXPECT_LE(at.distance(c.goal), away + 0.25f)
                    << "backs away at frame " << frames << ": " << at;
            frame(50);
        }
        EXPECT_TRUE(closer);
        takeVisitCalls();
    }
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
    EXPECT_EQ(runtime().visit.transportAnimation, nullptr);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged Hall"));
    EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Hall"));
    EXPECT_NE(runtime().visit.currentBehaviours, nullptr);
    expectVectorNear(getAvatarPosition(),
                     tourStop("Main", "Hall").getStop().getViewpoint().getPose().position, 1e-5f);
    EXPECT_NE(guidance().find("You are at: Hall"), std::string::npos) << guidance();
}

} // namespace
