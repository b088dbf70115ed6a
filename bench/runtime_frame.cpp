// Frame time of the runtime's view set-up beside a bare renderer on the same scene, in the same run: a
// generated hall of about 20 000 triangles and 200 objects, 1024 x 768, vsync off, the view walking along the
// walls. The bare render draws the scene through a plain camera and viewport with no overlays and no
// per-frame work of ours; the runtime render goes through the first-person camera and view mode 0 with the
// runtime's per-frame camera update. Target: the runtime's frame at most 10 % over the bare one. Mode 2 (the
// map inset, two scene renders) is reported for information.
//
// Run under a display (for example xvfb-run -a -s "-screen 0 1280x1024x24" bin/runtime_frame).

#include "BenchScene.h"
#include "TestPanel.h"

#include "Cameras.h"
#include "Process.h"
#include "RuntimeState.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTimer.h>
#include <OgreViewport.h>

#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using qem::bench::createColumnMesh;
using qem::bench::quad;
using qem::bench::Samples;
using qem::bench::trianglesOf;

constexpr int kObjects = 200;
constexpr int kSegments = 24; // a column of 4 x 24 = 96 triangles
constexpr int kWarmUp = 30;
constexpr int kPairs = 400; ///< bare and runtime frames alternate, each pair at one pose
constexpr int kInsetFrames = 100;

void createMaterial(const std::string& name, const Ogre::ColourValue& colour)
{
    Ogre::Pass* pass =
        Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
    pass->setAmbient(colour * 0.4f);
    pass->setDiffuse(colour);
}

/// Floor, outer walls and a few partitions of a 40 x 40 m hall, 4 m high.
void createHallMesh(Ogre::SceneManager* sm)
{
    Ogre::ManualObject* m = sm->createManualObject();
    m->begin("Bench/Hall");
    const float h = 20, top = 4;
    quad(*m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
    quad(*m, {-h, 0, -h}, {h, 0, -h}, {h, top, -h}, {-h, top, -h});
    quad(*m, {h, 0, h}, {-h, 0, h}, {-h, top, h}, {h, top, h});
    quad(*m, {-h, 0, h}, {-h, 0, -h}, {-h, top, -h}, {-h, top, h});
    quad(*m, {h, 0, -h}, {h, 0, h}, {h, top, h}, {h, top, -h});
    for (float x : {-10.0f, 10.0f}) {
        quad(*m, {x, 0, -15}, {x, 0, -5}, {x, top, -5}, {x, top, -15});
        quad(*m, {x, 0, -5}, {x, 0, -15}, {x, top, -15}, {x, top, -5});
    }
    m->end();
    m->convertToMesh("BenchHall");
    sm->destroyManualObject(m);
}

/// The generated hall with 200 columns at fixed random places; returns the triangle count of the scene.
size_t buildHall(Ogre::SceneManager* sm)
{
    createMaterial("Bench/Hall", Ogre::ColourValue(0.7f, 0.68f, 0.6f));
    createMaterial("Bench/Column", Ogre::ColourValue(0.5f, 0.55f, 0.8f));
    createHallMesh(sm);
    createColumnMesh(sm, "BenchColumn", "Bench/Column", 0.3f, 2.5f, kSegments);
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(sm->createEntity("BenchHall"));
    std::mt19937 random(42);
    std::uniform_real_distribution<float> place(-19.0f, 19.0f);
    for (int i = 0; i < kObjects; ++i)
        sm->getRootSceneNode()
            ->createChildSceneNode(Ogre::Vector3(place(random), 0, place(random)))
            ->attachObject(sm->createEntity("BenchColumn"));
    sm->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    if (!qem::runtime().view.headlightOn)
        toggleHeadlight();
    auto& meshes = Ogre::MeshManager::getSingleton();
    return trianglesOf(meshes.getByName("BenchHall", Ogre::RGN_DEFAULT)) +
           kObjects * trianglesOf(meshes.getByName("BenchColumn", Ogre::RGN_DEFAULT));
}

/// The view at frame i: walking a circle of 18 m at eye height along the walls, looking into the hall.
qem::Pose poseAt(int frame)
{
    const float angle = 0.01f * float(frame);
    return {Ogre::Vector3(18 * std::cos(angle), 1.7f, 18 * std::sin(angle)),
            Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI - angle), Ogre::Vector3::UNIT_Y)};
}

} // namespace

