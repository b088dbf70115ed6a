#include "GeometricFirstLazyEvaluator.h"

#include "CameraPose.h"
#include "EngineOwnership.h"
#include "MgrIntersectionTest.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreNode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// The box of a measure's target (the constraint's first) as the renderer last computed it.
Ogre::AxisAlignedBox targetBox(const std::vector<ZOVTarget*>* targets)
{
    return targets->front()->getAABB();
}

Ogre::Vector3 centre(const Ogre::AxisAlignedBox& box)
{
    return (box.getMinimum() + box.getMaximum()) * 0.5f;
}

/// The eight corners in the renderer's corner order (AxisAlignedBox::getAllCorners), read from the stored
/// corners, so that a box the renderer holds as empty yields numbers rather than an assertion.
std::array<Ogre::Vector3, 8> corners(const Ogre::AxisAlignedBox& box)
{
    using Corner = Ogre::AxisAlignedBox::CornerEnum;
    return {box.getCorner(Corner::FAR_LEFT_BOTTOM),  box.getCorner(Corner::FAR_LEFT_TOP),
            box.getCorner(Corner::FAR_RIGHT_TOP),    box.getCorner(Corner::FAR_RIGHT_BOTTOM),
            box.getCorner(Corner::NEAR_RIGHT_TOP),   box.getCorner(Corner::NEAR_LEFT_TOP),
            box.getCorner(Corner::NEAR_LEFT_BOTTOM), box.getCorner(Corner::NEAR_RIGHT_BOTTOM)};
}

/// The world orientation of the node the target's entity hangs on.
Ogre::Quaternion targetOrientation(const std::vector<ZOVTarget*>* targets)
{
    const Ogre::Node* node = targets->front()->entity->getParentNode();
    return node ? node->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY;
}

/// The angle between `axis` (a unit vector) and `direction`, 0 to pi; pi/2 for a zero direction, whose
/// normalised form stays zero.
float angleTo(const Ogre::Vector3& axis, Ogre::Vector3 direction)
{
    direction.normalise();
    return std::acos(std::clamp(axis.dotProduct(direction), -1.0f, 1.0f));
}

} // namespace

GeometricFirstLazyEvaluator::GeometricFirstLazyEvaluator(Ogre::SceneManager* sceneManager, std::string id)
    : ZOVCameraEvaluator(sceneManager, std::move(id), "GeometricFirstLazyEvaluator")
{
}

bool GeometricFirstLazyEvaluator::setupEvaluation(ZOVProblem* newProblem)
{
    bindProblem(newProblem);
    measuredConstraints.clear();
    for (const auto& [constraintId, constraint] : problem->constraints) {
        scopelet::releaseMeasures(*constraint);

        ZOVSoftConstraintEvaluator* measure = nullptr;
        switch (constraint->type) {
        case ZOV_IN_VIEW_VOLUME:
            measure = new InViewVolumeAABBEvaluator();
            break;
        case ZOV_ORIENTATION:
            if (static_cast<OrientationConstraint*>(constraint)->horizontal)
                measure = new HorizontalOrientationEvaluator();
            else
                measure = new VerticalOrientationEvaluator();
            break;
        case ZOV_DISTANCE_TO_CAMERA:
            measure = new DistanceToCenterEvaluator();
            break;
        case ZOV_SIZE:
            measure = new AABBSizeEvaluator();
            break;
        case ZOV_OCCLUSION:
            measure = new AABBOcclusionEvaluator();
            break;
        default:
            break; // measured on renderings only
        }
        if (measure) {
            constraint->softEvaluator = measure;
            measuredConstraints.emplace(constraintId, constraint);
        }
    }
    return true;
}

bool GeometricFirstLazyEvaluator::cleanupEvaluation()
{
    return true;
}

float GeometricFirstLazyEvaluator::evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining,
                                                   float& penalty)
{
    if (!markUnseenTargets(camera, bestSoFar, remaining, marked))
        return -1.0f;
    const float result =
        evaluateConstraints(camera, bestSoFar, remaining, 0.0f, penalty, measuredConstraints);
    // An early end leaves the marks of constraints it did not reach; they hold for this candidate only.
    for (ZOVSoftConstraintEvaluator* measure : marked)
        measure->enabled = true;
    return result;
}

float GeometricFirstLazyEvaluator::inFeasibleVolume(float x, float y, float z)
{
    return mayStandAt(Ogre::Vector3(x, y, z)) ? 1.0f : 0.0f;
}

