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
#include <set>

namespace {

// Raised in the counting types' constructors and lowered in their destructors. A leak leaves a
// count above the expected one, and a second free drives it below.
int constraintsAlive = 0;
int measuresAlive = 0;

/// A constraint and a measure that count how many of them live.
struct CountingConstraint : OcclusionConstraint
{
    // The constructor puts a CountingMeasure in softEvaluator. Freeing the constraint's measure
    // therefore shows in measuresAlive, and freeing the constraint itself shows in
    // constraintsAlive.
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

// The problem holds six constraints. Five of them are counting: four on the statue and one on the
// vase. The sixth, "Apart", is an uncounted pair on both, so a fresh fixture shows six constraints
// and five of each count.
class ProblemOwnership : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        // The counters are globals shared across tests, so each test starts from zero.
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
    // Whatever a test leaves in the problem is freed here, and both counts must then be zero. A
    // test that makes constraints outside this problem must therefore free them itself.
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
    // Five counted constraints become four, and the vase's target stays because "Apart" still
    // points to it.
    scopelet::releaseConstraint(problem, "Occlusion 1");
    EXPECT_EQ(constraintsAlive, 4);
    EXPECT_EQ(measuresAlive, 4);
    EXPECT_EQ(problem.constraints.count("Occlusion 1"), 0u);
    // The pair still uses the vase's target.
    ASSERT_EQ(problem.targets.count("Vase"), 1u);
    EXPECT_EQ(problem.targets.at("Vase").target, vase);
    EXPECT_EQ(vase->getOgreEntity()->getName(), "Vase");

    // Three of the statue's four go, leaving only "Orientation 0", which must still reach the
    // statue's entity through the shared target.
    for (const char* id : {"Occlusion 0", "InView 0", "Size 0"})
        scopelet::releaseConstraint(problem, id);
    EXPECT_EQ(constraintsAlive, 1);
    ASSERT_EQ(problem.targets.count("Statue"), 1u);
    EXPECT_EQ(problem.constraints.at("Orientation 0")->getTargets()[0]->getOgreEntity()->getName(), "Statue");

