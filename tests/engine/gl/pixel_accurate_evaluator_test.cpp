// The pixel-accurate evaluator on a real renderer: what its set-up attaches and keeps, what it prints, what
// it leaves behind, how it survives a scene reset, and a short search that it guides.

#include "../EngineDoubles.h"
#include "GeometricFirstLazyEvaluator.h"
#include "PAMeasures.h"
#include "PixelAccurateEvaluator.h"
#include "PixelScene.h"
#include "ZovCore.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTarget.h>
#include <OgreRenderTargetListener.h>
#include <OgreString.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using qem::test::FixedMeasure;
using qem::test::PixelSceneTest;

namespace {

/// A box in the middle of the view and one to its right, with one constraint of every kind.
class PixelAccurateEvaluatorTest : public PixelSceneTest
{
protected:
    void SetUp() override
    {
        PixelSceneTest::SetUp();
        box = addBox("box", {0, 0, -150}, {100, 100, 100});
        other = addBox("other", {250, 0, -300}, {100, 100, 100});
        ZOVTarget* t = target(box);
        ZOVTarget* o = target(other);
        add(new InViewVolumeConstraint("0 in view", t, 1, 1, 0, 0));
        add(new OrientationConstraint("1 orientation", t, Ogre::Radian(0), Ogre::Radian(0),
                                      Ogre::Radian(3.2f), true, 1, 0, 0));
        add(new DistanceToCameraConstraint("2 distance", t, 100, 0, 1000, 1, 0, 0));
        add(new SizeConstraint("3 size", t, 0.1875f, 0, 1, 1, 0, 0));
        add(new OcclusionConstraint("4 occlusion", t, 0, 0, 1, 1, 0, 0));
        add(new WidthConstraint("5 width", t, 0.5f, 0, 1, 1, 0, 0));
        add(new HeightConstraint("6 height", t, 0.5f, 0, 1, 1, 0, 0));
        add(new ScreenSeparationConstraint("7 separation", t, o, 0.1f, 0, 1, 1, 0, 0));
        add(new RelativeSpatialLocationConstraint("8 relative", t, o, RSD_LEFT, 1, 0, 1, 1, 0, 0));
        add(new FramingConstraint("9 framing", t, {0, 0}, {1, 1}, 1, 0, 1, 1, 0, 0));
    }

    void TearDown() override
    {
        if (sm)
            evaluator.cleanupEvaluation();
        PixelSceneTest::TearDown();
    }

    void add(ZOVConstraint* constraint)
    {
        constraints.emplace_back(constraint);
        problem.addConstraint(constraint);
    }

    std::vector<ZOVSoftConstraintEvaluator*> measures() const
    {
        std::vector<ZOVSoftConstraintEvaluator*> result;
        for (const auto& entry : problem.constraints)
            result.push_back(entry.second->softEvaluator);
        return result;
    }

    /// What a call writes to standard output.
    template <typename Call> std::string printed(Call call)
    {
        ::testing::internal::CaptureStdout();
        call();
        return ::testing::internal::GetCapturedStdout();
    }

    Ogre::Entity* box = nullptr;
    Ogre::Entity* other = nullptr;
    std::vector<std::unique_ptr<ZOVConstraint>> constraints;
    ZOVProblem problem;
    PixelAccurateEvaluator evaluator{nullptr, "QEM Evaluator"};
};

/// The number of techniques of a scheme in a material.
int techniquesOf(const std::string& material, const std::string& scheme)
{
    int count = 0;
    for (const Ogre::Technique* technique :
         Ogre::MaterialManager::getSingleton().getByName(material)->getTechniques())
        count += technique->getSchemeName() == scheme;
    return count;
}

} // namespace

