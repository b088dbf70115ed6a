#include "CameraPose.h"
#include "EngineDoubles.h"
#include "FlatFace.h"
#include "GeometricFirstLazyEvaluator.h"
#include "HalfWallScene.h"
#include "HeadlessOgre.h"
#include "MgrIntersectionTest.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cmath>
#include <memory>
#include <optional>

using qem::test::BoundedProblem;
using qem::test::FixedMeasure;
using qem::test::HalfWallScene;
using qem::test::HeadlessOgreTest;

namespace {

const float kPi = Ogre::Math::PI;

/// A measure that tells when it is destroyed.
class WatchedMeasure : public ZOVSoftConstraintEvaluator
{
public:
    explicit WatchedMeasure(bool& destroyed) : destroyed(destroyed) {}
    ~WatchedMeasure() override { destroyed = true; }
    float evaluate(ZOVCamera*, std::vector<ZOVTarget*>*) override { return 0; }
    bool& destroyed;
};

class WatchedVolume : public ZOVHardConstraintEvaluator
{
public:
    explicit WatchedVolume(bool& destroyed) : destroyed(destroyed) {}
    ~WatchedVolume() override { destroyed = true; }
    bool& destroyed;
};

/// The evaluator with its map of measured constraints open to the tests.
class OpenEvaluator : public GeometricFirstLazyEvaluator
{
public:
    explicit OpenEvaluator(Ogre::SceneManager* sm) : GeometricFirstLazyEvaluator(sm, "QEM Evaluator") {}
    using GeometricFirstLazyEvaluator::measuredConstraints;
};

/// A camera of the program's clip distances posed by the tests, and the measures' view of it.
class GeometricTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        camera = sm->createCamera("QEM-ZOV Camera");
        camera->setNearClipDistance(0.1f);
        camera->setFarClipDistance(1000);
        view = std::make_unique<ZOVCamera>(camera);
    }

    void pose(const Ogre::Vector3& position, const Ogre::Vector3& lookAt, float fovY = 1.0f, float aspect = 1)
    {
        scopelet::poseCamera(camera, position, lookAt, Ogre::Radian(0), Ogre::Radian(fovY));
        camera->setAspectRatio(aspect);
    }

    /// A box of the prefab cube with the given centre and full size.
    Ogre::Entity* addBox(const std::string& name, const Ogre::Vector3& centre, const Ogre::Vector3& size)
    {
        return addCube(name, centre, size / 100);
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<ZOVCamera> view;
};

enum class Kind
{
    InView,
    Horizontal,
    Vertical,
    Distance,
    Size
};

struct MeasureCase
{
    const char* name;
    Kind kind;
    Ogre::Vector3 camera;
    Ogre::Vector3 lookAt;
    float fovY;
    float aspect;
    float expected;
    float yawDegrees = 0; ///< the target's node turned about the vertical
};

const float kQuarterFov = 2 * std::atan(0.25f); // the view is half as high as it is far
// Seen face on from 5 away, the near face of the unit box is 4.5 away (half its height subtends 0.5 / 4.5)
// and the far face 5.5 away (0.5 / 5.5): a view whose half height subtends 0.1 holds only the far corners.
const float kBetweenFov = 2 * std::atan(0.1f);

