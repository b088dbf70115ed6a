#pragma once

// Where a new item lands: in front of the viewer, whole in view, clear of what stands there already. The
// geometry alone, on the collision world's queries (MgrIntersectionTest); Item places its node with it.

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

struct ClosestRayCastHit;

namespace Ogre {
class Camera;
class Node;
} // namespace Ogre

namespace qem {

/// The ways visitors take through the scene, which a new item keeps clear of where there is room.
struct Walkways
{
    /// The routes a carried visitor walks between stops, each a line of points.
    std::vector<std::vector<Ogre::Vector3>> routes;
    /// The passages between rooms (the connections of the walkable structure), each a line of points across
    /// one: the worst place for an item, where every visitor between those rooms passes.
    std::vector<std::vector<Ogre::Vector3>> doorways;
    /// How far a visitor's body reaches from the way it walks, metres (the avatar's radius).
    float reach = 0;
};

/// What a new item lands among.
struct PlacementScene
{
    /// The environment's box in the world: the item lands inside it. Null without an environment (or one
    /// that shows nothing): nothing bounds the spot then.
    Ogre::AxisAlignedBox bounds;
    /// The boxes of the items placed before it, in the world.
    std::vector<Ogre::AxisAlignedBox> items;
    /// The node the items hang below: what stands below it is no floor for the item to stand on.
    const Ogre::Node* itemsNode = nullptr;
    Walkways walkways;
};

/// What a ray from `from` to `to` meets first of the scene but the items (the entities below `itemsNode`,
/// none: every entity counts), as MgrIntersectionTest::RayCheck tells it.
ClosestRayCastHit firstSceneHit(const Ogre::Vector3& from, const Ogre::Vector3& to,
                                const Ogre::Node* itemsNode);

/// The least distance along the view of `camera`, from its eye to the middle of `bounds` (a box in the frame
/// of a node turned by `orientation` in the world), at which the whole box lies in the camera's view: inside
/// its side planes, with a narrow border, and beyond its near plane. 0 for no bounds.
float wholeBoxDistance(const Ogre::Camera& camera, const Ogre::Quaternion& orientation,
                       const Ogre::AxisAlignedBox& bounds);

/// Where the middle of a new item's box (`bounds`, in the frame of a node turned by `orientation`) goes,
/// seen by `camera` from `eye`, with `distance` along the view the spot the item would take in an empty
/// scene (as far as its size asks, nearer while a wall stands in the way, never nearer than it shows whole).
/// The item rests on the first surface below the spot (its box's bottom a millimetre above it; an item is
/// never a floor), never beyond the floor's end where the viewer stands over a floor, and never apart from
/// a floor below it. Its box overlaps none of the items placed before it, with a gap. Of such spots, the
/// first, nearest to that one, where the item:
/// - shows whole in the view, with nothing between it and the viewer (its middle and each corner seen);
/// - lies inside the scene's bounds, where the scene has them;
/// - stands in nothing (walls, letters, other items);
/// - hides the middle of none of the items the viewer sees (but for other items), and its picture and
///   theirs cover little of one another on the screen;
/// - stands off the walkways, a visitor's reach away from their routes and twice that from their doorways.
/// Spots are tried beside that one, to the right and the left, farther and nearer, each set down on the
/// floor below the line of view, the least moved first. Where none meets every demand (a view too narrow, a
/// model as large as the room in front of the viewer), the spot inside the scene that fails the fewest, the
/// least moved of those (a doorway fails more than a route); where even none lies inside the scene (a model
/// larger than the scene), the spot straight ahead on the viewer's floor, past every item placed before it
/// that it would overlap and leaving two metres of the floor in view before it for the items to come (it may
/// rise above the scene and reach beyond its sides).
Ogre::Vector3 clearSpotInView(const Ogre::Camera& camera, const Ogre::Vector3& eye, float distance,
                              const Ogre::Quaternion& orientation, const Ogre::AxisAlignedBox& bounds,
                              const PlacementScene& scene);

} // namespace qem
