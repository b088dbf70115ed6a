#pragma once

// Who frees what a camera-composition problem points to. The engine's problem owns nothing; in the program
// the panel or dialog that takes something out of a stop's problem, or replaces it, frees it: constraints
// with the measures the evaluator attached to them (the program's evaluators give each constraint a measure
// of its own), the targets no constraint left in the problem uses (one item's constraints share a target),
// and the boxes the problem no longer points to. Everything a stop's problem points to is made on the heap,
// by the engine's reader or by these panels.

#include <OgreMath.h>

#include <string>

class ZOVConstraint;
class ZOVProblem;

namespace Ogre {
class AxisAlignedBox;
}

namespace qem {

/// Takes the constraint of that id out of the problem and frees it, with its measures and with each of its
/// targets that no constraint left in the problem uses. Nothing for an id the problem does not have.
void releaseConstraint(ZOVProblem& problem, const std::string& id);

/// Frees a constraint already out of the problem, as releaseConstraint does: with its measures and with each
/// of its targets that no constraint left in the problem uses.
void freeConstraint(const ZOVProblem& problem, ZOVConstraint* constraint);

/// Frees a constraint that was never in a problem, with its measures and its targets.
void freeLooseConstraint(ZOVConstraint* constraint);

/// Takes every constraint out of the problem and frees it as releaseConstraint does.
void releaseConstraints(ZOVProblem& problem);

/// Gives the problem new bounds (ZOVProblem::setProblemBounds) and frees the boxes it pointed to before,
/// once each (an old problem may share one box between both bounds), unless it points to them still.
void replaceProblemBounds(ZOVProblem& problem, Ogre::AxisAlignedBox* position, Ogre::AxisAlignedBox* lookAt,
                          Ogre::Radian minRoll, Ogre::Radian maxRoll, Ogre::Radian minFOVy,
                          Ogre::Radian maxFOVy);

} // namespace qem
