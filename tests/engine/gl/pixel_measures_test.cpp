// Each pixel measure renders a scene whose answer is known: the camera stands at the origin looking down -Z
// with 90 degrees of vertical field of view into a 400 x 300 image, so a point at (x, y, -d) lands on pixel
// column 200 + 150 x / d and row 150 - 150 y / d.

#include "CaseNames.h"
#include "PAMeasures.h"
#include "PixelScene.h"

#include <OgreImage.h>
#include <OgreRenderTarget.h>
#include <OgreViewport.h>

#include <functional>

using qem::test::PixelSceneTest;

namespace {

class PixelMeasureTest : public PixelSceneTest
{
public:
    using PixelSceneTest::addBox;
    using PixelSceneTest::addPanel;
    using PixelSceneTest::look;
    using PixelSceneTest::target;

    /// Hangs the entities below one node marked as an object's, where their nodes keep their places.
    void oneObject(const std::vector<Ogre::Entity*>& parts)
    {
        Ogre::SceneNode* object = sm->getRootSceneNode()->createChildSceneNode();
        for (Ogre::Entity* part : parts) {
            Ogre::SceneNode* node = part->getParentSceneNode();
            node->getParentSceneNode()->removeChild(node);
            object->addChild(node);
        }
        scopelet::markObjectNode(object);
        sm->getRootSceneNode()->_update(true, false);
    }

    /// The measure's value for the test camera.
    float measure(ZOVPASoftConstraintEvaluator& evaluator, std::vector<ZOVTarget*>& measured)
    {
        ZOVCamera camera(view);
        return evaluator.evaluate(&camera, &measured);
    }
};

struct MeasureCase
{
    const char* name;
    /// Builds the scene and the measure; returns the measure and fills the targets.
    std::function<ZOVPASoftConstraintEvaluator*(PixelMeasureTest&, Ogre::SceneManager*,
                                                std::vector<ZOVTarget*>&)>
        make;
    float expected;
    float tolerance;
};

void PrintTo(const MeasureCase& c, std::ostream* out)
{
    *out << c.name;
}

class PixelMeasureCaseTest : public PixelMeasureTest, public ::testing::WithParamInterface<MeasureCase>
{
};

using Targets = std::vector<ZOVTarget*>;
constexpr int W = 400;
constexpr int H = 300;

/// A 100-unit box whose front face, 100 units away, covers 150 x 150 pixels in the middle of the image
/// (columns 125 to 274, rows 75 to 224).
Ogre::Entity* centredBox(PixelMeasureTest& t)
{
    return t.addBox("box", {0, 0, -150}, {100, 100, 100});
}

const MeasureCase measureCases[] = {
    {"size of a box filling a known share",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(centredBox(t))};
         return new PASizeEvaluator(sm, W, H);
     },
     150.0f * 150 / (W * H), 2.0f * 150 / (W * H)},
    {"width",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(centredBox(t))};
         return new PAWidthEvaluator(sm, W, H);
     },
     149.0f / W, 1.0f / W},
    {"height",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(centredBox(t))};
         return new PAHeightEvaluator(sm, W, H);
     },
     149.0f / H, 1.0f / H},
    {"framing of the left half",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(centredBox(t))};
         return new PAFramingEvaluator(sm, W, H, 0, 0, 0.5f, 1); // columns 0 to 200, both included
     },
     76.0f / 150, 1.0f / 150},
    {"framing of the whole target",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(centredBox(t))};
         return new PAFramingEvaluator(sm, W, H, 0.25f, 0.25f, 0.75f, 0.75f);
     },
     1, 0},
    {"distance",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         // A narrow view on a small box, so that every pixel of its face is 100 units away within the
         // precision of the 16-bit target.
         t.look({0, 0, 0}, {0, 0, -1}, Ogre::Degree(10));
         ts = {t.target(t.addBox("small", {0, 0, -100.5f}, {1, 1, 1}))};
         return new PADistanceEvaluator(sm, W, H);
     },
     100, 1000.0f / 65535},
    {"occlusion half covered",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         // The wall's right side lies in the plane x = 0, which projects onto column 200: the middle of the
         // target's 60 columns (170 to 229).
         ts = {t.target(t.addBox("far", {0, 0, -300}, {100, 100, 100}))};
         t.addBox("wall", {-50, 0, -150}, {100, 200, 20});
         return new PAOcclusionEvaluator(sm, W, H);
     },
     0.5f, 1.0f / 60},
    {"occlusion by another part of the target's object",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         // The wall of the half covered case, but a part of the target's object.
         Ogre::Entity* far = t.addBox("far", {0, 0, -300}, {100, 100, 100});
         t.oneObject({far, t.addBox("wall", {-50, 0, -150}, {100, 200, 20})});
         ts = {t.target(far)};
         return new PAOcclusionEvaluator(sm, W, H);
     },
     0, 0},
    {"occlusion by nothing in front",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(t.addBox("near", {0, 0, -150}, {100, 100, 100}))};
         t.addBox("behind", {0, 0, -400}, {400, 400, 20});
         return new PAOcclusionEvaluator(sm, W, H);
     },
     0, 0},
    {"screen separation of two panels",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         // Inner edges at x = -50 and 50, 100 units away: columns 124 and 275.
         ts = {t.target(t.addPanel("left", {-100, 0, -100}, 100, 100)),
               t.target(t.addPanel("right", {100, 0, -100}, 100, 100))};
         return new PAScreenSeparationEvaluator(sm, W, H);
     },
     151.0f / W, 1.0f / W},
    {"screen separation of overlapping panels",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(t.addPanel("back", {-20, 0, -100}, 100, 100)),
               t.target(t.addPanel("front", {20, 0, -90}, 100, 100))};
         return new PAScreenSeparationEvaluator(sm, W, H);
     },
     0, 0},
    {"in view volume fully inside",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(t.addBox("ahead", {0, 0, -300}, {100, 100, 100}))};
         return new PAInViewVolumeEvaluator(sm, W, H);
     },
     1, 0},
    {"in view volume behind the camera",
     [](PixelMeasureTest& t, Ogre::SceneManager* sm, Targets& ts) {
         ts = {t.target(t.addBox("behind", {0, 0, 300}, {100, 100, 100}))};
         return new PAInViewVolumeEvaluator(sm, W, H);
     },
     0, 0},
};

} // namespace