int main()
{
    wxInitializer toolkit;
    std::string userFolder = (std::filesystem::temp_directory_path() / "qem-bench-XXXXXX").string();
    if (!mkdtemp(userFolder.data()))
        return 1;
    setenv("QEM_USER_DATA_DIR", userFolder.c_str(), 1);
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());

    int status = 0;
    try {
        qem::test::TestPanel panel(qem::applicationDir(), 1024, 768);
        if (!panel.start())
            throw std::runtime_error("no renderer configuration");
        updateAspectRatio();
        Ogre::Root* root = panel.getRoot();
        Ogre::SceneManager* sm = panel.getSceneManager();
        Ogre::RenderWindow* window = panel.getRenderWindow();
        Ogre::Viewport* viewport = window->getViewport(0);
        const size_t sceneTriangles = buildHall(sm);

        Ogre::Camera* bare = sm->createCamera("Bench Bare Camera");
        Ogre::SceneNode* bareNode = sm->getRootSceneNode()->createChildSceneNode();
        bareNode->attachObject(bare);
        bare->setNearClipDistance(0.1f);
        bare->setAspectRatio(1024.0f / 768.0f);

        Ogre::Timer clock;
        unsigned long last = clock.getMilliseconds();
        const auto bareFrame = [&](const qem::Pose& pose) {
            bareNode->setPosition(pose.position);
            bareNode->setOrientation(pose.orientation);
            root->renderOneFrame();
        };
        const auto runtimeFrame = [&](const qem::Pose& pose) {
            const unsigned long now = clock.getMilliseconds();
            jumpToPose(pose.position, pose.orientation);
            updateCameraAnimation(int(now - last));
            last = now;
            root->renderOneFrame();
        };
        const auto useBare = [&] {
            setViewMode(0);
            viewport->setCamera(bare);
            viewport->setOverlaysEnabled(false);
        };
        const auto useRuntime = [&](int mode) {
            viewport->setOverlaysEnabled(true);
            viewport->setCamera(qem::runtime().view.firstPersonCamera);
            setViewMode(mode);
        };
        const auto timed = [&](auto&& render, const qem::Pose& pose, Samples& timing) {
            const unsigned long start = clock.getMicroseconds();
            render(pose);
            timing.add(double(clock.getMicroseconds() - start) / 1000.0);
        };

        useRuntime(0);
        for (int i = 0; i < kWarmUp; ++i)
            runtimeFrame(poseAt(i));
        const Ogre::RenderTarget::FrameStats& stats = window->getStatistics();
        const size_t triangles = stats.triangleCount, batches = stats.batchCount;
        useBare();
        for (int i = 0; i < kWarmUp; ++i)
            bareFrame(poseAt(i));

        // Frames alternate, so that changes of the machine's load touch both alike.
        Samples bareTiming, runtimeTiming, insetTiming; // milliseconds
        for (int i = 0; i < kPairs; ++i) {
            useBare();
            timed(bareFrame, poseAt(i), bareTiming);
            useRuntime(0);
            timed(runtimeFrame, poseAt(i), runtimeTiming);
        }
        useRuntime(2);
        for (int i = 0; i < kInsetFrames; ++i)
            timed(runtimeFrame, poseAt(i), insetTiming);

        const double overhead = 100.0 * (runtimeTiming.median() / bareTiming.median() - 1.0);
        std::printf("scene: %zu triangles in %d objects and the hall; %zu triangles and %zu batches drawn "
                    "per frame\n",
                    sceneTriangles, kObjects, triangles, batches);
        std::printf("bare render:          median %.3f ms, mean %.3f ms per frame\n", bareTiming.median(),
                    bareTiming.mean());
        std::printf("runtime view, mode 0: median %.3f ms, mean %.3f ms per frame\n", runtimeTiming.median(),
                    runtimeTiming.mean());
        std::printf("runtime view, mode 2: median %.3f ms, mean %.3f ms per frame (two scene renders)\n",
                    insetTiming.median(), insetTiming.mean());
        std::printf("runtime overhead over the bare render: %+.1f %% (target: at most 10 %%): %s\n", overhead,
                    overhead <= 10.0 ? "within target" : "OVER TARGET");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runtime_frame: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(userFolder, ignored);
    return status;
}
