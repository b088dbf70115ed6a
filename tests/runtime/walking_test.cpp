#include "RuntimeScene.h"

#include "ItalianLocale.h"
#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "RuntimeState.h"
#include "Walking.h"
#include "VectorExpect.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using qem::runtime;

namespace {

constexpr float kEps = 1e-3f;
/// Over metres of walking on flat ground: the step rule's square root turns the ground ray's rounding (about
/// 1e-7 m) into a take-back of about 5e-4 of each frame's move.
constexpr float kWalkEps = 5e-3f;

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float eps = kEps)
{
    qem::test::expectVectorNear(actual, expected, eps);
}

bool finite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

qem::NavigationState& navigation()
{
    return runtime().navigation;
}

using K = qem::MovementFlags;
using B = qem::BorderFlags;

/// A key or a screen border held.
struct Held
{
    const char* name;
    bool K::*key;
    bool B::*border;
};

/// The visitor on a scene of solid boxes in a collision world of the test's own. The floor's top is y = 0 and
/// the avatar stands with its eye at the default height over the origin, looking along -z.
class WalkingTest : public qem::test::RuntimeSceneTest
{
protected:
    void SetUp() override
    {
        RuntimeSceneTest::SetUp();
        mWorld = std::make_unique<btCollisionWorld>(&mDispatcher, &mBroadphase, &mConfiguration);
        MgrIntersectionTest::Init(mWorld.get());
        clearScene();
        standAt({0, 1.7f, 0});
    }

    void TearDown() override
    {
        MgrIntersectionTest::Reset();
        MgrIntersectionTest::Init(nullptr);
        mWorld.reset();
        RuntimeSceneTest::TearDown();
    }

    /// A solid box between two corners, turned about its centre, in the collision world.
    void addBox(const Ogre::Vector3& low, const Ogre::Vector3& high,
                const Ogre::Quaternion& turn = Ogre::Quaternion::IDENTITY)
    {
        Ogre::Entity* entity = sm->createEntity(Ogre::SceneManager::PT_CUBE);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode((low + high) / 2, turn);
        node->setScale((high - low) / 100.0f); // the prefab cube is 100 units a side
        node->attachObject(entity);
        sm->getRootSceneNode()->_update(true, false);
        MgrIntersectionTest::Add(entity);
    }

    /// A slope rising toward -z at `degrees` from the floor, whose foot runs along x at z = `foot`.
    void addSlope(float degrees, float foot)
    {
        const Ogre::Quaternion turn(Ogre::Degree(degrees), Ogre::Vector3::UNIT_X);
        const Ogre::Vector3 normal = turn * Ogre::Vector3::UNIT_Y;
        const float side = 40;
        const Ogre::Vector3 centre = Ogre::Vector3(0, 0, foot) - normal * side / 2;
        addBox(centre - side / 2, centre + side / 2, turn);
    }

    /// Only the floor is left in the collision world.
    void clearScene()
    {
        MgrIntersectionTest::Reset();
        addBox({-50, -1, -50}, {50, 0, 50});
    }

    void standAt(const Ogre::Vector3& eye, Ogre::Degree heading = Ogre::Degree(0))
    {
        jumpToPose(eye, Ogre::Quaternion(heading, Ogre::Vector3::UNIT_Y));
        navigation().fallClock = 0.0;
    }

    /// collideAndSlide applied to the avatar, as walking applies it.
    Ogre::Vector3 slide(const Ogre::Vector3& move, float seconds = 0.05f)
    {
        const Ogre::Vector3 to = collideAndSlide(move, seconds);
        runtime().view.avatarNode->setPosition(to);
        return to;
    }

    /// Frames of the update, each of `ms` milliseconds, with a key or a screen border held (either may be
    /// none).
    void hold(bool K::*key, bool B::*border, int frames, int ms)
    {
        if (key)
            navigation().keys.*key = true;
        if (border)
            navigation().border.*border = true;
        for (int i = 0; i < frames; ++i)
            updateWalking(ms);
        navigation().keys = {};
        navigation().border = {};
    }

