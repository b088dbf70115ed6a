/*
 * Tests the seeded particle-swarm camera solver and its parameter check. The fixture builds a
 * problem with one constraint, a camera, and a solver seeded with 7. A scripted evaluator answers
 * each fitness and feasibility call from a function of that call's index and records the camera
 * position at each fitness call, so tests can compare the final pose with poses seen during the
 * search. Its onEvaluate hook runs inside the solver's loop, which lets tests read solver state at
 * that moment or clear converged to force every pass. Each test runs search, which adds the
 * constraint, sets up the evaluator, sets the parameters and then calls findBestCamera.
 */
#include "EngineDoubles.h"
#include "HeadlessOgre.h"

#include <OgreCamera.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using qem::test::BaseEvaluator;
using qem::test::BoundedProblem;
using qem::test::HeadlessOgreTest;
using qem::test::SeededPSOSolver;

namespace {

/// An evaluator whose answers are scripted by call number; it records where the camera stood at each call.
class ScriptedEvaluator : public BaseEvaluator
{
public:
    using ZOVCameraEvaluator::inFeasibleVolume;

    // The pose is stored before the hook and the fitness function run, so poses[k], the hook
    // argument and the fitness argument all refer to the same zero-based call k; the counter is
    // bumped only after the fitness is chosen.
    float evaluateFitness(ZOVCamera* camera, float, float, float&) override
    {
        poses.push_back(scopelet::cameraPosition(camera->camera));
        if (onEvaluate)
            onEvaluate(evaluations);
        return fitness(evaluations++);
    }
    // Feasibility has its own counter because the solver can test a candidate without evaluating
    // it, as the no-usable-candidate test relies on.
    float inFeasibleVolume(float, float, float) override { return feasible(feasibilityTests++); }

    // The default fitness of 0.5 stays below the 0.98 threshold, so no candidate ends a search
    // early unless a test scripts one.
    std::function<float(int)> fitness = [](int) { return 0.5f; };
    std::function<float(int)> feasible = [](int) { return 1.0f; };
    std::function<void(int)> onEvaluate;
    std::vector<Ogre::Vector3> poses;
    int evaluations = 0;
    int feasibilityTests = 0;
};

} // namespace

/// A problem of maximum fitness 1 (one constraint that the scripted evaluator never measures), a camera and a
/// seeded solver.
class SolverTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        camera = std::make_unique<ZOVCamera>(sm->createCamera("solver camera"));
    }

    // Parameters follow checkPSOParameters' order: c1 = c2 = 0.5, and inertia falls from 1.0 to
    // 0.5 over the run. The constraint is added on every call.
    float search(BoundedProblem& bounded, int particles, int iterations, float threshold = 0.98f)
    {
        bounded.problem.addConstraint(&constraint);
        evaluator.setupEvaluation(&bounded.problem);
        solver.setPSOParameters(particles, 0.5f, 0.5f, 1.0f, 0.5f, iterations, "any");
        return solver.findBestCamera(camera.get(), &bounded.problem, threshold);
    }

    Ogre::Vector3 cameraPosition() const { return scopelet::cameraPosition(camera->camera); }

    // Positions range 20 units on each axis of the first box; the flat bounds used elsewhere show
    // the camera position is drawn from that box.
    BoundedProblem wide{
        {{-10, -10, -10}, {10, 10, 10}}, {{-1, -1, -1}, {1, 1, 1}}, Ogre::Radian(0), Ogre::Radian(0.1f)};
    SizeConstraint constraint{"c", nullptr, 1, 0, 1, 1, 0, 0};
    ScriptedEvaluator evaluator;
    // A fixed seed makes a run repeatable, which TheSameSeedRepeatsTheSearch checks.
    SeededPSOSolver solver{7};
    std::unique_ptr<ZOVCamera> camera;
};

// Inertia is held at 1.0 for passes 1 and 2, then drops by 0.5/170 each pass, with 170 = 85 % of
// 200. For example, pass 171 gets 1 - 169 × 0.5/170 = 0.5 + 0.5/170, and it stays there to pass
// 200, so the minimum of 0.5 is never reached.
TEST_F(SolverTest, InertiaFallsOverEightyFivePercentOfTheIterations)
{
    // Slot p holds the inertia seen during pass p = iteration + 1. Any NaN left in a slot means
    // that pass was never evaluated, and EXPECT_NEAR fails on it.
    std::vector<float> inertiaOfPass(201, std::numeric_limits<float>::quiet_NaN());
    evaluator.onEvaluate = [this, &inertiaOfPass](int) {
        inertiaOfPass[solver.iteration + 1] = solver.inertia;
        solver.converged = false; // keep the swarm searching to the last pass
    };
    evaluator.fitness = [](int) { return 0.1f; };

    search(wide, 3, 200);

    EXPECT_EQ(solver.iteration, 200);
    EXPECT_EQ(solver.inertiaIterations, 170);
    EXPECT_FLOAT_EQ(solver.inertiaStep, 0.5f / 170);
    for (int pass = 1; pass <= 200; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const double expected = pass <= 2     ? 1.0
                                : pass <= 171 ? 1.0 - (pass - 2) * 0.5 / 170
                                              : 0.5 + 0.5 / 170;
        EXPECT_NEAR(inertiaOfPass[pass], expected, 1e-6);
    }
}

