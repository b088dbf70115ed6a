/*
 * Tests ZovCore, which holds a problem, a solver and a camera evaluator and turns a raw fitness
 * into a quality by dividing it by the problem's maximum fitness. In the fixture, weights 2 and 1
 * give a maximum of 3, so a raw 1.5 reads as 0.5. The tests cover whole-camera and per-constraint
 * scores, searches with the solver's own observer or one given for a single search, and the
 * explicit forms that name their own problem, solver and evaluator. They also cover a maximum of
 * zero, the text report and a seeded particle-swarm search with a known optimum.
 */
#include "EngineDoubles.h"
#include "HeadlessOgre.h"
#include "TempDir.h"
#include "ZovCore.h"

#include <OgreCamera.h>

#include <cmath>
#include <string>
#include <vector>

using qem::test::AnalyticEvaluator;
using qem::test::BaseEvaluator;
using qem::test::BoundedProblem;
using qem::test::FixedMeasure;
using qem::test::HeadlessOgreTest;
using qem::test::SeededPSOSolver;

namespace {

/// A solver that answers a set fitness without moving the camera.
class FixedSolver : public ZOVSolver
{
public:
    explicit FixedSolver(float result) : ZOVSolver("fixed", "Fixed"), result(result) {}
    // Records what the facade passed in, then reports one progress step to whichever observer is
    // in force and keeps its answer in toldToGoOn.
    float findBestCamera(ZOVCamera* camera, ZOVProblem* problem, float threshold) override
    {
        seenCamera = camera->camera;
        seenProblem = problem;
        seenThreshold = threshold;
        toldToGoOn = searchGoesOn({0.5f, 0.25f});
        // The throw comes after the report, so a failing search has still been heard by its
        // observer.
        if (throws)
            throw std::string("the search failed");
        return result;
    }
    // A raw fitness, not a quality: ZovCore divides it by the problem's maximum.
    float result;
    bool throws = false;
    Ogre::Camera* seenCamera = nullptr;
    ZOVProblem* seenProblem = nullptr;
    float seenThreshold = 0;
    bool toldToGoOn = false;
};

/// An evaluator whose whole-camera score is a set value.
class ConstantScore : public BaseEvaluator
{
public:
    ConstantScore(const std::string& id, float score) : BaseEvaluator(id), score(score) {}
    float evaluateCamera(ZOVCamera*) override { return score; }
    float score;
};

// Only lifts reportResults into public view so the report test can call it.
class ReportingCore : public ZovCore
{
public:
    using ZovCore::reportResults;
};

} // namespace

/// One problem of two constraints (weights 2 and 1) whose raw values the test sets, and a record naming it.
class FacadeTest : public HeadlessOgreTest
{
protected:
    // The evaluator is not set up here; tests that score the whole camera bind it to the problem
    // themselves.
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        camera = sm->createCamera("QEM-ZOV Camera");
        target = std::make_unique<ZOVTarget>(addCube("vase", {0, 0, 0}));
        heavy.setSoftEvaluator(&heavyRaw);
        light.setSoftEvaluator(&lightRaw);
        bounded.problem.addConstraint(&heavy);
        bounded.problem.addConstraint(&light);
        core.setProblem(&bounded.problem);
        core.setCameraEvaluator(&evaluator);
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<ZOVTarget> target;
    // Both raw values start at 1, the desired end of the [0, 1] range, so each constraint scores
    // its full weight.
    FixedMeasure heavyRaw{1};
    FixedMeasure lightRaw{1};
    SizeConstraint heavy{"heavy", nullptr, 1, 0, 1, 2, 0, 0};
    SizeConstraint light{"light", nullptr, 1, 0, 1, 1, 0, 0};
    BoundedProblem bounded{{{-10, -10, -10}, {10, 10, 10}}, {{-1, -1, -1}, {1, 1, 1}}};
    BaseEvaluator evaluator;
    ZovCore core;
};

TEST_F(FacadeTest, APerfectPoseHasQualityOne)
{
    evaluator.setupEvaluation(&bounded.problem);
    // 2 + 1 raw against a maximum of 3.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera), 1);

    lightRaw.value = 0.5f;
    // 2 × 1 + 1 × 0.5 = 2.5, out of 3.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera), 2.5f / 3);
}

TEST_F(FacadeTest, ASearchReachingHalfTheMaximumHasQualityHalf)
{
    FixedSolver solver(1.5f);
    core.setSolver(&solver);

    // 1.5 / 3 = 0.5; the threshold reaches the solver unchanged.
    EXPECT_FLOAT_EQ(core.findBestCamera(camera, 0.98f), 0.5f);
    EXPECT_EQ(solver.seenCamera, camera);
    EXPECT_FLOAT_EQ(solver.seenThreshold, 0.98f);
}