    void walk(bool K::*key, int frames, int ms = 50) { hold(key, nullptr, frames, ms); }

    Ogre::Vector3 eye() { return getAvatarPosition(); }

private:
    btDefaultCollisionConfiguration mConfiguration;
    btCollisionDispatcher mDispatcher{&mConfiguration};
    btDbvtBroadphase mBroadphase;
    std::unique_ptr<btCollisionWorld> mWorld;
};

// ---------------------------------------------------------------------------------------------------------
// Settings and their "navigation" element

TEST_F(WalkingTest, SpeedsFollowTheNormalSpeedAndTheLevel)
{
    qem::NavigationSettings& settings = navigation().settings;
    setSpeed(0.001f);
    EXPECT_FLOAT_EQ(settings.speed, 0.005f);
    EXPECT_FLOAT_EQ(settings.slowSpeed, 0.00165f);
    EXPECT_FLOAT_EQ(settings.fastSpeed, 0.03f);
    EXPECT_FLOAT_EQ(settings.currentSpeed, 0.005f);

    setSpeed(2.0f);
    const struct
    {
        int level;
        float current;
        int levelAfter;
    } levels[] = {{0, 0.66f, 0}, {2, 12.0f, 2}, {1, 2.0f, 1}, {3, 2.0f, 1}, {-1, 2.0f, 1}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        qem::setSpeedLevel(c.level);
        EXPECT_FLOAT_EQ(settings.currentSpeed, c.current);
        EXPECT_FLOAT_EQ(settings.derivedSpeed, 0.45f * c.current);
        EXPECT_EQ(settings.speedLevel, c.levelAfter);
    }
    qem::setSpeedLevel(2);
    setSpeed(1.0f); // the level stays
    EXPECT_EQ(settings.speedLevel, 2);
    EXPECT_FLOAT_EQ(settings.currentSpeed, 6.0f);
    EXPECT_FLOAT_EQ(settings.derivedSpeed, 2.7f);
}

std::string attributesOf(const TiXmlElement& element)
{
    std::string text;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        text += std::string(a->Name()) + "=" + a->Value() + " ";
    return text;
}

TEST_F(WalkingTest, NavigationElementHoldsTheSevenSettingsInOrder)
{
    std::unique_ptr<TiXmlElement> element(writeNavigation());
    EXPECT_EQ(element->ValueStr(), "navigation");
    EXPECT_EQ(attributesOf(*element),
              "height=1.7 radius=0.3 step=0.4 speed=4 friction=0.25 restitution=0.05 gravity=0.98 ");
    EXPECT_FALSE(element->FirstChild());

    // The normal speed is written whatever the level.
    qem::setSpeedLevel(2);
    element.reset(writeNavigation());
    EXPECT_STREQ(element->Attribute("speed"), "4");
}

TEST_F(WalkingTest, NavigationElementReadsBackWhatWasWritten)
{
    qem::NavigationSettings& settings = navigation().settings;
    settings = {};
    settings.height = 1.85f;
    settings.radius = 0.25f;
    settings.step = 0.35f;
    settings.speed = 2.5f;
    settings.friction = 0.3f;
    settings.restitution = 0.125f;
    settings.gravity = 9.81f;
    for (const bool italian : {false, true}) {
        SCOPED_TRACE(italian ? "Italian locale" : "C locale");
        std::unique_ptr<qem::test::ItalianLocale> locale;
        if (italian) {
            locale = std::make_unique<qem::test::ItalianLocale>();
            if (!locale->active())
                GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";
        }
        std::unique_ptr<TiXmlElement> element(writeNavigation());
        EXPECT_EQ(attributesOf(*element), "height=1.85 radius=0.25 step=0.35 speed=2.5 friction=0.3 "
                                          "restitution=0.125 gravity=9.81 ");
        const qem::NavigationSettings written = settings;
        settings = {};
        readNavigation(element.get());
        EXPECT_FLOAT_EQ(settings.height, written.height);
        EXPECT_FLOAT_EQ(settings.radius, written.radius);
        EXPECT_FLOAT_EQ(settings.step, written.step);
        EXPECT_FLOAT_EQ(settings.speed, written.speed);
        EXPECT_FLOAT_EQ(settings.friction, written.friction);
        EXPECT_FLOAT_EQ(settings.restitution, written.restitution);
        EXPECT_FLOAT_EQ(settings.gravity, written.gravity);
        EXPECT_FLOAT_EQ(settings.currentSpeed, 2.5f);
        EXPECT_FLOAT_EQ(settings.fastSpeed, 15.0f);
        // The capsule spans from the step up to the eye: 1.85 - 0.35 = 1.5, a cylinder of 1.0.
        EXPECT_FLOAT_EQ(navigation().capsule->getRadius(), 0.25f);
        EXPECT_FLOAT_EQ(navigation().capsule->getHalfHeight(), 0.5f);
    }
}

