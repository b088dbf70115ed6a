/*
 * Exercises the runtime's camera functions on a headless scene whose cameras, avatar and headlight
 * were made by RuntimeSceneTest's set-up. CamerasTest first jumps the avatar to a turned pose away
 * from the origin, and its accessors read the objects back from runtime().view. The tests cover
 * how the view mode and the inset pick the camera and ray for a window point and how points
 * project back, box framing, the map camera's height, near plane and heading, avatar moves,
 * animated moves stepped by updateCameraAnimation, and going to or listing the scene's own
 * cameras. Tests that register a Bullet world or change global state undo it before they end.
 */
#include "RuntimeScene.h"

#include "BoxFraming.h"
#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "VectorExpect.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

using qem::runtime;

namespace {

// Tolerance for positions and directions compared after passing through Ogre's float transforms.
constexpr float kEps = 1e-4f;

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float eps = kEps)
{
    qem::test::expectVectorNear(actual, expected, eps);
}

// Equal within a hundredth of a degree, for orientations taken over from a scene node.
void expectSameRotation(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    EXPECT_TRUE(actual.equals(expected, Ogre::Degree(0.01f))) << actual << " vs " << expected;
}

/// The direction a node's or camera's screen-up points to in the world.
Ogre::Vector3 screenUp(const Ogre::Camera* camera)
{
    return camera->getDerivedOrientation() * Ogre::Vector3::UNIT_Y;
}

