/*
 * Runs a particle swarm search for the camera pose that best satisfies a problem. findBestCamera
 * reads the problem's bounds and maximum fitness, then draws the start swarm from the evaluator
 * through initializeParticles. Each pass scores every particle, updates the particle and swarm
 * bests, reports progress to the observer, and moves the particle. After each pass the inertia is
 * updated and stoppingCondition decides whether to go on. Every exit, whether the goal is reached,
 * the observer stops the search or the passes run out, goes through endSearch, which poses the
 * camera at the swarm's best point. checkPSOParameters validates the swarm values before
 * setPSOParameters stores any of them.
 */
#include "ZOVSolver.h"

#include "CameraPose.h"
#include "ParsingError.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

namespace {

void poseAt(ZOVCamera* camera, const std::vector<float>& x)
{
    // Reads x[0..2] as the position, x[3..5] as the look-at point, x[6] as the roll and x[7] as
    // the vertical field of view, matching the dimension order of searchBounds.
    scopelet::poseCamera(camera->camera, Ogre::Vector3(x[0], x[1], x[2]), Ogre::Vector3(x[3], x[4], x[5]),
                         Ogre::Radian(x[6]), Ogre::Radian(x[7]));
}

} // namespace

void scopelet::checkPSOParameters(const std::string& solverId, double numParticles, double c1, double c2,
                                  double maxInertiaWeight, double minInertiaWeight, double maxIterations)
{
    // Throwing from the lambda leaves the caller unchanged, because no field has been written yet.
    const auto refuse = [&solverId](const std::string& name, const char* what) {
        throw scopelet::parsingError("solver", solverId, "'" + name + "' " + what);
    };
    const std::pair<const char*, double> values[] = {{"numParticles", numParticles},
                                                     {"c1", c1},
                                                     {"c2", c2},
                                                     {"maxInertiaWeight", maxInertiaWeight},
                                                     {"minInertiaWeight", minInertiaWeight},
                                                     {"maxIterations", maxIterations}};
    // The finiteness check comes first, so the truncated comparisons below never see NaN or
    // infinity.
    for (const auto& [name, value] : values)
        if (!std::isfinite(value))
            refuse(name, "is not a finite number");
    // Truncation makes 0.9 particles count as 0, which is refused. The limits are compared as
    // doubles, so 3e9 iterations is caught before any conversion to int.
    if (std::trunc(numParticles) < 1)
        refuse("numParticles", "must be at least 1");
    if (std::trunc(numParticles) > kMaxParticles)
        refuse("numParticles", "is too large");
    if (std::trunc(maxIterations) < 0)
        refuse("maxIterations", "must not be negative");
    if (std::trunc(maxIterations) > INT_MAX)
        refuse("maxIterations", "is too large");
}

ZOVSolver::ZOVSolver(std::string id, std::string type) : id(std::move(id)), type(std::move(type))
{
}

ZOVSolver::~ZOVSolver() = default;

PSOSolver::PSOSolver(std::string id) : ZOVSolver(std::move(id), "PSOSolver"), bounds(16, 0.0f)
{
    generator.seedFromSystem();
}

void PSOSolver::setPSOParameters(int numParticles, float c1, float c2, float maxInertiaWeight,
                                 float minInertiaWeight, int maxIterations, std::string strategy)
{
    scopelet::checkPSOParameters(id, numParticles, c1, c2, maxInertiaWeight, minInertiaWeight, maxIterations);
    this->numParticles = numParticles;
    this->c1 = c1;
    this->c2 = c2;
    this->maxInertiaWeight = maxInertiaWeight;
    this->minInertiaWeight = minInertiaWeight;
    this->maxIterations = maxIterations;
    this->strategy = std::move(strategy);

    // resize keeps the existing particles' rows and gives only new ones an 8-dimension zero row.
    // Shrinking drops the last rows.
    const std::vector<float> origin(numberOfDimensions, 0.0f);
    positions.resize(numParticles, origin);
    velocities.resize(numParticles, origin);
    bestPositions.resize(numParticles, origin);
    fitness.resize(numParticles, 0.0f);
    bestFitness.resize(numParticles, 0.0f);
    bestPenalty.resize(numParticles, 0.0f);

    // With fewer than two iterations there is no fall (the step is not finite), and the schedule never
    // applies.
    inertiaIterations = static_cast<float>(std::floor(maxIterations * 0.85));
    // For maxIterations 20 and weights 0.9 to 0.4: 17 passes and a step of 0.5/17 ≈ 0.029.
    inertiaStep = (maxInertiaWeight - minInertiaWeight) / inertiaIterations;
}

