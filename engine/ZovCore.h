#pragma once

#include "ScopeletExport.h"
#include "ZOVSolver.h"

#include <string>

namespace Ogre {
class Camera;
}

class ZOVCameraEvaluator;
class ZOVProblem;

/// The record through which the program drives the engine: one problem, one solver, one evaluator, none
/// owned. Searches and whole-camera scores use the problem's own camera evaluator (the one last set up on
/// it); the per-constraint score sets up the given evaluator first. Qualities are weighted fitnesses divided
/// by the problem's maximum fitness, and 0 for a problem whose maximum fitness is 0.
class SCOPELET_EXPORT ZovCore
{
public:
    void setProblem(ZOVProblem* value) { problem = value; }
    ZOVProblem* getProblem() const { return problem; }
    void setSolver(ZOVSolver* value) { solver = value; }
    ZOVSolver* getSolver() const { return solver; }
    void setCameraEvaluator(ZOVCameraEvaluator* value) { evaluator = value; }
    ZOVCameraEvaluator* getCameraEvaluator() const { return evaluator; }

    /// Runs the solver, leaves the best pose found in the camera and returns its quality.
    float findBestCamera(Ogre::Camera* camera, float threshold);
    float findBestCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVSolver* solver,
                         ZOVCameraEvaluator* evaluator, float threshold);
    /// The same, with `observer` hearing of this search alone (the solver's own observer, if any, is put
    /// back afterwards, however the search ended): it can follow the search and end it early, the camera
    /// then holding the best pose found so far.
    float findBestCamera(Ogre::Camera* camera, float threshold, const ZOVSearchObserver& observer);
    float findBestCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVSolver* solver,
                         ZOVCameraEvaluator* evaluator, float threshold, const ZOVSearchObserver& observer);
    /// The quality of the camera's current pose.
    float evaluateCamera(Ogre::Camera* camera);
    float evaluateCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVCameraEvaluator* evaluator);
    /// Sets the evaluator up on the problem, then returns weight x satisfaction of that constraint (not
    /// normalised). No clean-up: the caller cleans up once after its per-constraint calls.
    float evaluateCamera(Ogre::Camera* camera, std::string id);
    float evaluateCamera(Ogre::Camera* camera, ZOVProblem* problem, std::string id,
                         ZOVCameraEvaluator* evaluator);

    ZOVProblem* problem = nullptr;
    ZOVSolver* solver = nullptr;
    ZOVCameraEvaluator* evaluator = nullptr;

protected:
    /// A developer's report of a problem, an evaluator and a camera, written to `fileName` (truncated first):
    /// every constraint when `id` is "ZOV_ALL", else the one of that id.
    void reportResults(std::string fileName, float fitness, Ogre::Camera* camera, ZOVProblem* problem,
                       ZOVCameraEvaluator* evaluator, std::string id);
};