class CamerasTest : public qem::test::RuntimeSceneTest
{
protected:
    void SetUp() override
    {
        RuntimeSceneTest::SetUp();
        // Somewhere away from the origin, turned, so that no test passes by accident of identity poses.
        jumpToPose({3.0f, 1.7f, -2.0f}, Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    }

    // Each accessor reads runtime().view again on every call, so it still finds the objects if
    // set-up made or reused them anew.
    Ogre::SceneNode* avatar() { return runtime().view.avatarNode; }
    Ogre::Camera* firstPerson() { return runtime().view.firstPersonCamera; }
    Ogre::Camera* map() { return runtime().view.mapCamera; }
    Ogre::SceneNode* mapNode() { return runtime().view.mapCameraNode; }
};

// One window point, in coordinates from 0 to 1, and what the view should make of it.
struct ViewPointCase
{
    const char* name;
    // 0 to 3 as the case names describe; any other value falls back to first person.
    int mode;
    double x, y;
    // Whether the point should fall on the map camera rather than the first-person one.
    bool map;
    double viewportX, viewportY; ///< the point in the viewport of the camera shown there
    // Left at kDefaultInset unless the case moves the inset.
    qem::InsetArea inset = qem::kDefaultInset;
};

/// The inset as the overlays' layout moves it out of a description's way: the top left corner, smaller.
constexpr qem::InsetArea kTopLeftInset{0.0, 0.0, 0.3};

// Inside the inset the window point is rescaled into the inset's own 0 to 1 range. The default
// cases imply an inset starting at 0.56 and 0.44 wide, so 0.8 becomes (0.8 - 0.56) / 0.44 = 0.24 /
// 0.44. The point 0.56 itself counts as outside. With the moved inset, its window corner 0,0
// counts as inside and 0.3 as outside.
const ViewPointCase kViewPoints[] = {
    {"mode 0 is first person everywhere", 0, 0.8, 0.7, false, 0.8, 0.7},
    {"mode 1 is the map everywhere", 1, 0.8, 0.7, true, 0.8, 0.7},
    {"mode 2 inset shows the map", 2, 0.8, 0.7, true, 0.24 / 0.44, 0.14 / 0.44},
    {"mode 2 outside the inset", 2, 0.5, 0.9, false, 0.5, 0.9},
    {"mode 2 inset's own edge is outside it", 2, 0.56, 0.8, false, 0.56, 0.8},
    {"mode 3 inset shows first person", 3, 0.8, 0.7, false, 0.24 / 0.44, 0.14 / 0.44},
    {"mode 3 outside the inset shows the map", 3, 0.2, 0.9, true, 0.2, 0.9},
    {"an unknown mode is first person", 7, 0.8, 0.7, false, 0.8, 0.7},
    {"mode 2 inset moved to the top left", 2, 0.1, 0.2, true, 0.1 / 0.3, 0.2 / 0.3, kTopLeftInset},
    {"mode 2 moved inset's window edge is in it", 2, 0.0, 0.0, true, 0.0, 0.0, kTopLeftInset},
    {"mode 2 moved inset's inner edge is outside it", 2, 0.3, 0.1, false, 0.3, 0.1, kTopLeftInset},
    {"mode 2 where the inset was is first person", 2, 0.8, 0.7, false, 0.8, 0.7, kTopLeftInset},
    {"mode 3 inset moved to the top left", 3, 0.15, 0.15, false, 0.5, 0.5, kTopLeftInset},
};

// For each case the mode and inset are set and updateMapCamera places the map. isMapCameraAt and
// getViewRay must then agree with the ray the chosen camera gives at the rescaled point.
TEST_F(CamerasTest, ViewPointsFindTheirCameraAndRay)
{
    for (const ViewPointCase& c : kViewPoints) {
        SCOPED_TRACE(c.name);
        setViewMode(c.mode);
        qem::setInsetArea(c.inset);
        updateMapCamera();
        EXPECT_EQ(isMapCameraAt(c.x, c.y), c.map);
        Ogre::Camera* camera = c.map ? map() : firstPerson();
        const Ogre::Ray expected = camera->getCameraToViewportRay(float(c.viewportX), float(c.viewportY));
        const Ogre::Ray ray = getViewRay(c.x, c.y);
        expectNear(ray.getOrigin(), expected.getOrigin());
        expectNear(ray.getDirection(), expected.getDirection());
    }
}

// projectToViewport is checked against getViewRay, against the view's edges and against the
// inset's placement.
TEST_F(CamerasTest, ProjectionMeetsTheViewRayAndTheInset)
{
    // A point on the ray through a point of the view projects back onto that point.
    setViewMode(0);
    const Ogre::Vector3 onRay = getViewRay(0.3, 0.2).getPoint(10.0f);
    const Ogre::Vector2 back = projectToViewport(onRay, firstPerson());
    EXPECT_NEAR(back.x, 0.3f, kEps);
    EXPECT_NEAR(back.y, 0.2f, kEps);

    // Points outside the view are clamped to its edges.
    const Ogre::Vector3 farRight =
        avatar()->getPosition() + avatar()->getOrientation() * Ogre::Vector3(50, -50, -5);
    // The point (50, -50, -5) in the avatar's frame lies far right and far below; it clamps to (1,
    // 1), so viewport y grows downward.
    const Ogre::Vector2 clamped = projectToViewport(farRight, firstPerson());
    EXPECT_FLOAT_EQ(clamped.x, 1.0f);
    EXPECT_FLOAT_EQ(clamped.y, 1.0f);

    // The camera shown in the inset projects into the inset; the main camera does not.
    const Ogre::Vector3 ahead =
        avatar()->getPosition() + avatar()->getOrientation() * Ogre::Vector3(0, 0, -5);
    setViewMode(2);
    updateMapCamera();
    // In mode 2 the map sits above the avatar, so the avatar lands in the inset's centre: 0.56 +
    // 0.44 / 2 = 0.78.
    const Ogre::Vector2 inMap = projectToViewport(avatar()->getPosition(), map());
    EXPECT_NEAR(inMap.x, 0.78f, kEps);
    EXPECT_NEAR(inMap.y, 0.78f, kEps);
    // First person fills the window in mode 2, so a point straight ahead is at its centre.
    EXPECT_NEAR(projectToViewport(ahead, firstPerson()).x, 0.5f, kEps);
    setViewMode(3);
    // In mode 3 first person moves into the inset, so straight ahead is again 0.78.
    const Ogre::Vector2 inInset = projectToViewport(ahead, firstPerson());
    EXPECT_NEAR(inInset.x, 0.78f, kEps);
    EXPECT_NEAR(inInset.y, 0.78f, kEps);
    // Wherever the inset has moved.
    qem::setInsetArea(kTopLeftInset);
    // The moved inset's centre: 0 + 0.3 / 2 = 0.15.
    const Ogre::Vector2 inMovedInset = projectToViewport(ahead, firstPerson());
    EXPECT_NEAR(inMovedInset.x, 0.15f, kEps);
    EXPECT_NEAR(inMovedInset.y, 0.15f, kEps);
}

// direction is the way the camera should look. looksAlong is checked against the pose's -Z, the
// way an Ogre camera looks.
struct FrameBoxCase
{
    const char* name;
    Ogre::Vector3 direction;
    Ogre::Vector3 offset; ///< camera position minus box centre
    Ogre::Vector3 looksAlong;
};

TEST_F(CamerasTest, FrameBoxStandsOffWithAMargin)
{
    // Both fields of view are 90 degrees. The expected offsets are made of the terms in the names:
    // half the box's depth along the direction, plus the larger half size across the view times
    // 1.05. From above that is 1 + 3 x 1.05 = 4.15, with 3 from the 4 by 6 footprint. From the
    // front it is 3 + 2 x 1.05 = 5.1, with 2 from the 4 by 2 face. The camera stands on the side
    // the direction comes from.
    const FrameBoxCase cases[] = {
        {"from above: half depth 1 + 3 x 1.05",
         Ogre::Vector3::NEGATIVE_UNIT_Y,
         {0, 4.15f, 0},
         Ogre::Vector3::NEGATIVE_UNIT_Y},
        {"from the front: half depth 3 + 2 x 1.05",
         Ogre::Vector3::UNIT_Z,
         {0, 0, -5.1f},
         Ogre::Vector3::UNIT_Z},
    };
    const Ogre::Vector3 centre(10, 20, 30);
    for (const FrameBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qem::Pose pose = frameBox(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Radian(Ogre::Math::HALF_PI),
                                        centre, {4, 2, 6}, c.direction);
        expectNear(pose.position - centre, c.offset);
        expectNear(pose.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z, c.looksAlong);
    }
}

// Zooming in from a height of 3 stops at 0.1, and zooming out from there gives 5.1. The map node
// stays that height above the avatar. In mode 0, where no map is shown, zooming changes nothing.
TEST_F(CamerasTest, MapHeightStaysAboveTheEye)
{
    setViewMode(1);
    setMapHeight(3.0f);
    zoomMapIn();
    EXPECT_FLOAT_EQ(runtime().view.mapHeight, 0.1f);
    expectNear(mapNode()->getPosition(), avatar()->getPosition() + Ogre::Vector3(0, 0.1f, 0));
    zoomMapOut();
    EXPECT_FLOAT_EQ(runtime().view.mapHeight, 5.1f);

    setViewMode(0);
    zoomMapIn();
    zoomMapOut();
    EXPECT_FLOAT_EQ(runtime().view.mapHeight, 5.1f);
}

// A real Bullet world is registered with MgrIntersectionTest so that the map camera's checks can
// find the roof.
TEST_F(CamerasTest, MapNearPlaneDropsToTheEyeUnderARoof)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    MgrIntersectionTest::Init(&world);
    // Above the avatar, below the map camera.
    MgrIntersectionTest::Add(addCube("Roof", {3, 6, -2}, {0.04f, 0.002f, 0.04f}));

