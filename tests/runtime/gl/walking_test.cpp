#include "RuntimeGl.h"

#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "RuntimeState.h"
#include "Walking.h"

#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace {

using qem::runtime;
using qem::test::alike;
using qem::test::colourAt;

const Ogre::ColourValue kFloor(0.8f, 0.8f, 0.2f);
const Ogre::ColourValue kStep(0.2f, 0.8f, 0.2f);
const Ogre::ColourValue kLowerFloor(0.9f, 0.1f, 0.1f);
const Ogre::ColourValue kWall(0.1f, 0.2f, 0.9f);
const Ogre::ColourValue kEndWall(0.9f, 0.9f, 0.9f);

/// A hall with a wall 3 m ahead of the visitor (-z); to the right (+x) the floor rises by a 0.3 m step at
/// x = 2 and ends in a ledge at x = 5, 1.5 m above a lower floor that runs to an end wall at x = 20.
class WalkingGlTest : public qem::test::RuntimeGlTest
{
protected:
    void SetUp() override
    {
        RuntimeGlTest::SetUp();
        add({-20, -1, -20}, {2, 0, 20}, kFloor);
        add({2, -1, -20}, {5, 0.3f, 20}, kStep);
        add({5, -2.2f, -20}, {20, -1.2f, 20}, kLowerFloor);
        add({-20, -2.2f, -3.2f}, {20, 3, -3}, kWall);
        add({20, -2.2f, -20}, {20.2f, 3, 20}, kEndWall);
        resetNavigation();
        jumpToPose({0, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    }

    void TearDown() override
    {
        if (!sm)
            return RuntimeGlTest::TearDown();
        resetNavigation();
        MgrIntersectionTest::Reset();
        RuntimeGlTest::TearDown();
    }

    void add(const Ogre::Vector3& low, const Ogre::Vector3& high, const Ogre::ColourValue& colour)
    {
        MgrIntersectionTest::Add(addBox((low + high) / 2, high - low, colour));
    }

    static void resetNavigation()
    {
        qem::NavigationState& navigation = runtime().navigation;
        navigation.keys = {};
        navigation.border = {};
        navigation.fallClock = 0.0;
        setNavigationMode(0);
        navigation.fallClock = 0.0;
        qem::setSpeedLevel(1);
    }
};

TEST_F(WalkingGlTest, ScriptedWalkEndsBelowTheLedge)
{
    // Five seconds at a fixed 20 ms a frame: forward into the wall for 1 s, a quarter turn right for 2 s (45
    // degrees a second), then forward for 2 s: up the step, along it and off the ledge.
    constexpr int kFrameMs = 20;
    struct Stretch
    {
        bool qem::MovementFlags::*key;
        int frames;
    };
    const Stretch script[] = {{&qem::MovementFlags::forward, 50},
                              {&qem::MovementFlags::right, 100},
                              {&qem::MovementFlags::forward, 100}};
    Ogre::Root* root = qem::test::startedRuntime().getRoot();
    float highest = 0;
    for (const Stretch& stretch : script) {
        runtime().navigation.keys.*stretch.key = true;
        for (int i = 0; i < stretch.frames; ++i) {
            updateWalking(kFrameMs);
            ASSERT_TRUE(root->renderOneFrame());
            highest = std::max(highest, getAvatarPosition().y);
            // The wall holds the capsule off whatever the script does.
            ASSERT_GT(getAvatarPosition().z, -3.0f + 0.3f);
        }
        runtime().navigation.keys.*stretch.key = false;
        if (stretch.key == &qem::MovementFlags::forward && stretch.frames == 50) {
            EXPECT_NEAR(getAvatarPosition().z, -2.7f, 0.1f); // stopped at the wall
            EXPECT_NEAR(getAvatarPosition().y, 1.7f, 0.01f);
        }
    }

    // Up on the step the eye stood at 0.3 + 1.7; below the ledge it stands on the lower floor, by the wall,
    // eight metres of walking to the right less what climbing the step and landing took back (each frame that
    // changes the height takes back part of its move).
    EXPECT_NEAR(highest, 2.0f, 0.01f);
    const Ogre::Vector3 end = getAvatarPosition();
    EXPECT_NEAR(end.x, 7.5f, 0.1f);
    EXPECT_NEAR(end.y, -1.2f + 1.7f, 0.02f);
    EXPECT_NEAR(end.z, -2.7f, 0.1f);
    EXPECT_EQ(runtime().navigation.fallClock, 0.0);
    EXPECT_TRUE(runtime().view.avatarNode->getOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.01f)));

    // The view shows where the visitor ended: the end wall ahead, the lower floor below it, the wall on the
    // left.
    const Ogre::Image image = grabWindow();
    EXPECT_TRUE(alike(colourAt(image, 0.5, 0.4), kEndWall)) << colourAt(image, 0.5, 0.4);
    EXPECT_TRUE(alike(colourAt(image, 0.5, 0.9), kLowerFloor)) << colourAt(image, 0.5, 0.9);
    EXPECT_TRUE(alike(colourAt(image, 0.02, 0.5), kWall)) << colourAt(image, 0.02, 0.5);
}

} // namespace
