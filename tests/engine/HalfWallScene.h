#pragma once

// A small scene for whole camera searches, shared by the engine tests (headless and rendering). No test
// framework here.

#include "CameraPose.h"
#include "EngineDoubles.h"
#include "MgrIntersectionTest.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace qem::test {

/// A unit box "target" standing on the ground plane (y from 0 to 1) at the origin, its front (+z) turned
/// away from the camera zone, and a wall "wall" 3 high between them that hides the target from the left half
/// of the zone only: it spans x from -6 to -0.2 at z = -3. The zone is an eye-height slab (y 1.7 to 1.71)
/// from x = -5 to 5 and z = -9 to -5, so it lies on both sides of the wall's edge: from its left half the
/// wall covers part of the target, from its right half nothing does.
///
/// The problem carries the viewpoint dialog's four constraints for one item (N = 1): Occlusion (desired 0 in
/// [0, 1], weight 1), InViewVolume (desired 1, weight 1), Size (0.75 in [0, 1], weight 0.5) and horizontal
/// Orientation (pi in [pi/2, 3pi/2], weight 0.2); look-at box = the target's box, no roll, field of view 0.1
/// to 1.2 radians. Both entities are added to the collision-query service's world (made when there is none)
/// and taken out again on destruction, together with whatever measures the constraints still hold.
///
/// The engine camera "QEM-ZOV Camera" has the program's near and far clip distances (0.1 and 1000).
class HalfWallScene
{
public:
    explicit HalfWallScene(Ogre::SceneManager* sm)
        : sm(sm), target(box(sm, "target", {0, 0.5f, 0}, {1, 1, 1})),
          wall(box(sm, "wall", {-3.1f, 1.5f, -3}, {5.8f, 3, 0.2f})),
          camera(sm->createCamera("QEM-ZOV Camera")), item(target)
    {
        camera->setNearClipDistance(0.1f);
        camera->setFarClipDistance(1000);
        scopelet::cameraNode(camera);
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
        MgrIntersectionTest::Add(target);
        MgrIntersectionTest::Add(wall);
        for (ZOVConstraint* constraint : constraints())
            bounded.problem.addConstraint(constraint);
    }
    ~HalfWallScene()
    {
        MgrIntersectionTest::Remove(target->getName());
        MgrIntersectionTest::Remove(wall->getName());
        for (ZOVConstraint* constraint : constraints()) {
            delete constraint->softEvaluator;
            constraint->softEvaluator = nullptr;
        }
    }
    HalfWallScene(const HalfWallScene&) = delete;
    HalfWallScene& operator=(const HalfWallScene&) = delete;

    ZOVProblem& problem() { return bounded.problem; }

    /// A search as the program runs one, with a swarm of `particles` seeded with `seed` and the program's
    /// other swarm values (threshold 0.98): the evaluator is set up on the problem, the best pose is left in
    /// the camera and its quality returned. The caller cleans the evaluator up.
    float search(ZOVCameraEvaluator& evaluator, int particles, int iterations, std::uint32_t seed)
    {
        solver.seed = seed;
        solver.setPSOParameters(particles, 0.5f, 0.5f, 1.0f, 0.5f, iterations, "any");
        core.setProblem(&bounded.problem);
        core.setSolver(&solver);
        core.setCameraEvaluator(&evaluator);
        evaluator.setupEvaluation(&bounded.problem);
        return core.findBestCamera(camera, 0.98f);
    }
    std::vector<ZOVConstraint*> constraints() { return {&occlusion, &inView, &size, &orientation}; }

    Ogre::SceneManager* sm;
    Ogre::Entity* target;
    Ogre::Entity* wall;
    Ogre::Camera* camera;
    ZOVTarget item;
    OcclusionConstraint occlusion{"Occlusion 0", &item, 0, 0, 1, 1, 0, 0};
    InViewVolumeConstraint inView{"InView 0", &item, 1, 1, 0, 0};
    SizeConstraint size{"Size 0", &item, 0.75f, 0, 1, 0.5f, 0, 0};
    OrientationConstraint orientation{"Orientation 0",
                                      &item,
                                      Ogre::Radian(Ogre::Math::PI),
                                      Ogre::Radian(Ogre::Math::HALF_PI),
                                      Ogre::Radian(3 * Ogre::Math::HALF_PI),
                                      true,
                                      0.2f,
                                      0,
                                      0};
    BoundedProblem bounded{{{-5, 1.7f, -9}, {5, 1.71f, -5}},
                           {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
                           Ogre::Radian(0),
                           Ogre::Radian(0),
                           Ogre::Radian(0.1f),
                           Ogre::Radian(1.2f)};
    SeededPSOSolver solver{1, "QEM Solver"};
    ZovCore core; ///< the engine record of the last search

private:
    /// A box of the prefab cube (100 units a side) with the given centre and full size, its node up to date.
    static Ogre::Entity* box(Ogre::SceneManager* sm, const std::string& name, const Ogre::Vector3& centre,
                             const Ogre::Vector3& size)
    {
        Ogre::Entity* entity = sm->createEntity(name, Ogre::SceneManager::PT_CUBE);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(centre);
        node->setScale(size / 100);
        node->attachObject(entity);
        sm->getRootSceneNode()->_update(true, false);
        return entity;
    }
};

} // namespace qem::test
