// The pixel-accurate evaluator's logic that renders nothing: where a camera may stand, and the bounding-box
// orientation measures it attaches, keeps and takes away. Its renderings are tested under gl/.

#include "EngineDoubles.h"
#include "GeometricFirstLazyEvaluator.h"
#include "HeadlessOgre.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVPASoftConstraintEvaluator.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

using qem::test::BoundedProblem;
using qem::test::FixedMeasure;
using qem::test::HeadlessOgreTest;

namespace {

// Fixture for the non-rendering tests: the base fixture's headless scene plus one cube at the
// origin, wrapped as the target the orientation constraints below aim at.
class PixelAccurateLogicTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        // The base SetUp runs first; only then is the cube added through the fixture's scene and
        // owned by target for the whole test.
        target = std::make_unique<ZOVTarget>(addCube("cube", {0, 0, 0}));
    }

    std::unique_ptr<ZOVTarget> target;
};

} // namespace

// The box runs from (-1, 0, 2) to (1, 3, 4); a point on a face counts as inside, and a point just
// beyond one face counts as outside.
TEST_F(PixelAccurateLogicTest, ACameraMayStandOnlyInThePositionBox)
{
    // The first corner pair, (-1, 0, 2) to (1, 3, 4), is the box every assertion below probes.
    BoundedProblem bounded({{-1, 0, 2}, {1, 3, 4}}, {{0, 0, 0}, {0, 0, 0}});
    PixelAccurateEvaluator evaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&bounded.problem);

    EXPECT_EQ(evaluator.inFeasibleVolume(0, 1, 3), 1);
    EXPECT_EQ(evaluator.inFeasibleVolume(-1, 0, 2), 1); // faces included
    EXPECT_EQ(evaluator.inFeasibleVolume(1, 3, 4), 1);
    // Each of these three is past one face on a different axis: 1.001 > 1 on x, -0.001 < 0 on y,
    // 4.5 > 4 on z.
    EXPECT_EQ(evaluator.inFeasibleVolume(1.001f, 1, 3), 0);
    EXPECT_EQ(evaluator.inFeasibleVolume(0, -0.001f, 3), 0);
    EXPECT_EQ(evaluator.inFeasibleVolume(0, 1, 4.5f), 0);

    // The camera overload uses the camera's own position: (0.5, 2, 2) lies inside the box, while
    // (0.5, 2, 5) has z past 4.
    Ogre::Camera* camera = sm->createCamera("QEM Camera");
    ZOVCamera wrapped(camera);
    scopelet::poseCamera(camera, {0.5f, 2, 2}, {0, 0, 0}, Ogre::Radian(0), Ogre::Radian(1));
    EXPECT_EQ(evaluator.inFeasibleVolume(&wrapped), 1);
    scopelet::poseCamera(camera, {0.5f, 2, 5}, {0, 0, 0}, Ogre::Radian(0), Ogre::Radian(1));
    EXPECT_EQ(evaluator.inFeasibleVolume(&wrapped), 0);
}

