// The transport on the fixture exhibition: carried from one room to the other through the door, looking at
// the gaze point all the way, and the stop entered once; a transport that cannot start, and one left
// half way.

#include "VisitScene.h"

#include "Transport.h"
#include "VectorExpect.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include <OgreAnimation.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

namespace {

using qem::runtime;
using qem::test::expectVectorNear;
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

} // namespace
