#include "MgrIntersectionTest.h"

#include "MeshTree.h"
#include "MeshTriangles.h"
#include "OgreBulletConvert.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

btCollisionWorld* MgrIntersectionTest::CollisionWorld = nullptr;

namespace {

/// One added entity: its collision object with the shape and triangles it is built on, and the entity's name
/// taken at adding, so that removing by name never reads an entity that may have been destroyed since.
struct CollisionBody
{
    std::string entityName;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btOptimizedBvh> tree;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
};

/// The collision objects the service added, by object. Never destroyed: the worlds holding them outlive every
/// static destructor.
std::unordered_map<const btCollisionObject*, std::unique_ptr<CollisionBody>>& bodies()
{
    static auto* added = new std::unordered_map<const btCollisionObject*, std::unique_ptr<CollisionBody>>();
    return *added;
}

/// Pools for the contacts of colliding pairs, which this service never asks for (rays and sweeps take nothing
/// from them). Bullet's default of 4096 entries each fills megabytes before the first query; should a pool
/// run short, Bullet takes the rest from the heap.
btDefaultCollisionConstructionInfo smallPairPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

/// The parts of a world made by `Init()`; they live until the process ends.
struct OwnedWorld
{
    btDefaultCollisionConfiguration configuration{smallPairPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

CollisionBody* bodyOf(const btCollisionObject* object)
{
    auto found = bodies().find(object);
    return found == bodies().end() ? nullptr : found->second.get();
}

void destroy(btCollisionWorld& world, CollisionBody* body)
{
    world.removeCollisionObject(&body->object);
    bodies().erase(&body->object);
}

template <typename Visit> void forEachEntity(Ogre::SceneNode* node, const Visit& visit)
{
    for (Ogre::MovableObject* object : node->getAttachedObjects()) {
        if (object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
            visit(static_cast<Ogre::Entity*>(object));
    }
    for (Ogre::Node* child : node->getChildren())
        forEachEntity(static_cast<Ogre::SceneNode*>(child), visit);
}

/// Gives a reused box the half extents (margin included) that a box made anew with them would have.
void reshape(btBoxShape& box, const btVector3& halfExtents)
{
    box.setMargin(CONVEX_DISTANCE_MARGIN);
    box.setImplicitShapeDimensions(
        halfExtents - btVector3(CONVEX_DISTANCE_MARGIN, CONVEX_DISTANCE_MARGIN, CONVEX_DISTANCE_MARGIN));
    box.setSafeMargin(halfExtents); // keeps the outer extents, as the box's constructor does
}

/// The closest contact of `shape` swept without rotation from centre `from` to centre `to`.
btCollisionWorld::ClosestConvexResultCallback sweep(const btCollisionWorld& world, const btConvexShape& shape,
                                                    const btVector3& from, const btVector3& to)
{
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    world.convexSweepTest(&shape, start, end, result, 0);
    return result;
}

} // namespace

void MgrIntersectionTest::Init()
{
    CollisionWorld = &(new OwnedWorld())->world;
}

void MgrIntersectionTest::Init(btCollisionWorld* world)
{
    CollisionWorld = world;
}

btCollisionWorld* MgrIntersectionTest::GetCollisionWorld()
{
    return CollisionWorld;
}

void MgrIntersectionTest::Add(Ogre::Entity* entity)
{
    if (!CollisionWorld || !entity)
        return;
    std::unique_ptr<btTriangleMesh> triangles =
        scopelet::meshTriangles(*entity->getMesh(), entity->_getParentNodeFullTransform());
    if (!triangles)
        return;

    auto body = std::make_unique<CollisionBody>();
    body->entityName = entity->getName();
    // The shape would find its bounds by six searches over every triangle; one pass gives the same box. Its
    // tree is Bullet's own, built sooner (MeshTree.h).
    btVector3 lowest, highest;
    triangles->calculateAabbBruteForce(lowest, highest);
    triangles->setPremadeAabb(lowest, highest);
    body->tree = scopelet::buildMeshTree(*triangles, lowest, highest);
    body->triangles = std::move(triangles);
    body->shape = std::make_unique<btBvhTriangleMeshShape>(body->triangles.get(), true, false);
    body->shape->setOptimizedBvh(body->tree.get());
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(entity);
    CollisionWorld->addCollisionObject(&body->object, btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
    const btCollisionObject* key = &body->object;
    bodies().emplace(key, std::move(body));
}

void MgrIntersectionTest::Add(Ogre::SceneNode* node)
{
    if (node)
        forEachEntity(node, [](Ogre::Entity* entity) { Add(entity); });
}

void MgrIntersectionTest::Remove(const std::string& entityName)
{
    if (!CollisionWorld)
        return;
    const btCollisionObjectArray& objects = CollisionWorld->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        CollisionBody* body = bodyOf(objects[i]);
        if (body && body->entityName == entityName) {
            destroy(*CollisionWorld, body);
            return;
        }
    }
}

void MgrIntersectionTest::Remove(Ogre::SceneNode* node)
{
    if (node)
        forEachEntity(node, [](Ogre::Entity* entity) { Remove(entity->getName()); });
}

void MgrIntersectionTest::Reset()
{
    if (!CollisionWorld)
        return;
    // Objects someone else put into the world are theirs to remove.
    const btCollisionObjectArray& objects = CollisionWorld->getCollisionObjectArray();
    std::vector<btCollisionObject*> snapshot;
    snapshot.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i)
        snapshot.push_back(objects[i]);
    for (btCollisionObject* object : snapshot) {
        if (CollisionBody* body = bodyOf(object))
            destroy(*CollisionWorld, body);
    }
}

void MgrIntersectionTest::ShutDown()
{
    Reset();
}

ClosestRayCastHit MgrIntersectionTest::RayCheck(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    ClosestRayCastHit hit;
    if (!CollisionWorld)
        return hit;
    const btVector3 start = scopelet::toBullet(from);
    const btVector3 end = scopelet::toBullet(to);
    btCollisionWorld::ClosestRayResultCallback result(start, end);
    // The triangle's own normal tells from which side it was met; the hit reports it turned toward the start.
    result.m_flags |= btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    CollisionWorld->rayTest(start, end, result);
    if (!result.hasHit())
        return hit;
    hit.hit = true;
    hit.point = scopelet::toOgre(result.m_hitPointWorld);
    hit.normal = scopelet::toOgre(result.m_hitNormalWorld);
    hit.backFace = hit.normal.dotProduct(to - from) > 0;
    if (hit.backFace)
        hit.normal = -hit.normal;
    hit.distance = from.distance(hit.point);
    hit.entity = static_cast<Ogre::Entity*>(result.m_collisionObject->getUserPointer());
    return hit;
}

ClosestRayCastHit MgrIntersectionTest::RayCheck(const Ogre::Ray& ray, float length)
{
    return RayCheck(ray.getOrigin(), ray.getPoint(length));
}

ClosestConvexHit MgrIntersectionTest::CapsuleCheck(const btCapsuleShape* shape, const Ogre::Vector3& from,
                                                   const Ogre::Vector3& to)
{
    ClosestConvexHit hit;
    if (!CollisionWorld || !shape)
        return hit;
    const btCollisionWorld::ClosestConvexResultCallback result =
        sweep(*CollisionWorld, *shape, scopelet::toBullet(from), scopelet::toBullet(to));
    if (!result.hasHit())
        return hit;
    hit.hit = true;
    hit.point = scopelet::toOgre(result.m_hitPointWorld);
    hit.horizontalNormal = scopelet::toOgre(result.m_hitNormalWorld);
    hit.horizontalNormal.y = 0;
    return hit;
}

bool MgrIntersectionTest::Overlaps(btConvexShape* shape, const Ogre::Vector3& centre)
{
    if (!CollisionWorld || !shape)
        return false;
    struct Overlapping : btCollisionWorld::ContactResultCallback
    {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            overlapping = overlapping || point.getDistance() < 0;
            return 0;
        }
        bool overlapping = false;
    };
    btCollisionObject object;
    object.setCollisionShape(shape);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), scopelet::toBullet(centre)));
    Overlapping result;
    CollisionWorld->contactTest(&object, result);
    return result.overlapping;
}