void PSOSolver::seedGenerator()
{
    generator.seedFromSystem();
}

float PSOSolver::findBestCamera(ZOVCamera* camera, ZOVProblem* problem, float threshold)
{
    if (positions.empty())
        return 0.0f;

    seedGenerator();
    this->threshold = threshold;
    this->camera = camera;
    this->problem = problem;
    // The evaluator is read from the problem at the start of every search, so it must already be
    // set up on that problem.
    evaluator = problem->getCameraEvaluator();
    const std::array<float, 16> problemBounds = scopelet::searchBounds(*problem);
    bounds.assign(problemBounds.begin(), problemBounds.end());
    maxFitness = problem->getMaxFitness();
    inertia = maxInertiaWeight;
    swarmBestFitness = 0.0f;
    // Starting the best penalty at FLT_MAX means the first candidate scoring 0 with any finite
    // penalty already counts as an improvement.
    swarmBestPenalty = FLT_MAX;
    bestParticle = 0;
    iteration = 0;
    converged = false;
    const float scale = initializeParticles(strategy);
    const float goal = threshold * maxFitness;
    // There is always at least one pass.
    const double candidates = double(numParticles) * std::max(maxIterations, 1);

    do {
        converged = true;
        for (int j = 0; j < numParticles; ++j) {
            float penalty = 0.0f;
            // Points outside the search space score −2. That is below the starting best of 0, so
            // they never become a particle's best.
            fitness[j] = inSearchSpace(j) ? evaluateObjectiveFunction(j, penalty) : -2.0f;
            if (fitness[j] > bestFitness[j] || (fitness[j] == bestFitness[j] && penalty < bestPenalty[j])) {
                bestFitness[j] = fitness[j];
                bestPositions[j] = positions[j];
                bestPenalty[j] = penalty;
                if (fitness[j] > swarmBestFitness ||
                    (fitness[j] == swarmBestFitness && penalty < swarmBestPenalty)) {
                    bestParticle = j;
                    swarmBestFitness = fitness[j];
                    swarmBestPenalty = penalty;
                    // When maxFitness is 0 the goal is 0, so the first candidate that becomes the
                    // swarm best ends the search.
                    if (fitness[j] >= goal)
                        return endSearch();
                }
            }
            ZOVSearchProgress progress;
            // With 10 particles and 5 iterations there are 50 candidates. At iteration 2, particle
            // 4, done is (20 + 5)/50 = 0.5. With maxIterations 0 the single pass still counts
            // against 10 candidates.
            progress.done = float(std::min(1.0, (double(iteration) * numParticles + j + 1) / candidates));
            progress.quality = maxFitness > 0.0f ? std::max(swarmBestFitness, 0.0f) / maxFitness : 0.0f;
            if (!searchGoesOn(progress))
                return endSearch();
            // The move uses the swarm best as it stands right now, so particles later in the same
            // pass already follow an improvement found earlier in it.
            moveParticle(j, scale);
        }
        ++iteration;
        updateWeight();
    } while (stoppingCondition());
    return endSearch();
}

