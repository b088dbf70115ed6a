// A short particle-swarm search scored on renderings: the camera must find the side of the half wall from
// which the whole target is in view and unoccluded.

#include "../HalfWallScene.h"
#include "PixelAccurateEvaluator.h"
#include "PixelScene.h"
#include "ZovCore.h"

using qem::test::HalfWallScene;
using qem::test::PixelSceneTest;
using qem::test::SeededPSOSolver;

namespace {

class PixelAccurateSearchTest : public PixelSceneTest
{
};

} // namespace

TEST_F(PixelAccurateSearchTest, FindsTheSideOfTheHalfWallWithAClearView)
{
    HalfWallScene scene(sm);
    scene.camera->setAspectRatio(4.0f / 3.0f);
    PixelAccurateEvaluator evaluator(sm, "QEM Evaluator");
    SeededPSOSolver solver(7, "QEM Solver");
    solver.setPSOParameters(30, 0.5f, 0.5f, 1.0f, 0.5f, 20, "any");
    ZovCore core;
    core.setProblem(&scene.problem());
    core.setSolver(&solver);
    core.setCameraEvaluator(&evaluator);

    evaluator.setupEvaluation(&scene.problem());
    const float quality = core.findBestCamera(scene.camera, 0.98f);
    ZOVCamera camera(scene.camera);
    const float occlusion = scene.occlusion.getSoftEvaluator()->evaluate(&camera, &scene.occlusion.targets);
    evaluator.cleanupEvaluation();

    EXPECT_GE(quality, 0.9f);
    EXPECT_EQ(occlusion, 0);
    EXPECT_GT(scopelet::cameraPosition(scene.camera).x, -0.2f); // on the open side of the wall's edge
}
