// The one owner of the engine's objects (what a problem, a constraint and the engine record point to), and
// the one factory of constraints.

#include "HeadlessOgre.h"

#include "ConstraintFactory.h"
#include "EngineOwnership.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreEntity.h>

#include <memory>

namespace {

int constraintsAlive = 0;
int measuresAlive = 0;
int enginePartsAlive = 0;

/// A constraint and a measure that count how many of them live.
struct CountingConstraint : OcclusionConstraint
{
    CountingConstraint(const std::string& id, ZOVTarget* target)
        : OcclusionConstraint(id, target, 0, 0, 1, 1, 0, 0)
    {
        ++constraintsAlive;
        softEvaluator = new CountingMeasure();
    }
    ~CountingConstraint() override { --constraintsAlive; }

    struct CountingMeasure : ZOVSoftConstraintEvaluator
    {
        CountingMeasure() { ++measuresAlive; }
        ~CountingMeasure() override { --measuresAlive; }
        float evaluate(ZOVCamera*, std::vector<ZOVTarget*>*) override { return 0; }
    };
};

class ProblemOwnership : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        constraintsAlive = measuresAlive = 0;
        statue = new ZOVTarget(addCube("Statue", Ogre::Vector3(0, 0, 0)));
        vase = new ZOVTarget(addCube("Vase", Ogre::Vector3(300, 0, 0)));
        // An item's four constraints share its target, as the stop-viewpoint dialog makes them.
        for (const char* id : {"Occlusion 0", "InView 0", "Size 0", "Orientation 0"})
            problem.addConstraint(new CountingConstraint(id, statue));
        problem.addConstraint(new CountingConstraint("Occlusion 1", vase));
        // A pair on both.
        problem.addConstraint(new ScreenSeparationConstraint("Apart", statue, vase, 0.5f, 0, 1, 1, 0, 0));
    }
    void TearDown() override
    {
        scopelet::releaseConstraints(problem);
        EXPECT_EQ(constraintsAlive, 0);
        EXPECT_EQ(measuresAlive, 0);
        HeadlessOgreTest::TearDown();
    }

    ZOVTarget* statue = nullptr;
    ZOVTarget* vase = nullptr;
    ZOVProblem problem;
};

