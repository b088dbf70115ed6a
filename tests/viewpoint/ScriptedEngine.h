#pragma once

// The engine of the started runtime with a scripted evaluator in place of its own, for the display tests that
// follow a search as it runs: each candidate scored a millisecond later, as a slow evaluator would, so that
// the test can act between candidates.

#include "RuntimeState.h"

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

namespace qem::test {

/// An evaluator the test scripts in place of the engine's: it fails at set-up when told to, and otherwise
/// scores each candidate with a share of the problem's maximum fitness, a millisecond later, as a slow
/// evaluator would, letting the test act between candidates.
class ScriptedEvaluator : public ZOVCameraEvaluator
{
public:
    ScriptedEvaluator() : ZOVCameraEvaluator(nullptr, "Scripted Evaluator", "Scripted") {}
    bool setupEvaluation(ZOVProblem* problem) override
    {
        if (!failure.empty())
            throw failure;
        bindProblem(problem);
        return true;
    }
    bool cleanupEvaluation() override { return true; }
    float evaluateFitness(ZOVCamera* camera, float, float remaining, float&) override
    {
        const int call = static_cast<int>(poses.size());
        poses.push_back(scopelet::cameraPosition(camera->camera));
        wxMilliSleep(1);
        if (onEvaluate)
            onEvaluate(call);
        return share(call) * remaining;
    }

    std::string failure;
    std::function<float(int call)> share = [](int) { return 0.1f; };
    std::function<void(int call)> onEvaluate;
    std::vector<Ogre::Vector3> poses;
};

/// The engine's solver and evaluator replaced for one test: a swarm of 10 particles over 50 passes and the
/// scripted evaluator.
class ScriptedEngine
{
public:
    ScriptedEngine() : engine(*qem::runtime().engine), solver(engine.solver), evaluator(engine.evaluator)
    {
        small.setPSOParameters(10, 0.5f, 0.5f, 1.0f, 0.5f, 50, "any");
        engine.solver = &small;
        engine.evaluator = &scripted;
    }
    ~ScriptedEngine()
    {
        engine.solver = solver;
        engine.evaluator = evaluator;
    }
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    ScriptedEvaluator scripted;

private:
    ZovCore& engine;
    ZOVSolver* solver;
    ZOVCameraEvaluator* evaluator;
    PSOSolver small{"Small Solver"};
};

} // namespace qem::test