    setViewMode(1);
    setMapHeight(15.0f);
    // The roof lies between the eye at 1.7 and the map at 16.7, so the near plane reaches down the
    // full 15 to the eye and cuts the roof away.
    EXPECT_FLOAT_EQ(map()->getNearClipDistance(), 15.0f);

    jumpToPose({20, 1.7f, -2}, avatar()->getOrientation()); // out from under the roof
    // Out from under the roof the near plane is back at 0.1.
    EXPECT_FLOAT_EQ(map()->getNearClipDistance(), 0.1f);
    expectNear(mapNode()->getPosition(), {20, 16.7f, -2});

    // The world lives on this test's stack, so it is unregistered before it goes out of scope.
    MgrIntersectionTest::Reset();
    MgrIntersectionTest::Init(nullptr);
}

// For each mode, the map node is pushed away while mode 0 hides it. Switching to the mode must put
// it 15 above the avatar, 1.7 + 15 = 16.7, and turned to the heading. A 90 degree turn about Y
// faces -X, so the map's screen-up is -X.
TEST_F(CamerasTest, MapCatchesUpWhenItAppears)
{
    // While the map is hidden it does not follow the visitor; shown again, it is above the visitor at once.
    setViewMode(0);
    jumpToPose({40, 1.7f, 40}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        setViewMode(0);
        mapNode()->setPosition(0, 0, 0);
        mapNode()->setOrientation(Ogre::Quaternion::IDENTITY);
        setViewMode(mode);
        expectNear(mapNode()->getPosition(), {40, 16.7f, 40});
        expectNear(screenUp(map()), Ogre::Vector3::NEGATIVE_UNIT_X);
    }
}