// Velocities are copied at the first fitness call, before any update: one vector per particle,
// each component within 1e-5 of zero.
TEST_F(SolverTest, StartVelocitiesAreZeroUpToRounding)
{
    std::vector<std::vector<float>> start;
    evaluator.onEvaluate = [this, &start](int call) {
        if (call == 0)
            start = solver.velocities;
    };
    search(wide, 20, 1);

    ASSERT_EQ(start.size(), 20u);
    for (const auto& velocity : start)
        for (float v : velocity)
            EXPECT_LT(std::fabs(v), 1e-5f);
}

// Call 1 scores 0.99, which reaches the 0.98 threshold, so the search ends inside the first pass
// with particle 1 best. The check against poses[0] shows the two candidates stood apart.
TEST_F(SolverTest, ACandidateReachingTheThresholdEndsTheSearchAtItsPose)
{
    evaluator.fitness = [](int call) { return call == 1 ? 0.99f : 0.2f; };

    EXPECT_FLOAT_EQ(search(wide, 5, 200), 0.99f);

    EXPECT_EQ(evaluator.evaluations, 2); // the rest of the pass is skipped
    EXPECT_EQ(solver.iteration, 0);
    EXPECT_EQ(solver.bestParticle, 1);
    EXPECT_TRUE(cameraPosition().positionEquals(evaluator.poses[1], 1e-5f));
    EXPECT_FALSE(cameraPosition().positionEquals(evaluator.poses[0], 1e-3f));
}

// The observer hears of every candidate: the share of the search done and the best quality so far. Asked to
// end, the search stops at once and the camera takes the best point found until then.
TEST_F(SolverTest, TheObserverFollowsTheSearchAndCanEndItAtTheBestPointSoFar)
{
    // The observer returns false on its 12th report, so exactly 12 candidates are evaluated. The
    // best, 0.6, comes at call 7. Each report's done is the candidate count over particles ×
    // iterations, here (k + 1)/1000.
    evaluator.fitness = [](int call) { return call == 7 ? 0.6f : 0.2f; };
    std::vector<ZOVSearchProgress> heard;
    solver.setSearchObserver([&heard](const ZOVSearchProgress& progress) {
        heard.push_back(progress);
        return heard.size() < 12;
    });

    EXPECT_FLOAT_EQ(search(wide, 5, 200), 0.6f);

    EXPECT_EQ(evaluator.evaluations, 12);
    EXPECT_TRUE(cameraPosition().positionEquals(evaluator.poses[7], 1e-5f));
    ASSERT_EQ(heard.size(), 12u);
    for (std::size_t k = 0; k < heard.size(); ++k) {
        SCOPED_TRACE("candidate " + std::to_string(k));
        EXPECT_FLOAT_EQ(heard[k].done, float(k + 1) / (5 * 200));
        EXPECT_FLOAT_EQ(heard[k].quality, k < 7 ? 0.2f : 0.6f);
    }

    // A search the observer lets run reports the whole of it done at its end.
    heard.clear();
    // Resetting the count makes the fitness indices start again at 0 for the second search.
    evaluator.evaluations = 0;
    evaluator.onEvaluate = [this](int) { solver.converged = false; };
    solver.setSearchObserver([&heard](const ZOVSearchProgress& progress) {
        heard.push_back(progress);
        return true;
    });
    // Two particles over three forced passes give 6 reports, the last at 6/6 = 1.
    search(wide, 2, 3);
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_FLOAT_EQ(heard.back().done, 1.0f);
}

