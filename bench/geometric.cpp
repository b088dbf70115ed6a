// Speed of the geometric camera evaluator on a generated scene of about 100 000 triangles (the collision
// benchmark's terrain and crates) with 1, 4 and 16 box items carrying the viewpoint dialog's four constraints
// (item i of n, N = n - i: Occlusion weight N, InViewVolume N, Size 0.5 N, horizontal Orientation N / 5).
//
// For each item count it prints:
// - evaluations per second of the lazy fitness on random cameras of the problem (best so far 0, so nothing
//   ends early but unseen items), and how many occlusion rays each cast;
// - rays per second through the collision-query service and through the collision library's own
//   closest-hit ray test, replaying exactly the rays of those evaluations, and the ratio of the evaluations'
//   whole cost to the cost of their rays cast raw (goal: at most 1.3);
// - the wall time of a default search (300 particles, 0.5, 0.5, 1.0, 0.5, 200 iterations, threshold 0.98,
//   fixed seed) with its quality, passes and evaluations (goal: 4 items within 2 s).
// Then the walking queries (capsule sweeps, occupancy tests) on the same world.
//
// A busy machine must not flip the ratio: the cameras are cut into blocks, and the evaluations of a block,
// their rays cast raw and the same rays through the service are timed one right after the other, five times
// over; each block's best time of each counts. The search is timed three times and the best counts.

#include "BenchScene.h"
#include "EngineDoubles.h"
#include "GeometricFirstLazyEvaluator.h"
#include "MgrIntersectionTest.h"
#include "ZovCore.h"

#include <btBulletCollisionCommon.h>
#include <OgreCamera.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace qem::bench;

namespace {

/// The occlusion measure, recording from where it looked at which box, so that its rays can be cast again.
class RecordingOcclusion : public AABBOcclusionEvaluator
{
public:
    struct Look
    {
        Ogre::Vector3 from;
        Ogre::AxisAlignedBox box;
    };
    RecordingOcclusion(std::vector<Look>& looks, const bool& recording) : looks(looks), recording(recording)
    {
    }
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override
    {
        if (recording)
            looks.push_back({scopelet::cameraPosition(camera->camera), targets->front()->getAABB()});
        return AABBOcclusionEvaluator::evaluate(camera, targets);
    }
    std::vector<Look>& looks;
    const bool& recording;
};

/// Evaluations that count the candidates they are asked about.
class CountingEvaluator : public GeometricFirstLazyEvaluator
{
public:
    using GeometricFirstLazyEvaluator::GeometricFirstLazyEvaluator;
    float evaluateFitness(ZOVCamera* camera, float bestSoFar, float remaining, float& penalty) override
    {
        ++evaluations;
        return GeometricFirstLazyEvaluator::evaluateFitness(camera, bestSoFar, remaining, penalty);
    }
    long evaluations = 0;
};

/// n items on the terrain near the middle of the scene and the problem the viewpoint dialog would make for
/// them: an eye-height zone around them, the look-at box over them, no roll.
class Items
{
public:
    Items(Ogre::SceneManager* sm, int n, std::mt19937& random) : sm(sm)
    {
        std::uniform_real_distribution<float> across(-8, 8);
        std::uniform_real_distribution<float> size(0.6f, 1.4f);
        Ogre::AxisAlignedBox lookAt;
        for (int i = 0; i < n; ++i) {
            const float x = across(random), z = across(random), s = size(random);
            const std::string name = "item " + std::to_string(n) + "." + std::to_string(i);
            Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(
                Ogre::Vector3(x, terrainHeight(x, z) + s / 2, z));
            node->setScale(Ogre::Vector3(s / 100));
            node->yaw(Ogre::Degree(float(i) * 37));
            Ogre::Entity* entity = sm->createEntity(name, Ogre::SceneManager::PT_CUBE);
            node->attachObject(entity);
            sm->getRootSceneNode()->_update(true, false);
            MgrIntersectionTest::Add(entity);
            entities.push_back(entity);
            lookAt.merge(entity->getWorldBoundingBox(true));

            const float weight = float(n - i);
            auto* target = new ZOVTarget(entity);
            targets.emplace_back(target);
            const std::string suffix = std::to_string(i);
            constraints.emplace_back(
                new OcclusionConstraint("Occlusion " + suffix, target, 0, 0, 1, weight, 0, 0));
            constraints.emplace_back(new OrientationConstraint(
                "Orientation " + suffix, target, Ogre::Radian(Ogre::Math::PI),
                Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Radian(3 * Ogre::Math::HALF_PI), true,
                static_cast<float>(weight / 5.0), 0, 0));
            constraints.emplace_back(new SizeConstraint("Size " + suffix, target, 0.75f, 0, 1,
                                                        static_cast<float>(0.5 * weight), 0, 0));
            constraints.emplace_back(new InViewVolumeConstraint("InView " + suffix, target, 1, weight, 0, 0));
        }
        bounded = std::make_unique<qem::test::BoundedProblem>(
            Ogre::AxisAlignedBox({-20, 2.7f, -20}, {20, 2.71f, 20}), lookAt, Ogre::Radian(0), Ogre::Radian(0),
            Ogre::Radian(0.5f), Ogre::Radian(1.2f));
        for (const auto& constraint : constraints)
            bounded->problem.addConstraint(constraint.get());
    }
    /// Takes the items out of the scene and the world again.
    ~Items()
    {
        for (const auto& constraint : constraints)
            delete constraint->softEvaluator;
        for (Ogre::Entity* entity : entities) {
            MgrIntersectionTest::Remove(entity->getName());
            Ogre::SceneNode* node = entity->getParentSceneNode();
            sm->destroyEntity(entity);
            sm->destroySceneNode(node);
        }
    }

