#pragma once

// Test doubles for the engine, shared by the engine tests and the solver benchmark. No test framework here.

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qem::test {

/// A measure that returns a set raw value and counts its calls.
class FixedMeasure : public ZOVSoftConstraintEvaluator
{
public:
    explicit FixedMeasure(float value = 0.0f) : value(value) {}
    float evaluate(ZOVCamera*, std::vector<ZOVTarget*>*) override
    {
        ++calls;
        return value;
    }
    float value;
    int calls = 0;
};

/// The camera's distance to a fixed point: an analytic measure whose best poses are known.
class DistanceMeasure : public ZOVSoftConstraintEvaluator
{
public:
    explicit DistanceMeasure(const Ogre::Vector3& point) : point(point) {}
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>*) override
    {
        return scopelet::cameraPosition(camera->camera).distance(point);
    }
    Ogre::Vector3 point;
};

/// An evaluator with the base scoring that binds itself on set-up and leaves the measures to the test.
class BaseEvaluator : public ZOVCameraEvaluator
{
public:
    explicit BaseEvaluator(const std::string& id = "Base Evaluator") : ZOVCameraEvaluator(nullptr, id, "Base")
    {
    }
    bool setupEvaluation(ZOVProblem* problem) override
    {
        ++setups;
        bindProblem(problem);
        return true;
    }
    bool cleanupEvaluation() override { return true; }
    ZOVProblem* boundProblem() const { return problem; }
    int setups = 0;
};

/// The base scoring over distance measures to one point, attached to every constraint at set-up (each
/// constraint's raw value is the camera's distance to `point`).
class AnalyticEvaluator : public BaseEvaluator
{
public:
    explicit AnalyticEvaluator(const Ogre::Vector3& point)
        : BaseEvaluator("Analytic Evaluator"), measure(point)
    {
    }
    bool setupEvaluation(ZOVProblem* problem) override
    {
        BaseEvaluator::setupEvaluation(problem);
        for (auto& entry : problem->constraints)
            entry.second->setSoftEvaluator(&measure);
        return true;
    }
    DistanceMeasure measure;
};

/// A particle-swarm solver that seeds every search with a fixed word, with its search state open to tests.
class SeededPSOSolver : public PSOSolver
{
public:
    explicit SeededPSOSolver(std::uint32_t seed = 1, const std::string& id = "Seeded Solver")
        : PSOSolver(id), seed(seed)
    {
    }
    std::uint32_t seed;

    using PSOSolver::bestParticle;
    using PSOSolver::bestPositions;
    using PSOSolver::converged;
    using PSOSolver::inertia;
    using PSOSolver::inertiaIterations;
    using PSOSolver::inertiaStep;
    using PSOSolver::iteration;
    using PSOSolver::positions;
    using PSOSolver::swarmBestFitness;
    using PSOSolver::velocities;

protected:
    void seedGenerator() override { generator.seedWithWord(seed); }
};

/// A problem over one target with a position box, a look-at box and fixed roll and field-of-view ranges; the
/// boxes live as long as the problem.
struct BoundedProblem
{
    BoundedProblem(const Ogre::AxisAlignedBox& positionBox, const Ogre::AxisAlignedBox& lookAtBox,
                   Ogre::Radian minRoll = Ogre::Radian(0), Ogre::Radian maxRoll = Ogre::Radian(0),
                   Ogre::Radian minFOVy = Ogre::Radian(0.5f), Ogre::Radian maxFOVy = Ogre::Radian(1.2f))
        : position(positionBox), lookAt(lookAtBox)
    {
        problem.setProblemBounds(&position, &lookAt, minRoll, maxRoll, minFOVy, maxFOVy);
    }
    BoundedProblem(const BoundedProblem&) = delete;
    BoundedProblem& operator=(const BoundedProblem&) = delete;
    Ogre::AxisAlignedBox position;
    Ogre::AxisAlignedBox lookAt;
    ZOVProblem problem;
};

} // namespace qem::test
