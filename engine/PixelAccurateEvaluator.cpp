/*
 * Sets up, scores and tears down the pixel measures that the pixel-accurate evaluator gives a
 * problem's constraints. setupEvaluation binds the problem, sorts its constraints into the
 * Orientation map and the rendered map, and gives each one a measure from makeMeasure unless
 * holdsOwnMeasure finds it already holds one of the right kind. cleanupEvaluation releases those
 * measures again. evaluateFitness lets markUnseenTargets disable the measures of targets the
 * camera does not see, then walks both maps, summing the enabled measures and re-enabling the
 * disabled ones. Both feasibility tests defer to mayStandAt.
 */
#include "PixelAccurateEvaluator.h"

#include "CameraPose.h"
#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "PAMeasures.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <iostream>
#include <utility>
#include <vector>

namespace {

/// Whether the constraint's measure is the one this evaluator would give it, so that a second set-up keeps
/// it; a measure of another evaluator (a geometric one left after its computation) is not.
bool holdsOwnMeasure(const ZOVConstraint& constraint)
{
    // The pointer cast yields the bool, so a null measure or one of any other class gives false
    // and is replaced.
    ZOVSoftConstraintEvaluator* measure = constraint.softEvaluator;
    switch (constraint.type) {
    case ZOV_IN_VIEW_VOLUME:
        return dynamic_cast<PAInViewVolumeEvaluator*>(measure);
    case ZOV_ORIENTATION:
        // Orientation is matched on its horizontal flag, so a constraint whose flag no longer fits
        // its measure gets a new one.
        if (static_cast<const OrientationConstraint&>(constraint).horizontal)
            return dynamic_cast<HorizontalOrientationEvaluator*>(measure);
        return dynamic_cast<VerticalOrientationEvaluator*>(measure);
    case ZOV_DISTANCE_TO_CAMERA:
        return dynamic_cast<PADistanceEvaluator*>(measure);
    case ZOV_SIZE:
        return dynamic_cast<PASizeEvaluator*>(measure);
    case ZOV_OCCLUSION:
        return dynamic_cast<PAOcclusionEvaluator*>(measure);
    case ZOV_WIDTH:
        return dynamic_cast<PAWidthEvaluator*>(measure);
    case ZOV_HEIGHT:
        return dynamic_cast<PAHeightEvaluator*>(measure);
    case ZOV_SCREEN_SEPARATION:
        return dynamic_cast<PAScreenSeparationEvaluator*>(measure);
    case ZOV_RELATIVE_SPATIAL_LOCATION:
        return dynamic_cast<PARelativeSpatialLocationEvaluator*>(measure);
    case ZOV_FRAMING:
        return dynamic_cast<PAFramingEvaluator*>(measure);
    }
    // A type outside the listed kinds gives false, so set-up releases whatever that constraint
    // held.
    return false;
}

// Builds a new measure for the constraint, which holds it through softEvaluator until released.
// The two Orientation measures need neither scene nor size; every other measure renders at width x
// height. Relative location and framing copy their descriptor or corners into the measure when it
// is made.
ZOVSoftConstraintEvaluator* makeMeasure(ZOVConstraint& constraint, Ogre::SceneManager* sceneManager,
                                        int width, int height)
{
    switch (constraint.type) {
    case ZOV_IN_VIEW_VOLUME:
        return new PAInViewVolumeEvaluator(sceneManager, width, height);
    case ZOV_ORIENTATION:
        if (static_cast<OrientationConstraint&>(constraint).horizontal)
            return new HorizontalOrientationEvaluator();
        return new VerticalOrientationEvaluator();
    case ZOV_DISTANCE_TO_CAMERA:
        return new PADistanceEvaluator(sceneManager, width, height);
    case ZOV_SIZE:
        return new PASizeEvaluator(sceneManager, width, height);
    case ZOV_OCCLUSION:
        return new PAOcclusionEvaluator(sceneManager, width, height);
    case ZOV_WIDTH:
        return new PAWidthEvaluator(sceneManager, width, height);
    case ZOV_HEIGHT:
        return new PAHeightEvaluator(sceneManager, width, height);
    case ZOV_SCREEN_SEPARATION:
        return new PAScreenSeparationEvaluator(sceneManager, width, height);
    case ZOV_RELATIVE_SPATIAL_LOCATION:
        return new PARelativeSpatialLocationEvaluator(
            sceneManager, width, height,
            static_cast<RelativeSpatialLocationConstraint&>(constraint).descriptor);
    case ZOV_FRAMING: {
        const auto& framing = static_cast<FramingConstraint&>(constraint);
        return new PAFramingEvaluator(sceneManager, width, height, framing.upperLeft.x, framing.upperLeft.y,
                                      framing.lowerRight.x, framing.lowerRight.y);
    }
    }
    // A type outside the listed kinds is left with no measure.
    return nullptr;
}

} // namespace

