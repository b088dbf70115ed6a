#pragma once

#include "ScopeletExport.h"
#include "ZOVCameraEvaluator.h"

#include <map>
#include <string>

class ZOVConstraint;

/// Scores candidate cameras on off-screen renderings of the caller's scene: every constraint but Orientation
/// gets a pixel measure (PAMeasures.h) that renders its target from the candidate and counts pixels;
/// Orientation keeps the bounding-box measures of the geometric evaluator. The lazy fitness, the plain score
/// and the random start cameras are the base's; a camera may stand only inside the problem's position box,
/// where the place test allows (ZOVCameraEvaluator::setPlaceTest).
///
/// Everything it renders with lives in the caller's scene manager, texture manager and material manager: the
/// off-screen camera "ZOVOffScreenCamera" and the render textures (made once per name, then reused with the
/// size they were made with) stay for the next computation; the technique each material gets per scheme, and
/// the camera's place in the scene graph, last as long as the measures (ZOVPASoftConstraintEvaluator.h), so
/// that after the computation the materials and the scene are as the caller had them. The measures live from
/// a set-up to the clean-up, which destroys them. Progress notes go to standard output.
class SCOPELET_EXPORT PixelAccurateEvaluator : public ZOVCameraEvaluator
{
public:
    PixelAccurateEvaluator(Ogre::SceneManager* sceneManager, std::string id);
    PixelAccurateEvaluator(const PixelAccurateEvaluator&) = default;
    PixelAccurateEvaluator& operator=(const PixelAccurateEvaluator&) = default;

    /// Binds to the problem and gives each constraint its measure at the image size (imageSize): a constraint
    /// that already holds a measure of this evaluator's kind keeps it; any other measure it holds is
    /// destroyed and replaced. Always true.
    bool setupEvaluation(ZOVProblem* problem) override;
    /// Destroys every measure of the problem's constraints. Always true.
    bool cleanupEvaluation() override;

    using ZOVCameraEvaluator::evaluateFitness;
    /// The weighted sum of all fitnesses, negative ones included, Orientation first, or -1 as soon as the
    /// targets the camera does not see leave no more than `bestSoFar` within reach; the constraints of unseen
    /// targets are not measured. Not used by the solver.
    float evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining);

    /// 1 when a camera may stand at the point (mayStandAt: in the problem's position box, faces included,
    /// and where the place test allows), else 0.
    float inFeasibleVolume(float x, float y, float z) override;
    /// The same test on the camera's world position.
    float inFeasibleVolume(ZOVCamera* camera) override;

    /// The size of the measures' images: 400 x 300, or half the renderer's automatically created window.
    static void imageSize(int& width, int& height);

protected:
    std::map<std::string, ZOVConstraint*> geometricConstraints; ///< Orientation, with bounding-box measures
    std::map<std::string, ZOVConstraint*> renderedConstraints;  ///< all the others, with pixel measures
};
