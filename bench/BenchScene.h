#pragma once

// The scenes the benchmarks build: the headless renderer, boxes, quads and columns, and the generated scene
// of about 100 000 triangles that the collision and camera benchmarks query. Fixed seeds throughout, so every
// run measures the same scene.

#include "BenchTiming.h"
#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace qem::bench {

constexpr float kSide = 100;       // the scene covers [-50, 50] on x and z
constexpr int kTerrainQuads = 200; // per side: 80 000 triangles
constexpr int kCrates = 1667;      // 12 triangles each: 20 004 triangles
constexpr int kTriangles = 2 * kTerrainQuads * kTerrainQuads + 12 * kCrates;

inline float terrainHeight(float x, float z)
{
    return 0.5f * std::sin(0.3f * x) + 0.5f * std::cos(0.2f * z);
}

/// A renderer root with no render system and a scene manager; the log goes to `logName` only. Bounding boxes
/// are exactly the meshes', as the program has them.
inline Ogre::SceneManager* headlessScene(const std::string& logName)
{
    auto* log = new Ogre::LogManager();
    log->createLog(logName, true, false, true);
    auto* root = new Ogre::Root("", "", "");
    new Ogre::DefaultHardwareBufferManager();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
    Ogre::MeshManager::getSingleton()._initialise();
    return root->createSceneManager();
}

/// A box of full size `size` centred at `centre` below `parent` (the root node when none): the prefab cube,
/// scaled, named when a name is given.
inline Ogre::Entity* addBox(Ogre::SceneManager* sm, const Ogre::Vector3& centre, const Ogre::Vector3& size,
                            Ogre::SceneNode* parent = nullptr, const std::string& name = "")
{
    Ogre::Entity* entity = name.empty() ? sm->createEntity(Ogre::SceneManager::PT_CUBE)
                                        : sm->createEntity(name, Ogre::SceneManager::PT_CUBE);
    Ogre::SceneNode* node = (parent ? parent : sm->getRootSceneNode())->createChildSceneNode(centre);
    node->setScale(size / entity->getMesh()->getBounds().getSize());
    node->attachObject(entity);
    return entity;
}

/// The quad a, b, c, d (anticlockwise seen from its front) with its face's normal.
inline void quad(Ogre::ManualObject& m, const Ogre::Vector3& a, const Ogre::Vector3& b,
                 const Ogre::Vector3& c, const Ogre::Vector3& d)
{
    const Ogre::Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
    const auto base = Ogre::uint32(m.getCurrentVertexCount());
    for (const Ogre::Vector3& p : {a, b, c, d}) {
        m.position(p);
        m.normal(n);
    }
    m.quad(base, base + 1, base + 2, base + 3);
}

/// The mesh `name` of a column standing on the origin: `segments` sides round the y axis and a top, four
/// triangles a segment (one of the top's two degenerate), in `material`.
inline void createColumnMesh(Ogre::SceneManager* sm, const std::string& name, const std::string& material,
                             float radius, float height, int segments)
{
    Ogre::ManualObject* m = sm->createManualObject();
    m->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const Ogre::Vector3 up(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = Ogre::Math::TWO_PI * float(i) / float(segments);
        const float a1 = Ogre::Math::TWO_PI * float(i + 1) / float(segments);
        const Ogre::Vector3 p0(radius * std::cos(a0), 0, radius * std::sin(a0));
        const Ogre::Vector3 p1(radius * std::cos(a1), 0, radius * std::sin(a1));
        quad(*m, p1, p0, p0 + up, p1 + up);
        quad(*m, up, up, p1 + up, p0 + up);
    }
    m->end();
    m->convertToMesh(name);
    sm->destroyManualObject(m);
}

/// The triangles of every sub-mesh of a triangle-list mesh.
inline std::size_t trianglesOf(const Ogre::MeshPtr& mesh)
{
    std::size_t count = 0;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes())
        count += sub->indexData->indexCount / 3;
    return count;
}