TEST_F(WalkingTest, NavigationElementReadsTextThatIsNoNumberAsZero)
{
    TiXmlElement element("navigation");
    element.SetAttribute("height", "tall");
    element.SetAttribute("radius", "");
    element.SetAttribute("step", "nan");
    element.SetAttribute("speed", "inf");
    element.SetAttribute("friction", "0,5"); // the Italian form reads its leading whole number
    element.SetAttribute("gravity", "2 metres");
    // "restitution" is missing.
    navigation().settings.restitution = 0.07f;
    readNavigation(&element);
    const qem::NavigationSettings& settings = navigation().settings;
    EXPECT_FLOAT_EQ(settings.height, 0.0f);
    EXPECT_FLOAT_EQ(settings.radius, 0.0f);
    EXPECT_FLOAT_EQ(settings.step, 0.0f);
    EXPECT_FLOAT_EQ(settings.speed, 0.005f);
    EXPECT_FLOAT_EQ(settings.friction, 0.0f);
    EXPECT_FLOAT_EQ(settings.restitution, 0.07f);
    EXPECT_FLOAT_EQ(settings.gravity, 2.0f);

    // A speed of 0 is a number: the slowest speed.
    element.SetAttribute("speed", "0");
    readNavigation(&element);
    EXPECT_FLOAT_EQ(settings.speed, 0.005f);
}

TEST_F(WalkingTest, EverySettingReadsTextThatIsNoFiniteNumberAsZeroAndWritesItBack)
{
    const char* const names[] = {"height", "radius", "step", "speed", "friction", "restitution", "gravity"};
    for (const char* text : {"abc", "nan", "-inf", "1e40" /* beyond the largest float */}) {
        SCOPED_TRACE(text);
        navigation().settings = {};
        TiXmlElement element("navigation");
        for (const char* name : names)
            element.SetAttribute(name, text);
        readNavigation(&element);
        const qem::NavigationSettings& settings = navigation().settings;
        for (const float read : {settings.height, settings.radius, settings.step, settings.friction,
                                 settings.restitution, settings.gravity})
            EXPECT_EQ(read, 0.0f);
        EXPECT_FLOAT_EQ(settings.speed, 0.005f);
        std::unique_ptr<TiXmlElement> written(writeNavigation());
        EXPECT_EQ(attributesOf(*written),
                  "height=0 radius=0 step=0 speed=0.005 friction=0 restitution=0 gravity=0 ");
        // Walking works with safe sizes all the same.
        EXPECT_GT(qem::avatarSize().height, 0.0f);
        EXPECT_GT(navigation().capsule->getRadius(), 0.0f);
    }
}

TEST_F(WalkingTest, NoNavigationElementKeepsTheSettings)
{
    qem::NavigationSettings& settings = navigation().settings;
    settings.height = 2.0f;
    settings.speed = 0.0f;
    const btCapsuleShape* capsule = navigation().capsule.get();
    readNavigation(nullptr);
    EXPECT_FLOAT_EQ(settings.height, 2.0f);
    EXPECT_FLOAT_EQ(settings.speed, 0.005f); // the speeds are brought in step all the same
    EXPECT_EQ(navigation().capsule.get(), capsule);
}