TEST_F(PixelAccurateEvaluatorTest, SetUpGivesEachKindItsMeasureAndCleanUpTakesThemAway)
{
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    const std::string out = printed([&] { EXPECT_TRUE(evaluator.setupEvaluation(&problem)); });
    EXPECT_EQ(out.rfind("Setup evaluation.\n", 0), 0u);
    EXPECT_EQ(problem.getCameraEvaluator(), &evaluator);
    EXPECT_EQ(evaluator.getType(), "PixelAccurateEvaluator");

    const std::vector<ZOVSoftConstraintEvaluator*> m = measures();
    EXPECT_TRUE(dynamic_cast<PAInViewVolumeEvaluator*>(m[0]));
    EXPECT_TRUE(dynamic_cast<HorizontalOrientationEvaluator*>(m[1]));
    EXPECT_TRUE(dynamic_cast<PADistanceEvaluator*>(m[2]));
    EXPECT_TRUE(dynamic_cast<PASizeEvaluator*>(m[3]));
    EXPECT_TRUE(dynamic_cast<PAOcclusionEvaluator*>(m[4]));
    EXPECT_TRUE(dynamic_cast<PAWidthEvaluator*>(m[5]));
    EXPECT_TRUE(dynamic_cast<PAHeightEvaluator*>(m[6]));
    EXPECT_TRUE(dynamic_cast<PAScreenSeparationEvaluator*>(m[7]));
    EXPECT_TRUE(dynamic_cast<PARelativeSpatialLocationEvaluator*>(m[8]));
    EXPECT_TRUE(dynamic_cast<PAFramingEvaluator*>(m[9]));
    // Without a window the renderer made by itself, the images are 400 x 300, the square one 400 x 400.
    EXPECT_EQ(static_cast<PASizeEvaluator*>(m[3])->getImage()->getWidth(), 400u);
    EXPECT_EQ(static_cast<PASizeEvaluator*>(m[3])->getImage()->getHeight(), 300u);
    EXPECT_EQ(static_cast<PAInViewVolumeEvaluator*>(m[0])->getImage()->getHeight(), 400u);

    // The box fills 150 x 150 pixels as the size constraint wants, and the set-up's measures score it.
    ZOVCamera camera(view);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "3 size"), 1);

    const std::string cleanup = printed([&] { EXPECT_TRUE(evaluator.cleanupEvaluation()); });
    for (ZOVSoftConstraintEvaluator* measure : measures())
        EXPECT_EQ(measure, nullptr);
    EXPECT_NE(cleanup.find("Cleaning up.\n"), std::string::npos);
    EXPECT_NE(cleanup.find("Cleanup evaluation.\n"), std::string::npos);
    // What it renders with stays for the next computation.
    auto& textures = Ogre::TextureManager::getSingleton();
    for (const char* name :
         {"ZOV_OSR_Color_RenderTarget", "ZOV_OSR_Color_RenderTarget_PassZero",
          "ZOV_OSR_ColorCube_RenderTarget", "ZOV_OSR_Depth_RenderTarget", "ZOV_OSR_Luminance_RenderTarget"})
        EXPECT_TRUE(textures.resourceExists(name, Ogre::RGN_DEFAULT)) << name;
    EXPECT_TRUE(sm->hasCamera("ZOVOffScreenCamera"));
}

TEST_F(PixelAccurateEvaluatorTest, ASecondSetUpKeepsItsMeasuresAndReusesTheTextures)
{
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);
    const std::vector<ZOVSoftConstraintEvaluator*> first = measures();

    // Without a clean-up between them, a set-up makes no measure and touches no texture.
    const std::string again = printed([&] { evaluator.setupEvaluation(&problem); });
    EXPECT_EQ(measures(), first);
    EXPECT_EQ(again, "Setup evaluation.\n");

    // After one, new measures find every texture in place.
    evaluator.cleanupEvaluation();
    const std::string next = printed([&] { evaluator.setupEvaluation(&problem); });
    EXPECT_NE(next.find("Restored old texture: ZOV_OSR_Luminance_RenderTarget\n"), std::string::npos);
    EXPECT_NE(next.find("Restored old texture: ZOV_OSR_ColorCube_RenderTarget\n"), std::string::npos);
    EXPECT_EQ(next.find("Created new texture"), std::string::npos);
}

