#pragma once

#include "ScopeletExport.h"
#include "FlatFace.h"
#include "ZOVCameraEvaluator.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ZOVConstraint;

/// Scores candidate cameras without rendering: every constraint is measured on the axis-aligned world box of
/// its first target, with the camera's frustum tests and, for occlusion, rays through the collision-query
/// service's world. Only the kinds InViewVolume, Orientation, DistanceToCamera, Size and Occlusion get a
/// measure; constraints of the other kinds get none and score 0 (ZOVConstraint::fitness).
///
/// The lazy fitness keeps an upper bound of what the candidate can still reach and answers -1 as soon as that
/// bound no longer beats the caller's best: a target whose box the camera does not see costs its summed
/// weight at once and none of its constraints is measured.
///
/// The measures a set-up attaches stay with the constraints after the clean-up; the next set-up of any
/// evaluator on them destroys and replaces them. The evaluator owns nothing else: the problem, its
/// constraints and the scene stay the caller's. The plain score (evaluateCamera) and the random start cameras
/// are the base's.
class SCOPELET_EXPORT GeometricFirstLazyEvaluator : public ZOVCameraEvaluator
{
public:
    GeometricFirstLazyEvaluator(Ogre::SceneManager* sceneManager, std::string id);
    GeometricFirstLazyEvaluator(const GeometricFirstLazyEvaluator&) = default;
    GeometricFirstLazyEvaluator& operator=(const GeometricFirstLazyEvaluator&) = default;

    /// Binds to the problem, destroys every measure and feasible volume its constraints hold (whoever made
    /// them) and attaches a new measure to each constraint of the kinds 0 to 4. Always true.
    bool setupEvaluation(ZOVProblem* problem) override;
    /// Does nothing: the measures stay attached. Always true.
    bool cleanupEvaluation() override;

    /// The lazy weighted fitness: each target whose box the camera does not see takes its summed weight from
    /// `remaining` (-1 at once when `bestSoFar` >= what remains) and marks its constraints to be skipped;
    /// then the base's evaluateConstraints over the measured constraints. The marks are all cleared again
    /// before it returns, however it ends.
    float evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining, float& penalty) override;

    /// 1 when a camera may stand at the point (mayStandAt: in the problem's position box, faces included,
    /// and where the place test allows), else 0. An inverted box (a minimum above its maximum) holds no
    /// point.
    float inFeasibleVolume(float x, float y, float z) override;
    /// The same test on the camera's world position.
    float inFeasibleVolume(ZOVCamera* camera) override;

protected:
    /// The problem's constraints of the kinds 0 to 4, by id; refilled by every set-up.
    std::map<std::string, ZOVConstraint*> measuredConstraints;

private:
    /// Measures marked during the current lazy fitness (kept to spare an allocation per candidate).
    std::vector<ZOVSoftConstraintEvaluator*> marked;
};

/// InViewVolume: 1 when all eight corners of the target's box are inside the camera's frustum, 0 when none
/// is, 0.5 otherwise. The corners are tested in the renderer's corner order, stopping as soon as one inside
/// and one outside have been seen. A flat target (scopelet::flatFace) is in view only from in front of its
/// face: seen edge on or from behind, it shows nothing, as its rendering shows nothing. The face is found
/// once per target, from its mesh.
class SCOPELET_EXPORT InViewVolumeAABBEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;

private:
    /// The entity whose face was found, and that face (none: not flat).
    const Ogre::Entity* faceOf = nullptr;
    std::optional<Ogre::Vector3> face;
};

/// Orientation, horizontal: the angle in radians (0 to pi) between the front (z axis) of the target's node
/// and the direction from the box centre to the camera projected on the node's horizontal plane. A camera on
/// the node's up axis has no horizontal direction and gives pi/2. A flat target (scopelet::flatFace: a
/// picture, a shape cut from a sheet, whichever axis it is flat along) is measured from its face in three
/// dimensions, the direction not projected: its face shows to a view from in front of it, not to one from
/// behind, beside, above or below it. The face is found once per target, from its mesh.
class SCOPELET_EXPORT HorizontalOrientationEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;

private:
    /// The entity whose face was found, and that face (none: not flat).
    const Ogre::Entity* faceOf = nullptr;
    std::optional<Ogre::Vector3> face;
};

/// Orientation, vertical: the angle in radians (0 to pi) between the up (y) axis of the target's node and the
/// direction from the box centre to the camera.
class SCOPELET_EXPORT VerticalOrientationEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// DistanceToCamera: the distance from the camera to the centre of the target's box.
class SCOPELET_EXPORT DistanceToCenterEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// Size: the share of the view that the target's box covers, from the box's area seen along the viewing
/// direction and the height of the view at the box's distance.
class SCOPELET_EXPORT AABBSizeEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// Occlusion: nine rays through the collision-query service's world from the camera, to the eight corners
/// of the target's box (1 each) and to its centre (2); a ray counts when it meets something other than the
/// target's object first (its entity, or another part of the object it belongs to: scopelet::otherParts),
/// and not when it meets the object or nothing. The result is the total / 10, from 0 (unoccluded) to 1.
class SCOPELET_EXPORT AABBOcclusionEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};