TEST_P(PixelMeasureCaseTest, MeasuresTheKnownAnswer)
{
    const MeasureCase& c = GetParam();
    Targets measured;
    std::unique_ptr<ZOVPASoftConstraintEvaluator> evaluator(c.make(*this, sm, measured));
    EXPECT_NEAR(measure(*evaluator, measured), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Measures, PixelMeasureCaseTest, ::testing::ValuesIn(measureCases),
                         qem::test::CaseName());

// The occlusion measure leaves the other parts of the target's object out of its picture only: another
// object still hides, and afterwards each part shows as it did, a part the author hid staying hidden.
TEST_F(PixelMeasureTest, OcclusionLeavesOutTheOtherPartsOfTheTargetsObjectForItsPictureOnly)
{
    Ogre::Entity* far = addBox("far", {0, 0, -300}, {100, 100, 100});
    Ogre::Entity* wall = addBox("wall", {-50, 0, -150}, {100, 200, 20}); // before the left half
    Ogre::Entity* hiddenPart = addBox("hidden part", {0, 0, -100}, {10, 10, 10});
    addBox("screen", {50, 0, -150}, {100, 200, 20}); // another object, before the right half
    oneObject({far, wall, hiddenPart});
    hiddenPart->setVisible(false);
    std::vector<ZOVTarget*> measured{target(far)};
    PAOcclusionEvaluator occlusion(sm, W, H);

    EXPECT_NEAR(measure(occlusion, measured), 0.5f, 1.0f / 60);
    EXPECT_TRUE(wall->getVisible());
    EXPECT_FALSE(hiddenPart->getVisible());
}

TEST_F(PixelMeasureTest, ATargetOutOfViewIsNotMeasured)
{
    // Behind the camera: no pixel of it reaches the image. Looking all around, the view-volume measure still
    // sees it, wholly outside the view volume.
    Targets one = {target(addBox("behind", {0, 0, 300}, {100, 100, 100}))};
    Targets two = {one[0], target(addBox("ahead", {0, 0, -300}, {100, 100, 100}))};
    Targets twoUnseen = {target(addBox("behind too", {0, 300, 300}, {100, 100, 100})), one[0]};
    struct
    {
        const char* name;
        std::unique_ptr<ZOVPASoftConstraintEvaluator> evaluator;
        Targets* targets;
        float expected;
    } cases[] = {
        {"size", std::make_unique<PASizeEvaluator>(sm, W, H), &one, 0},
        {"width", std::make_unique<PAWidthEvaluator>(sm, W, H), &one, -1},
        {"height", std::make_unique<PAHeightEvaluator>(sm, W, H), &one, -1},
        {"framing", std::make_unique<PAFramingEvaluator>(sm, W, H, 0, 0, 1, 1), &one, -1},
        {"distance", std::make_unique<PADistanceEvaluator>(sm, W, H), &one, -1},
        {"occlusion", std::make_unique<PAOcclusionEvaluator>(sm, W, H), &one, -1},
        {"separation, first unseen", std::make_unique<PAScreenSeparationEvaluator>(sm, W, H), &two, -1},
        {"separation, both unseen", std::make_unique<PAScreenSeparationEvaluator>(sm, W, H), &twoUnseen, -1},
        {"relative location, first unseen",
         std::make_unique<PARelativeSpatialLocationEvaluator>(sm, W, H, RSD_LEFT), &two, -1},
        {"in front, first unseen", std::make_unique<PARelativeSpatialLocationEvaluator>(sm, W, H, RSD_FRONT),
         &two, -1},
        {"in view volume", std::make_unique<PAInViewVolumeEvaluator>(sm, W, H), &one, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(measure(*c.evaluator, *c.targets), c.expected);
        EXPECT_EQ(c.evaluator->getCamera()->getProjectionType(), Ogre::PT_PERSPECTIVE);
    }
}

TEST_F(PixelMeasureTest, RelativeLocationReadsEachSideAndReturnsToPerspective)
{
    // Left and right, above and below: two panels 100 units away. In front and behind: two boxes on the
    // viewing axis, the first nearer.
    ZOVTarget* left = target(addPanel("left", {-100, 0, -100}, 60, 60));
    ZOVTarget* right = target(addPanel("right", {100, 0, -100}, 60, 60));
    ZOVTarget* above = target(addPanel("above", {0, 80, -200}, 60, 60));
    ZOVTarget* below = target(addPanel("below", {0, -80, -200}, 60, 60));
    ZOVTarget* nearer = target(addBox("nearer", {0, 0, -300}, {100, 100, 100}));
    ZOVTarget* farther = target(addBox("farther", {0, 0, -550}, {100, 100, 100}));
    struct
    {
        RelativeSpatialDescriptor descriptor;
        ZOVTarget* first;
        ZOVTarget* second;
        float expected;
    } cases[] = {
        {RSD_LEFT, left, right, 1},      {RSD_LEFT, right, left, 0},       {RSD_RIGHT, right, left, 1},
        {RSD_RIGHT, left, right, 0},     {RSD_ABOVE, above, below, 1},     {RSD_ABOVE, below, above, 0},
        {RSD_BELOW, below, above, 1},    {RSD_BELOW, above, below, 0},     {RSD_FRONT, nearer, farther, 1},
        {RSD_FRONT, farther, nearer, 0}, {RSD_BEHIND, farther, nearer, 1}, {RSD_BEHIND, nearer, farther, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "descriptor " << c.descriptor << ", first " << c.first->getOgreEntity()->getName());
        PARelativeSpatialLocationEvaluator evaluator(sm, W, H, c.descriptor);
        Targets pair = {c.first, c.second};
        EXPECT_FLOAT_EQ(measure(evaluator, pair), c.expected);
        EXPECT_EQ(evaluator.getCamera()->getProjectionType(), Ogre::PT_PERSPECTIVE);
    }
}

TEST_F(PixelMeasureTest, RelativeLocationCountsTheShareBeyondTheWholeSecondTarget)
{
    // The first panel covers columns 50 to 199, the second, drawn over it, columns 125 to 274: half of the
    // first lies left of all of the second.
    Targets pair = {target(addPanel("first", {-50, 0, -100}, 100, 40)),
                    target(addPanel("second", {0, 0, -100}, 100, 100))};
    PARelativeSpatialLocationEvaluator evaluator(sm, W, H, RSD_LEFT);
    EXPECT_NEAR(measure(evaluator, pair), 0.5f, 1.0f / 150);
}

TEST_F(PixelMeasureTest, ImagesHaveTheSizeOfTheirTexture)
{
    PASizeEvaluator size(sm, W, H);
    PAInViewVolumeEvaluator inView(sm, W, H);
    EXPECT_EQ(size.getImage()->getWidth(), 400u);
    EXPECT_EQ(size.getImage()->getHeight(), 300u);
    EXPECT_EQ(size.getImage()->getFormat(), Ogre::PF_L8);
    EXPECT_EQ(inView.getImage()->getWidth(), 400u);
    EXPECT_EQ(inView.getImage()->getHeight(), 400u);
    EXPECT_EQ(inView.getImage()->getFormat(), Ogre::PF_R8G8B8);
    EXPECT_EQ(size.getCamera(), inView.getCamera());
    EXPECT_EQ(size.getCamera()->getName(), "ZOVOffScreenCamera");

    // A texture made at one size is reused at that size by later measures that ask for another.
    PAWidthEvaluator smaller(sm, 200, 100);
    EXPECT_EQ(smaller.getRenderTexture(), size.getRenderTexture());
    EXPECT_EQ(smaller.getImage()->getWidth(), 400u);
    EXPECT_EQ(smaller.getImage()->getHeight(), 300u);
}
