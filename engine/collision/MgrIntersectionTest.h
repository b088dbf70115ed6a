#pragma once

#include "ScopeletExport.h"

#include <OgreRay.h>
#include <OgreVector.h>

#include <string>

class btCapsuleShape;
class btConvexShape;
class btCollisionWorld;

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

/// What a ray met first. When nothing is hit only `hit` is false and the rest keeps its zero values.
struct ClosestRayCastHit
{
    bool hit = false;
    float distance = 0;             ///< from the ray's start to `point`
    Ogre::Vector3 point{0, 0, 0};   ///< world point hit
    Ogre::Vector3 normal{0, 0, 0};  ///< world normal of the triangle hit, turned toward the start
    Ogre::Entity* entity = nullptr; ///< the entity added for the object hit
    /// The triangle was met from behind: the ray came from the side its winding turns away from, the inside
    /// of a closed shape.
    bool backFace = false;
};

/// Where a swept shape first touched the scene. When nothing is hit only `hit` is false.
struct ClosestConvexHit
{
    bool hit = false;
    Ogre::Vector3 point{0, 0, 0};            ///< world point of first contact
    Ogre::Vector3 horizontalNormal{0, 0, 0}; ///< contact normal with y set to 0, not normalised again
};

/// Ray, sweep and occupancy queries against one Bullet collision world holding the scene's entities as static
/// triangle meshes. The program and the library share this one class and so query the same world.
///
/// Each added entity becomes one collision object whose triangles are baked in world coordinates with the
/// transform its node has at that moment; a node moved later keeps its old shape until it is removed and
/// added again. The service owns the objects it adds (with their shapes) until `Remove`, `Reset` or
/// `ShutDown` destroys them; their user pointer is the entity, which ray results hand back but the service
/// itself never dereferences, so an entity destroyed before its object is removed does no harm here. The
/// world itself is never destroyed.
///
/// Without a world every operation does nothing and every query reports no hit. One thread at a time.
class SCOPELET_EXPORT MgrIntersectionTest
{
public:
    /// Makes a new collision world (default configuration and dispatcher, dynamic AABB-tree broadphase) and
    /// uses it from now on. A world made earlier stays alive with whatever it holds.
    static void Init();
    /// Uses `world` from now on; the caller keeps owning it.
    static void Init(btCollisionWorld* world);
    static btCollisionWorld* GetCollisionWorld();

    /// Adds one collision object for the entity's mesh. An entity whose mesh has no triangles adds nothing.
    static void Add(Ogre::Entity* entity);
    /// Adds every entity attached to the node and, depth first, to its child nodes; other objects are
    /// skipped.
    static void Add(Ogre::SceneNode* node);
    /// Removes and destroys the first collision object (in the world's order) added for an entity of that
    /// name; nothing when there is none. The name was taken when the entity was added, so the entity may
    /// already be gone.
    static void Remove(const std::string& entityName);
    /// Removes, by name, every entity attached to the node and, depth first, to its child nodes.
    static void Remove(Ogre::SceneNode* node);
    /// Removes and destroys every collision object the service added to the current world; the world stays.
    static void Reset();
    /// The same as `Reset`.
    static void ShutDown();

    /// The closest hit along the segment from `from` to `to`.
    static ClosestRayCastHit RayCheck(const Ogre::Vector3& from, const Ogre::Vector3& to);
    /// The closest hit along `ray` up to `length` times its direction.
    static ClosestRayCastHit RayCheck(const Ogre::Ray& ray, float length);
    /// The first contact of `shape` swept without rotation from centre `from` to centre `to`.
    static ClosestConvexHit CapsuleCheck(const btCapsuleShape* shape, const Ogre::Vector3& from,
                                         const Ogre::Vector3& to);
    /// True when `shape`, unrotated with its centre at `centre`, overlaps (not only touches) any collision
    /// object.
    static bool Overlaps(btConvexShape* shape, const Ogre::Vector3& centre);
    /// True when the point lies inside a closed shape of the world, however far from its surface: looking
    /// out from it along the axes and the diagonals, nearly every look meets the nearest surface of one
    /// collision object from behind (its inner side). Each object counts on its own, so that what stands
    /// inside the shape, or a floor level with its bottom, does not hide it. A point in a room, whose walls
    /// face into it, meets them from the front; a surface met from behind now and then (a plane seen from
    /// its back) does not make a point inside.
    static bool IsEnclosed(const Ogre::Vector3& point);
    /// True when any collision object passes through the axis-aligned box of that centre and full size. Three
    /// thin boxes are swept through it (along y, then x, then z); allocates nothing. Grids asking about many
    /// boxes get the same answers faster through scopelet::OccupancyQuery.
    static bool isOccupied(const Ogre::Vector3& centre, const Ogre::Vector3& size);

private:
    static btCollisionWorld* CollisionWorld;
};
