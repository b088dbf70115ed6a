/*
 * Checks the camera-posing helpers in a headless scene: each test creates a camera, poses it with
 * scopelet::poseCamera and reads the world position, direction or orientation back. The tests
 * cover an unattached camera, roll applied once, a look-at point equal to the position, and a
 * moved parent. The last test compares against a scene node's fixed-yaw look-at followed by a
 * local roll over 200 seeded random poses.
 */
#include "CameraPose.h"
#include "HeadlessOgre.h"
#include "MTRand.h"
#include "VectorExpect.h"

#include <OgreCamera.h>
#include <OgreMath.h>

using qem::test::HeadlessOgreTest;

namespace {

// Tolerance shared by every vector comparison in these tests.
constexpr float kEps = 1e-5f;

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    qem::test::expectVectorNear(actual, expected, kEps);
}

} // namespace

class CameraPoseTest : public HeadlessOgreTest
{
};

TEST_F(CameraPoseTest, PosesAnUnattachedCameraThroughANodeOfItsOwn)
{
    Ogre::Camera* camera = sm->createCamera("cam");
    scopelet::poseCamera(camera, {1, 2, 3}, {1, 2, -7}, Ogre::Radian(0), Ogre::Degree(45));

    // ASSERT ends the test here, so the reads below never run on a camera left without a node.
    ASSERT_NE(camera->getParentSceneNode(), nullptr);
    expectNear(scopelet::cameraPosition(camera), {1, 2, 3});
    expectNear(scopelet::cameraDirection(camera), {0, 0, -1});
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 45, 1e-4);
}

TEST_F(CameraPoseTest, RollIsAppliedOnceAboutTheViewingDirection)
{
    Ogre::Camera* camera = sm->createCamera("cam");
    // Posing twice with the same roll must not accumulate it.
    for (int i = 0; i < 2; ++i)
        scopelet::poseCamera(camera, {0, 0, 0}, {10, 0, 0}, Ogre::Degree(90), Ogre::Degree(60));

    expectNear(scopelet::cameraDirection(camera), {1, 0, 0});
    // Looking along +x with a 90 degree roll turns local up (+y) to -z; if the roll built up to
    // 180 degrees over the two calls, up would come out as (0, -1, 0).
    expectNear(scopelet::cameraOrientation(camera) * Ogre::Vector3::UNIT_Y, {0, 0, -1});
}

TEST_F(CameraPoseTest, KeepsTheHeadingWhenTheLookAtPointIsThePosition)
{
    Ogre::Camera* camera = sm->createCamera("cam");
    scopelet::poseCamera(camera, {0, 0, 0}, {0, 0, 5}, Ogre::Radian(0), Ogre::Degree(60));
    // The look-at point equals the position, so there is no direction to face; the heading from
    // the first pose (+z) must stay.
    scopelet::poseCamera(camera, {3, 3, 3}, {3, 3, 3}, Ogre::Radian(0), Ogre::Degree(60));

    expectNear(scopelet::cameraPosition(camera), {3, 3, 3});
    expectNear(scopelet::cameraDirection(camera), {0, 0, 1});
}

TEST_F(CameraPoseTest, AWorldPositionIsHonouredUnderAMovedParent)
{
    Ogre::SceneNode* parent = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
    Ogre::Camera* camera = sm->createCamera("cam");
    parent->createChildSceneNode()->attachObject(camera);

    // The parent sits at x = 10, so (1, 1, 1) is only reached if the pose is taken in world space.
    scopelet::poseCamera(camera, {1, 1, 1}, {1, 1, -1}, Ogre::Radian(0), Ogre::Degree(60));

    expectNear(scopelet::cameraPosition(camera), {1, 1, 1});
    expectNear(scopelet::cameraDirection(camera), {0, 0, -1});
}

TEST_F(CameraPoseTest, MatchesTheRenderersOwnLookAtAndRoll)
{
    // The helper builds the orientation itself; it must agree with the node's fixed-yaw look-at followed by a
    // local roll, also under a turned and moved parent.
    Ogre::SceneNode* parent = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(3, -2, 5));
    parent->yaw(Ogre::Degree(30));
    parent->pitch(Ogre::Degree(-10));
    Ogre::Camera* camera = sm->createCamera("cam");
    parent->createChildSceneNode()->attachObject(camera);
    Ogre::SceneNode* reference = sm->getRootSceneNode()->createChildSceneNode();
    // With a fixed yaw axis the node's look-at keeps its up vector tied to world +y, the rule the
    // helper must match.
    reference->setFixedYawAxis(true);

    MTRand random;
    // A fixed seed repeats the same 200 poses on each run, so an index reported by SCOPED_TRACE
    // can be reproduced.
    random.seedWithWord(11);
    const auto draw = [&random](float low, float high) {
        return low + (high - low) * float(random.nextUnit());
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        const Ogre::Vector3 position(draw(-10, 10), draw(-10, 10), draw(-10, 10));
        const Ogre::Vector3 lookAt(draw(-10, 10), draw(-10, 10), draw(-10, 10));
        const Ogre::Radian roll(draw(-3, 3));
        scopelet::poseCamera(camera, position, lookAt, roll, Ogre::Degree(50));

        reference->setPosition(position);
        reference->lookAt(lookAt, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);
        reference->roll(roll, Ogre::Node::TS_LOCAL);
        const Ogre::Quaternion expected = reference->_getDerivedOrientation();
        const Ogre::Quaternion actual = scopelet::cameraOrientation(camera);

        expectNear(scopelet::cameraPosition(camera), position);
        // The three rotated axes are compared rather than the quaternions, since q and -q give the
        // same rotation.
        expectNear(actual * Ogre::Vector3::UNIT_X, expected * Ogre::Vector3::UNIT_X);
        expectNear(actual * Ogre::Vector3::UNIT_Y, expected * Ogre::Vector3::UNIT_Y);
        expectNear(actual * Ogre::Vector3::UNIT_Z, expected * Ogre::Vector3::UNIT_Z);
    }
}