TEST_F(ProblemOwnership, ReleasingAConstraintFreesItWithItsMeasureAndKeepsTargetsStillInUse)
{
    scopelet::releaseConstraint(problem, "Occlusion 1");
    EXPECT_EQ(constraintsAlive, 4);
    EXPECT_EQ(measuresAlive, 4);
    EXPECT_EQ(problem.constraints.count("Occlusion 1"), 0u);
    // The pair still uses the vase's target.
    ASSERT_EQ(problem.targets.count("Vase"), 1u);
    EXPECT_EQ(problem.targets.at("Vase").target, vase);
    EXPECT_EQ(vase->getOgreEntity()->getName(), "Vase");

    for (const char* id : {"Occlusion 0", "InView 0", "Size 0"})
        scopelet::releaseConstraint(problem, id);
    EXPECT_EQ(constraintsAlive, 1);
    ASSERT_EQ(problem.targets.count("Statue"), 1u);
    EXPECT_EQ(problem.constraints.at("Orientation 0")->getTargets()[0]->getOgreEntity()->getName(), "Statue");

    scopelet::releaseConstraint(problem, "Apart");
    scopelet::releaseConstraint(problem, "Orientation 0");
    EXPECT_EQ(constraintsAlive, 0);
    EXPECT_EQ(measuresAlive, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

TEST_F(ProblemOwnership, AnUnknownIdChangesNothing)
{
    scopelet::releaseConstraint(problem, "Occlusion 7");
    EXPECT_EQ(problem.constraints.size(), 6u);
    EXPECT_EQ(constraintsAlive, 5);
}

TEST_F(ProblemOwnership, ReleasingAllFreesEveryConstraintAndMeasure)
{
    scopelet::releaseConstraints(problem);
    EXPECT_EQ(constraintsAlive, 0);
    EXPECT_EQ(measuresAlive, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

TEST_F(ProblemOwnership, ReplacedBoundsFreeTheOldBoxesOnceAndKeepThoseStillUsed)
{
    // An older problem shares one box between its bounds: it is freed once.
    auto* shared = new Ogre::AxisAlignedBox(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    problem.setProblemBounds(shared, shared, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                             Ogre::Radian(1));
    auto* position = new Ogre::AxisAlignedBox(Ogre::Vector3(0, 1.7f, 0), Ogre::Vector3(6, 1.71f, 4));
    auto* lookAt = new Ogre::AxisAlignedBox(Ogre::Vector3(1, 0, 1), Ogre::Vector3(2, 1, 2));
    scopelet::replaceProblemBounds(problem, position, lookAt, Ogre::Radian(0), Ogre::Radian(0),
                                   Ogre::Radian(0.5f), Ogre::Radian(0.9f));
    EXPECT_EQ(problem.positionBox, position);
    EXPECT_EQ(problem.lookAtBox, lookAt);
    EXPECT_FLOAT_EQ(problem.minFOVy, 0.5f);
    EXPECT_FLOAT_EQ(problem.maxFOVy, 0.9f);

    // A box given again stays; the one replaced goes.
    auto* nearer = new Ogre::AxisAlignedBox(Ogre::Vector3(1, 0, 1), Ogre::Vector3(1.5f, 1, 1.5f));
    scopelet::replaceProblemBounds(problem, position, nearer, Ogre::Radian(0), Ogre::Radian(0),
                                   Ogre::Radian(0.5f), Ogre::Radian(0.9f));
    EXPECT_EQ(problem.positionBox->getMaximum(), Ogre::Vector3(6, 1.71f, 4));
    EXPECT_EQ(problem.lookAtBox, nearer);

    scopelet::replaceProblemBounds(problem, nullptr, nullptr, Ogre::Radian(0), Ogre::Radian(0),
                                   Ogre::Radian(0), Ogre::Radian(0));
}

// A problem freed whole: every constraint and measure, each shared target and box once (the sanitizer run
// reports a second free).
TEST_F(ProblemOwnership, ReleasingAProblemFreesEverythingItPointsToOnce)
{
    auto* freed = new ZOVProblem("freed");
    auto* shared = new Ogre::AxisAlignedBox(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    freed->setProblemBounds(shared, shared, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                            Ogre::Radian(1));
    auto* target = new ZOVTarget(addCube("Bust", Ogre::Vector3(0, 0, 600)));
    for (const char* id : {"Occlusion 2", "Size 2"})
        freed->addConstraint(new CountingConstraint(id, target));
    EXPECT_EQ(constraintsAlive, 7);
    scopelet::releaseProblem(freed);
    EXPECT_EQ(constraintsAlive, 5);
    EXPECT_EQ(measuresAlive, 5);
    scopelet::releaseProblem(nullptr);
}

TEST_F(ProblemOwnership, ALooseConstraintGoesWithItsMeasureAndTargets)
{
    auto* loose = new CountingConstraint("Loose", new ZOVTarget(addCube("Urn", Ogre::Vector3(0, 0, -600))));
    EXPECT_EQ(constraintsAlive, 6);
    scopelet::freeLooseConstraint(loose);
    EXPECT_EQ(constraintsAlive, 5);
    EXPECT_EQ(measuresAlive, 5);
    scopelet::freeLooseConstraint(nullptr);
}

TEST_F(ProblemOwnership, AnEvaluatorsSetUpReplacesMeasuresThroughTheOwner)
{
    ZOVConstraint& constraint = *problem.constraints.at("Occlusion 1");
    scopelet::releaseMeasures(constraint);
    EXPECT_EQ(constraint.softEvaluator, nullptr);
    EXPECT_EQ(constraint.hardEvaluator, nullptr);
    EXPECT_EQ(measuresAlive, 4);
    scopelet::releaseMeasures(constraint); // nothing left to free
    EXPECT_EQ(measuresAlive, 4);
}

TEST(EngineOwnership, ReleasingTheRecordFreesItsSolverAndEvaluatorButNotItsProblem)
{
    struct CountingSolver : PSOSolver
    {
        CountingSolver() : PSOSolver("s") { ++enginePartsAlive; }
        ~CountingSolver() override { --enginePartsAlive; }
    };
    struct CountingEvaluator : ZOVCameraEvaluator
    {
        CountingEvaluator() : ZOVCameraEvaluator(nullptr, "e", "Counting") { ++enginePartsAlive; }
        ~CountingEvaluator() override { --enginePartsAlive; }
        bool setupEvaluation(ZOVProblem*) override { return true; }
        bool cleanupEvaluation() override { return true; }
    };
    enginePartsAlive = 0;
    ZOVProblem stops;
    auto* engine = new ZovCore();
    engine->setSolver(new CountingSolver());
    engine->setCameraEvaluator(new CountingEvaluator());
    engine->setProblem(&stops); // a stop's, not the record's
    EXPECT_EQ(enginePartsAlive, 2);
    scopelet::releaseEngine(engine);
    EXPECT_EQ(enginePartsAlive, 0);
    scopelet::releaseEngine(nullptr);
}

// ---------------------------------------------------------------------------------------------------------

class ConstraintFactory : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        first = std::make_unique<ZOVTarget>(addCube("First", Ogre::Vector3(0, 0, 0)));
        second = std::make_unique<ZOVTarget>(addCube("Second", Ogre::Vector3(300, 0, 0)));
    }

    std::unique_ptr<ZOVTarget> first;
    std::unique_ptr<ZOVTarget> second;
};

TEST_F(ConstraintFactory, EachKindIsMadeWithTheValuesItTakes)
{
    const struct
    {
        ZOVConstraintType type;
        const std::string& name;
        bool pair;
    } cases[] = {{ZOV_IN_VIEW_VOLUME, InViewVolumeConstraint::STRING_TYPE, false},
                 {ZOV_ORIENTATION, OrientationConstraint::STRING_TYPE, false},
                 {ZOV_DISTANCE_TO_CAMERA, DistanceToCameraConstraint::STRING_TYPE, false},
                 {ZOV_SIZE, SizeConstraint::STRING_TYPE, false},
                 {ZOV_OCCLUSION, OcclusionConstraint::STRING_TYPE, false},
                 {ZOV_WIDTH, WidthConstraint::STRING_TYPE, false},
                 {ZOV_HEIGHT, HeightConstraint::STRING_TYPE, false},
                 {ZOV_SCREEN_SEPARATION, ScreenSeparationConstraint::STRING_TYPE, true},
                 {ZOV_RELATIVE_SPATIAL_LOCATION, RelativeSpatialLocationConstraint::STRING_TYPE, true},
                 {ZOV_FRAMING, FramingConstraint::STRING_TYPE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scopelet::pairKind(c.type), c.pair);
        scopelet::ConstraintValues values;
        values.id = "made";
        values.type = c.type;
        values.first = first.get();
        values.second = c.pair ? second.get() : nullptr;
        values.desired = 0.5f;
        values.min = 0.25f;
        values.max = 0.75f;
        values.weight = 2;
        values.startTime = 1;
        values.endTime = 3;
        values.horizontal = true;
        values.descriptor = RSD_ABOVE;
        values.upperLeft = Ogre::Vector2(0.1f, 0.2f);
        values.lowerRight = Ogre::Vector2(0.8f, 0.9f);
        const std::unique_ptr<ZOVConstraint> made(scopelet::makeConstraint(values));
        EXPECT_EQ(made->type, c.type);
        EXPECT_EQ(made->getStringConstraintType(), c.name);
        EXPECT_EQ(made->id, "made");
        EXPECT_FLOAT_EQ(made->desiredValue, 0.5f);
        // The in-view-volume range is fixed, whatever is given.
        EXPECT_FLOAT_EQ(made->minValue, c.type == ZOV_IN_VIEW_VOLUME ? 0.0f : 0.25f);
        EXPECT_FLOAT_EQ(made->maxValue, c.type == ZOV_IN_VIEW_VOLUME ? 1.0f : 0.75f);
        EXPECT_FLOAT_EQ(made->weight, 2);
        EXPECT_FLOAT_EQ(made->startTime, 1);
        EXPECT_FLOAT_EQ(made->endTime, 3);
        ASSERT_EQ(made->targets.size(), c.pair ? 2u : 1u);
        EXPECT_EQ(made->targets[0], first.get());
        if (c.pair) {
            EXPECT_EQ(made->targets[1], second.get());
        }
        if (auto* oriented = dynamic_cast<OrientationConstraint*>(made.get())) {
            EXPECT_TRUE(oriented->horizontal);
        }
        if (auto* located = dynamic_cast<RelativeSpatialLocationConstraint*>(made.get())) {
            EXPECT_EQ(located->descriptor, RSD_ABOVE);
        }
        if (auto* framed = dynamic_cast<FramingConstraint*>(made.get())) {
            EXPECT_EQ(framed->upperLeft, Ogre::Vector2(0.1f, 0.2f));
            EXPECT_EQ(framed->lowerRight, Ogre::Vector2(0.8f, 0.9f));
        }
    }
}

TEST_F(ConstraintFactory, AKindOutsideTheTenMakesADistanceConstraint)
{
    scopelet::ConstraintValues values;
    values.type = static_cast<ZOVConstraintType>(42);
    values.first = first.get();
    const std::unique_ptr<ZOVConstraint> made(scopelet::makeConstraint(values));
    EXPECT_EQ(made->type, ZOV_DISTANCE_TO_CAMERA);
}

} // namespace
