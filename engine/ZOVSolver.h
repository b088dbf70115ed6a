#pragma once

#include "MTRand.h"
#include "ScopeletExport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ZOVCamera;
class ZOVCameraEvaluator;
class ZOVProblem;

/// How far a running search has come, as its observer hears of it.
struct ZOVSearchProgress
{
    float done = 0.0f;    ///< the share of the search's candidate evaluations made, from 0 to 1
    float quality = 0.0f; ///< the best camera's fitness so far over the problem's maximum (0 when that is 0)
};

/// Hears of a running search after every candidate the solver scores, so that a caller with a window can
/// show the progress and let its events run. Answering false ends the search: the camera then takes the best
/// point found so far, as at any other end.
using ZOVSearchObserver = std::function<bool(const ZOVSearchProgress&)>;

/// Searches the camera that best satisfies a problem and leaves it in the caller's camera.
class SCOPELET_EXPORT ZOVSolver
{
public:
    ZOVSolver(std::string id, std::string type);
    virtual ~ZOVSolver();
    ZOVSolver(const ZOVSolver&) = default;
    ZOVSolver& operator=(const ZOVSolver&) = default;

    std::string getID() const { return id; }
    std::string getType() const { return type; }

    /// Searches with the problem's camera evaluator (which must have been set up on it), poses `camera` at
    /// the best point found and returns that point's weighted fitness, not normalised. A search ends early
    /// once a candidate reaches `threshold` x the problem's maximum fitness.
    virtual float findBestCamera(ZOVCamera* camera, ZOVProblem* problem, float threshold) = 0;

    /// The observer of the searches from now on; an empty one (the default) leaves them unobserved.
    void setSearchObserver(ZOVSearchObserver observer) { this->observer = std::move(observer); }
    const ZOVSearchObserver& getSearchObserver() const { return observer; }

protected:
    /// Tells the observer, if any, how far the search has come; false when it asks the search to end.
    bool searchGoesOn(const ZOVSearchProgress& progress) const { return !observer || observer(progress); }

    ZOVProblem* problem = nullptr; ///< of the current search; not owned
    ZOVCamera* camera = nullptr;   ///< of the current search; not owned
    float threshold = 0.0f;
    std::string id;
    std::string type;
    ZOVSearchObserver observer;
};

/// A particle swarm over the eight camera dimensions (position x, y, z; look-at x, y, z; roll; vertical field
/// of view). Particles are pulled towards their own best point (c1) and the swarm's best point (c2), with an
/// inertia falling from maxInertiaWeight towards minInertiaWeight over the first 85 % of the iterations. The
/// search ends when a candidate reaches the threshold, when no velocity component exceeds 1 % of the largest
/// span in a pass, or after maxIterations passes.
///
/// The swarm parameters are public because the program's solver panel reads them directly; change them only
/// through setPSOParameters, which sizes the swarm.
class SCOPELET_EXPORT PSOSolver : public ZOVSolver
{
public:
    static constexpr int numberOfDimensions = 8;

    /// Seeds the generator from the system; the swarm stays empty until setPSOParameters.
    explicit PSOSolver(std::string id = "PSO Solver");

    /// Stores the parameters and sizes the swarm. Values that cannot drive a search are refused as
    /// scopelet::checkPSOParameters says, leaving the solver unchanged.
    void setPSOParameters(int numParticles, float c1, float c2, float maxInertiaWeight,
                          float minInertiaWeight, int maxIterations, std::string strategy);

    int getNumParticles() const { return numParticles; }
    float getC1() const { return c1; }
    float getC2() const { return c2; }
    float getMaxInertiaWeight() const { return maxInertiaWeight; }
    float getMinInertiaWeight() const { return minInertiaWeight; }
    int getMaxIterations() const { return maxIterations; }
    std::string getStrategy() const { return strategy; }

    /// A search re-seeds the generator and re-draws the swarm, so nothing carries over between searches but
    /// the parameters. An unconfigured solver (no particles) returns 0 and leaves the camera alone. The
    /// observer hears of the search after every candidate; when it asks the search to end, the camera takes
    /// the swarm's best point so far.
    float findBestCamera(ZOVCamera* camera, ZOVProblem* problem, float threshold) override;

    int numParticles = 0;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float maxInertiaWeight = 0.0f;
    float minInertiaWeight = 0.0f;

protected:
    float inertiaIterations = 0.0f; ///< floor(0.85 x maxIterations): the passes over which the inertia falls
    float inertiaStep = 0.0f;       ///< the fall per pass
    float inertia = 0.0f;           ///< the inertia of the current pass

public:
    int maxIterations = 0;

protected:
    int iteration = 0;         ///< passes completed in the current search
    float maxFitness = 0.0f;   ///< the problem's, taken at the start of a search
    bool converged = false;    ///< no velocity component exceeded the rest threshold in the current pass
    std::vector<float> bounds; ///< low and high of each dimension: low0, high0, low1, high1, ...
    std::vector<std::vector<float>> positions;
    std::vector<std::vector<float>> velocities;
    std::vector<std::vector<float>> bestPositions;
    std::vector<float> fitness;     ///< each particle's fitness in the current pass
    std::vector<float> bestFitness; ///< each particle's best so far
    std::vector<float> bestPenalty; ///< the penalty of that best
    int bestParticle = 0;
    float swarmBestFitness = 0.0f;
    float swarmBestPenalty = 0.0f;
    MTRand generator;
    std::string strategy;                    ///< stored and written; the evaluator ignores it
    ZOVCameraEvaluator* evaluator = nullptr; ///< the problem's during a search; not owned

    /// Seeds the generator at the start of every search; from the system here. Tests replace it to make
    /// searches repeatable.
    virtual void seedGenerator();

private:
    float initializeParticles(std::string strategy);
    bool inSearchSpace(int particle);
    float evaluateObjectiveFunction(int particle, float& penalty);
    void moveParticle(int particle, float scale);
    float updateWeight();
    bool stoppingCondition();
    float endSearch();
};

namespace scopelet {

/// The largest swarm a solver takes: a document asking for more would take gigabytes and minutes per search.
constexpr int kMaxParticles = 100000;

/// Refuses swarm values that cannot drive a search: any value that is not finite, a particle count below 1 or
/// above kMaxParticles, an iteration count below 0 (each taken after truncation towards zero), or an
/// iteration count beyond the range of int. Throws the text "Error in parsing the solver '<solverId>': <what
/// is wrong>". Counts are doubles so that values read from a document can be checked before they are
/// truncated.
SCOPELET_EXPORT void checkPSOParameters(const std::string& solverId, double numParticles, double c1,
                                        double c2, double maxInertiaWeight, double minInertiaWeight,
                                        double maxIterations);

} // namespace scopelet
