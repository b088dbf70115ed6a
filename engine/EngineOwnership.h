#pragma once

// Who frees the engine's objects. A problem, a constraint and the engine record own nothing they point to;
// whoever builds or reads them (the engine XML readers, the program's panels and dialogs, tests) frees them
// through these calls and only these, so that what a problem points to is freed in one way everywhere:
// constraints with the measures an evaluator attached to them, targets once however many constraints share
// them and only when no constraint left in the problem uses them, boxes once even when both bounds share one.

#include "ScopeletExport.h"

#include <OgreMath.h>

#include <memory>
#include <string>

class ZOVCameraEvaluator;
class ZOVConstraint;
class ZOVProblem;
class ZOVSolver;
class ZovCore;

namespace Ogre {
class AxisAlignedBox;
}

namespace scopelet {

/// Deleters of the owning pointers below, each freeing through the call of this file its comment names.
struct SCOPELET_EXPORT ProblemRelease
{
    void operator()(ZOVProblem* problem) const; ///< releaseProblem
};
struct SCOPELET_EXPORT ConstraintRelease
{
    void operator()(ZOVConstraint* constraint) const; ///< freeLooseConstraint
};
struct SCOPELET_EXPORT EngineRelease
{
    void operator()(ZovCore* engine) const; ///< releaseEngine
};

/// A problem with everything it points to: its constraints, their targets and measures, its boxes.
using ProblemPtr = std::unique_ptr<ZOVProblem, ProblemRelease>;
/// A constraint in no problem, with its targets and measures.
using ConstraintPtr = std::unique_ptr<ZOVConstraint, ConstraintRelease>;
/// An engine record with its solver and evaluator (not its problem).
using EnginePtr = std::unique_ptr<ZovCore, EngineRelease>;

/// Puts the constraint into the problem, whose owner frees it from then on (releaseProblem,
/// releaseConstraint). One whose id the problem has already is refused and freed, with those of its targets
/// no constraint of the problem uses. Whether it was added.
SCOPELET_EXPORT bool addConstraint(ZOVProblem& problem, ConstraintPtr constraint);

/// Frees the measures attached to the constraint (soft and hard) and leaves it with none.
SCOPELET_EXPORT void releaseMeasures(ZOVConstraint& constraint);

/// Frees a constraint already out of the problem, with its measures and with each of its targets that no
/// constraint left in the problem uses. Nothing for null.
SCOPELET_EXPORT void freeConstraint(const ZOVProblem& problem, ZOVConstraint* constraint);
/// Frees a constraint that is in no problem, with its measures and its targets. Nothing for null.
SCOPELET_EXPORT void freeLooseConstraint(ZOVConstraint* constraint);

/// Takes the constraint of that id out of the problem and frees it as freeConstraint does. Nothing for an id
/// the problem does not have.
SCOPELET_EXPORT void releaseConstraint(ZOVProblem& problem, const std::string& id);
/// Takes every constraint out of the problem and frees it, each target once.
SCOPELET_EXPORT void releaseConstraints(ZOVProblem& problem);

/// Gives the problem new bounds (ZOVProblem::setProblemBounds) and frees the boxes it pointed to before,
/// once each (an old problem may share one box between both bounds), unless it points to them still.
SCOPELET_EXPORT void replaceProblemBounds(ZOVProblem& problem, Ogre::AxisAlignedBox* position,
                                          Ogre::AxisAlignedBox* lookAt, Ogre::Radian minRoll,
                                          Ogre::Radian maxRoll, Ogre::Radian minFOVy, Ogre::Radian maxFOVy);

/// Frees a problem with everything it points to: its constraints as releaseConstraints does and its boxes
/// once each. Not its camera evaluator, which is the engine record's. Nothing for null.
SCOPELET_EXPORT void releaseProblem(ZOVProblem* problem);

/// Frees an engine record with its solver and its evaluator. Not its problem, which belongs to whoever set
/// it (a stop). Nothing for null.
SCOPELET_EXPORT void releaseEngine(ZovCore* engine);

/// Gives an engine record that owns its solver (one freed by releaseEngine) a new one, and frees the old.
SCOPELET_EXPORT void replaceSolver(ZovCore& engine, std::unique_ptr<ZOVSolver> solver);
/// Gives an engine record that owns its evaluator a new one, and frees the old: first every problem set up on
/// the old one lets go of the measures it attached to their constraints, and of the evaluator itself.
SCOPELET_EXPORT void replaceEvaluator(ZovCore& engine, std::unique_ptr<ZOVCameraEvaluator> evaluator);

} // namespace scopelet