/// A rolling terrain (one entity, "terrain") and a scatter of crates (one entity each) under the node
/// "scene", drawn from `random`.
inline Ogre::SceneNode* buildScene(Ogre::SceneManager* sm, std::mt19937& random)
{
    Ogre::ManualObject* terrain = sm->createManualObject("terrain");
    terrain->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const float step = kSide / kTerrainQuads;
    for (int i = 0; i <= kTerrainQuads; ++i) {
        for (int j = 0; j <= kTerrainQuads; ++j) {
            const float x = -kSide / 2 + float(i) * step;
            const float z = -kSide / 2 + float(j) * step;
            terrain->position(x, terrainHeight(x, z), z);
        }
    }
    for (int i = 0; i < kTerrainQuads; ++i) {
        for (int j = 0; j < kTerrainQuads; ++j) {
            const auto a = static_cast<Ogre::uint32>(i * (kTerrainQuads + 1) + j);
            const Ogre::uint32 b = a + 1, c = a + kTerrainQuads + 1, d = c + 1;
            terrain->triangle(a, b, d);
            terrain->triangle(a, d, c);
        }
    }
    terrain->end();
    terrain->convertToMesh("terrain.mesh");

    Ogre::SceneNode* scene = sm->getRootSceneNode()->createChildSceneNode("scene");
    scene->attachObject(sm->createEntity("terrain", "terrain.mesh"));
    std::uniform_real_distribution<float> across(-kSide / 2, kSide / 2);
    std::uniform_real_distribution<float> size(0.3f, 2.0f);
    for (int i = 0; i < kCrates; ++i) {
        const float x = across(random), z = across(random), s = size(random);
        Ogre::SceneNode* node = scene->createChildSceneNode(Ogre::Vector3(x, terrainHeight(x, z) + s / 2, z));
        node->setScale(Ogre::Vector3(s / 100));
        node->attachObject(sm->createEntity(Ogre::SceneManager::PT_CUBE));
    }
    sm->getRootSceneNode()->_update(true, false);
    return scene;
}

/// Runs `query` for 0 to `calls` - 1 and prints its calls per second and how many hit.
template <typename Query> void report(const char* name, int calls, const Query& query)
{
    int hits = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i)
        hits += query(i) ? 1 : 0;
    const double seconds = secondsSince(start);
    std::printf("%-13s %10.0f calls/s  (%d calls, %d hits)\n", name, calls / seconds, calls, hits);
}

/// Prints the speed of the walking queries on the collision-query service's world: short rays down to the
/// ground and far horizontal rays, the walking capsule's sweeps and an occupancy grid's box tests, each at
/// points on the terrain drawn from `random` before the timing.
inline void reportWalkingQueries(std::mt19937& random, int calls)
{
    std::uniform_real_distribution<float> across(-kSide / 2 + 2, kSide / 2 - 2);
    std::uniform_real_distribution<float> turn(0, Ogre::Math::TWO_PI);
    std::vector<Ogre::Vector3> at(calls), toward(calls);
    for (int i = 0; i < calls; ++i) {
        const float x = across(random), z = across(random), angle = turn(random);
        at[i] = Ogre::Vector3(x, terrainHeight(x, z), z);
        toward[i] = Ogre::Vector3(std::sin(angle), 0, std::cos(angle));
    }

    report("RayCheck down", calls, [&](int i) {
        return MgrIntersectionTest::RayCheck(
                   Ogre::Ray(at[i] + Ogre::Vector3(0, 1.7f, 0), Ogre::Vector3::NEGATIVE_UNIT_Y), 2.1f)
            .hit;
    });
    report("RayCheck far", calls, [&](int i) {
        return MgrIntersectionTest::RayCheck(at[i] + Ogre::Vector3(0, 1, 0),
                                             at[i] + Ogre::Vector3(0, 1, 0) + toward[i] * 20)
            .hit;
    });
    // The walking capsule: radius 0.3, 0.7 between the sphere centres, a step of 0.4 under it, moved 5 cm.
    const btCapsuleShape capsule(0.3f, 0.7f);
    const Ogre::Vector3 centre(0, 0.4f + 0.65f + 0.05f, 0);
    report("CapsuleCheck", calls, [&](int i) {
        return MgrIntersectionTest::CapsuleCheck(&capsule, at[i] + centre, at[i] + centre + toward[i] * 0.05f)
            .hit;
    });
    // An occupancy grid's test box: a 0.5 m square from a step above the ground to the eye height.
    const Ogre::Vector3 box(0.5f, 1.7f - 0.4f, 0.5f);
    report("isOccupied", calls, [&](int i) {
        return MgrIntersectionTest::isOccupied(at[i] + Ogre::Vector3(0, 0.4f + box.y / 2, 0), box);
    });
}

} // namespace qem::bench