    ZOVProblem& problem() { return bounded->problem; }

    /// Puts recording measures in place of the occlusion measures a set-up attached.
    void recordOcclusion(std::vector<RecordingOcclusion::Look>& looks, const bool& recording)
    {
        for (const auto& constraint : constraints) {
            if (constraint->type == ZOV_OCCLUSION) {
                delete constraint->softEvaluator;
                constraint->softEvaluator = new RecordingOcclusion(looks, recording);
            }
        }
    }

private:
    Ogre::SceneManager* sm;
    std::vector<Ogre::Entity*> entities;
    std::vector<std::unique_ptr<ZOVTarget>> targets;
    std::vector<std::unique_ptr<ZOVConstraint>> constraints;
    std::unique_ptr<qem::test::BoundedProblem> bounded;
};

/// The nine segments of one occlusion measure, in its order.
void raysOf(const RecordingOcclusion::Look& look, std::vector<std::pair<btVector3, btVector3>>& rays)
{
    const btVector3 from(look.from.x, look.from.y, look.from.z);
    for (const Ogre::Vector3& corner : look.box.getAllCorners())
        rays.emplace_back(from, btVector3(corner.x, corner.y, corner.z));
    const Ogre::Vector3 centre = look.box.getCenter();
    rays.emplace_back(from, btVector3(centre.x, centre.y, centre.z));
}

void benchItems(Ogre::SceneManager* sm, Ogre::Camera* camera, int n, std::mt19937& random)
{
    Items items(sm, n, random);
    ZOVProblem& problem = items.problem();
    ZOVCamera view(camera);

    // Evaluations on random cameras of the problem, recorded once (their occlusion rays, and the fitness),
    // then timed against their rays in alternating blocks.
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    evaluator.setupEvaluation(&problem);
    std::vector<RecordingOcclusion::Look> looks;
    bool recording = true;
    items.recordOcclusion(looks, recording);
    MTRand generator;
    generator.seedWithWord(static_cast<std::uint32_t>(n));
    const int kCameras = n >= 16 ? 8000 : 20000;
    constexpr int kBlock = 500;
    const int blocks = kCameras / kBlock;
    const auto cameras = evaluator.getNRandomFeasibleCameras(kCameras, "any", generator);
    const float maxFitness = problem.getMaxFitness();
    const auto pose = [&](const std::vector<float>& x) {
        scopelet::poseCamera(camera, {x[0], x[1], x[2]}, {x[3], x[4], x[5]}, Ogre::Radian(x[6]),
                             Ogre::Radian(x[7]));
    };
    double sum = 0;
    std::vector<std::size_t> firstRay; // of each block, and the end of the last
    std::vector<std::pair<btVector3, btVector3>> rays;
    for (int i = 0; i < kCameras; ++i) {
        if (i % kBlock == 0) {
            for (std::size_t look = rays.size() / 9; look < looks.size(); ++look)
                raysOf(looks[look], rays);
            firstRay.push_back(rays.size());
        }
        pose(cameras[std::size_t(i)]);
        float penalty = 0;
        sum += evaluator.evaluateFitness(&view, 0, maxFitness, penalty);
    }
    for (std::size_t look = rays.size() / 9; look < looks.size(); ++look)
        raysOf(looks[look], rays);
    firstRay.push_back(rays.size());
    recording = false;

    btCollisionWorld* world = MgrIntersectionTest::GetCollisionWorld();
    int serviceHits = 0, rawHits = 0;
    const auto evaluations = [&](int block) {
        Clock::duration evaluating{};
        for (int i = block * kBlock; i < (block + 1) * kBlock; ++i) {
            pose(cameras[std::size_t(i)]); // not timed: the solver poses, the evaluation only reads
            float penalty = 0;
            const Clock::time_point start = Clock::now();
            evaluator.evaluateFitness(&view, 0, maxFitness, penalty);
            evaluating += Clock::now() - start;
        }
        return std::chrono::duration<double>(evaluating).count();
    };
    const auto raw = [&](int block) {
        const Clock::time_point start = Clock::now();
        rawHits = 0;
        for (std::size_t r = firstRay[std::size_t(block)]; r < firstRay[std::size_t(block) + 1]; ++r) {
            const auto& [from, to] = rays[r];
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world->rayTest(from, to, result);
            rawHits += result.hasHit();
        }
        return secondsSince(start);
    };
    const auto service = [&](int block) {
        const Clock::time_point start = Clock::now();
        serviceHits = 0;
        for (std::size_t r = firstRay[std::size_t(block)]; r < firstRay[std::size_t(block) + 1]; ++r) {
            const auto& [from, to] = rays[r];
            serviceHits += MgrIntersectionTest::RayCheck(Ogre::Vector3(from.x(), from.y(), from.z()),
                                                         Ogre::Vector3(to.x(), to.y(), to.z()))
                               .hit;
        }
        return secondsSince(start);
    };
    const std::vector<double> best = alternatingBest(blocks, 5, {evaluations, raw, service});
    const double evaluationSeconds = best[0], rawSeconds = best[1], serviceSeconds = best[2];

    std::printf("%2d items: %8.0f evaluations/s  (%d cameras, %.2f rays each, mean fitness %.3f of %.1f)\n",
                n, kCameras / evaluationSeconds, kCameras, double(rays.size()) / kCameras, sum / kCameras,
                maxFitness);
    std::printf(
        "          %8.0f rays/s through the service, %8.0f rays/s raw  (%zu rays; last block %d and %d "
        "hits)\n",
        rays.size() / serviceSeconds, rays.size() / rawSeconds, rays.size(), serviceHits, rawHits);
    const double ratio = evaluationSeconds / rawSeconds;
    std::printf("          evaluation / its raw rays: %.3f  (goal <= 1.3: %s)\n", ratio,
                ratio <= 1.3 ? "met" : "MISSED");

    // A default search; the occlusion measures are the evaluator's own again.
    CountingEvaluator searching(sm, "QEM Evaluator");
    qem::test::SeededPSOSolver solver(1, "QEM Solver");
    solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    ZovCore core;
    core.setProblem(&problem);
    core.setSolver(&solver);
    core.setCameraEvaluator(&searching);
    // The solver seeds itself the same way for every search, so the three searches do the same work.
    double searchSeconds = 1e300;
    float quality = 0;
    for (int repeat = 0; repeat < 3; ++repeat) {
        searching.evaluations = 0;
        const Clock::time_point searchStart = Clock::now();
        searching.setupEvaluation(&problem);
        quality = core.findBestCamera(camera, 0.98f);
        searching.cleanupEvaluation();
        searchSeconds = std::min(searchSeconds, secondsSince(searchStart));
    }
    std::printf("          default search (best of 3): %.3f s, quality %.3f, %d passes, %ld evaluations%s\n",
                searchSeconds, quality, solver.iteration, searching.evaluations,
                n == 4 ? (searchSeconds <= 2 ? "  (goal <= 2 s: met)" : "  (goal <= 2 s: MISSED)") : "");
}

} // namespace

int main()
{
    Ogre::SceneManager* sm = headlessScene("geometric-bench.log");
    std::mt19937 random(1);
    Ogre::SceneNode* scene = buildScene(sm, random);
    MgrIntersectionTest::Init();
    MgrIntersectionTest::Add(scene);
    std::printf("scene: %d triangles in %d entities, plus the items\n", kTriangles, kCrates + 1);

    Ogre::Camera* camera = sm->createCamera("QEM-ZOV Camera");
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(1000);
    camera->setAspectRatio(4.0f / 3);
    for (int n : {1, 4, 16})
        benchItems(sm, camera, n, random);

    reportWalkingQueries(random, 200000);
    MgrIntersectionTest::ShutDown();
    return 0;
}