    // Once the last users of both targets are gone, the targets map empties too.
    scopelet::releaseConstraint(problem, "Apart");
    scopelet::releaseConstraint(problem, "Orientation 0");
    EXPECT_EQ(constraintsAlive, 0);
    EXPECT_EQ(measuresAlive, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

TEST_F(ProblemOwnership, AnUnknownIdChangesNothing)
{
    // 6 constraints, 5 of them counted, are left as they were.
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
    // Passing one box as both bounds sets up the shared case that replaceProblemBounds must free
    // only once.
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
    // The position box is passed again. Reading its maximum afterwards touches freed memory if it
    // had been freed, which the sanitizer reports.
    scopelet::replaceProblemBounds(problem, position, nearer, Ogre::Radian(0), Ogre::Radian(0),
                                   Ogre::Radian(0.5f), Ogre::Radian(0.9f));
    EXPECT_EQ(problem.positionBox->getMaximum(), Ogre::Vector3(6, 1.71f, 4));
    EXPECT_EQ(problem.lookAtBox, nearer);

    // Null bounds free the boxes still held, so the test ends without leaking them.
    scopelet::replaceProblemBounds(problem, nullptr, nullptr, Ogre::Radian(0), Ogre::Radian(0),
                                   Ogre::Radian(0), Ogre::Radian(0));
}

// A problem freed whole: every constraint and measure, each shared target and box once (the sanitizer run
// reports a second free).
TEST_F(ProblemOwnership, ReleasingAProblemFreesEverythingItPointsToOnce)
{
    // Apart from the fixture's problem, it holds its own box shared by both bounds and its own
    // target shared by two counted constraints.
    auto* freed = new ZOVProblem("freed");
    auto* shared = new Ogre::AxisAlignedBox(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    freed->setProblemBounds(shared, shared, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                            Ogre::Radian(1));
    auto* target = new ZOVTarget(addCube("Bust", Ogre::Vector3(0, 0, 600)));
    for (const char* id : {"Occlusion 2", "Size 2"})
        freed->addConstraint(new CountingConstraint(id, target));
    // Five from the fixture plus these two.
    EXPECT_EQ(constraintsAlive, 7);
    // Only the freed problem's two counted constraints go; the fixture's five remain.
    scopelet::releaseProblem(freed);
    EXPECT_EQ(constraintsAlive, 5);
    EXPECT_EQ(measuresAlive, 5);
    // The call must accept null.
    scopelet::releaseProblem(nullptr);
}

TEST_F(ProblemOwnership, ALooseConstraintGoesWithItsMeasureAndTargets)
{
    // The constraint belongs to no problem, so nothing else frees it or its new target. The count
    // goes from 5 to 6.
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
    // Frees "Occlusion 1"'s counted measure and nulls both measure pointers, leaving four
    // measures.
    scopelet::releaseMeasures(constraint);
    EXPECT_EQ(constraint.softEvaluator, nullptr);
    EXPECT_EQ(constraint.hardEvaluator, nullptr);
    EXPECT_EQ(measuresAlive, 4);
    scopelet::releaseMeasures(constraint); // nothing left to free
    EXPECT_EQ(measuresAlive, 4);
}

TEST_F(ProblemOwnership, AnAddedConstraintIsTheProblemsAndARefusedOneGoesKeepingTargetsInUse)
{
    // A fresh target on the vase's entity, owned by the new constraint.
    auto made = scopelet::ConstraintPtr(new CountingConstraint("Occlusion 9", new ZOVTarget(vase->entity)));
    ZOVConstraint* added = made.get();
    // Accepted: the problem takes the constraint, and the count rises from 5 to 6.
    EXPECT_TRUE(scopelet::addConstraint(problem, std::move(made)));
    EXPECT_EQ(problem.constraints.at("Occlusion 9"), added);
    EXPECT_EQ(constraintsAlive, 6);

    // A second "Occlusion 0" on the statue's own target: refused and freed, the target kept for the others.
    EXPECT_FALSE(scopelet::addConstraint(
        problem, scopelet::ConstraintPtr(new CountingConstraint("Occlusion 0", statue))));
    // The refused constraint was counted to 7 on creation and freed back to 6.
    EXPECT_EQ(constraintsAlive, 6);
    EXPECT_EQ(measuresAlive, 6);
    EXPECT_EQ(problem.constraints.at("InView 0")->getTargets()[0]->getOgreEntity()->getName(), "Statue");
    // Null is refused.
    EXPECT_FALSE(scopelet::addConstraint(problem, nullptr));
}

// ---------------------------------------------------------------------------------------------------------

/// An engine part that counts how many of its kind live.
int enginePartsAlive = 0;
// The engine part counters are not reset by a fixture, so each test using them zeroes
// enginePartsAlive first.
struct CountingSolver : PSOSolver
{
    CountingSolver() : PSOSolver("s") { ++enginePartsAlive; }
    ~CountingSolver() override { --enginePartsAlive; }
};
struct CountingEvaluator : ZOVCameraEvaluator
{
    CountingEvaluator() : ZOVCameraEvaluator(nullptr, "e", "Counting") { ++enginePartsAlive; }
    ~CountingEvaluator() override { --enginePartsAlive; }
    // Binding records the problem in this evaluator's set of bound problems and returns true. No
    // measures are made.
    bool setupEvaluation(ZOVProblem* problem) override
    {
        bindProblem(problem);
        return true;
    }
    bool cleanupEvaluation() override { return true; }
};

TEST(EngineOwnership, ReleasingTheRecordFreesItsSolverAndEvaluatorButNotItsProblem)
{
    enginePartsAlive = 0;
    ZOVProblem stops;
    scopelet::EnginePtr engine(new ZovCore());
    // The record takes both parts, which raises the count to 2.
    engine->setSolver(new CountingSolver());
    engine->setCameraEvaluator(new CountingEvaluator());
    engine->setProblem(&stops); // a stop's, not the record's
    EXPECT_EQ(enginePartsAlive, 2);
    engine.reset();
    EXPECT_EQ(enginePartsAlive, 0);
    // The call must accept null.
    scopelet::releaseEngine(nullptr);
}

// A problem and its evaluator know each other: whichever goes first, the other is left pointing at nothing.
TEST(EngineOwnership, AProblemAndItsEvaluatorLetGoOfEachOtherWhicheverGoesFirst)
{
    // One evaluator is bound to two problems.
    auto evaluator = std::make_unique<CountingEvaluator>();
    auto first = std::make_unique<ZOVProblem>("first");
    ZOVProblem second("second");
    evaluator->setupEvaluation(first.get());
    evaluator->setupEvaluation(&second);
    EXPECT_EQ(evaluator->getBoundProblems(), (std::set<ZOVProblem*>{first.get(), &second}));

    // Destroying a problem removes it from its evaluator's set.
    first.reset();
    EXPECT_EQ(evaluator->getBoundProblems(), std::set<ZOVProblem*>{&second});

    // Set up on another evaluator, a problem leaves the first one.
    CountingEvaluator other;
    // Binding moves: the problem leaves its previous evaluator's set.
    other.setupEvaluation(&second);
    EXPECT_TRUE(evaluator->getBoundProblems().empty());
    evaluator->setupEvaluation(&second);
    EXPECT_TRUE(other.getBoundProblems().empty());

    // A copy is bound to the same evaluator, which now lists both the original and the copy.
    const ZOVProblem copy = second;
    EXPECT_EQ(copy.getCameraEvaluator(), evaluator.get());
    EXPECT_EQ(evaluator->getBoundProblems().size(), 2u);

    // Destroying the evaluator nulls the pointer in every problem still bound to it.
    evaluator.reset();
    EXPECT_EQ(second.getCameraEvaluator(), nullptr);
    EXPECT_EQ(copy.getCameraEvaluator(), nullptr);
}

// A record's evaluator replaced: the problems set up on it keep neither their measures nor a pointer to it,
// and it goes; so does a replaced solver.
TEST_F(ProblemOwnership, AReplacedEvaluatorGoesAndWhatWasSetUpOnItLetsGoOfIt)
{
    // This fixture does not reset the engine part counter, so it is zeroed here.
    enginePartsAlive = 0;
    scopelet::EnginePtr engine(new ZovCore());
    scopelet::replaceSolver(*engine, std::make_unique<CountingSolver>());
    scopelet::replaceEvaluator(*engine, std::make_unique<CountingEvaluator>());
    engine->evaluator->setupEvaluation(&problem);
    // Never set up on the record's evaluator, so replacing that evaluator must not touch its
    // measure.
    ZOVProblem untouched("untouched");
    auto* kept = new CountingConstraint("Kept", new ZOVTarget(vase->entity));
    untouched.addConstraint(kept);
    EXPECT_EQ(enginePartsAlive, 2);

    scopelet::replaceSolver(*engine, std::make_unique<CountingSolver>());
    scopelet::replaceEvaluator(*engine, std::make_unique<CountingEvaluator>());
    EXPECT_EQ(enginePartsAlive, 2) << "the old ones went";
    EXPECT_EQ(problem.getCameraEvaluator(), nullptr);
    // The fixture's five counted measures went with the old evaluator; only `kept`'s measure
    // remains.
    EXPECT_EQ(measuresAlive, 1) << "only the measure of a problem never set up on it stays";
    for (const auto& entry : problem.constraints)
        EXPECT_EQ(entry.second->softEvaluator, nullptr) << entry.first;
    EXPECT_NE(kept->softEvaluator, nullptr);

    // Given what it has already, the record keeps it.
    scopelet::replaceEvaluator(*engine, std::unique_ptr<ZOVCameraEvaluator>(engine->evaluator));
    EXPECT_EQ(enginePartsAlive, 2);
    engine.reset();
    EXPECT_EQ(enginePartsAlive, 0);
    // TearDown releases only the fixture's problem, so `untouched`'s counted constraint and
    // measure are freed here.
    scopelet::releaseConstraints(untouched);
}

// ---------------------------------------------------------------------------------------------------------

class ConstraintFactory : public qem::test::HeadlessOgreTest
{
protected:
    // Two cube entities whose targets the factory tests wrap.
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        first = addCube("First", Ogre::Vector3(0, 0, 0));
        second = addCube("Second", Ogre::Vector3(300, 0, 0));
    }

    Ogre::Entity* first = nullptr;
    Ogre::Entity* second = nullptr;
};

TEST_F(ConstraintFactory, EachKindIsMadeWithTheValuesItTakes)
{
    // The ten kinds, with a flag marking those that take a second target. The names refer to each
    // class's STRING_TYPE.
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
        // pairKind must agree with the flag given for the same kind.
        EXPECT_EQ(scopelet::pairKind(c.type), c.pair);
        scopelet::ConstraintValues values;
        values.id = "made";
        values.type = c.type;
        values.first = new ZOVTarget(first); // the constraint's from now on
        values.second = c.pair ? new ZOVTarget(second) : nullptr;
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
        // `made` owns the constraint, and it goes at the end of each pass.
        const scopelet::ConstraintPtr made = scopelet::makeConstraint(values);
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
        EXPECT_EQ(made->targets[0], values.first);
        if (c.pair) {
            EXPECT_EQ(made->targets[1], values.second);
        }
        // The kind-specific fields are checked only on the kinds that carry them; every other kind
        // skips these branches.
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
    // 42 lies outside the ten listed kinds.
    values.type = static_cast<ZOVConstraintType>(42);
    values.first = new ZOVTarget(first);
    const scopelet::ConstraintPtr made = scopelet::makeConstraint(values);
    // The factory falls back to a distance-to-camera constraint.
    EXPECT_EQ(made->type, ZOV_DISTANCE_TO_CAMERA);
}

} // namespace