// Both evaluators ask the caller's place test of a point in the position box, and only there: a point the
// test refuses is no place for a camera, one outside the box is none whatever the test says; without a test
// (the default, or after one is taken away) the box alone decides.
TEST_F(PixelAccurateLogicTest, BothEvaluatorsLetACameraStandOnlyWhereThePlaceTestAllows)
{
    BoundedProblem bounded({{-1, 0, 2}, {1, 3, 4}}, {{0, 0, 0}, {0, 0, 0}});
    PixelAccurateEvaluator pixel(sm, "QEM Evaluator");
    GeometricFirstLazyEvaluator geometric(sm, "QEM Evaluator");
    Ogre::Camera* camera = sm->createCamera("QEM Camera");
    ZOVCamera wrapped(camera);
    // The same checks run through the common base pointer on both evaluator types, so each must
    // give the same answers.
    for (ZOVCameraEvaluator* evaluator :
         {static_cast<ZOVCameraEvaluator*>(&pixel), static_cast<ZOVCameraEvaluator*>(&geometric)}) {
        SCOPED_TRACE(evaluator->getType());
        evaluator->setupEvaluation(&bounded.problem);
        std::vector<Ogre::Vector3> asked;
        // The place test records every point it is asked about and allows only negative x.
        evaluator->setPlaceTest([&asked](const Ogre::Vector3& point) {
            asked.push_back(point);
            return point.x < 0;
        });
        // (-0.5, 1, 3) is in the box and allowed, so 1; (0.5, 1, 3) is in the box but refused, so
        // 0; (-0.5, 1, 5) is past z = 4 and is turned down without asking, so asked holds only the
        // first two points.
        EXPECT_EQ(evaluator->inFeasibleVolume(-0.5f, 1, 3), 1);
        EXPECT_EQ(evaluator->inFeasibleVolume(0.5f, 1, 3), 0);
        EXPECT_EQ(evaluator->inFeasibleVolume(-0.5f, 1, 5), 0);
        EXPECT_EQ(asked, (std::vector<Ogre::Vector3>{{-0.5f, 1, 3}, {0.5f, 1, 3}})) << "the box comes first";
        // At x = 0.5 the camera is inside the box but refused by the place test; at x = -0.5 it is
        // allowed.
        scopelet::poseCamera(camera, {0.5f, 2, 2}, {0, 0, 0}, Ogre::Radian(0), Ogre::Radian(1));
        EXPECT_EQ(evaluator->inFeasibleVolume(&wrapped), 0);
        scopelet::poseCamera(camera, {-0.5f, 2, 2}, {0, 0, 0}, Ogre::Radian(0), Ogre::Radian(1));
        EXPECT_EQ(evaluator->inFeasibleVolume(&wrapped), 1);

        // An empty function takes the test away, so the point refused above now passes on the box
        // alone.
        evaluator->setPlaceTest({});
        EXPECT_EQ(evaluator->inFeasibleVolume(0.5f, 1, 3), 1);
        // Each evaluator is cleaned up before the next one is set up on the same problem.
        evaluator->cleanupEvaluation();
    }
}

// The boolean argument picks the side: true asks for a horizontal bounding-box measure and false
// for a vertical one.
TEST_F(PixelAccurateLogicTest, OrientationKeepsItsBoundingBoxMeasureOfTheRightSide)
{
    OrientationConstraint horizontal("h", target.get(), Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                                     true, 1, 0, 0);
    OrientationConstraint vertical("v", target.get(), Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                                   false, 1, 0, 0);
    OrientationConstraint stale("s", target.get(), Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1), true, 1,
                                0, 0);
    // stale starts with a measure that is not an orientation evaluator, so setup must replace it
    // with a horizontal one.
    stale.softEvaluator = new FixedMeasure(0.5f); // another evaluator's, to be destroyed
    ZOVProblem problem;
    for (ZOVConstraint* c : std::initializer_list<ZOVConstraint*>{&horizontal, &vertical, &stale})
        problem.addConstraint(c);
    PixelAccurateEvaluator evaluator(sm, "QEM Evaluator");

    evaluator.setupEvaluation(&problem);
    // Besides attaching measures, setup registers the evaluator as the problem's camera evaluator.
    EXPECT_EQ(problem.getCameraEvaluator(), &evaluator);
    // The pointer is kept so the second setup can be checked for keeping the very same object.
    ZOVSoftConstraintEvaluator* h = horizontal.softEvaluator;
    EXPECT_TRUE(dynamic_cast<HorizontalOrientationEvaluator*>(h));
    EXPECT_TRUE(dynamic_cast<VerticalOrientationEvaluator*>(vertical.softEvaluator));
    EXPECT_TRUE(dynamic_cast<HorizontalOrientationEvaluator*>(stale.softEvaluator));

    // Set up again on the same problem: kept, unless the constraint now asks for the other side.
    vertical.horizontal = true;
    // Only vertical's measure is on the wrong side now; horizontal's must stay the same object and
    // vertical's must be replaced.
    evaluator.setupEvaluation(&problem);
    EXPECT_EQ(horizontal.softEvaluator, h);
    EXPECT_TRUE(dynamic_cast<HorizontalOrientationEvaluator*>(vertical.softEvaluator));

    // Cleanup detaches the measure from every constraint, and all three end up null.
    evaluator.cleanupEvaluation();
    for (ZOVConstraint* c : std::initializer_list<ZOVConstraint*>{&horizontal, &vertical, &stale})
        EXPECT_EQ(c->softEvaluator, nullptr);
}