const MeasureCase kMeasureCases[] = {
    {"distance straight ahead", Kind::Distance, {0, 0, 5}, {0, 0, 0}, 1, 1, 5},
    {"distance off the axes", Kind::Distance, {3, 4, 0}, {0, 0, 0}, 1, 1, 5},
    {"vertical from above", Kind::Vertical, {0, 5, 0}, {1, 0, 0}, 1, 1, 0},
    {"vertical from below", Kind::Vertical, {0, -5, 0}, {1, 0, 0}, 1, 1, kPi},
    {"vertical from the side", Kind::Vertical, {5, 0, 0}, {0, 0, 0}, 1, 1, kPi / 2},
    {"vertical at 45 degrees", Kind::Vertical, {0, 5, 5}, {0, 0, 0}, 1, 1, kPi / 4},
    {"horizontal in front", Kind::Horizontal, {0, 0, 5}, {0, 0, 0}, 1, 1, 0},
    {"horizontal behind", Kind::Horizontal, {0, 0, -5}, {0, 0, 0}, 1, 1, kPi},
    {"horizontal to the side", Kind::Horizontal, {5, 0, 0}, {0, 0, 0}, 1, 1, kPi / 2},
    {"horizontal ignores the height", Kind::Horizontal, {5, 3, 5}, {0, 0, 0}, 1, 1, kPi / 4},
    {"horizontal on the up axis", Kind::Horizontal, {0, 5, 0}, {1, 0, 0}, 1, 1, kPi / 2},
    {"horizontal under the box", Kind::Horizontal, {0, -5, 0}, {1, 0, 0}, 1, 1, kPi / 2},
    {"horizontal of a turned target", Kind::Horizontal, {5, 0, 0}, {0, 0, 0}, 1, 1, 0, 90},
    {"vertical of a turned target", Kind::Vertical, {0, 5, 0}, {1, 0, 0}, 1, 1, 0, 90},
    // n = (0, 0, -1): area 1; distance 5 - 0.25; view height 2 x 4.75 x 0.25.
    {"size face on", Kind::Size, {0, 0, 5}, {0, 0, 0}, kQuarterFov, 1, 1 / (2.375f * 2.375f)},
    {"size face on, wide view", Kind::Size, {0, 0, 5}, {0, 0, 0}, kQuarterFov, 2, 0.5f / (2.375f * 2.375f)},
    // n = -(1, 1, 1) / sqrt(3): area sqrt(3); distance 5 sqrt(3) - 0.25 sqrt(3); height 2.375 sqrt(3).
    {"size along the diagonal",
     Kind::Size,
     {5, 5, 5},
     {0, 0, 0},
     kQuarterFov,
     1,
     std::sqrt(3.0f) / (3 * 2.375f * 2.375f)},
    {"in view whole", Kind::InView, {0, 0, 5}, {0, 0, 0}, kPi / 3, 1, 1},
    {"in view looking away", Kind::InView, {0, 0, 5}, {0, 0, 10}, kPi / 3, 1, 0},
    {"in view far corners only", Kind::InView, {0, 0, 5}, {0, 0, 0}, kBetweenFov, 1, 0.5f},
    {"in view with the camera inside", Kind::InView, {0, 0, 0}, {0, 0, -1}, 2, 1, 0.5f},
};

std::unique_ptr<ZOVSoftConstraintEvaluator> measureOf(Kind kind)
{
    switch (kind) {
    case Kind::InView:
        return std::make_unique<InViewVolumeAABBEvaluator>();
    case Kind::Horizontal:
        return std::make_unique<HorizontalOrientationEvaluator>();
    case Kind::Vertical:
        return std::make_unique<VerticalOrientationEvaluator>();
    case Kind::Distance:
        return std::make_unique<DistanceToCenterEvaluator>();
    case Kind::Size:
        return std::make_unique<AABBSizeEvaluator>();
    }
    return nullptr;
}

} // namespace

TEST_F(GeometricTest, MeasuresOfAUnitBoxMatchTheirAnalyticValues)
{
    Ogre::Entity* box = addBox("box", {0, 0, 0}, {1, 1, 1});
    ZOVTarget target(box);
    std::vector<ZOVTarget*> targets{&target};
    for (const MeasureCase& c : kMeasureCases) {
        SCOPED_TRACE(c.name);
        box->getParentSceneNode()->setOrientation(
            Ogre::Quaternion(Ogre::Degree(c.yawDegrees), Ogre::Vector3::UNIT_Y));
        sm->getRootSceneNode()->_update(true, false);
        pose(c.camera, c.lookAt, c.fovY, c.aspect);
        EXPECT_NEAR(measureOf(c.kind)->evaluate(view.get(), &targets), c.expected, 1e-5f);
    }
}

