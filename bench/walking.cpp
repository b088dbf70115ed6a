// Per-frame cost of walking (the capsule's collide-and-slide with its ground rays) on generated halls of
// about 20 000 and 200 000 triangles, headless. The hall is 40 x 40 m: a finely divided floor (most of the
// triangles), outer walls, a platform 1.5 m high reached by stairs of 0.3 m steps and left over ledges, low
// blocks and columns. The avatar walks a fixed course of legs over and over, frames of 16 ms, so that it
// slides along walls, climbs steps and falls off ledges. Prints microseconds per frame overall
// and by what the frame did, with the map hidden (view mode 0) and shown (mode 2: the map camera's roof ray).
// Target: walking under 50 microseconds per frame.

#include "BenchScene.h"
#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "RuntimeState.h"
#include "Walking.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using qem::bench::Clock;
using qem::bench::trianglesOf;

constexpr float kHalf = 20;  // the hall covers [-20, 20] on x and z
constexpr int kColumns = 60; // 96 triangles each
constexpr int kColumnSegments = 24;
constexpr float kColumnHeight = 3.0f;
constexpr int kFrames = 20000;
constexpr int kFrameMs = 16;

/// A rectangle from `corner` along `u` and `v`, divided into n x m quads.
void grid(Ogre::ManualObject& m, const Ogre::Vector3& corner, const Ogre::Vector3& u, const Ogre::Vector3& v,
          int n, int k)
{
    const auto base = Ogre::uint32(m.getCurrentVertexCount());
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= k; ++j)
            m.position(corner + u * (float(i) / float(n)) + v * (float(j) / float(k)));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < k; ++j) {
            const Ogre::uint32 a = base + Ogre::uint32(i * (k + 1) + j);
            const Ogre::uint32 b = a + 1, c = a + Ogre::uint32(k + 1), d = c + 1;
            m.triangle(a, b, d);
            m.triangle(a, d, c);
        }
    }
}

/// The six faces of a box; its top divided into n x n quads.
void box(Ogre::ManualObject& m, const Ogre::Vector3& low, const Ogre::Vector3& high, int n = 1)
{
    const Ogre::Vector3 size = high - low;
    const Ogre::Vector3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
    grid(m, low + y, z, x, n, n); // top
    grid(m, low, x, z, 1, 1);     // bottom
    grid(m, low, y, x, 1, 1);     // the four sides
    grid(m, low + z, x, y, 1, 1);
    grid(m, low, z, y, 1, 1);
    grid(m, low + x, y, z, 1, 1);
}

/// The hall mesh with a floor of `floorQuads` x `floorQuads` quads; returns its triangle count.
size_t createHall(Ogre::SceneManager* sm, const std::string& name, int floorQuads)
{
    Ogre::ManualObject* m = sm->createManualObject();
    m->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    grid(*m, {-kHalf, 0, -kHalf}, {0, 0, 2 * kHalf}, {2 * kHalf, 0, 0}, floorQuads, floorQuads);
    const float top = 4;
    for (const auto& wall :
         {std::pair{Ogre::Vector3(-kHalf - 0.2f, 0, -kHalf - 0.2f), Ogre::Vector3(kHalf, top, -kHalf)},
          std::pair{Ogre::Vector3(-kHalf, 0, kHalf), Ogre::Vector3(kHalf + 0.2f, top, kHalf + 0.2f)},
          std::pair{Ogre::Vector3(-kHalf - 0.2f, 0, -kHalf), Ogre::Vector3(-kHalf, top, kHalf + 0.2f)},
          std::pair{Ogre::Vector3(kHalf, 0, -kHalf - 0.2f), Ogre::Vector3(kHalf + 0.2f, top, kHalf)}})
        box(*m, wall.first, wall.second);
    // A platform 1.5 m high, its top as finely divided as the floor, with stairs up its -x side.
    box(*m, {5, 0, 5}, {15, 1.5f, 15}, floorQuads / 4);
    for (int step = 1; step <= 5; ++step)
        box(*m, {3.5f + 0.3f * float(step - 1), 0, 8}, {5, 0.3f * float(step), 12});
    // Low blocks: some within a step, some above it.
    for (int i = 0; i < 8; ++i)
        box(*m, {-15.0f + 4.0f * float(i), 0, -12}, {-13.0f + 4.0f * float(i), i % 2 ? 0.3f : 0.6f, -9});
    m->end();
    const Ogre::MeshPtr mesh = m->convertToMesh(name);
    sm->destroyManualObject(m);
    return trianglesOf(mesh);
}

/// A hall of about `triangles` triangles in the collision world (the previous one removed); returns the
/// count.
size_t buildHall(Ogre::SceneManager* sm, size_t triangles, int index)
{
    MgrIntersectionTest::Reset();
    const size_t columns = size_t(kColumns) * kColumnSegments * 4;
    // The floor and the platform's top (a sixteenth as many quads) hold nearly all of the triangles.
    const int quads = int(std::sqrt(double(triangles - columns) / 2.0 / (1.0 + 1.0 / 16.0)));
    const std::string name = "BenchHall" + std::to_string(index);
    size_t count = createHall(sm, name, quads);
    Ogre::SceneNode* scene = sm->getRootSceneNode()->createChildSceneNode();
    scene->attachObject(sm->createEntity(name));
    // The columns stand in one quarter of the hall, which the course crosses diagonally.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> acrossX(-16.0f, -2.0f), acrossZ(0.0f, 12.0f);
    for (int i = 0; i < kColumns; ++i) {
        const Ogre::Vector3 at(acrossX(random), 0, acrossZ(random));
        scene->createChildSceneNode(at)->attachObject(sm->createEntity("BenchColumn"));
        count += kColumnSegments * 4;
    }
    sm->getRootSceneNode()->_update(true, false);
    MgrIntersectionTest::Add(scene);
    return count;
}