TEST_F(PixelAccurateEvaluatorTest, AfterAGeometricComputationOnlyOrientationKeepsItsMeasure)
{
    // The geometric evaluator's clean-up leaves its bounding-box measures on the constraints; measuring
    // boxes instead of pixels would silently give its results under this evaluator.
    GeometricFirstLazyEvaluator geometric(sm, "QEM Evaluator");
    geometric.setupEvaluation(&problem);
    geometric.cleanupEvaluation();
    ZOVSoftConstraintEvaluator* orientation = problem.constraints["1 orientation"]->softEvaluator;
    ASSERT_TRUE(dynamic_cast<HorizontalOrientationEvaluator*>(orientation));

    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);
    EXPECT_EQ(problem.constraints["1 orientation"]->softEvaluator, orientation);
    for (const char* id : {"0 in view", "2 distance", "3 size", "4 occlusion"})
        EXPECT_TRUE(dynamic_cast<ZOVPASoftConstraintEvaluator*>(problem.constraints[id]->softEvaluator))
            << id;

    // A measure that is not this evaluator's kind for the constraint is replaced too.
    evaluator.cleanupEvaluation();
    problem.constraints["1 orientation"]->softEvaluator = new VerticalOrientationEvaluator();
    problem.constraints["5 width"]->softEvaluator = new FixedMeasure(0.5f);
    evaluator.setupEvaluation(&problem);
    EXPECT_TRUE(
        dynamic_cast<HorizontalOrientationEvaluator*>(problem.constraints["1 orientation"]->softEvaluator));
    EXPECT_TRUE(dynamic_cast<PAWidthEvaluator*>(problem.constraints["5 width"]->softEvaluator));
}

TEST_F(PixelAccurateEvaluatorTest, EveryMaterialGetsOneTechniquePerSchemeHoweverManyMeasuresAreMade)
{
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    for (int computation = 0; computation < 3; ++computation) {
        evaluator.setupEvaluation(&problem);
        if (computation < 2)
            evaluator.cleanupEvaluation();
    }
    // While the measures live, each material draws with one technique of each scheme.
    for (const char* material : {"BaseWhite", "BaseWhiteNoLighting"}) {
        SCOPED_TRACE(material);
        EXPECT_EQ(techniquesOf(material, "ZOV_OSR_Null_Scheme"), 1);
        EXPECT_EQ(techniquesOf(material, "ZOV_OSR_Blue_Scheme"), 1);
    }
    // The off-screen materials keep their own technique of the scheme they are drawn in, and only that one.
    EXPECT_EQ(techniquesOf("ZOV_OSR_Size", "ZOV_OSR_Null_Scheme"), 1);
    EXPECT_EQ(techniquesOf("ZOV_OSR_Occlusion", "ZOV_OSR_Blue_Scheme"), 1);
}

namespace {

/// Each material's techniques, by scheme name and the colours of their last pass, as an export reads them.
std::map<std::string, std::vector<std::string>> materialTechniques()
{
    std::map<std::string, std::vector<std::string>> all;
    auto resources = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (resources.hasMoreElements()) {
        auto material = Ogre::static_pointer_cast<Ogre::Material>(resources.getNext());
        for (const Ogre::Technique* technique : material->getTechniques()) {
            std::ostringstream text;
            text << technique->getSchemeName();
            if (technique->getNumPasses())
                text << " " << technique->getPasses().back()->getDiffuse() << " "
                     << technique->getPasses().back()->getNumTextureUnitStates();
            all[material->getName()].push_back(text.str());
        }
    }
    return all;
}

/// The names of the root node's children, which an export of the whole scene walks.
std::vector<std::string> sceneGraph(Ogre::SceneManager* sceneManager)
{
    std::vector<std::string> names;
    for (const Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
        names.push_back(child->getName());
    return names;
}

} // namespace

// A computation leaves the materials and the scene as it found them, however it ends: whoever reads a
// material afterwards (an export writes its last technique) finds no technique of the measures, and whoever
// walks the scene finds no node of theirs. What is the measures' own (the textures, the camera) stays for the
// next one.
TEST_F(PixelAccurateEvaluatorTest, AComputationLeavesTheMaterialsAndTheSceneAsItFoundThem)
{
    Ogre::MaterialPtr own = Ogre::MaterialManager::getSingleton().create("Test/Textured", Ogre::RGN_DEFAULT);
    own->getTechnique(0)->getPass(0)->createTextureUnitState("duck.png");
    own->load();
    box->setMaterial(own);
    const auto materials = materialTechniques();
    const std::vector<std::string> graph = sceneGraph(sm);
    ZOVCamera camera(view);

    struct Case
    {
        const char* name;
        std::function<void()> compute;
    };
    const Case cases[] = {
        {"a computation set up and cleaned up",
         [&] {
             evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
             evaluator.setupEvaluation(&problem);
             evaluator.evaluateCamera(&camera);
             evaluator.cleanupEvaluation();
         }},
        {"measures made and dropped on their own",
         [&] {
             std::vector<ZOVTarget*> on{target(box)};
             PAOcclusionEvaluator(sm, 400, 300).evaluate(&camera, &on);
             PAInViewVolumeEvaluator(sm, 400, 300).evaluate(&camera, &on);
         }},
        {"a geometric set-up that replaces the measures",
         [&] {
             evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
             evaluator.setupEvaluation(&problem);
             GeometricFirstLazyEvaluator geometric(sm, "QEM Evaluator");
             geometric.setupEvaluation(&problem);
             geometric.cleanupEvaluation();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.compute();
        EXPECT_EQ(materialTechniques(), materials);
        EXPECT_EQ(sceneGraph(sm), graph);
        EXPECT_EQ(box->getSubEntities()[0]->getMaterial(), own);
        EXPECT_TRUE(sm->hasCamera("ZOVOffScreenCamera"));
    }
    // The next computation finds its camera and draws as before.
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "3 size"), 1);
    evaluator.cleanupEvaluation();
    box->setMaterialName("BaseWhite");
    own.reset();
    Ogre::MaterialManager::getSingleton().remove("Test/Textured", Ogre::RGN_DEFAULT);
}

namespace {

/// A render target that fails as it is drawn, as a renderer can.
class FailingDraw : public Ogre::RenderTargetListener
{
public:
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent&) override
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "the draw failed", "FailingDraw");
    }
};

} // namespace

