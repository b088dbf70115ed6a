// Prints the cost of particle-swarm searches on an analytic problem (stand 5 units from a point, acceptable
// from 0 to 10): for 300 (the program's default), 30 and 100 particles, each with the default threshold 0.98
// and with a threshold no candidate reaches (the search then runs until the swarm comes to rest or the
// iterations run out). "start us" is the solver's time before its first candidate (seeding, drawing and
// setting up the swarm); "own ns/cand" is its time per candidate after that, outside the evaluator: moving,
// posing the camera, drawing.

#include "EngineDoubles.h"
#include "HeadlessOgre.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreEntity.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// The analytic evaluator, timing every call the solver makes into it.
class TimedEvaluator : public qem::test::AnalyticEvaluator
{
public:
    using AnalyticEvaluator::AnalyticEvaluator;
    using ZOVCameraEvaluator::inFeasibleVolume;

    float evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining, float& penalty) override
    {
        const Clock::time_point start = Clock::now();
        const float result = AnalyticEvaluator::evaluateFitness(camera, bestSoFar, remaining, penalty);
        inside += Clock::now() - start;
        ++evaluations;
        return result;
    }
    float inFeasibleVolume(float x, float y, float z) override
    {
        const Clock::time_point start = Clock::now();
        if (candidates++ == 0)
            firstCandidate = start;
        const float result = AnalyticEvaluator::inFeasibleVolume(x, y, z);
        inside += Clock::now() - start;
        return result;
    }

    Clock::time_point firstCandidate;
    Clock::duration inside{};
    long evaluations = 0;
    long candidates = 0;
};

/// The cost of one clock reading, to take the timing itself out of the solver's share.
double clockCost()
{
    const int n = 1000000;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < n - 1; ++i)
        (void)Clock::now();
    return seconds(Clock::now() - start) / n;
}

/// Sums over the searches of one configuration.
struct Totals
{
    long searches = 0;
    long candidates = 0;
    long evaluations = 0;
    double passes = 0;
    double wall = 0;
    double inside = 0;
    double start = 0;
    double quality = 0;
};

class BenchSolver : public qem::test::SeededPSOSolver
{
public:
    using SeededPSOSolver::SeededPSOSolver;
    int passes() const { return iteration; }
};

} // namespace

int main()
{
    Ogre::SceneManager* sm = qem::test::HeadlessOgre::instance().createSceneManager();
    Ogre::Camera* camera = sm->createCamera("QEM-ZOV Camera");
    Ogre::Entity* statue = sm->createEntity("statue", Ogre::SceneManager::PT_CUBE);
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(statue);
    sm->getRootSceneNode()->_update(true, false);

    const Ogre::Vector3 point(1, 2, 3);
    ZOVTarget target(statue);
    DistanceToCameraConstraint distance("distance", &target, 5, 0, 10, 1, 0, 0);
    qem::test::BoundedProblem bounded({{-10, -10, -10}, {10, 10, 10}}, {{-1, -1, -1}, {1, 1, 1}});
    bounded.problem.addConstraint(&distance);
    const double clock = clockCost();

    // Short searches are repeated with further seeds until the figures rest on many candidates; one search
    // before the table warms the caches and the allocator.
    const auto measure = [&](int particles, float threshold, int runs) {
        Totals totals;
        for (int run = 0; run < runs || (totals.candidates < 300000 && run < 5000); ++run) {
            TimedEvaluator evaluator(point);
            BenchSolver solver(1000 + run, "QEM Solver");
            solver.setPSOParameters(particles, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
            ZovCore engine;
            engine.setProblem(&bounded.problem);
            engine.setSolver(&solver);
            engine.setCameraEvaluator(&evaluator);
            evaluator.setupEvaluation(&bounded.problem);

            const Clock::time_point begin = Clock::now();
            totals.quality += engine.findBestCamera(camera, threshold);
            totals.wall += seconds(Clock::now() - begin);
            totals.start += seconds(evaluator.firstCandidate - begin);
            evaluator.cleanupEvaluation();

            totals.inside += seconds(evaluator.inside);
            totals.candidates += evaluator.candidates;
            totals.evaluations += evaluator.evaluations;
            totals.passes += solver.passes();
            totals.searches += 1;
        }
        return totals;
    };
    measure(300, 2.0f, 1);

    std::printf("%9s %9s %8s %6s %11s %7s %9s %9s %9s %12s\n", "particles", "threshold", "searches", "passes",
                "evaluations", "quality", "wall ms", "eval ms", "start us", "own ns/cand");
    for (int particles : {300, 30, 100}) {
        for (float threshold : {0.98f, 2.0f}) {
            const Totals t = measure(particles, threshold, 5);
            // Each timed call costs about two clock readings, one of them inside the measured interval.
            const double timing = double(t.evaluations + t.candidates) * clock;
            const double own = (t.wall - t.start - t.inside - timing) / double(t.candidates);
            const double n = t.searches;
            std::printf("%9d %9.2f %8ld %6.1f %11.1f %7.4f %9.3f %9.3f %9.1f %12.1f\n", particles, threshold,
                        t.searches, t.passes / n, t.evaluations / n, t.quality / n, t.wall * 1e3 / n,
                        t.inside * 1e3 / n, t.start * 1e6 / n, own * 1e9);
        }
    }
    std::printf("(means over the searches, each with its own seed; one clock reading costs %.1f ns)\n",
                clock * 1e9);
    return 0;
}