TEST_F(PixelAccurateLogicTest, ImagesAre400By300WithoutAWindowOfTheRenderersOwn)
{
    // Both start at 0, so a call that fails to write them cannot pass.
    int width = 0;
    int height = 0;
    PixelAccurateEvaluator::imageSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

TEST_F(PixelAccurateLogicTest, SchemesDrawNothingButNearerOpaqueObjectsInCyanOnce)
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr opaque = materials.create("Test/Opaque", Ogre::RGN_DEFAULT);
    Ogre::MaterialPtr glass = materials.create("Test/Glass", Ogre::RGN_DEFAULT);
    glass->getTechniques()[0]->getPasses()[0]->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Counts the material's techniques in the given scheme, expects exactly one, and returns the
    // first pass of the last match, or null when there is none.
    const auto only = [](const Ogre::MaterialPtr& material, const char* scheme) {
        const Ogre::Pass* found = nullptr;
        int count = 0;
        for (const Ogre::Technique* technique : material->getTechniques())
            if (technique->getSchemeName() == scheme) {
                ++count;
                found = technique->getPasses()[0];
            }
        EXPECT_EQ(count, 1) << material->getName() << " in " << scheme;
        return found;
    };

    // Each variant is added twice, so a repeated add must not create a second technique for the
    // same scheme.
    for (int time = 0; time < 2; ++time) {
        scopelet::addSchemeTechniques(scopelet::SchemeVariant::Null);
        scopelet::addSchemeTechniques(scopelet::SchemeVariant::NullNoDepthWrite);
        scopelet::addSchemeTechniques(scopelet::SchemeVariant::Blue);
    }
    // Every material has one technique per scheme, however often measures are made.
    const Ogre::Pass* none = only(opaque, "ZOV_OSR_Null_Scheme");
    // A depth test that always fails means the null scheme draws nothing, and lighting stays off.
    EXPECT_EQ(none->getDepthFunction(), Ogre::CMPF_ALWAYS_FAIL);
    EXPECT_FALSE(none->getLightingEnabled());

    // In the blue scheme, depth is tested less-or-equal but never written, blending adds one to
    // one, the colour is a self-illuminated (0, 1, 1), and both faces are drawn.
    const Ogre::Pass* cyan = only(opaque, "ZOV_OSR_Blue_Scheme");
    EXPECT_EQ(cyan->getDepthFunction(), Ogre::CMPF_LESS_EQUAL);
    EXPECT_FALSE(cyan->getDepthWriteEnabled());
    EXPECT_EQ(cyan->getSourceBlendFactor(), Ogre::SBF_ONE);
    EXPECT_EQ(cyan->getDestBlendFactor(), Ogre::SBF_ONE);
    EXPECT_EQ(cyan->getSelfIllumination(), Ogre::ColourValue(0, 1, 1));
    EXPECT_EQ(cyan->getCullingMode(), Ogre::CULL_NONE);

    // A transparent object hides nothing.
    EXPECT_EQ(only(glass, "ZOV_OSR_Blue_Scheme")->getDepthFunction(), Ogre::CMPF_ALWAYS_FAIL);

    // Taken away again, each material holds only the technique it was made with.
    scopelet::removeSchemeTechniques();
    for (const Ogre::MaterialPtr& material : {opaque, glass}) {
        ASSERT_EQ(material->getNumTechniques(), 1u) << material->getName();
        EXPECT_EQ(material->getTechnique(0)->getSchemeName(), Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
    }

    // The test's handles are released first, then both materials are removed from the manager so
    // no later test finds them by name.
    opaque.reset();
    glass.reset();
    materials.remove("Test/Opaque", Ogre::RGN_DEFAULT);
    materials.remove("Test/Glass", Ogre::RGN_DEFAULT);
}