// The identity pose faces -Z. The map looks straight down with its screen-up along the heading,
// and the 20 degree pitch does not tilt it. With northUp set, a further turn leaves screen-up at
// -X. In mode 0 a turn leaves it at -X too.
TEST_F(CamerasTest, MapTurnsWithTheHeadingUnlessNorthIsUp)
{
    jumpToPose(avatar()->getPosition(), Ogre::Quaternion::IDENTITY);
    setViewMode(1);
    updateMapOrientation();
    expectNear(map()->getDerivedDirection(), Ogre::Vector3::NEGATIVE_UNIT_Y);
    expectNear(screenUp(map()), Ogre::Vector3::NEGATIVE_UNIT_Z);

    rotateView(90, 20); // facing -X, looking up a little
    expectNear(map()->getDerivedDirection(), Ogre::Vector3::NEGATIVE_UNIT_Y);
    expectNear(screenUp(map()), Ogre::Vector3::NEGATIVE_UNIT_X);

    runtime().view.northUp = true;
    rotateView(90, 0);
    expectNear(screenUp(map()), Ogre::Vector3::NEGATIVE_UNIT_X);

    runtime().view.northUp = false;
    setViewMode(0);
    rotateView(90, 0);
    expectNear(screenUp(map()), Ogre::Vector3::NEGATIVE_UNIT_X); // the map is not shown in mode 0
}