// A rendering that fails on the way gives the target its materials and its shown box back, and takes the
// view volume it had put into the scene away again.
TEST_F(PixelAccurateEvaluatorTest, ARenderingThatFailsGivesTheTargetBack)
{
    Ogre::MaterialPtr own = Ogre::MaterialManager::getSingleton().create("Test/Own", Ogre::RGN_DEFAULT);
    box->setMaterial(own);
    box->getParentSceneNode()->showBoundingBox(true);
    ZOVCamera camera(view);
    std::vector<ZOVTarget*> on{target(box), target(other)};
    FailingDraw failing;
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<ZOVPASoftConstraintEvaluator>()> make;
    } cases[] = {
        {"size", [&] { return std::make_unique<PASizeEvaluator>(sm, 400, 300); }},
        {"occlusion", [&] { return std::make_unique<PAOcclusionEvaluator>(sm, 400, 300); }},
        {"in view", [&] { return std::make_unique<PAInViewVolumeEvaluator>(sm, 400, 300); }},
        {"separation", [&] { return std::make_unique<PAScreenSeparationEvaluator>(sm, 400, 300); }},
        {"relative",
         [&] { return std::make_unique<PARelativeSpatialLocationEvaluator>(sm, 400, 300, RSD_FRONT); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZOVPASoftConstraintEvaluator> measure = c.make();
        Ogre::RenderTarget* target = measure->getRenderTexture();
        target->addListener(&failing);
        EXPECT_THROW(measure->evaluate(&camera, &on), Ogre::Exception);
        target->removeListener(&failing);
        EXPECT_EQ(box->getSubEntities()[0]->getMaterial(), own);
        EXPECT_EQ(other->getSubEntities()[0]->getMaterialName(), "BaseWhite");
        EXPECT_TRUE(box->getParentSceneNode()->getShowBoundingBox());
        EXPECT_FALSE(sm->hasManualObject("Frustum"));
        // Once it draws again, it measures as before.
        EXPECT_NO_THROW(measure->evaluate(&camera, &on));
    }
    box->setMaterialName("BaseWhite");
    own.reset();
    Ogre::MaterialManager::getSingleton().remove("Test/Own", Ogre::RGN_DEFAULT);
}

TEST_F(PixelAccurateEvaluatorTest, TargetsGetTheirMaterialsAndShownBoxesBack)
{
    Ogre::MaterialPtr own = Ogre::MaterialManager::getSingleton().create("Test/Own", Ogre::RGN_DEFAULT);
    box->setMaterial(own);
    other->setMaterialName("BaseWhiteNoLighting");
    box->getParentSceneNode()->showBoundingBox(true);
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);

    ZOVCamera camera(view);
    evaluator.evaluateCamera(&camera);
    // Drawn without its box, which is shown again after every rendering.
    EXPECT_TRUE(box->getParentSceneNode()->getShowBoundingBox());
    EXPECT_FALSE(other->getParentSceneNode()->getShowBoundingBox());
    EXPECT_EQ(box->getSubEntities()[0]->getMaterial(), own);
    EXPECT_EQ(other->getSubEntities()[0]->getMaterialName(), "BaseWhiteNoLighting");

    evaluator.cleanupEvaluation();
    EXPECT_EQ(box->getSubEntities()[0]->getMaterial(), own);
    EXPECT_TRUE(box->getParentSceneNode()->getShowBoundingBox());
    own.reset();
    Ogre::MaterialManager::getSingleton().remove("Test/Own", Ogre::RGN_DEFAULT);
}