float GeometricFirstLazyEvaluator::inFeasibleVolume(ZOVCamera* camera)
{
    return mayStandAt(scopelet::cameraPosition(camera->camera)) ? 1.0f : 0.0f;
}

float InViewVolumeAABBEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    const Ogre::Camera* view = camera->camera;
    if (targets->size() == 1) {
        const Ogre::Entity& entity = *targets->front()->entity;
        if (faceOf != &entity) {
            faceOf = &entity;
            face = scopelet::flatFace(entity);
        }
        const Ogre::Vector3 toCamera = scopelet::cameraPosition(view) - centre(targetBox(targets));
        if (face && scopelet::faceInWorld(entity, *face).dotProduct(toCamera) <= 0.0f)
            return 0.0f;
    }
    int inside = 8;
    bool seenIn = false;
    bool seenOut = false;
    for (const Ogre::Vector3& corner : corners(targetBox(targets))) {
        if (view->isVisible(corner)) {
            seenIn = true;
        } else {
            seenOut = true;
            --inside;
        }
        if (seenIn && seenOut)
            break;
    }
    if (inside == 8)
        return 1.0f;
    return inside == 0 ? 0.0f : 0.5f;
}

float HorizontalOrientationEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    const Ogre::Entity& entity = *targets->front()->entity;
    if (faceOf != &entity) {
        faceOf = &entity;
        face = scopelet::flatFace(entity);
    }
    Ogre::Vector3 toCamera = scopelet::cameraPosition(camera->camera) - centre(targetBox(targets));
    // A flat target shows its face only to a view along its front: seen from high above it is as edge-on as
    // seen from the side, which the horizontal angle alone would not tell.
    if (face)
        return angleTo(scopelet::faceInWorld(entity, *face), toCamera);
    const Ogre::Quaternion orientation = targetOrientation(targets);
    const Ogre::Vector3 up = orientation.yAxis();
    toCamera -= up * up.dotProduct(toCamera);
    return angleTo(orientation.zAxis(), toCamera);
}

float VerticalOrientationEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    const Ogre::Vector3 toCamera = scopelet::cameraPosition(camera->camera) - centre(targetBox(targets));
    return angleTo(targetOrientation(targets).yAxis(), toCamera);
}

float DistanceToCenterEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    return scopelet::cameraPosition(camera->camera).distance(centre(targetBox(targets)));
}

float AABBSizeEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    const Ogre::Camera* view = camera->camera;
    const Ogre::AxisAlignedBox box = targetBox(targets);
    const Ogre::Vector3 s = box.getMaximum() - box.getMinimum();
    const Ogre::Vector3 v = centre(box) - scopelet::cameraPosition(view);
    const float length = v.length();
    const Ogre::Vector3 n = v.normalisedCopy();
    const Ogre::Vector3 a(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
    // The area of the box seen along n, and its distance less a quarter of its depth along n.
    const float area = a.y * s.x * s.z + a.x * s.y * s.z + a.z * s.x * s.y;
    const float distance = length - 0.25f * (a.x * s.x + a.y * s.y + a.z * s.z);
    const float height = 2.0f * distance * std::tan(view->getFOVy().valueRadians() / 2.0f);
    return area / (view->getAspectRatio() * height * height);
}

float AABBOcclusionEvaluator::evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets)
{
    const Ogre::Entity* target = targets->front()->entity;
    const Ogre::Vector3 from = scopelet::cameraPosition(camera->camera);
    const Ogre::AxisAlignedBox box = targetBox(targets);
    // Another part of the target's object in front of it is the object seen, not something that hides it.
    // The parts are looked up once something other than the target is met.
    std::optional<std::vector<Ogre::Entity*>> parts;
    const auto blocked = [&](const Ogre::Vector3& to) {
        const ClosestRayCastHit hit = MgrIntersectionTest::RayCheck(from, to);
        if (!hit.hit || hit.entity == target)
            return false;
        if (!parts)
            parts = scopelet::otherParts(*target);
        return std::find(parts->begin(), parts->end(), hit.entity) == parts->end();
    };
    int total = 0;
    for (const Ogre::Vector3& corner : corners(box))
        total += blocked(corner) ? 1 : 0;
    total += blocked(centre(box)) ? 2 : 0;
    return static_cast<float>(total) / 10.0f;
}
