#pragma once

#include "ScopeletExport.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMath.h>

#include <array>
#include <map>
#include <string>

class ZOVCamera;
class ZOVCameraEvaluator;
class ZOVConstraint;
class ZOVTarget;

/// What a problem knows of one entity that its constraints are about.
struct SCOPELET_EXPORT TargetInfo
{
    ZOVTarget* target = nullptr;                       ///< the target of one of the constraints below
    float weight = 0.0f;                               ///< sum of the weights of those constraints
    std::map<std::string, ZOVConstraint*> constraints; ///< the constraints on this entity, by id
};

/// A camera-composition problem: where the camera may stand, where the point it looks at may lie, the ranges
/// of its roll and vertical field of view (radians), and the weighted constraints, by id.
///
/// The problem owns nothing it points to: constraints, targets, boxes and evaluator stay the caller's and
/// must outlive their use here (EngineOwnership.h frees what a problem points to). The fields are public
/// because the program's panels read and edit them directly.
///
/// A problem and its camera evaluator know each other: whichever goes first, the other lets go of it, so
/// that neither is left pointing at a freed one.
class SCOPELET_EXPORT ZOVProblem
{
public:
    explicit ZOVProblem(std::string id = "ZOV Problem");
    /// Its evaluator lets go of it.
    ~ZOVProblem();
    /// A copy has the same camera evaluator, which knows of it too.
    ZOVProblem(const ZOVProblem& other);
    ZOVProblem& operator=(const ZOVProblem& other);

    /// Refers to the two boxes (no copy) and stores the four ranges.
    void setProblemBounds(Ogre::AxisAlignedBox* position, Ogre::AxisAlignedBox* lookAt, Ogre::Radian minRoll,
                          Ogre::Radian maxRoll, Ogre::Radian minFOVy, Ogre::Radian maxFOVy);

    /// Adds the constraint under its id and enters it in the per-entity bookkeeping. A constraint whose id is
    /// already present is refused as a whole: the problem and its bookkeeping stay as they were.
    void addConstraint(ZOVConstraint* constraint);
    /// Takes the constraint of that id out of the problem without destroying it; an unknown id changes
    /// nothing.
    void removeConstraint(std::string id);

    /// How many constraints the problem holds.
    std::size_t getNumConstraints() const { return constraints.size(); }
    /// The sum of the weights of all constraints, added in id order: the largest reachable weighted score.
    float getMaxFitness() const;
    /// Weight x satisfaction of the constraint of that id (not normalised); 0 for an id not in the problem.
    float evaluateCamera(ZOVCamera* camera, std::string id);
    /// The weighted score of the camera evaluator set up on this problem last.
    float evaluateCamera(ZOVCamera* camera);
    /// A new box (the caller owns it) merging the world boxes of all targets; a null box when there are none.
    Ogre::AxisAlignedBox* getTargetsAABB(bool unused) const;

    ZOVCameraEvaluator* getCameraEvaluator() const { return cameraEvaluator; }
    /// The evaluator whose set-up was the last on this problem (or none): the one before lets go of it.
    void setCameraEvaluator(ZOVCameraEvaluator* evaluator);

    std::string id;
    Ogre::AxisAlignedBox* positionBox = nullptr; ///< where the camera may stand; not owned
    Ogre::AxisAlignedBox* lookAtBox = nullptr;   ///< where the point looked at may lie; not owned
    float minRoll = 0.0f;
    float maxRoll = 0.0f;
    float minFOVy = 0.0f;
    float maxFOVy = 0.0f;
    std::map<std::string, ZOVConstraint*> constraints; ///< by id, iterated in id order everywhere
    std::map<std::string, TargetInfo> targets;         ///< by entity name
    ZOVCameraEvaluator* cameraEvaluator = nullptr;     ///< set by an evaluator's set-up; not owned
                                                       ///< (setCameraEvaluator, never written directly)

protected:
    /// Enters the constraint under each of its targets' entity names: a new entry, or its weight added to the
    /// existing one (twice when both targets are one entity).
    void insertTargets(ZOVConstraint* constraint, std::map<std::string, TargetInfo>& targetMap);
    /// The reverse of insertTargets. An entry goes when its last constraint goes, whatever rounding has left
    /// in its weight; when the constraint whose target the entry names leaves, the entry names a remaining
    /// one's target, so that the entry never refers to a target its owner may have deleted with the
    /// constraint.
    void removeTargets(ZOVConstraint* constraint, std::map<std::string, TargetInfo>& targetMap);
};

namespace scopelet {

/// The search space of a problem as low and high of each dimension, in dimension order (low0, high0, low1,
/// ...): the position box's x, y, z, the look-at box's x, y, z, the roll range, the field-of-view range.
/// Needs both boxes.
SCOPELET_EXPORT std::array<float, 16> searchBounds(const ZOVProblem& problem);

/// Whether the point lies inside the problem's position box, faces included. An inverted box (a minimum above
/// its maximum) holds no point.
SCOPELET_EXPORT bool inPositionBox(const ZOVProblem& problem, float x, float y, float z);

} // namespace scopelet
