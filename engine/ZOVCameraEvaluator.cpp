/*
 * Holds the scoring every evaluator shares. A set-up binds the evaluator to a problem, and the
 * fitness, plain score, place check and random sampling all read that problem, so none may run
 * before bindProblem. The lazy fitness takes each constraint's weight off what a candidate could
 * still earn and stops once it cannot beat the best so far; markUnseenTargets can take out whole
 * targets first by clearing their measures, which evaluateConstraints passes over and re-enables.
 */
#include "ZOVCameraEvaluator.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreVector.h>

#include <cmath>
#include <utility>

ZOVSoftConstraintEvaluator::~ZOVSoftConstraintEvaluator() = default;

ZOVHardConstraintEvaluator::~ZOVHardConstraintEvaluator() = default;

ZOVCameraEvaluator::ZOVCameraEvaluator(Ogre::SceneManager* sceneManager, std::string id, std::string type)
    : sceneManager(sceneManager), id(std::move(id)), type(std::move(type))
{
}

ZOVCameraEvaluator::~ZOVCameraEvaluator()
{
    // The field is written directly, leaving each bound problem with no evaluator rather than one
    // about to be freed.
    for (ZOVProblem* bound : boundProblems)
        bound->cameraEvaluator = nullptr;
}

// Only the scene, id and type are copied; the problem, the bound set and the place test start
// empty.
ZOVCameraEvaluator::ZOVCameraEvaluator(const ZOVCameraEvaluator& other)
    : sceneManager(other.sceneManager), id(other.id), type(other.type)
{
}

ZOVCameraEvaluator& ZOVCameraEvaluator::operator=(const ZOVCameraEvaluator& other)
{
    sceneManager = other.sceneManager;
    id = other.id;
    type = other.type;
    return *this;
}

void ZOVCameraEvaluator::bindProblem(ZOVProblem* newProblem)
{
    problem = newProblem;
    problem->setCameraEvaluator(this);
}

bool ZOVCameraEvaluator::mayStandAt(const Ogre::Vector3& point) const
{
    // The box first: the place test may cost rays and sweeps through the scene.
    return scopelet::inPositionBox(*problem, point.x, point.y, point.z) && (!placeTest || placeTest(point));
}

void ZOVCameraEvaluator::forgetProblem(ZOVProblem* gone)
{
    boundProblems.erase(gone);
    if (problem == gone)
        problem = nullptr;
}

float ZOVCameraEvaluator::evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining, float& penalty)
{
    // Summing starts at 0, and `remaining` is this call's own copy, so the caller's value is
    // untouched.
    return evaluateConstraints(camera, bestSoFar, remaining, 0.0f, penalty, problem->constraints);
}

float ZOVCameraEvaluator::evaluateConstraints(ZOVCamera* camera, float bestSoFar, float& remaining, float sum,
                                              float& penalty,
                                              const std::map<std::string, ZOVConstraint*>& constraints)
{
    for (const auto& entry : constraints) {
        ZOVConstraint* constraint = entry.second;
        ZOVSoftConstraintEvaluator* measure = constraint->softEvaluator;
        // Its weight was taken off `remaining` when it was marked, so nothing is subtracted here;
        // re-enabling it lets the next candidate measure it again.
        if (measure && !measure->enabled) {
            measure->enabled = true;
            continue;
        }
        const float value = constraint->fitness(camera) * constraint->weight;
        if (value > 0.0f)
            sum += value;
        else
            penalty -= value;
        // With weights 2 and 3, remaining 5 and bestSoFar 4, a first weighted fitness of 1 gives
        // sum 1 and remaining 3; since 1 + 3 <= 4, -1 is returned before the second is measured.
        remaining -= constraint->weight;
        if (sum + remaining <= bestSoFar)
            return -1.0f;
    }
    return sum;
}

bool ZOVCameraEvaluator::markUnseenTargets(ZOVCamera* camera, float bestSoFar, float& remaining,
                                           std::vector<ZOVSoftConstraintEvaluator*>& marked)
{
    marked.clear();
    for (const auto& [entityName, info] : problem->targets) {
        if (camera->camera->isVisible(info.target->getAABB()))
            continue;
        remaining -= info.weight;
        // With remaining 5, an unseen target of weight 3 and bestSoFar 2, remaining becomes 2 and
        // the candidate is dropped, its earlier marks undone first.
        if (bestSoFar >= remaining) {
            for (ZOVSoftConstraintEvaluator* measure : marked)
                measure->enabled = true;
            marked.clear();
            return false;
        }
        for (const auto& [constraintId, constraint] : info.constraints) {
            if (ZOVSoftConstraintEvaluator* measure = constraint->softEvaluator) {
                measure->enabled = false;
                marked.push_back(measure);
            }
        }
    }
    return true;
}

float ZOVCameraEvaluator::evaluateCamera(ZOVCamera* camera)
{
    float sum = 0.0f;
    for (const auto& entry : problem->constraints)
        sum += entry.second->weight * entry.second->constraintSatisfation(camera);
    return sum;
}

float ZOVCameraEvaluator::inFeasibleVolume(float, float, float)
{
    return 1.0f;
}

float ZOVCameraEvaluator::inFeasibleVolume(ZOVCamera*)
{
    return 1.0f;
}

std::vector<std::vector<float>> ZOVCameraEvaluator::getNRandomFeasibleCameras(int n, std::string,
                                                                              MTRand generator)
{
    const std::array<float, 16> bounds = scopelet::searchBounds(*problem);
    // A zero or negative n yields no cameras. Each value is the low end plus the width times a
    // unit draw, so bounds 0 and 10 with a draw of 0.25 give 2.5.
    std::vector<std::vector<float>> cameras(n > 0 ? n : 0, std::vector<float>(8));
    for (auto& camera : cameras)
        for (int d = 0; d < 8; ++d)
            camera[d] = static_cast<float>(bounds[2 * d] + std::fabs(bounds[2 * d + 1] - bounds[2 * d]) *
                                                               generator.nextUnit());
    return cameras;
}