float PSOSolver::initializeParticles(std::string strategy)
{
    float span[numberOfDimensions];
    float scale = 0.0f;
    for (int d = 0; d < numberOfDimensions; ++d) {
        // fabs keeps the span positive even for an inverted range. The largest span becomes the
        // scale that sets the rest threshold.
        span[d] = std::fabs(bounds[2 * d + 1] - bounds[2 * d]);
        if (span[d] > scale)
            scale = span[d];
    }

    const std::vector<std::vector<float>> start =
        evaluator->getNRandomFeasibleCameras(numParticles, std::move(strategy), generator);
    for (int j = 0; j < numParticles; ++j) {
        for (int d = 0; d < numberOfDimensions; ++d) {
            positions[j][d] = start[j][d];
            bestPositions[j][d] = positions[j][d];
            // The evaluator drew the start points from a copy of this generator, so these draws repeat them
            // and the start velocities are zero up to the rounding of the stored point.
            velocities[j][d] =
                static_cast<float>(bounds[2 * d] + span[d] * generator.nextUnit() - positions[j][d]);
        }
        fitness[j] = 0.0f;
        bestFitness[j] = 0.0f;
        // A start point has not been scored yet, so any real score with a finite penalty will
        // replace it.
        bestPenalty[j] = FLT_MAX;
    }
    return scale;
}

bool PSOSolver::inSearchSpace(int particle)
{
    const std::vector<float>& x = positions[particle];
    // The camera's own position is the evaluator's to judge (its feasible volume may be smaller than the
    // box).
    if (evaluator->inFeasibleVolume(x[0], x[1], x[2]) == 0.0f)
        return false;
    for (int d = 3; d < numberOfDimensions; ++d)
        if (x[d] < bounds[2 * d] || x[d] > bounds[2 * d + 1])
            return false;
    return true;
}

float PSOSolver::evaluateObjectiveFunction(int particle, float& penalty)
{
    poseAt(camera, positions[particle]);
    return evaluator->evaluateFitness(camera, bestFitness[particle], maxFitness, penalty);
}

void PSOSolver::moveParticle(int particle, float scale)
{
    std::vector<float>& x = positions[particle];
    std::vector<float>& v = velocities[particle];
    const std::vector<float>& own = bestPositions[particle];
    const std::vector<float>& swarm = bestPositions[bestParticle];
    // For a largest span of 200, a component at or below 2 counts as at rest.
    const double rest = 0.01 * scale;
    for (int d = 0; d < numberOfDimensions; ++d) {
        const double u1 = generator.nextUnit();
        const double u2 = generator.nextUnit();
        // This is the standard update: the pull towards the particle's own best, plus the
        // inertia-damped old velocity, plus the pull towards the swarm best, each pull scaled by a
        // fresh uniform draw.
        v[d] = static_cast<float>(c1 * u1 * (own[d] - x[d]) + inertia * v[d] + c2 * u2 * (swarm[d] - x[d]));
        x[d] += v[d];
        // By magnitude: a swarm moving fast in a negative direction has not come to rest.
        if (std::fabs(v[d]) > rest)
            converged = false;
    }
}

float PSOSolver::updateWeight()
{
    // Runs after iteration has been incremented. For the example above, pass 1 keeps 0.9 and pass
    // 17 gives 0.9 − 16 × 0.029 ≈ 0.43, after which the inertia stays fixed.
    if (inertiaIterations >= iteration)
        inertia = maxInertiaWeight - (iteration - 1) * inertiaStep;
    return inertia;
}

bool PSOSolver::stoppingCondition()
{
    // A pass continues only if all three hold: passes remain, the goal has not been met, and at
    // least one velocity component exceeded the rest threshold in the pass just finished.
    return iteration < maxIterations && swarmBestFitness < threshold * maxFitness && !converged;
}

float PSOSolver::endSearch()
{
    // bestParticle stays 0 until some candidate beats the swarm best. Without one, the camera
    // takes particle 0's best point, which is its start point if that particle never improved.
    poseAt(camera, bestPositions[bestParticle]);
    return swarmBestFitness;
}