// moveAvatar moves in the avatar's own frame: after a 90 degree turn, a step of 2 along -Z lands
// at x = -2. The headlight follows the pitch as well, starts off and is switched on by
// toggleHeadlight.
TEST_F(CamerasTest, TurningAndMovingFollowTheAvatar)
{
    jumpToPose({0, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    rotateView(90, 0);
    moveAvatar({0, 0, -2});
    expectNear(avatar()->getPosition(), {-2, 1.7f, 0});

    // The headlight shines where the visitor looks.
    rotateView(0, -30);
    expectNear(runtime().view.headlight->getDerivedDirection(), firstPerson()->getDerivedDirection());
    EXPECT_FALSE(runtime().view.headlight->getVisible());
    toggleHeadlight();
    EXPECT_TRUE(runtime().view.headlight->getVisible());
    EXPECT_TRUE(runtime().view.headlightOn);
}

// With true, goToPose jumps at once. To the avatar's own pose it leaves the map where it was. To a
// new pose it sets the map 15 above it: 2 + 15 = 17.
TEST_F(CamerasTest, JumpingToTheOwnPoseLeavesTheMapAlone)
{
    setViewMode(1);
    mapNode()->setPosition(100, 100, 100);
    goToPose(avatar()->getPosition(), true, avatar()->getOrientation());
    expectNear(mapNode()->getPosition(), {100, 100, 100});

    goToPose({1, 2, 3}, true, avatar()->getOrientation());
    expectNear(avatar()->getPosition(), {1, 2, 3});
    expectNear(mapNode()->getPosition(), {1, 17, 3});
}

// Each step list adds up to 1500 ms, including 16 ms frames plus the rest. Every step before the
// last must leave the animation running. The last must land exactly on the target, with EXPECT_EQ
// and not a tolerance, and remove the "CameraAnimation" animation from the scene manager.
TEST_F(CamerasTest, AnimatedMoveEndsExactlyOnTarget)
{
    const Ogre::Vector3 start = avatar()->getPosition();
    const Ogre::Quaternion startTurn = avatar()->getOrientation();
    const Ogre::Vector3 target(-7.25f, 3.5f, 11.0f);
    const Ogre::Quaternion targetTurn(Ogre::Degree(-100), Ogre::Vector3::UNIT_Y);
    const std::vector<std::vector<int>> stepLists = {
        {500, 500, 500}, {1500}, {1000, 1000}, {16, 16, 16, 1452}};
    for (const std::vector<int>& steps : stepLists) {
        SCOPED_TRACE(::testing::PrintToString(steps));
        jumpToPose(start, startTurn);
        goToPose(target, false, targetTurn);
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            updateCameraAnimation(steps[i]);
            EXPECT_NE(runtime().view.cameraAnimation, nullptr);
        }
        updateCameraAnimation(steps.back());
        EXPECT_EQ(avatar()->getPosition(), target);
        EXPECT_EQ(avatar()->getOrientation(), targetTurn);
        EXPECT_EQ(runtime().view.cameraAnimation, nullptr);
        EXPECT_FALSE(sm->hasAnimation("CameraAnimation"));
    }
}

// At 750 of 1500 ms the move is halfway, 5 of 10. A new move starts from there and takes the full
// 1500 ms again, so 750 ms later the avatar is halfway between the middle and the new target.
TEST_F(CamerasTest, AnimatedMovePassesThroughTheMiddleAndRestartsFromWhereItIs)
{
    const Ogre::Vector3 start = avatar()->getPosition();
    const Ogre::Vector3 target = start + Ogre::Vector3(10, 0, 0);
    goToPose(target, false, avatar()->getOrientation());
    updateCameraAnimation(750);
    const Ogre::Vector3 middle = start + Ogre::Vector3(5, 0, 0);
    expectNear(avatar()->getPosition(), middle);

    // A new move while one runs starts from the current pose and takes the full time again.
    const Ogre::Vector3 other = start + Ogre::Vector3(0, 0, 10);
    goToPose(other, false, avatar()->getOrientation());
    updateCameraAnimation(750);
    expectNear(avatar()->getPosition(), (middle + other) * 0.5f);
    updateCameraAnimation(750);
    EXPECT_EQ(avatar()->getPosition(), other);
}

// An unknown camera name leaves the avatar where it was. A known one gives the avatar its node's
// position and turn, and gives first person its 60 degree field of view.
TEST_F(CamerasTest, GoingToASceneCameraTakesItsPoseAndFieldOfView)
{
    Ogre::Camera* camera = sm->createCamera("Balcony");
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(4, 5, 6));
    node->attachObject(camera);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Y));
    camera->setFOVy(Ogre::Degree(60));

    goToCamera("No such camera", true);
    EXPECT_NE(avatar()->getPosition(), Ogre::Vector3(4, 5, 6));

    goToCamera("Balcony", true);
    expectNear(avatar()->getPosition(), {4, 5, 6});
    expectSameRotation(avatar()->getOrientation(), node->getOrientation());
    EXPECT_NEAR(firstPerson()->getFOVy().valueDegrees(), 60.0f, 1e-3f);
}

// listCameras leaves out the three cameras named for the program. It gives the rest in name order,
// though "Scene Camera" was made first.
TEST_F(CamerasTest, SceneCamerasAreThoseOfNoProgramName)
{
    for (const char* name :
         {"Scene Camera", "Another", "ZOVOffScreenCamera", "QEM-ZOV Camera", "Vorel QEM Off-Screen Camera"})
        sm->createCamera(name);
    EXPECT_EQ(listCameras(), (std::vector<std::string>{"Another", "Scene Camera"}));

    // Without a render window nothing is destroyed.
    removeForeignCameras();
    EXPECT_TRUE(sm->hasCamera("Scene Camera"));
}

// The fixture already made the cameras, so making them again must find the existing node, camera
// and map objects. It must not add a second object to "Avatar Translation", and it keeps the
// parents and the near planes of 0.1 and 12.
TEST_F(CamerasTest, SetUpAgainReusesTheObjects)
{
    createFirstPersonCamera();
    createMapCamera();
    EXPECT_EQ(runtime().view.avatarNode, sm->getSceneNode("Avatar"));
    EXPECT_EQ(sm->getSceneNode("Avatar Translation")->numAttachedObjects(), 1u);
    EXPECT_EQ(firstPerson()->getParentSceneNode(), avatar());
    EXPECT_EQ(map()->getParentSceneNode(), mapNode());
    EXPECT_FLOAT_EQ(firstPerson()->getNearClipDistance(), 0.1f);
    EXPECT_FLOAT_EQ(map()->getNearClipDistance(), 12.0f);
}

} // namespace