TEST_F(WalkingTest, DegenerateSizesMakeAUsableCapsule)
{
    struct Case
    {
        const char* name;
        const char* height;
        const char* radius;
        const char* step;
        float capsuleRadius;
        float halfCylinder;
    };
    const Case cases[] = {
        {"all zero", "0", "0", "0", 0.01f, 0.0f},
        {"all negative", "-1.7", "-0.3", "-0.4", 0.01f, 0.0f},
        {"radius too large for the span", "1.7", "1", "0.4", 0.65f, 0.0f},
        {"step above the height", "1.7", "0.3", "3", 0.01f, 0.0f},
        {"step equal to the height", "1.7", "0.1", "1.7", 0.01f, 0.0f},
        {"tiny radius", "1.7", "0.001", "0.4", 0.01f, 0.64f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlElement element("navigation");
        element.SetAttribute("height", c.height);
        element.SetAttribute("radius", c.radius);
        element.SetAttribute("step", c.step);
        readNavigation(&element);
        // What the document said is kept, to be written back as it was.
        std::unique_ptr<TiXmlElement> written(writeNavigation());
        EXPECT_STREQ(written->Attribute("height"), c.height);
        EXPECT_STREQ(written->Attribute("step"), c.step);
        EXPECT_FLOAT_EQ(navigation().capsule->getRadius(), c.capsuleRadius);
        EXPECT_NEAR(navigation().capsule->getHalfHeight(), c.halfCylinder, 1e-6f);
        const qem::AvatarSize size = qem::avatarSize();
        EXPECT_GT(size.height, 0.0f);
        EXPECT_GT(size.step, 0.0f);
        EXPECT_LE(size.step, size.height);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Modes and flags

TEST_F(WalkingTest, ModeChangeRestartsTheFallClock)
{
    setNavigationMode(0);
    EXPECT_EQ(navigation().fallClock, 0.0);
    setNavigationMode(1);
    EXPECT_EQ(navigation().mode, 1);
    EXPECT_EQ(navigation().fallClock, 0.00001);
    navigation().fallClock = 0.0;
    setNavigationMode(1);
    EXPECT_EQ(navigation().fallClock, 0.0);
    setNavigationMode(3);
    setNavigationMode(-1);
    EXPECT_EQ(navigation().mode, 1);
    EXPECT_EQ(navigation().fallClock, 0.0);
}

TEST_F(WalkingTest, AnyMovementOrBorderFlagIsMoving)
{
    EXPECT_FALSE(isMoving());
    for (bool K::*key :
         {&K::forward, &K::backward, &K::a, &K::d, &K::left, &K::right, &K::pageUp, &K::pageDown}) {
        navigation().keys.*key = true;
        EXPECT_TRUE(isMoving());
        navigation().keys.*key = false;
    }
    for (bool B::*side : {&B::left, &B::right, &B::top, &B::bottom}) {
        navigation().border.*side = true;
        EXPECT_TRUE(isMoving());
        navigation().border.*side = false;
    }
    EXPECT_FALSE(isMoving());
}

// ---------------------------------------------------------------------------------------------------------
// Collide and slide

TEST_F(WalkingTest, WallHeadOnStopsAndDriftsBack)
{
    addBox({-5, 0, -1.2f}, {5, 3, -1}); // its face at z = -1, 0.7 m ahead of the capsule
    expectNear(slide({0, 0, -1}), {0, 1.7f, 0.05f});
    // Pressed on, the capsule never enters the wall.
    for (int i = 0; i < 20; ++i) {
        slide({0, 0, -0.5f});
        ASSERT_GT(eye().z, -0.7f);
    }
}

TEST_F(WalkingTest, WallAtASlantSlidesAlongIt)
{
    addBox({-5, 0, -1.2f}, {5, 3, -1});
    // Along the wall a quarter of the move's part along it; into it, 0.05 of that part turned back.
    expectNear(slide({0.6f, 0, -0.8f}), {0.15f, 1.7f, 0.04f});
}

TEST_F(WalkingTest, SlantedSurfaceSplitsByTheShorterFlatNormal)
{
    // A 60 degree slope from z = -0.5 on: its normal (0, 0.5, 0.866) flattens to (0, 0, 0.866), so the part
    // of the move into it is 0.75 of the move's z and the slide keeps heading into the slope a little.
    addSlope(60, -0.5f);
    expectNear(slide({0.6f, 0, -0.8f}), {0.15f, 1.7f, -0.02f});
}

TEST_F(WalkingTest, CapsuleOnAFlatFloorSlidesAQuarterOfTheMove)
{
    // A move down into the floor meets it under the capsule: the flattened normal is zero, so the whole move
    // counts as along the surface and a quarter of it is left. That ends 0.25 m low, within a step of the
    // standing height: the eye goes half way from where it was to the standing height, and sqrt(0.25 / 0.4)
    // of the horizontal part is taken back.
    const Ogre::Vector3 to = slide({1, -1, 0});
    const float f = std::sqrt(0.25f / 0.4f);
    expectNear(to, {(1 - f) * 0.25f, 1.7f, 0});
}

TEST_F(WalkingTest, StepBelowTheStepHeightIsClimbedOverAFewFrames)
{
    addBox({-5, 0, -8}, {5, 0.3f, -1}); // a 0.3 m step from z = -1 on
    standAt({0, 1.7f, -0.9f});
    // Over the step the eye goes half way up, and sqrt(0.3 / 0.4) of the move is taken back.
    const float f = std::sqrt(0.3f / 0.4f);
    expectNear(slide({0, 0, -0.2f}), {0, 1.85f, -0.9f - 0.2f * (1 - f)});
    for (int i = 0; i < 30; ++i)
        slide({0, 0, -0.2f});
    EXPECT_LT(eye().z, -1.5f);
    EXPECT_NEAR(eye().y, 2.0f, 0.01f);
}

TEST_F(WalkingTest, ObstacleAboveTheStepHeightStopsTheWalk)
{
    addBox({-5, 0, -8}, {5, 0.5f, -1});
    for (int i = 0; i < 30; ++i)
        slide({0, 0, -0.2f});
    EXPECT_GT(eye().z, -1.0f);
    EXPECT_NEAR(eye().y, 1.7f, kEps);
}

TEST_F(WalkingTest, WalkableSlopeIsClimbedAndASteepOneIsNot)
{
    struct Case
    {
        float degrees;
        bool climbed;
    };
    for (const Case c : {Case{15, true}, Case{75, false}}) {
        SCOPED_TRACE(c.degrees);
        clearScene();
        addSlope(c.degrees, -1);
        standAt({0, 1.7f, 0});
        for (int i = 0; i < 60; ++i)
            slide({0, 0, -0.1f});
        // The eye stands about its height over the slope's surface below it.
        const float ground =
            std::max(0.0f, (-1 - eye().z) * std::tan(Ogre::Degree(c.degrees).valueRadians()));
        EXPECT_NEAR(eye().y - ground, 1.7f, 0.1f);
        if (c.climbed)
            EXPECT_LT(eye().z, -3.0f);
        else
            EXPECT_GT(eye().z, -1.0f);
    }
}

TEST_F(WalkingTest, WalkingOffALedgeFallsAndLands)
{
    addBox({-5, 0, -1}, {5, 3, 8}); // a platform 3 m high up to z = -1
    standAt({0, 4.7f, -0.9f});
    // The first frame with no ground within 2.1 m starts the fall clock: 0.25 s fall 0.98 x 0.25^2.
    EXPECT_NEAR(slide({0, 0, -0.2f}, 0.25f).y, 4.7f - 0.06125f, kEps);
    EXPECT_EQ(navigation().fallClock, 0.25);
    // The fall goes on without a move; the frame at 1 s falls 0.98 m, and no frame more than 0.9 x 1.7.
    std::vector<float> drops;
    float before = eye().y;
    for (int i = 0; i < 8 && navigation().fallClock > 0; ++i) {
        const float after = slide(Ogre::Vector3::ZERO, 0.25f).y;
        drops.push_back(before - after);
        before = after;
    }
    ASSERT_GE(drops.size(), 4u);
    EXPECT_NEAR(drops[0], 0.245f, kEps);
    EXPECT_NEAR(drops[2], 0.98f, kEps);
    EXPECT_NEAR(drops[3], 1.53f, kEps);
    for (float drop : drops)
        EXPECT_LE(drop, 1.53f + kEps);
    // Ground within a step ends the fall half way to the standing height; walking brings it the rest.
    EXPECT_EQ(navigation().fallClock, 0.0);
    EXPECT_NEAR(eye().y, 1.7f, 0.4f);
    EXPECT_NEAR(eye().z, -1.1f, kEps);
    for (int i = 0; i < 20; ++i)
        slide({0, 0, -0.01f});
    EXPECT_NEAR(eye().y, 1.7f, kEps);
}

TEST_F(WalkingTest, FallingOntoSomethingHighLandsOnIt)
{
    addBox({-1, 0, -1}, {1, 0.8f, 1}); // a block 0.8 m high under the eye
    standAt({0, 1.2f, 0});
    navigation().fallClock = 0.5;
    expectNear(slide(Ogre::Vector3::ZERO), {0, 2.5f, 0});
    EXPECT_EQ(navigation().fallClock, 0.0);
}

TEST_F(WalkingTest, OverAnAbyssTheAvatarKeepsItsHeight)
{
    MgrIntersectionTest::Reset(); // no floor: nothing below the ledge within 100 m
    addBox({-5, 0, -1}, {5, 3, 8});
    standAt({0, 4.7f, -0.9f});
    for (int i = 0; i < 10; ++i)
        slide({0, 0, -0.2f});
    expectNear(eye(), {0, 4.7f, -2.9f});
    EXPECT_EQ(navigation().fallClock, 0.0);
}

TEST_F(WalkingTest, StandingStillTestsNoGroundUntilTheModeChanges)
{
    standAt({0, 6, 0}); // in the air
    for (int i = 0; i < 5; ++i)
        updateWalking(100);
    expectNear(eye(), {0, 6, 0});

    // A switch from fly to walk brings the avatar down.
    setNavigationMode(1);
    setNavigationMode(0);
    for (int i = 0; i < 40; ++i)
        updateWalking(100);
    EXPECT_NEAR(eye().y, 1.7f, 0.4f);
    EXPECT_EQ(navigation().fallClock, 0.0);
}

// ---------------------------------------------------------------------------------------------------------
// The sound behaviour where collide-and-slide would go wrong

TEST_F(WalkingTest, AvatarStandingTooLowWalksOn)
{
    // A jump to a pose can leave the eye lower than a step under the standing height; refusing every move
    // from there would hold the visitor on the spot. The first move brings it up to standing height.
    struct Case
    {
        const char* name;
        Ogre::Vector3 eye;
        float standing;
    };
    addBox({2, 0, -5}, {8, 0.5f, 5}); // a plinth
    for (const Case& c :
         {Case{"over the floor", {-4, 1.0f, 0}, 1.7f}, Case{"over a plinth", {5, 1.7f, 0}, 2.2f}}) {
        SCOPED_TRACE(c.name);
        standAt(c.eye);
        const Ogre::Vector3 to = slide({0, 0, -0.2f});
        expectNear(to, {c.eye.x, c.standing, -0.2f});
    }
}

TEST_F(WalkingTest, AvatarInsideAWallWalksOut)
{
    addBox({-5, 0, -1.2f}, {5, 3, -0.1f}); // the capsule reaches 0.2 m into it
    struct Case
    {
        const char* name;
        Ogre::Vector3 move;
        Ogre::Vector3 expected;
    };
    const Case cases[] = {
        {"away", {0, 0, 0.2f}, {0, 1.7f, 0.2f}},
        {"along", {0.2f, 0, 0}, {0.2f, 1.7f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standAt({0, 1.7f, 0});
        expectNear(slide(c.move), c.expected);
    }
    // Pushed further in, it goes no deeper.
    standAt({0, 1.7f, 0});
    EXPECT_GE(slide({0, 0, -0.2f}).z, 0.0f);
}

TEST_F(WalkingTest, FastMovesDoNotPassThroughThinWalls)
{
    addBox({-5, 0, -10.01f}, {5, 3, -10}); // 1 cm thick
    qem::setSpeedLevel(2);
    walk(&K::forward, 3, 2000); // 48 m a frame
    EXPECT_GT(eye().z, -10.0f);
    EXPECT_NEAR(eye().y, 1.7f, kEps);
}

TEST_F(WalkingTest, DegenerateSizesNeverGiveANaNPoseNorHoldTheAvatar)
{
    addBox({-5, 0, -8}, {5, 0.3f, -3}); // a step
    addBox({-5, 0, -12}, {5, 3, -8});   // a wall
    addBox({5, 0, -5}, {20, 2, 5});     // a ledge to walk off
    const char* const sizes[][3] = {
        {"0", "0", "0"},     {"-1.7", "-0.3", "-0.4"}, {"1.7", "2", "0.4"},     {"1.7", "0.3", "3"},
        {"1.7", "0.3", "0"}, {"1.7", "0.3", "-0.4"},   {"0.005", "0.3", "0.4"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::string(size[0]) + " " + size[1] + " " + size[2]);
        TiXmlElement element("navigation");
        element.SetAttribute("height", size[0]);
        element.SetAttribute("radius", size[1]);
        element.SetAttribute("step", size[2]);
        readNavigation(&element);
        standAt({0, 1.7f, 0});
        setNavigationMode(1);
        setNavigationMode(0);
        // The first stretch crosses open floor: the avatar gets on. Then into the step, the wall and off the
        // ledge.
        bool open = true;
        for (bool K::*key : {&K::backward, &K::forward, &K::left, &K::forward, &K::d}) {
            const Ogre::Vector3 from = eye();
            navigation().keys.*key = true;
            for (int i = 0; i < 20; ++i) {
                updateWalking(50);
                ASSERT_TRUE(finite(eye())) << eye();
            }
            navigation().keys.*key = false;
            if (open) {
                const Ogre::Vector3 moved = eye() - from;
                EXPECT_NEAR(Ogre::Vector2(moved.x, moved.z).length(), 4.0f, 0.1f);
                open = false;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The per-frame update

TEST_F(WalkingTest, WalkModeMovesAlongTheHeading)
{
    standAt({0, 1.7f, 0}, Ogre::Degree(90)); // looking along -x
    walk(&K::forward, 4, 250);
    expectNear(eye(), {-4, 1.7f, 0}, kWalkEps);
    walk(&K::d, 2, 250); // to the right: -z
    expectNear(eye(), {-4, 1.7f, -2}, kWalkEps);
    walk(&K::backward, 1, 250);
    walk(&K::a, 1, 250);
    expectNear(eye(), {-3, 1.7f, -1}, kWalkEps);
    // Pitching the view does not lift the walk off the floor.
    walk(&K::pageDown, 2, 250);
    walk(&K::forward, 2, 250);
    expectNear(eye(), {-5, 1.7f, -1}, kWalkEps);
    // The slow level.
    qem::setSpeedLevel(0);
    walk(&K::forward, 4, 250);
    expectNear(eye(), {-6.32f, 1.7f, -1}, kWalkEps);
}

TEST_F(WalkingTest, TurnsByKeysAndBordersAt45DegreesASecond)
{
    struct Case
    {
        Held held;
        float yaw, pitch;
    };
    const Case cases[] = {
        {{"Left", &K::left, nullptr}, 45, 0},        {{"Right", &K::right, nullptr}, -45, 0},
        {{"PageUp", &K::pageUp, nullptr}, 0, 45},    {{"PageDown", &K::pageDown, nullptr}, 0, -45},
        {{"left border", nullptr, &B::left}, 45, 0}, {{"right border", nullptr, &B::right}, -45, 0},
        {{"top border", nullptr, &B::top}, 0, 45},   {{"bottom border", nullptr, &B::bottom}, 0, -45},
    };
    for (int mode : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.held.name) + " in mode " + std::to_string(mode));
            setNavigationMode(mode);
            standAt({0, 1.7f, 0}, Ogre::Degree(30));
            hold(c.held.key, c.held.border, 4, 250);
            const Ogre::Quaternion expected =
                Ogre::Quaternion(Ogre::Degree(30 + c.yaw), Ogre::Vector3::UNIT_Y) *
                Ogre::Quaternion(Ogre::Degree(c.pitch), Ogre::Vector3::UNIT_X);
            EXPECT_TRUE(runtime().view.avatarNode->getOrientation().equals(expected, Ogre::Degree(0.01f)));
            EXPECT_NEAR(eye().y, 1.7f, kEps);
        }
    }
}

TEST_F(WalkingTest, FlyModeMovesWhereTheViewLooksThroughAnything)
{
    addBox({-5, 3, -5}, {5, 3.2f, 5}); // a ceiling
    setNavigationMode(1);
    standAt({0, 1.7f, 0}, Ogre::Degree(0));
    runtime().view.avatarNode->pitch(Ogre::Degree(90)); // looking straight up
    walk(&K::forward, 4, 250);
    expectNear(eye(), {0, 5.7f, 0});
    walk(&K::d, 1, 250);
    expectNear(eye(), {1, 5.7f, 0});
    // Standing in the air in fly mode, nothing falls.
    for (int i = 0; i < 4; ++i)
        updateWalking(250);
    expectNear(eye(), {1, 5.7f, 0});
}

TEST_F(WalkingTest, ExamineModeMovesAlongTheAvatarsOwnAxes)
{
    struct Case
    {
        Held held;
        Ogre::Vector3 move; ///< in the avatar's frame, per second
    };
    const Case cases[] = {
        {{"W or Up: down", &K::forward, nullptr}, {0, -4, 0}},
        {{"S or Down: up", &K::backward, nullptr}, {0, 4, 0}},
        {{"A", &K::a, nullptr}, {-4, 0, 0}},
        {{"Left", &K::left, nullptr}, {-4, 0, 0}},
        {{"left border", nullptr, &B::left}, {-4, 0, 0}},
        {{"D", &K::d, nullptr}, {4, 0, 0}},
        {{"Right", &K::right, nullptr}, {4, 0, 0}},
        {{"right border", nullptr, &B::right}, {4, 0, 0}},
        {{"PageUp", &K::pageUp, nullptr}, {0, 0, -4}},
        {{"top border", nullptr, &B::top}, {0, 0, -4}},
        {{"PageDown", &K::pageDown, nullptr}, {0, 0, 4}},
        {{"bottom border", nullptr, &B::bottom}, {0, 0, 4}},
    };
    setNavigationMode(2);
    const Ogre::Quaternion turn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.name);
        standAt({0, 1.7f, 0}, Ogre::Degree(90));
        hold(c.held.key, c.held.border, 4, 250);
        expectNear(eye(), Ogre::Vector3(0, 1.7f, 0) + turn * c.move);
        EXPECT_TRUE(runtime().view.avatarNode->getOrientation().equals(turn, Ogre::Degree(0.01f)));
    }
}

TEST_F(WalkingTest, GatheredMoveIsAppliedOnceInEveryMode)
{
    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        setNavigationMode(mode);
        standAt({0, 1.7f, 0});
        navigation().move = {0.5f, 0, 0};
        updateWalking(20);
        EXPECT_EQ(navigation().move, Ogre::Vector3::ZERO);
        updateWalking(20);
        expectNear(eye(), {0.5f, 1.7f, 0});
    }
}

TEST_F(WalkingTest, MapFollowsTheWalk)
{
    setViewMode(1);
    walk(&K::forward, 2, 250);
    expectNear(runtime().view.mapCameraNode->getPosition(), {0, 1.7f + 15, -2}, kWalkEps);
}

} // namespace