bool MgrIntersectionTest::IsEnclosed(const Ogre::Vector3& point)
{
    if (!CollisionWorld)
        return false;
    btVector3 lowest, highest;
    CollisionWorld->getBroadphase()->getBroadphaseAabb(lowest, highest);
    // Far enough to leave everything the world holds behind, from wherever the point lies.
    const Ogre::Vector3 low = scopelet::toOgre(lowest), high = scopelet::toOgre(highest);
    const float reach = (high - low).length() + point.distance((low + high) / 2) + 1.0f;
    if (!std::isfinite(reach))
        return false;
    // Two hits of one object this near along a look are one place: a face shared by two parts of a solid,
    // met from behind as the one part's and from the front as the other's, is met from behind.
    const btScalar sameSpot = btScalar(1e-4) / reach;
    // The six axes and the eight diagonals; a look may slip out through a crack or meet a surface wound the
    // wrong way, so a few of them may disagree.
    constexpr int kLooks = 14, kInsideAtLeast = 12;
    std::unordered_map<const btCollisionObject*, int> metFromBehind;
    int most = 0;
    const btVector3 from = scopelet::toBullet(point);
    for (int look = 0; look < kLooks; ++look) {
        Ogre::Vector3 direction = Ogre::Vector3::ZERO;
        if (look < 6) {
            direction[look / 2] = look % 2 ? -1.0f : 1.0f;
        } else {
            const int corner = look - 6; // one bit a sign
            direction =
                Ogre::Vector3(corner & 1 ? -1.0f : 1.0f, corner & 2 ? -1.0f : 1.0f, corner & 4 ? -1.0f : 1.0f)
                    .normalisedCopy();
        }
        const btVector3 to = scopelet::toBullet(point + direction * reach);
        btCollisionWorld::AllHitsRayResultCallback hits(from, to);
        hits.m_flags |= btTriangleRaycastCallback::kF_KeepUnflippedNormal;
        CollisionWorld->rayTest(from, to, hits);
        // Whether each object's nearest surface along the look is met from behind: every object counts on
        // its own, so that another object inside it, or a floor level with its bottom, does not hide it.
        std::unordered_map<const btCollisionObject*, std::pair<btScalar, bool>> nearest;
        for (int i = 0; i < hits.m_collisionObjects.size(); ++i) {
            const btScalar at = hits.m_hitFractions[i];
            const bool behind = hits.m_hitNormalWorld[i].dot(to - from) > 0;
            const auto [found, first] = nearest.try_emplace(hits.m_collisionObjects[i], at, behind);
            if (first)
                continue;
            std::pair<btScalar, bool>& met = found->second;
            if (at < met.first - sameSpot)
                met = {at, behind};
            else if (at <= met.first + sameSpot)
                met.second = met.second || behind;
        }
        for (const auto& [object, met] : nearest)
            if (met.second)
                most = std::max(most, ++metFromBehind[object]);
        // The rest of the looks cannot make up for the ones already outside.
        if (most + (kLooks - 1 - look) < kInsideAtLeast)
            return false;
    }
    return true;
}

bool MgrIntersectionTest::isOccupied(const Ogre::Vector3& centre, const Ogre::Vector3& size)
{
    if (!CollisionWorld)
        return false;
    // The occupancy grids ask this for every square, so the query box is made once per thread and reshaped.
    thread_local btBoxShape box(btVector3(1, 1, 1));
    const btVector3 c = scopelet::toBullet(centre);
    const btVector3 h = scopelet::toBullet(size / 2);
    constexpr btScalar thin = 0.001f;

    reshape(box, btVector3(h.x(), thin, h.z()));
    if (sweep(*CollisionWorld, box, c - btVector3(0, h.y(), 0), c + btVector3(0, h.y(), 0)).hasHit())
        return true;
    reshape(box, btVector3(thin, h.y(), h.z()));
    if (sweep(*CollisionWorld, box, c - btVector3(h.x(), 0, 0), c + btVector3(h.x(), 0, 0)).hasHit())
        return true;
    reshape(box, btVector3(h.x(), h.y(), thin));
    return sweep(*CollisionWorld, box, c - btVector3(0, 0, h.z()), c + btVector3(0, 0, h.z())).hasHit();
}