PixelAccurateEvaluator::PixelAccurateEvaluator(Ogre::SceneManager* sceneManager, std::string id)
    : ZOVCameraEvaluator(sceneManager, std::move(id), "PixelAccurateEvaluator")
{
}

// Falls back to 400 x 300 when there is no Root or no automatically created window; otherwise each
// side is halved by integer division, so a 1281 x 721 window gives 640 x 360.
void PixelAccurateEvaluator::imageSize(int& width, int& height)
{
    width = 400;
    height = 300;
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (Ogre::RenderWindow* window = root ? root->getAutoCreatedWindow() : nullptr) {
        width = static_cast<int>(window->getWidth() / 2);
        height = static_cast<int>(window->getHeight() / 2);
    }
}

bool PixelAccurateEvaluator::setupEvaluation(ZOVProblem* newProblem)
{
    std::cout << "Setup evaluation." << std::endl;
    // Bound first, because the loop below reads the constraints through problem.
    bindProblem(newProblem);
    int width;
    int height;
    imageSize(width, height);
    // Cleared so that constraints of an earlier problem are not scored with this one.
    geometricConstraints.clear();
    renderedConstraints.clear();
    for (const auto& entry : problem->constraints) {
        ZOVConstraint* constraint = entry.second;
        auto& kind = constraint->type == ZOV_ORIENTATION ? geometricConstraints : renderedConstraints;
        kind[entry.first] = constraint;
        if (holdsOwnMeasure(*constraint))
            continue;
        // The old measure is released before the new one is stored, so a measure of another
        // evaluator is not left attached.
        scopelet::releaseMeasures(*constraint);
        constraint->softEvaluator = makeMeasure(*constraint, sceneManager, width, height);
    }
    return true;
}

bool PixelAccurateEvaluator::cleanupEvaluation()
{
    // A clean-up before any set-up finds no problem and only clears the maps.
    if (problem)
        for (const auto& entry : problem->constraints)
            scopelet::releaseMeasures(*entry.second);
    geometricConstraints.clear();
    renderedConstraints.clear();
    std::cout << "Cleanup evaluation." << std::endl;
    return true;
}

float PixelAccurateEvaluator::evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining)
{
    std::vector<ZOVSoftConstraintEvaluator*> marked;
    // A false result means the unseen targets leave no more than bestSoFar within reach, and the
    // camera is given up at once.
    if (!markUnseenTargets(camera, bestSoFar, remaining, marked))
        return -1.0f;
    // Every constraint is passed below, so every mark is cleared there.
    float sum = 0.0f;
    // Orientation constraints are summed before the rendered ones; within each map, entries go in
    // id order.
    for (const auto* kind : {&geometricConstraints, &renderedConstraints})
        for (const auto& entry : *kind) {
            ZOVConstraint* constraint = entry.second;
            // A measure marked for an unseen target is skipped and re-enabled in the same pass, so
            // the next camera starts with every measure enabled.
            if (!constraint->softEvaluator->enabled) {
                constraint->softEvaluator->enabled = true;
                continue;
            }
            // Negative fitnesses are added as they are, so they can lower the sum.
            sum += constraint->weight * constraint->fitness(camera);
        }
    return sum;
}

float PixelAccurateEvaluator::inFeasibleVolume(float x, float y, float z)
{
    return mayStandAt(Ogre::Vector3(x, y, z)) ? 1.0f : 0.0f;
}

float PixelAccurateEvaluator::inFeasibleVolume(ZOVCamera* camera)
{
    // The test uses the camera's world position as cameraPosition derives it.
    return mayStandAt(scopelet::cameraPosition(camera->camera)) ? 1.0f : 0.0f;
}