// Only feasibility test 0 passes, so one evaluation runs, and its fitness of -1 does not replace
// the best of 0. The camera is left at particle 0's start.
TEST_F(SolverTest, WithNoUsableCandidateTheCameraTakesParticleZerosStart)
{
    // Particle 0 is feasible once and abandoned by the evaluator; every other candidate is infeasible.
    evaluator.feasible = [](int test) { return test == 0 ? 1.0f : 0.0f; };
    evaluator.fitness = [](int) { return -1.0f; };

    EXPECT_EQ(search(wide, 6, 10), 0);

    EXPECT_EQ(evaluator.evaluations, 1);
    EXPECT_EQ(solver.bestParticle, 0);
    EXPECT_EQ(solver.swarmBestFitness, 0);
    EXPECT_TRUE(cameraPosition().positionEquals(evaluator.poses[0], 1e-5f));
}

// Both boxes and both angle pairs have zero width, so 50 iterations shrink to a single pass of 4
// candidates. The FOV comes from the last pair, 1 radian.
TEST_F(SolverTest, BoundsWithoutSpanGiveOnePass)
{
    BoundedProblem point({{1, 2, 3}, {1, 2, 3}}, {{0, 0, 0}, {0, 0, 0}}, Ogre::Radian(0.2f),
                         Ogre::Radian(0.2f), Ogre::Radian(1), Ogre::Radian(1));

    search(point, 4, 50);

    EXPECT_EQ(solver.iteration, 1);
    EXPECT_EQ(evaluator.evaluations, 4);
    EXPECT_TRUE(cameraPosition().positionEquals({1, 2, 3}, 1e-5f));
    EXPECT_NEAR(camera->camera->getFOVy().valueRadians(), 1, 1e-6);
}

// With a single iteration, the inertia stays at its maximum of 1.0.
TEST_F(SolverTest, OneIterationGivesOnePassAtFullInertia)
{
    evaluator.onEvaluate = [this](int) { solver.converged = false; };
    search(wide, 4, 1);

    EXPECT_EQ(solver.iteration, 1);
    EXPECT_EQ(evaluator.evaluations, 4);
    EXPECT_EQ(solver.inertia, 1.0f);
}

// Fitness runs from 0.5 at x = 0 to 0.4 at x = 100, never reaching the threshold. Velocities are
// taken at the first evaluation of the second pass, after the first update. At least one component
// below -1 and an iteration count of at least 2 show the swarm was not judged at rest after pass
// 1.
TEST_F(SolverTest, ASwarmMovingFastInANegativeDirectionHasNotComeToRest)
{
    // Lower x scores better, so every particle is pulled towards smaller x by the swarm's best so far.
    BoundedProblem line({{0, 0, 0}, {100, 0, 0}}, {{0, 0, -10}, {0, 0, -10}}, Ogre::Radian(0),
                        Ogre::Radian(0), Ogre::Radian(1), Ogre::Radian(1));
    // poses[call] is the pose recorded for this very call just before the fitness is asked for.
    evaluator.fitness = [this](int call) { return 0.5f - evaluator.poses[call].x / 1000; };
    std::vector<std::vector<float>> afterFirstPass;
    evaluator.onEvaluate = [this, &afterFirstPass](int) {
        if (solver.iteration == 1 && afterFirstPass.empty())
            afterFirstPass = solver.velocities;
    };

    search(line, 10, 3);

    ASSERT_FALSE(afterFirstPass.empty());
    float lowest = 0;
    for (const auto& velocity : afterFirstPass)
        for (float v : velocity) {
            EXPECT_LE(v, 1.0f); // no component above +1 % of the span: a signed test would have stopped here
            lowest = std::min(lowest, v);
        }
    EXPECT_LT(lowest, -1.0f);
    EXPECT_GE(solver.iteration, 2);
}

// The rerun calls findBestCamera directly, with the constraint and parameters left from the first
// search. Equal fitness, pose and evaluation count, compared exactly, show the reseeded solver
// draws the same sequence. The fitness peaks at 0.9 at the origin, below the threshold.
TEST_F(SolverTest, TheSameSeedRepeatsTheSearch)
{
    evaluator.fitness = [this](int call) { return 0.9f - evaluator.poses[call].squaredLength() / 1000; };
    const float first = search(wide, 10, 20);
    const Ogre::Vector3 firstPose = cameraPosition();
    const int firstEvaluations = evaluator.evaluations;

    evaluator.evaluations = 0;
    evaluator.poses.clear();
    EXPECT_EQ(solver.findBestCamera(camera.get(), &wide.problem, 0.98f), first);
    EXPECT_EQ(cameraPosition(), firstPose);
    EXPECT_EQ(evaluator.evaluations, firstEvaluations);
}

// Doubles let a case pass NaN, infinities, fractions and values beyond int range.
struct BadParameters
{
    const char* name;
    double numParticles, c1, c2, maxInertia, minInertia, maxIterations;
    const char* message;
};

