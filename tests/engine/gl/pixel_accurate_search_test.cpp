// A short particle-swarm search scored on renderings: the camera must find the side of the half wall from
// which the whole target is in view and unoccluded.

#include "../HalfWallScene.h"
#include "PixelAccurateEvaluator.h"
#include "PixelScene.h"

using qem::test::HalfWallScene;
using qem::test::PixelSceneTest;

namespace {

class PixelAccurateSearchTest : public PixelSceneTest
{
};

} // namespace

TEST_F(PixelAccurateSearchTest, FindsTheSideOfTheHalfWallWithAClearView)
{
    HalfWallScene scene(sm);
    PixelAccurateEvaluator evaluator(sm, "QEM Evaluator");
    const float quality = scene.search(evaluator, 30, 20, 7);
    ZOVCamera camera(scene.camera);
    const float occlusion = scene.occlusion.getSoftEvaluator()->evaluate(&camera, &scene.occlusion.targets);
    evaluator.cleanupEvaluation();

    EXPECT_GE(quality, 0.9f);
    EXPECT_EQ(occlusion, 0);
    EXPECT_GT(scopelet::cameraPosition(scene.camera).x, -0.2f); // on the open side of the wall's edge
}
