// Prints the cost of one evaluation of each pixel-accurate measure at 400 x 300 on a small furnished room,
// and beside it the cost of one bare render and read-back of the same scene at the same size from the same
// camera, in the renderer's default scheme. The renders of the scene are counted as the scene manager makes
// them: in-view volume looks all around in up to six views (400 x 400), rendering only those that can hold
// the target; screen separation renders twice; the other measures once, so that their cost over the bare
// render per render is their own overhead (material swaps, scheme, pixel scan). Each measure and the bare
// render are timed in alternating blocks, the best of three for each block, so that a loaded machine cannot
// flip their ratio. Run it under xvfb-run with LP_NUM_THREADS=0, as the tests run.

#include "BenchScene.h"
#include "BenchTiming.h"
#include "CameraPose.h"
#include "GlOgre.h"
#include "OffScreenNames.h"
#include "PAMeasures.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMesh.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <memory>
#include <random>
#include <vector>

namespace {

using qem::bench::Clock;

/// A named box below the root node.
Ogre::Entity* addBox(Ogre::SceneManager* sm, const std::string& name, const Ogre::Vector3& centre,
                     const Ogre::Vector3& size)
{
    return qem::bench::addBox(sm, centre, size, nullptr, name);
}

/// Counts the renders of the scene: each viewport update looks for the visible objects once (shadow
/// textures, which these viewports do not draw, would look again).
struct RenderCount : Ogre::SceneManager::Listener
{
    void preFindVisibleObjects(Ogre::SceneManager*, Ogre::SceneManager::IlluminationRenderStage stage,
                               Ogre::Viewport*) override
    {
        if (stage != Ogre::SceneManager::IRS_RENDER_TO_TEXTURE)
            ++renders;
    }
    long renders = 0;
};

/// One way of rendering, timed: its calls and the renders they made.
struct Timed
{
    std::function<void()> call;
    long calls = 0;
    long renders = 0;
};

/// Milliseconds per call of each way, timed in alternating blocks of `perBlock` calls after a few calls to
/// warm up; the renders of the scene are counted for each way.
std::vector<double> millisecondsPer(int perBlock, RenderCount& count, std::vector<Timed*> ways)
{
    for (Timed* way : ways)
        for (int i = 0; i < 5; ++i)
            way->call();
    std::vector<std::function<double(int)>> blocks;
    for (Timed* way : ways)
        blocks.push_back([way, perBlock, &count](int) {
            const long before = count.renders;
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < perBlock; ++i)
                way->call();
            const double seconds = qem::bench::secondsSince(start);
            way->calls += perBlock;
            way->renders += count.renders - before;
            return seconds;
        });
    constexpr int kBlocks = 10;
    std::vector<double> ms = qem::bench::alternatingBest(kBlocks, 3, blocks);
    for (double& each : ms)
        each = each * 1000 / (kBlocks * perBlock);
    return ms;
}

} // namespace

