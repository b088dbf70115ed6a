#pragma once

// Who frees the engine's objects. A problem, a constraint and the engine record own nothing they point to;
// whoever builds or reads them (the engine XML readers, the program's panels and dialogs, tests) frees them
// through these calls and only these, so that what a problem points to is freed in one way everywhere:
// constraints with the measures an evaluator attached to them, targets once however many constraints share
// them and only when no constraint left in the problem uses them, boxes once even when both bounds share one.

#include "ScopeletExport.h"

#include <OgreMath.h>

#include <string>

class ZOVConstraint;
class ZOVProblem;
class ZovCore;

namespace Ogre {
class AxisAlignedBox;
}

namespace scopelet {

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

} // namespace scopelet
