#pragma once

#include "MTRand.h"
#include "ScopeletExport.h"

#include <OgrePrerequisites.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

class ZOVCamera;
class ZOVConstraint;
class ZOVProblem;
class ZOVTarget;

/// A measure: gives the raw value of one constraint's quantity for a camera. An evaluator's set-up attaches
/// one to each constraint it can measure (the constraint's soft evaluator).
class SCOPELET_EXPORT ZOVSoftConstraintEvaluator
{
public:
    virtual ~ZOVSoftConstraintEvaluator();
    /// The raw value for this camera; `targets` is the constraint's own list.
    virtual float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) = 0;

    /// Cleared by an evaluation to skip the constraint once; whoever skips a cleared measure sets it again.
    bool enabled = true;
};

/// The type of a constraint's feasible-volume slot. Nothing attaches one today; feasibility is the
/// evaluator's.
class SCOPELET_EXPORT ZOVHardConstraintEvaluator
{
public:
    virtual ~ZOVHardConstraintEvaluator();
};

/// Scores candidate cameras against the problem it was last set up on.
///
/// A set-up binds the evaluator and the problem to each other (bindProblem) and attaches measures to the
/// constraints; every caller sets up before the first evaluation and cleans up after the computation. The
/// caller owns the evaluator; the scene manager and the problem stay the caller's. The problems bound to it
/// are told when it goes (their camera evaluator becomes none), and it is told when one of them goes.
class SCOPELET_EXPORT ZOVCameraEvaluator
{
public:
    ZOVCameraEvaluator(Ogre::SceneManager* sceneManager, std::string id, std::string type);
    /// Every problem bound to it is left without a camera evaluator.
    virtual ~ZOVCameraEvaluator();
    /// A copy is bound to no problem.
    ZOVCameraEvaluator(const ZOVCameraEvaluator& other);
    /// Takes the other's scene, id and type; the problems bound to this one stay bound.
    ZOVCameraEvaluator& operator=(const ZOVCameraEvaluator& other);

    std::string getID() const { return id; }
    std::string getType() const { return type; }

    /// Whether a camera may stand at a point, besides lying in the problem's position box: the caller's own
    /// test (a place a visitor can stand, say).
    using PlaceTest = std::function<bool(const Ogre::Vector3&)>;
    /// The evaluators' feasibility asks `test` after the position box from now on, until it is replaced; an
    /// empty one (as at construction) lets a camera stand anywhere in the box. A search never takes a camera
    /// where the test refuses it: such a candidate scores nothing, as one outside the box does. A copy of an
    /// evaluator starts without a test.
    void setPlaceTest(PlaceTest test) { placeTest = std::move(test); }
    const PlaceTest& getPlaceTest() const { return placeTest; }

    /// Binds to the problem (see bindProblem) and attaches the measures; true when done.
    virtual bool setupEvaluation(ZOVProblem* problem) = 0;
    /// Ends a computation; true when done.
    virtual bool cleanupEvaluation() = 0;

    /// The weighted sum of the positive fitnesses, or -1 as soon as the candidate can no longer exceed
    /// `bestSoFar` (`remaining` starts at the problem's maximum fitness). Every non-positive weighted term
    /// met before the end adds its size to `penalty`. A disabled measure is enabled again and its constraint
    /// passed over. A constraint without a measure has fitness 0 (ZOVConstraint::fitness).
    virtual float evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining, float& penalty);
    /// The plain weighted score: the sum of weight x satisfaction (ZOVConstraint::constraintSatisfation:
    /// feasibility x positive fitness), in id order; a constraint without a measure adds nothing.
    virtual float evaluateCamera(ZOVCamera* camera);
    /// Whether a camera may stand at this point: 1 everywhere here.
    virtual float inFeasibleVolume(float x, float y, float z);
    virtual float inFeasibleVolume(ZOVCamera* camera);
    /// `n` cameras of eight values (position, look-at point, roll, vertical field of view) drawn uniformly
    /// inside the problem's bounds from the given copy of a generator; the caller's generator does not
    /// advance. The strategy is not looked at.
    virtual std::vector<std::vector<float>> getNRandomFeasibleCameras(int n, std::string strategy,
                                                                      MTRand generator);

    /// The problems whose camera evaluator this is (set up on it and on no other since), while they live.
    const std::set<ZOVProblem*>& getBoundProblems() const { return boundProblems; }

protected:
    /// The first step of every set-up: this evaluator's problem becomes `problem`, and `problem`'s camera
    /// evaluator becomes this one.
    void bindProblem(ZOVProblem* problem);

    /// Whether a camera may stand at the point: inside the problem's position box (faces included; an
    /// inverted box holds no point), and where the place test allows.
    bool mayStandAt(const Ogre::Vector3& point) const;

    /// The lazy weighted sum over `constraints` in id order: a positive weight x fitness is added to `sum`,
    /// the size of any other to `penalty`; each constraint passed takes its weight from `remaining`, and the
    /// result is -1 as soon as `sum` + `remaining` <= `bestSoFar`, else `sum` after the last one. A
    /// constraint whose measure is marked to be skipped (not enabled) is unmarked and passed over, its weight
    /// left as it is: whoever marked it has accounted for it.
    float evaluateConstraints(ZOVCamera* camera, float bestSoFar, float& remaining, float sum, float& penalty,
                              const std::map<std::string, ZOVConstraint*>& constraints);

    /// The first step of a lazy fitness that spares the targets out of view: each of the problem's targets
    /// whose world box the camera does not see takes its summed weight from `remaining`, and the measures of
    /// its constraints are marked to be skipped (`marked` is emptied first, then lists them, so that the
    /// caller can clear the marks it does not reach). False as soon as `bestSoFar` >= what remains: the
    /// candidate cannot win, and the marks are cleared again.
    bool markUnseenTargets(ZOVCamera* camera, float bestSoFar, float& remaining,
                           std::vector<ZOVSoftConstraintEvaluator*>& marked);

    Ogre::SceneManager* sceneManager; ///< the caller's scene; not owned
    ZOVProblem* problem = nullptr;    ///< the problem of the last set-up while it is bound; not owned
    std::string id;
    std::string type; ///< the kind, set by the subclass: stored in engine XML

private:
    friend class ZOVProblem; // keeps boundProblems as its camera evaluator changes

    /// A problem that goes, or takes another evaluator, is no longer bound to this one.
    void forgetProblem(ZOVProblem* gone);

    std::set<ZOVProblem*> boundProblems;
    PlaceTest placeTest;
};