// An observer given with a search hears of that search alone; the solver's own comes back afterwards, also
// after a search that failed.
TEST_F(FacadeTest, AnObserverGivenWithASearchHearsOfThatSearchAlone)
{
    FixedSolver solver(1.5f);
    core.setSolver(&solver);
    int ownCalls = 0;
    // The solver's own observer always says go on, so toldToGoOn shows which observer answered.
    solver.setSearchObserver([&ownCalls](const ZOVSearchProgress&) {
        ++ownCalls;
        return true;
    });
    std::vector<float> heard;
    // Answering false makes the solver's toldToGoOn false for this search.
    const ZOVSearchObserver stopping = [&heard](const ZOVSearchProgress& progress) {
        heard.push_back(progress.done);
        return false;
    };

    EXPECT_FLOAT_EQ(core.findBestCamera(camera, 0.98f, stopping), 0.5f);
    EXPECT_EQ(heard, std::vector<float>{0.5f});
    EXPECT_FALSE(solver.toldToGoOn);

    solver.throws = true;
    // The exception passes through the facade; the observer heard this failing search as well,
    // hence two entries.
    EXPECT_THROW(core.findBestCamera(camera, 0.98f, stopping), std::string);
    EXPECT_EQ(heard.size(), 2u);
    solver.throws = false;
    // Only this search reaches the solver's own observer, so ownCalls ends at 1.
    core.findBestCamera(camera, 0.98f);
    EXPECT_TRUE(solver.toldToGoOn);
    EXPECT_EQ(ownCalls, 1);
}

// The program passes a stop's problem with each computation and leaves the record without one: the forms with
// explicit parts search and score the problem given, the observer's search included.
TEST_F(FacadeTest, TheExplicitFormsUseTheProblemGivenAndLeaveTheRecordAsItWas)
{
    FixedSolver solver(1.5f);
    core.setSolver(&solver);
    // With no problem on record, only the explicitly given problem can produce a non-zero result.
    core.setProblem(nullptr);
    int heard = 0;
    const ZOVSearchObserver counting = [&heard](const ZOVSearchProgress&) { return ++heard > 0; };

    EXPECT_FLOAT_EQ(core.findBestCamera(camera, &bounded.problem, &solver, &evaluator, 0.98f, counting),
                    0.5f);
    EXPECT_EQ(solver.seenProblem, &bounded.problem);
    EXPECT_EQ(heard, 1);
    // The per-constraint score is weighted but not divided: 1 × 2 = 2.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera, &bounded.problem, "heavy", &evaluator), 2);
    // No setupEvaluation is called in this test, yet the whole score reads 3 of 3, so the
    // evaluator is bound to the problem by this point.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera, &bounded.problem, &evaluator), 1);
    EXPECT_EQ(core.getProblem(), nullptr);
}

TEST_F(FacadeTest, OneConstraintScoresItsRawWeightedValue)
{
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera, "heavy"), 2);
    heavyRaw.value = 0.25f;
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera, "heavy"), 0.5f);
    // An id that no constraint has scores 0 rather than failing.
    EXPECT_EQ(core.evaluateCamera(camera, "absent"), 0);
}

TEST_F(FacadeTest, OneConstraintsScoreSetsTheRecordsEvaluatorUpOnTheProblem)
{
    BaseEvaluator previous("previous");
    // A different evaluator is bound first, so the checks below show it being replaced.
    previous.setupEvaluation(&bounded.problem);

    core.evaluateCamera(camera, "light");

    EXPECT_EQ(bounded.problem.getCameraEvaluator(), &evaluator);
    EXPECT_EQ(evaluator.boundProblem(), &bounded.problem);
    // The evaluator was set up exactly once by the per-constraint score.
    EXPECT_EQ(evaluator.setups, 1);
}

TEST_F(FacadeTest, TheWholeCameraScoreUsesTheProblemsOwnEvaluator)
{
    ConstantScore problems("problem's", 1.5f);
    ConstantScore records("record's", 3);
    problems.setupEvaluation(&bounded.problem);
    core.setCameraEvaluator(&records);

    // 1.5 / 3 from the problem's evaluator; the record's 3 would have given 1.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera), 0.5f);
    // Even an evaluator passed explicitly does not displace the one bound to the problem.
    EXPECT_FLOAT_EQ(core.evaluateCamera(camera, &bounded.problem, &records), 0.5f);
}