/// What a frame did, for the figures by kind.
enum Kind
{
    kPlain,
    kBlocked,
    kStepping,
    kFalling,
    kKinds
};
const char* const kKindNames[] = {"plain", "slid or blocked", "stepping", "falling"};

/// Microseconds per frame, and by what the frames did.
struct Figures : qem::bench::Samples
{
    double byKind[kKinds] = {};
    int count[kKinds] = {};
};

/// One stretch of the course: from a pose, forward for a number of frames, turning on the way when asked.
struct Leg
{
    Ogre::Vector3 start;
    float heading; ///< degrees about +y; 0 looks along -z
    int frames;
    bool turnLeft;
};

/// The course, run over and over: into the walls head-on and at a slant, along them, up the stairs, across
/// the platform and off its ledge, over a low block and into a high one, across the open floor between
/// columns.
const Leg kCourse[] = {
    {{0, 1.7f, -15}, 30, 150, false},  // a slant into the -z wall, then along it
    {{-5, 1.7f, 15}, 180, 120, false}, // head-on into the +z wall
    {{0, 1.7f, 10}, -90, 450, false},  // the stairs, the platform, the ledge, the +x wall
    {{-14, 1.7f, -5}, 0, 120, false},  // a block 0.6 m high
    {{-10, 1.7f, -5}, 0, 250, false},  // a block 0.3 m high, then the -z wall
    {{-18, 1.7f, 18}, -45, 400, true}, // among the columns, turning left now and then
};

/// Walks the course for kFrames frames and times every frame.
Figures walkCourse(int viewMode)
{
    qem::NavigationState& navigation = qem::runtime().navigation;
    setViewMode(viewMode);
    Figures figures;
    figures.values.reserve(kFrames);
    int frame = 0;
    for (size_t leg = 0; frame < kFrames; leg = (leg + 1) % std::size(kCourse)) {
        const Leg& l = kCourse[leg];
        jumpToPose(l.start, Ogre::Quaternion(Ogre::Degree(l.heading), Ogre::Vector3::UNIT_Y));
        navigation.keys = {};
        navigation.fallClock = 0;
        navigation.keys.forward = true;
        for (int i = 0; i < l.frames && frame < kFrames; ++i, ++frame) {
            // A turn of half a second in every two seconds.
            const bool turning = l.turnLeft && i % 125 >= 94;
            navigation.keys.left = turning;

            const Ogre::Vector3 before = getAvatarPosition();
            const Clock::time_point start = Clock::now();
            updateWalking(kFrameMs);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            const Ogre::Vector3 after = getAvatarPosition();

            const float asked = navigation.settings.currentSpeed * kFrameMs / 1000.0f;
            const float moved = Ogre::Vector2(after.x - before.x, after.z - before.z).length();
            const Kind kind = navigation.fallClock > 0               ? kFalling
                              : std::abs(after.y - before.y) > 1e-4f ? kStepping
                              : moved < 0.99f * asked                ? kBlocked
                                                                     : kPlain;
            figures.add(us);
            figures.byKind[kind] += us;
            ++figures.count[kind];
        }
    }
    navigation.keys = {};
    return figures;
}

void report(const char* what, const Figures& f)
{
    std::printf("  %s: mean %.2f us, p95 %.2f us, max %.1f us per frame;", what, f.mean(), f.percentile(0.95),
                f.percentile(1.0));
    for (int k = 0; k < kKinds; ++k)
        if (f.count[k])
            std::printf(" %s %.2f us (%d)%s", kKindNames[k], f.byKind[k] / f.count[k], f.count[k],
                        k + 1 < kKinds ? "," : "");
    std::printf("\n");
}

} // namespace

int main()
{
    Ogre::SceneManager* sm = qem::bench::headlessScene("walking-bench.log");

    // The runtime's avatar and map on this scene, as scene set-up makes them; any mesh serves as the body.
    qem::runtime().sceneManager = sm;
    Ogre::MeshManager::getSingleton().createPlane("avatar.mesh", Ogre::RGN_DEFAULT,
                                                  Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 1, 1, 1, 1, true, 1,
                                                  1, 1, Ogre::Vector3::UNIT_Z);
    createFirstPersonCamera();
    createMapCamera();
    MgrIntersectionTest::Init();
    qem::bench::createColumnMesh(sm, "BenchColumn", "BaseWhite", 0.3f, kColumnHeight, kColumnSegments);

    bool within = true;
    int index = 0;
    for (const size_t target : {size_t(20000), size_t(200000)}) {
        const size_t triangles = buildHall(sm, target, index++);
        std::printf("hall of %zu triangles, %d frames of %d ms:\n", triangles, kFrames, kFrameMs);
        const Figures first = walkCourse(0);
        report("map hidden", first);
        const Figures inset = walkCourse(2);
        report("map shown ", inset);
        within = within && first.mean() < 50.0 && inset.mean() < 50.0;
    }
    std::printf("target: under 50 us per frame on average: %s\n", within ? "within target" : "OVER TARGET");
    MgrIntersectionTest::ShutDown();
    return 0;
}