// A flat target (a picture) shows its face only to a view from in front of it: its facing is the angle off
// its front in three dimensions, so that a view from high above is as edge-on as one from the side. A target
// deeper than a tenth of its face keeps the horizontal measure.
TEST_F(GeometricTest, AFlatTargetFacesInThreeDimensions)
{
    const struct
    {
        const char* name;
        float depth; ///< of the target, whose face is 1 m a side
        Ogre::Vector3 camera;
        float expected;
        float yawDegrees = 0;
    } cases[] = {
        {"a picture square on", 0, {0, 0, 5}, 0},
        {"a picture from high above, a little in front", 0, {0, 5, 0.5f}, std::atan2(5.0f, 0.5f)},
        {"a picture from in front and above", 0, {0, 3, 4}, std::acos(0.8f)},
        {"a picture from in front and below", 0, {0, -4, 3}, std::acos(0.6f)},
        {"a picture from the side, level", 0, {5, 0, 0}, kPi / 2},
        {"a picture from behind and above", 0, {0, 1, -5}, std::acos(-5 / std::sqrt(26.0f))},
        {"a turned picture from its front and above", 0, {5, 3, 0}, std::acos(5 / std::sqrt(34.0f)), 90},
        {"a slab a tenth as deep as its face is flat", 0.1f, {0, 5, 0.5f}, std::atan2(5.0f, 0.5f)},
        {"a deeper box is measured horizontally", 0.2f, {0, 5, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::Entity* box = addBox(c.name, {0, 0, 0}, {1, 1, c.depth});
        box->getParentSceneNode()->setOrientation(
            Ogre::Quaternion(Ogre::Degree(c.yawDegrees), Ogre::Vector3::UNIT_Y));
        sm->getRootSceneNode()->_update(true, false);
        ZOVTarget target(box);
        std::vector<ZOVTarget*> targets{&target};
        pose(c.camera, {0, 0, 0});
        EXPECT_NEAR(HorizontalOrientationEvaluator().evaluate(view.get(), &targets), c.expected, 1e-5f);
    }
}

// A shape cut from a sheet shows its face where its triangles look, whichever axis it is flat along (a
// sheet flat along x, its face to -x, as a modelling program may write one), and is measured from there in
// three dimensions: from behind it, the face is turned away, and edge on or from behind nothing of it is in
// view.
TEST_F(GeometricTest, AFlatTargetFacesWhereItsTrianglesLook)
{
    Ogre::MeshManager::getSingleton().createPlane("sheet", Ogre::RGN_DEFAULT,
                                                  Ogre::Plane(Ogre::Vector3::NEGATIVE_UNIT_X, 0), 2, 1, 1, 1,
                                                  true, 1, 1, 1, Ogre::Vector3::UNIT_Y);
    Ogre::Entity* sheet = sm->createEntity("sheet", "sheet");
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode();
    node->attachObject(sheet);
    sm->getRootSceneNode()->_update(true, false);
    const std::optional<Ogre::Vector3> face = scopelet::flatFace(*sheet);
    ASSERT_TRUE(face);
    EXPECT_LT(face->distance(Ogre::Vector3::NEGATIVE_UNIT_X), 1e-5f) << *face;
    ZOVTarget target(sheet);
    std::vector<ZOVTarget*> targets{&target};
    const struct
    {
        const char* name;
        Ogre::Vector3 camera;
        float expected;
        float yawDegrees = 0;
    } cases[] = {
        {"square on", {-5, 0, 0}, 0},
        {"from in front and above", {-4, 3, 0}, std::acos(0.8f)},
        {"edge on", {0, 0, 5}, kPi / 2},
        {"from behind", {5, 0, 0}, kPi},
        {"turned a quarter, from where its face looks now", {0, 0, 5}, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOrientation(Ogre::Quaternion(Ogre::Degree(c.yawDegrees), Ogre::Vector3::UNIT_Y));
        sm->getRootSceneNode()->_update(true, false);
        pose(c.camera, {0, 0, 0});
        EXPECT_NEAR(HorizontalOrientationEvaluator().evaluate(view.get(), &targets), c.expected, 1e-5f);
        // In the frustum, it is in view only where its face shows.
        EXPECT_EQ(InViewVolumeAABBEvaluator().evaluate(view.get(), &targets),
                  c.expected < kPi / 2 ? 1.0f : 0.0f);
    }
    // A box is no sheet.
    EXPECT_FALSE(scopelet::flatFace(*addBox("cube", {3, 0, 0}, {1, 1, 1})));
}

struct OcclusionCase
{
    const char* name;
    std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> blockers; ///< centre and size of each
    Ogre::SceneManager::PrefabType targetShape;
    float expected;
};

// The camera stands 5 in front of the unit target at the origin, looking at it.
const OcclusionCase kOcclusionCases[] = {
    {"nothing in the way", {}, Ogre::SceneManager::PT_CUBE, 0},
    {"a wall in front hides all nine", {{{0, 0, 2.5f}, {5, 5, 0.1f}}}, Ogre::SceneManager::PT_CUBE, 1},
    // Rays to (0.5, 0.5, +-0.5) cross z = 1.5 at x = y = 0.39 and 0.32; the others miss the post.
    {"a post hides two corners",
     {{{0.35f, 0.35f, 1.5f}, {0.2f, 0.2f, 0.2f}}},
     Ogre::SceneManager::PT_CUBE,
     0.2f},
    // The corner rays cross z = 2.5 at least 0.27 off the axis.
    {"a pebble hides the centre", {{{0, 0, 2.5f}, {0.1f, 0.1f, 0.1f}}}, Ogre::SceneManager::PT_CUBE, 0.2f},
    {"a wall behind the target is never reached",
     {{{0, 0, -2}, {5, 5, 0.1f}}},
     Ogre::SceneManager::PT_CUBE,
     0},
    // The corners of a ball's box lie in empty space: their rays meet nothing, the centre's meets the ball.
    {"corner rays beside a ball meet nothing",
     {{{0, 0, -2}, {5, 5, 0.1f}}},
     Ogre::SceneManager::PT_SPHERE,
     0},
};

class OcclusionTest : public GeometricTest
{
protected:
    void SetUp() override
    {
        GeometricTest::SetUp();
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
    }
    void TearDown() override
    {
        MgrIntersectionTest::Reset();
        GeometricTest::TearDown();
    }
};

TEST_F(OcclusionTest, RaysCountWhatOtherObjectsHide)
{
    int scene = 0;
    for (const OcclusionCase& c : kOcclusionCases) {
        SCOPED_TRACE(c.name);
        MgrIntersectionTest::Reset();
        const std::string prefix = std::to_string(scene++) + " ";
        Ogre::Entity* shape = sm->createEntity(prefix + "target", c.targetShape);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode();
        node->setScale(Ogre::Vector3(0.01f)); // the prefab ball has a diameter of 100 too
        node->attachObject(shape);
        sm->getRootSceneNode()->_update(true, false);
        MgrIntersectionTest::Add(shape);
        for (std::size_t i = 0; i < c.blockers.size(); ++i)
            MgrIntersectionTest::Add(
                addBox(prefix + "blocker " + std::to_string(i), c.blockers[i].first, c.blockers[i].second));
        ZOVTarget target(shape);
        std::vector<ZOVTarget*> targets{&target};
        pose({0, 0, 5}, {0, 0, 0}, kPi / 3);

        EXPECT_FLOAT_EQ(AABBOcclusionEvaluator().evaluate(view.get(), &targets), c.expected);
        // Hidden or not, every corner of the box is in view: only the rays see the blockers.
        EXPECT_EQ(InViewVolumeAABBEvaluator().evaluate(view.get(), &targets), 1);
    }
}

// The parts of one object (the entities below a node marked as an object's, as the program marks a model's)
// do not hide one another: a ray that meets another part of the target's object first meets the object. An
// entity of another object, or of none, hides as before.
TEST_F(OcclusionTest, PartsOfTheTargetsObjectHideNothing)
{
    const auto part = [this](Ogre::SceneNode* object, const std::string& name, const Ogre::Vector3& centre,
                             const Ogre::Vector3& size) {
        Ogre::Entity* entity = sm->createEntity(name, Ogre::SceneManager::PT_CUBE);
        Ogre::SceneNode* node = object->createChildSceneNode(centre);
        node->setScale(size / 100);
        node->attachObject(entity);
        return entity;
    };
    Ogre::SceneNode* model = sm->getRootSceneNode()->createChildSceneNode("model");
    Ogre::SceneNode* other = sm->getRootSceneNode()->createChildSceneNode("other");
    Ogre::Entity* body = part(model, "body", {0, 0, 0}, {1, 1, 1});
    // In front of the centre, as a duck's beak may be; and a stone that hides two corners (see above).
    Ogre::Entity* beak = part(model, "beak", {0, 0, 2.5f}, {0.1f, 0.1f, 0.1f});
    Ogre::Entity* stone = part(other, "stone", {0.35f, 0.35f, 1.5f}, {0.2f, 0.2f, 0.2f});
    sm->getRootSceneNode()->_update(true, false);
    for (Ogre::Entity* entity : {body, beak, stone})
        MgrIntersectionTest::Add(entity);
    ZOVTarget target(body);
    std::vector<ZOVTarget*> targets{&target};
    pose({0, 0, 5}, {0, 0, 0}, kPi / 3);
    const auto occlusion = [&] { return AABBOcclusionEvaluator().evaluate(view.get(), &targets); };

    EXPECT_FLOAT_EQ(occlusion(), 0.4f) << "unmarked, each entity is an object of its own";
    EXPECT_TRUE(scopelet::otherParts(*body).empty());

    scopelet::markObjectNode(model);
    EXPECT_FLOAT_EQ(occlusion(), 0.2f) << "the beak is the duck seen; the stone still hides";
    EXPECT_EQ(scopelet::otherParts(*body), std::vector<Ogre::Entity*>{beak});
    EXPECT_EQ(scopelet::otherParts(*beak), std::vector<Ogre::Entity*>{body});
    EXPECT_TRUE(scopelet::otherParts(*stone).empty());

    scopelet::markObjectNode(other);
    EXPECT_FLOAT_EQ(occlusion(), 0.2f) << "another object hides";
    EXPECT_TRUE(scopelet::otherParts(*stone).empty());
}

TEST_F(GeometricTest, SetUpAttachesOneMeasurePerMeasurableKind)
{
    ZOVTarget target(addBox("box", {0, 0, 0}, {1, 1, 1}));
    BoundedProblem bounded({{-5, -5, -5}, {5, 5, 5}}, {{-1, -1, -1}, {1, 1, 1}});
    InViewVolumeConstraint inView("0 in view", &target, 1, 1, 0, 0);
    OrientationConstraint across("1 across", &target, Ogre::Radian(1), Ogre::Radian(0), Ogre::Radian(2), true,
                                 1, 0, 0);
    OrientationConstraint upright("1 upright", &target, Ogre::Radian(1), Ogre::Radian(0), Ogre::Radian(2),
                                  false, 1, 0, 0);
    DistanceToCameraConstraint distance("2 distance", &target, 5, 0, 10, 1, 0, 0);
    SizeConstraint size("3 size", &target, 0.5f, 0, 1, 1, 0, 0);
    OcclusionConstraint occlusion("4 occlusion", &target, 0, 0, 1, 1, 0, 0);
    WidthConstraint width("5 width", &target, 0.5f, 0, 1, 1, 0, 0);
    HeightConstraint height("6 height", &target, 0.5f, 0, 1, 1, 0, 0);
    ScreenSeparationConstraint separation("7 separation", &target, &target, 0.5f, 0, 1, 1, 0, 0);
    RelativeSpatialLocationConstraint location("8 location", &target, &target, RSD_ABOVE, 1, 0, 1, 1, 0, 0);
    FramingConstraint framing("9 framing", &target, {0, 0}, {1, 1}, 1, 0, 1, 1, 0, 0);
    std::vector<ZOVConstraint*> all{&inView, &across, &upright,    &distance, &size,   &occlusion,
                                    &width,  &height, &separation, &location, &framing};
    bool oldMeasureGone = false;
    bool oldVolumeGone = false;
    bool unmeasuredMeasureGone = false;
    size.setSoftEvaluator(new WatchedMeasure(oldMeasureGone));
    size.setHardEvaluator(new WatchedVolume(oldVolumeGone));
    framing.setSoftEvaluator(new WatchedMeasure(unmeasuredMeasureGone));
    for (ZOVConstraint* constraint : all)
        bounded.problem.addConstraint(constraint);
    OpenEvaluator evaluator(sm);

    EXPECT_TRUE(evaluator.setupEvaluation(&bounded.problem));

    EXPECT_EQ(bounded.problem.getCameraEvaluator(), &evaluator);
    EXPECT_EQ(evaluator.getType(), "GeometricFirstLazyEvaluator");
    EXPECT_TRUE(oldMeasureGone);
    EXPECT_TRUE(oldVolumeGone);
    EXPECT_TRUE(unmeasuredMeasureGone);
    EXPECT_NE(dynamic_cast<InViewVolumeAABBEvaluator*>(inView.softEvaluator), nullptr);
    EXPECT_NE(dynamic_cast<HorizontalOrientationEvaluator*>(across.softEvaluator), nullptr);
    EXPECT_NE(dynamic_cast<VerticalOrientationEvaluator*>(upright.softEvaluator), nullptr);
    EXPECT_NE(dynamic_cast<DistanceToCenterEvaluator*>(distance.softEvaluator), nullptr);
    EXPECT_NE(dynamic_cast<AABBSizeEvaluator*>(size.softEvaluator), nullptr);
    EXPECT_NE(dynamic_cast<AABBOcclusionEvaluator*>(occlusion.softEvaluator), nullptr);
    EXPECT_EQ(size.hardEvaluator, nullptr);
    for (ZOVConstraint* unmeasured :
         {static_cast<ZOVConstraint*>(&width), static_cast<ZOVConstraint*>(&height),
          static_cast<ZOVConstraint*>(&separation), static_cast<ZOVConstraint*>(&location),
          static_cast<ZOVConstraint*>(&framing)}) {
        SCOPED_TRACE(unmeasured->id);
        EXPECT_EQ(unmeasured->softEvaluator, nullptr);
        EXPECT_EQ(evaluator.measuredConstraints.count(unmeasured->id), 0u);
    }
    EXPECT_EQ(evaluator.measuredConstraints.size(), 6u);

    // The clean-up leaves the measures; the next set-up replaces them.
    bool firstGone = false;
    delete distance.softEvaluator;
    distance.setSoftEvaluator(new WatchedMeasure(firstGone));
    EXPECT_TRUE(evaluator.cleanupEvaluation());
    EXPECT_FALSE(firstGone);
    EXPECT_TRUE(evaluator.setupEvaluation(&bounded.problem));
    EXPECT_TRUE(firstGone);
    EXPECT_NE(dynamic_cast<DistanceToCenterEvaluator*>(distance.softEvaluator), nullptr);

    for (ZOVConstraint* constraint : all)
        delete constraint->softEvaluator;
}

/// Two boxes: "seen" in front of the camera and "unseen" behind it. Constraints "a" and "c" (weight 1) are on
/// "seen", "d" (weight 2) on "unseen"; after the set-up their measures are replaced by counting ones, with
/// ranges [0, 1] around 1 so that a raw value in range is the fitness.
class LazyGeometricTest : public GeometricTest
{
protected:
    void SetUp() override
    {
        GeometricTest::SetUp();
        seen = std::make_unique<ZOVTarget>(addBox("seen", {0, 0, 0}, {1, 1, 1}));
        unseen = std::make_unique<ZOVTarget>(addBox("unseen", {0, 0, 20}, {1, 1, 1}));
        pose({0, 0, 10}, {0, 0, 0}, kPi / 3);
        a = std::make_unique<SizeConstraint>("a", seen.get(), 1, 0, 1, 1, 0, 0);
        c = std::make_unique<SizeConstraint>("c", seen.get(), 1, 0, 1, 1, 0, 0);
        d = std::make_unique<SizeConstraint>("d", unseen.get(), 1, 0, 1, 2, 0, 0);
        for (ZOVConstraint* constraint : {a.get(), c.get(), d.get()})
            bounded.problem.addConstraint(constraint);
        evaluator = std::make_unique<GeometricFirstLazyEvaluator>(sm, "QEM Evaluator");
        setUpCounting();
    }

    /// Sets the evaluator up and puts the counting measures in place of those it made for "a", "c" and "d".
    void setUpCounting()
    {
        detachCounting(); // a set-up destroys whatever measure it finds
        ASSERT_TRUE(evaluator->setupEvaluation(&bounded.problem));
        for (auto [constraint, measure] :
             {std::pair{a.get(), &rawA}, std::pair{c.get(), &rawC}, std::pair{d.get(), &rawD}}) {
            delete constraint->softEvaluator;
            constraint->setSoftEvaluator(measure);
        }
    }

    void detachCounting()
    {
        for (ZOVConstraint* constraint : {a.get(), c.get(), d.get()})
            if (constraint->softEvaluator == &rawA || constraint->softEvaluator == &rawC ||
                constraint->softEvaluator == &rawD)
                constraint->setSoftEvaluator(nullptr);
    }

    float lazy(float bestSoFar, float& penalty)
    {
        return evaluator->evaluateFitness(view.get(), bestSoFar, bounded.problem.getMaxFitness(), penalty);
    }

    std::unique_ptr<ZOVTarget> seen;
    std::unique_ptr<ZOVTarget> unseen;
    std::unique_ptr<SizeConstraint> a;
    std::unique_ptr<SizeConstraint> c;
    std::unique_ptr<SizeConstraint> d;
    FixedMeasure rawA;
    FixedMeasure rawC;
    FixedMeasure rawD{1};
    BoundedProblem bounded{{{-50, -50, -50}, {50, 50, 50}}, {{-1, -1, -1}, {1, 1, 1}}};
    std::unique_ptr<GeometricFirstLazyEvaluator> evaluator;
};

struct LazyCase
{
    const char* name;
    float bestSoFar;
    float rawA;
    float rawC;
    float expected;
    int callsA;
    int callsC;
    float penalty;
};

const LazyCase kLazyCases[] = {
    // The unseen target's 2 leaves 2 within reach; "d" is passed over.
    {"seen constraints beat a low best", -1, 1, 0.5f, 1.5f, 1, 1, 0},
    {"the unseen target alone ends it", 2, 1, 1, -1, 0, 0, 0},
    {"a sum equal to the best is refused", 1.5f, 1, 0.5f, -1, 1, 1, 0},
    // After "a" scores 0 only 1 is left; "d", marked, is never reached.
    {"the first term ends a hopeless candidate", 1.2f, 0, 1, -1, 1, 0, 0},
    // Below the range the fitness is the distance to the far end: -1.5.
    {"non-positive terms go to the penalty", -1, -0.5f, 1, 1, 1, 1, 1.5f},
};

TEST_F(LazyGeometricTest, UnseenTargetsAndHopelessCandidatesEndEarly)
{
    for (const LazyCase& lazyCase : kLazyCases) {
        SCOPED_TRACE(lazyCase.name);
        rawA.value = lazyCase.rawA;
        rawC.value = lazyCase.rawC;
        rawA.calls = rawC.calls = rawD.calls = 0;
        float penalty = 0;

        EXPECT_FLOAT_EQ(lazy(lazyCase.bestSoFar, penalty), lazyCase.expected);
        EXPECT_EQ(rawA.calls, lazyCase.callsA);
        EXPECT_EQ(rawC.calls, lazyCase.callsC);
        EXPECT_EQ(rawD.calls, 0);
        EXPECT_FLOAT_EQ(penalty, lazyCase.penalty);
        EXPECT_TRUE(rawA.enabled && rawC.enabled && rawD.enabled) << "a mark outlived the evaluation";
    }
    // The plain score measures everything, seen or not.
    rawA.value = 1;
    rawC.value = 1;
    EXPECT_FLOAT_EQ(evaluator->evaluateCamera(view.get()), 4);
    EXPECT_EQ(rawD.calls, 1);
}

TEST_F(LazyGeometricTest, KindsWithoutAMeasureScoreNothingAndStayWithinReach)
{
    WidthConstraint width("w", seen.get(), 0.5f, 0, 1, 3, 0, 0);
    FramingConstraint framing("f", seen.get(), {0, 0}, {1, 1}, 1, 0, 1, 1, 0, 0);
    ScreenSeparationConstraint separation("s", seen.get(), unseen.get(), 0.5f, 0, 1, 1, 0, 0);
    for (ZOVConstraint* constraint :
         {static_cast<ZOVConstraint*>(&width), static_cast<ZOVConstraint*>(&framing),
          static_cast<ZOVConstraint*>(&separation)})
        bounded.problem.addConstraint(constraint);
    setUpCounting();
    rawA.value = 1;
    rawC.value = 1;
    float penalty = 0;

    // Of the maximum 9, the unseen target takes 3 ("d" and "s", which is on it too); "a" and "c" score 2 and
    // the 4 of "w" and "f" stay within reach, so a best of 5.5 still looks beatable and 6 does not.
    EXPECT_FLOAT_EQ(lazy(5.5f, penalty), 2);
    EXPECT_EQ(lazy(6, penalty), -1);
    EXPECT_EQ(penalty, 0);

    EXPECT_FLOAT_EQ(evaluator->evaluateCamera(view.get()), 4);

    // The per-constraint score sets the evaluator up again, which gives "a", "c" and "d" real measures in
    // place of the test's own.
    detachCounting();
    ZovCore core;
    core.setProblem(&bounded.problem);
    core.setCameraEvaluator(evaluator.get());
    for (const char* id : {"w", "f", "s"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(core.evaluateCamera(camera, id), 0);
    }
    EXPECT_GT(core.evaluateCamera(camera, "a"), 0);
    for (ZOVConstraint* constraint : {a.get(), c.get(), d.get()})
        delete constraint->softEvaluator;
}

TEST_F(GeometricTest, ThePositionBoxDecidesFeasibilityFacesIncluded)
{
    BoundedProblem bounded({{-1, 0, 2}, {1, 1, 4}}, {{-1, -1, -1}, {1, 1, 1}});
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&bounded.problem);
    const struct
    {
        Ogre::Vector3 point;
        float expected;
    } points[] = {{{0, 0.5f, 3}, 1},     {{1, 0.5f, 3}, 1},       {{-1, 0, 2}, 1},
                  {{1, 1, 4}, 1},        {{0, 1, 3}, 1},          {{1.0001f, 0.5f, 3}, 0},
                  {{0, -0.0001f, 3}, 0}, {{0, 0.5f, 4.0001f}, 0}, {{0, 0.5f, 1}, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(Ogre::StringConverter::toString(p.point));
        EXPECT_EQ(evaluator.inFeasibleVolume(p.point.x, p.point.y, p.point.z), p.expected);
        pose(p.point, p.point + Ogre::Vector3::UNIT_X);
        EXPECT_EQ(evaluator.inFeasibleVolume(view.get()), p.expected);
    }
    // Corners given the wrong way round hold no point.
    bounded.position.setMinimum(1, 1, 4);
    bounded.position.setMaximum(-1, 0, 2);
    EXPECT_EQ(evaluator.inFeasibleVolume(0, 0.5f, 3), 0);
    EXPECT_EQ(evaluator.inFeasibleVolume(1, 1, 4), 0);
}

// A search never takes a camera where the caller's place test refuses one, however good the view from there:
// with the half of the zone from which nothing hides the target refused, the camera ends behind the wall's
// half.
TEST_F(HeadlessOgreTest, ASearchTakesNoCameraWhereThePlaceTestRefusesOne)
{
    HalfWallScene scene(sm);
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    evaluator.setPlaceTest([](const Ogre::Vector3& point) { return point.x < -1; });
    scene.search(evaluator, 60, 40, 11);
    evaluator.cleanupEvaluation();
    EXPECT_LT(scopelet::cameraPosition(scene.camera).x, -1);
}

// A default search as the program runs it, on a target that a wall hides from half of the camera zone.
TEST_F(HeadlessOgreTest, ADefaultGeometricSearchFindsTheTargetPastTheHalfWall)
{
    HalfWallScene scene(sm);
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    const float quality = scene.search(evaluator, 300, 200, 11);
    evaluator.cleanupEvaluation();

    EXPECT_GE(quality, 0.95f);
    ZOVCamera result(scene.camera);
    std::vector<ZOVTarget*> targets{&scene.item};
    EXPECT_EQ(AABBOcclusionEvaluator().evaluate(&result, &targets), 0);
    EXPECT_GT(scopelet::cameraPosition(scene.camera).x, -0.2f) << "the wall's edge";
    EXPECT_EQ(scene.core.evaluateCamera(scene.camera), quality);
}