TEST_F(FacadeTest, AProblemThatCanScoreNothingHasQualityZero)
{
    // Zero weights make the maximum fitness 0, and the quality is then 0 rather than a division by
    // zero.
    heavy.setWeight(0);
    light.setWeight(0);
    evaluator.setupEvaluation(&bounded.problem);
    FixedSolver solver(0);
    core.setSolver(&solver);

    EXPECT_EQ(core.evaluateCamera(camera), 0);
    EXPECT_EQ(core.findBestCamera(camera, 0.98f), 0);

    // A problem with no constraints also has a maximum of 0.
    ZOVProblem empty;
    core.setProblem(&empty);
    evaluator.setupEvaluation(&empty);
    EXPECT_EQ(core.evaluateCamera(camera), 0);
    EXPECT_EQ(core.findBestCamera(camera, 0.98f), 0);
}

TEST_F(FacadeTest, TheReportDescribesProblemEvaluatorAndCamera)
{
    // The report prints min, desired, max and weight in that order, so this reads 0.25, 0.5, 0.75,
    // 1.5.
    ScreenSeparationConstraint pair("pair", target.get(), target.get(), 0.5f, 0.25f, 0.75f, 1.5f, 0, 0);
    bounded.problem.addConstraint(&pair);
    scopelet::poseCamera(camera, {0, 0, 10}, {0, 0, 0}, Ogre::Radian(0), Ogre::Degree(60));
    qem::test::TempDir dir;
    ReportingCore reporter;

    // The last argument picks the constraint reported; "ZOV_ALL" lists every constraint of the
    // problem.
    reporter.reportResults((dir / "one.txt").string(), 0.75f, camera, &bounded.problem, &evaluator, "pair");
    reporter.reportResults((dir / "all.txt").string(), 0.75f, camera, &bounded.problem, &evaluator,
                           "ZOV_ALL");

    const std::string one = qem::test::readFile(dir / "one.txt");
    EXPECT_EQ(one.substr(0, one.find("\nCamera Evaluator")),
              "Camera position bounds : [[-10 -10 -10] , [10 10 10]]\n"
              "Camera lookAt bounds : [[-1 -1 -1] , [1 1 1]]\n"
              "Camera roll bounds : [0,0]\n"
              "Camera yFOV bounds : [0.5,1.2]\n"
              "\nProblem Constraints: type( id, targets, min, desired, max, weight )\n"
              "ScreenSeparation( pair, [vase, vase,  ], 0.25, 0.5, 0.75, 1.5 )\n");
    EXPECT_NE(one.find("\nCamera Evaluator: Base Evaluator: Base\n\nFitness: 0.75\n"), std::string::npos);
    EXPECT_NE(one.find("Position: 0 0 10\n"), std::string::npos);
    EXPECT_NE(one.find("Up: 0 1 0\n"), std::string::npos);
    EXPECT_NE(one.find("FOVy: 1.0472 (60 degrees)\n"), std::string::npos);

    const std::string all = qem::test::readFile(dir / "all.txt");
    EXPECT_NE(
        all.find("Size( heavy, [,  ], 0, 1, 1, 2 )\nSize( light, [,  ], 0, 1, 1, 1 )\nScreenSeparation"),
        std::string::npos);
    // The report ends with a blank line.
    EXPECT_EQ(all.substr(all.size() - 2), "\n\n");
}

// A whole default search, as the program runs it, on a problem whose answer is known: stand 5 units from a
// point (acceptable from 0 to 10).
TEST_F(FacadeTest, ADefaultSearchFindsAnAnalyticOptimum)
{
    const Ogre::Vector3 point(1, 2, 3);
    DistanceToCameraConstraint distance("distance", target.get(), 5, 0, 10, 1, 0, 0);
    BoundedProblem search({{-10, -10, -10}, {10, 10, 10}}, {{-1, -1, -1}, {1, 1, 1}}, Ogre::Radian(0),
                          Ogre::Radian(0), Ogre::Radian(0.5f), Ogre::Radian(1.2f));
    search.problem.addConstraint(&distance);
    AnalyticEvaluator analytic(point);
    // A fixed seed makes the swarm's path, and so the result, repeat from run to run.
    SeededPSOSolver solver(2024, "QEM Solver");
    solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    ZovCore engine;
    engine.setProblem(&search.problem);
    engine.setSolver(&solver);
    engine.setCameraEvaluator(&analytic);

    // The evaluator is bound before the search and released after it; the final check still scores
    // the camera through the facade.
    analytic.setupEvaluation(&search.problem);
    const float quality = engine.findBestCamera(camera, 0.98f);
    analytic.cleanupEvaluation();

    EXPECT_GE(quality, 0.98f);
    // The optimum is any pose 5 units from the point, so only the distance is checked, to within
    // 0.1.
    EXPECT_NEAR(scopelet::cameraPosition(camera).distance(point), 5, 0.1);
    // The camera holds exactly the pose whose quality was returned.
    EXPECT_FLOAT_EQ(engine.evaluateCamera(camera), quality);
}