int main()
{
    Ogre::Root& root = qem::test::GlOgre::instance().root();
    (void)root;
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation(QEM_SOURCE_DIR "/media/scopelet", "FileSystem",
                                  scopelet::offscreen::MEDIA_GROUP);
    resources.initialiseResourceGroup(scopelet::offscreen::MEDIA_GROUP);
    Ogre::SceneManager* sm = qem::test::GlOgre::instance().createSceneManager();
    sm->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    Ogre::Light* light = sm->createLight("sun");
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(light);
    light->getParentSceneNode()->setDirection(Ogre::Vector3(-1, -2, -1));

    // A room of 2000 x 2000 with a floor, four walls and forty pieces of furniture; two statues in the
    // middle.
    addBox(sm, "floor", {0, -5, 0}, {2000, 10, 2000});
    addBox(sm, "north", {0, 150, -1000}, {2000, 300, 20});
    addBox(sm, "south", {0, 150, 1000}, {2000, 300, 20});
    addBox(sm, "east", {1000, 150, 0}, {20, 300, 2000});
    addBox(sm, "west", {-1000, 150, 0}, {20, 300, 2000});
    std::mt19937 random(42);
    std::uniform_real_distribution<float> place(-900, 900);
    std::uniform_real_distribution<float> extent(20, 120);
    for (int i = 0; i < 40; ++i) {
        const Ogre::Vector3 size(extent(random), extent(random), extent(random));
        addBox(sm, "furniture " + std::to_string(i), {place(random), size.y / 2, place(random)}, size);
    }
    ZOVTarget first(addBox(sm, "statue", {-60, 60, 0}, {60, 120, 60}));
    ZOVTarget second(addBox(sm, "vase", {80, 40, 20}, {50, 80, 50}));
    sm->getRootSceneNode()->_update(true, false);

    Ogre::Camera* view = sm->createCamera("QEM Bench Camera");
    view->setAspectRatio(4.0f / 3.0f);
    view->setNearClipDistance(1);
    view->setFarClipDistance(5000);
    scopelet::poseCamera(view, {50, 160, 500}, {0, 50, 0}, Ogre::Radian(0), Ogre::Radian(0.8f));
    ZOVCamera camera(view);
    std::vector<ZOVTarget*> one = {&first};
    std::vector<ZOVTarget*> two = {&first, &second};

    // The bare render: the same scene, size and camera into a texture of its own, read back into memory.
    Ogre::TexturePtr bareTexture = Ogre::TextureManager::getSingleton().createManual(
        "Bench_Bare_RenderTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 400, 300, 0, Ogre::PF_R8G8B8,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* bare = bareTexture->getBuffer()->getRenderTarget();
    bare->setAutoUpdated(false);
    bare->addViewport(view)->setOverlaysEnabled(false);
    Ogre::Image bareImage(Ogre::PF_R8G8B8, 400, 300);
    const auto bareRender = [&] {
        bare->update();
        bare->copyContentsToMemory(Ogre::Box(0, 0, 400, 300), bareImage.getPixelBox());
    };
    RenderCount count;
    sm->addListener(&count);

    struct Row
    {
        const char* name;
        std::unique_ptr<ZOVPASoftConstraintEvaluator> measure;
        std::vector<ZOVTarget*>* targets;
    };
    Row rows[] = {
        {"InViewVolume", std::make_unique<PAInViewVolumeEvaluator>(sm, 400, 300), &one},
        {"DistanceToCamera", std::make_unique<PADistanceEvaluator>(sm, 400, 300), &one},
        {"Size", std::make_unique<PASizeEvaluator>(sm, 400, 300), &one},
        {"Occlusion", std::make_unique<PAOcclusionEvaluator>(sm, 400, 300), &one},
        {"Width", std::make_unique<PAWidthEvaluator>(sm, 400, 300), &one},
        {"Height", std::make_unique<PAHeightEvaluator>(sm, 400, 300), &one},
        {"ScreenSeparation", std::make_unique<PAScreenSeparationEvaluator>(sm, 400, 300), &two},
        {"RelativeSpatialLocation (left)",
         std::make_unique<PARelativeSpatialLocationEvaluator>(sm, 400, 300, RSD_LEFT), &two},
        {"RelativeSpatialLocation (front)",
         std::make_unique<PARelativeSpatialLocationEvaluator>(sm, 400, 300, RSD_FRONT), &two},
        {"Framing", std::make_unique<PAFramingEvaluator>(sm, 400, 300, 0.25f, 0.25f, 0.75f, 0.75f), &one},
    };

    std::printf("%-32s %8s %8s %8s %8s %10s\n", "measure", "value", "renders", "ms/eval", "x bare",
                "per render");
    std::fflush(stdout);
    std::ostringstream quiet;
    for (Row& row : rows) {
        float value = 0;
        Timed measure{[&] { value = row.measure->evaluate(&camera, row.targets); }};
        Timed bareOnes{bareRender};
        // The distance measure writes each value; keep the table readable.
        std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
        const std::vector<double> ms = millisecondsPer(20, count, {&measure, &bareOnes});
        std::cout.rdbuf(console);
        const double renders = double(measure.renders) / double(measure.calls);
        const double bareRenders = double(bareOnes.renders) / double(bareOnes.calls);
        std::printf("%-32s %8.4f %8.2f %8.3f %8.2f %10.2f   (bare %.3f ms, %.2f renders)\n", row.name, value,
                    renders, ms[0], ms[0] / ms[1], ms[0] / ms[1] / renders * bareRenders, ms[1], bareRenders);
        std::fflush(stdout);
    }
    sm->removeListener(&count);
    bareTexture.reset();
    return 0;
}