TEST_F(PixelAccurateEvaluatorTest, ASecondComputationWorksAfterASceneReset)
{
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    ZOVCamera camera(view);
    evaluator.setupEvaluation(&problem);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "3 size"), 1);
    evaluator.cleanupEvaluation();

    // The program's reset: every camera that is not its own goes (the off-screen one included), then the
    // scene is cleared, and the next exhibition brings its own entities.
    std::vector<std::string> foreign;
    for (const auto& entry : sm->getCameras())
        if (!Ogre::StringUtil::match(entry.first, "*QEM*"))
            foreign.push_back(entry.first);
    for (const std::string& name : foreign)
        sm->destroyCamera(name);
    ASSERT_FALSE(sm->hasCamera("ZOVOffScreenCamera"));
    sm->clearScene();
    box = addBox("box", {0, 0, -150}, {100, 100, 100});
    targets.clear();
    ZOVTarget* t = target(box);
    constraints.clear();
    problem = ZOVProblem();
    add(new SizeConstraint("3 size", t, 0.1875f, 0, 1, 1, 0, 0));
    add(new OcclusionConstraint("4 occlusion", t, 0, 0, 1, 1, 0, 0));
    look({0, 0, 0}, {0, 0, -1});

    const std::string out = printed([&] { evaluator.setupEvaluation(&problem); });
    EXPECT_NE(out.find("Restored old texture: ZOV_OSR_Luminance_RenderTarget"), std::string::npos);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "3 size"), 1);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "4 occlusion"), 1);
    evaluator.cleanupEvaluation();

    // A reset that takes the camera but leaves its node: the node is taken again.
    sm->destroyCamera("ZOVOffScreenCamera");
    ASSERT_TRUE(sm->hasSceneNode("offScreenCameraNode"));
    evaluator.setupEvaluation(&problem);
    EXPECT_FLOAT_EQ(problem.evaluateCamera(&camera, "3 size"), 1);
    EXPECT_EQ(sm->getCamera("ZOVOffScreenCamera")->getParentSceneNode(),
              sm->getSceneNode("offScreenCameraNode"));
}

TEST_F(PixelAccurateEvaluatorTest, TheLazyFitnessSkipsTargetsOutOfView)
{
    evaluator = PixelAccurateEvaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);
    ZOVCamera camera(view);
    const float all = problem.getMaxFitness();
    const float seen = evaluator.evaluateFitness(&camera, -1, all);

    // Turned away from both boxes, whose summed weights (10 and 2) take all that remains and more: nothing is
    // measured, and a best at or above what then remains is out of reach.
    look({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(evaluator.evaluateFitness(&camera, 0, all), -1);
    EXPECT_EQ(evaluator.evaluateFitness(&camera, -2, all), -1);
    EXPECT_FLOAT_EQ(evaluator.evaluateFitness(&camera, -2.5f, all), 0);
    for (ZOVSoftConstraintEvaluator* measure : measures())
        EXPECT_TRUE(measure->enabled);
    look({0, 0, 0}, {0, 0, -1});
    EXPECT_FLOAT_EQ(evaluator.evaluateFitness(&camera, -1, all), seen);
}