// The cases bound the accepted ranges: 0.9 particles is refused while 100000.9 passes and 100001
// does not. Iterations must be between 0 and 2147483647. c1, c2 and the inertias are checked only
// for being finite.
const BadParameters kBadParameters[] = {
    {"no particles", 0, 0.5, 0.5, 1, 0.5, 200, "'numParticles' must be at least 1"},
    {"negative particles", -5, 0.5, 0.5, 1, 0.5, 200, "'numParticles' must be at least 1"},
    {"a fraction of a particle", 0.9, 0.5, 0.5, 1, 0.5, 200, "'numParticles' must be at least 1"},
    {"too many particles", 1e40, 0.5, 0.5, 1, 0.5, 200, "'numParticles' is too large"},
    {"one particle more than the cap", 100001, 0.5, 0.5, 1, 0.5, 200, "'numParticles' is too large"},
    {"negative iterations", 300, 0.5, 0.5, 1, 0.5, -1, "'maxIterations' must not be negative"},
    {"too many iterations", 300, 0.5, 0.5, 1, 0.5, 3e9, "'maxIterations' is too large"},
    {"c1 not a number", 300, NAN, 0.5, 1, 0.5, 200, "'c1' is not a finite number"},
    {"c2 infinite", 300, 0.5, INFINITY, 1, 0.5, 200, "'c2' is not a finite number"},
    {"max inertia infinite", 300, 0.5, 0.5, -INFINITY, 0.5, 200, "'maxInertiaWeight' is not a finite number"},
    {"min inertia not a number", 300, 0.5, 0.5, 1, NAN, 200, "'minInertiaWeight' is not a finite number"},
    {"particles infinite", INFINITY, 0.5, 0.5, 1, 0.5, 200, "'numParticles' is not a finite number"},
    {"iterations not a number", 300, 0.5, 0.5, 1, 0.5, NAN, "'maxIterations' is not a finite number"},
};

TEST(SolverParametersTest, ValuesThatCannotDriveASearchAreRefused)
{
    for (const BadParameters& c : kBadParameters) {
        SCOPED_TRACE(c.name);
        try {
            // Failures are thrown as a std::string prefixed with the solver name given here.
            scopelet::checkPSOParameters("S", c.numParticles, c.c1, c.c2, c.maxInertia, c.minInertia,
                                         c.maxIterations);
            ADD_FAILURE() << "accepted";
        } catch (const std::string& error) {
            EXPECT_EQ(error, std::string("Error in parsing the solver 'S': ") + c.message);
        }
    }
    EXPECT_NO_THROW(scopelet::checkPSOParameters("S", 300.7, 0.5, 0.5, 1, 0.5, 0));
    EXPECT_NO_THROW(scopelet::checkPSOParameters("S", 100000.9, 0.5, 0.5, 1, 0.5, 200));
    // Negative c1 and a minimum inertia above the maximum are accepted.
    EXPECT_NO_THROW(scopelet::checkPSOParameters("S", 1, -3, 0, 0, 1, 2147483647.0));
}

// After each refused call, the getters still return the earlier values, and the 300 positions are
// still in place.
TEST(SolverParametersTest, ARefusedSettingLeavesTheSolverAsItWas)
{
    SeededPSOSolver solver(1, "QEM Solver");
    solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");

    EXPECT_THROW(
        {
            try {
                solver.setPSOParameters(0, 0.5f, 0.5f, 1.0f, 0.5f, 200, "other");
            } catch (const std::string& error) {
                EXPECT_EQ(error,
                          "Error in parsing the solver 'QEM Solver': 'numParticles' must be at least 1");
                // Rethrowing after checking the message lets EXPECT_THROW still see the
                // std::string.
                throw;
            }
        },
        std::string);
    EXPECT_THROW(solver.setPSOParameters(10, std::nanf(""), 0.5f, 1.0f, 0.5f, 200, "other"), std::string);
    EXPECT_THROW(solver.setPSOParameters(10, 0.5f, 0.5f, 1.0f, 0.5f, -3, "other"), std::string);

    EXPECT_EQ(solver.getNumParticles(), 300);
    EXPECT_EQ(solver.getC1(), 0.5f);
    EXPECT_EQ(solver.getMaxIterations(), 200);
    EXPECT_EQ(solver.getStrategy(), "any");
    EXPECT_EQ(solver.positions.size(), 300u);
    EXPECT_EQ(solver.getType(), "PSOSolver");
    EXPECT_EQ(PSOSolver().getID(), "PSO Solver");
}
