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
    /// Whether there is an environment: without one nothing is a floor, and the item stays on the line of
    /// view.
    bool environment = false;
    /// The environment's box in the world: over a floor the item lands inside its ground plan, never below
    /// it. Null without an environment, or with one that shows nothing: nothing bounds the spot then.
    Ogre::AxisAlignedBox bounds;
    /// The boxes of the items placed before it, in the world.
    std::vector<Ogre::AxisAlignedBox> items;
    /// The node the items hang below: what stands below it is no floor for the item to stand on.
    const Ogre::Node* itemsNode = nullptr;
    Walkways walkways;
    /// The visitor the floor is for: how high its eye stands above the floor, and how far its body reaches
    /// round it (a floor holds a visitor when it reaches that far round the point), metres.
    float eyeHeight = 1.7f;
    float visitorRadius = 0.3f;
};

/// What a ray from `from` to `to` meets first of the scene but the items (the entities below `itemsNode`,
/// none: every entity counts), as MgrIntersectionTest::RayCheck tells it.
ClosestRayCastHit firstSceneHit(const Ogre::Vector3& from, const Ogre::Vector3& to,
                                const Ogre::Node* itemsNode);

/// What a viewer at `eye` sees first on the way to `to`, as the renderer draws the scene: nothing nearer than
/// `nearClip` (the camera's near plane cuts it away), no surface met from behind (drawn one-sided), and, with
/// `itemsNode`, none of the items below it. Its distance is from `eye`.
ClosestRayCastHit firstSeenHit(const Ogre::Vector3& eye, const Ogre::Vector3& to, float nearClip,
                               const Ogre::Node* itemsNode = nullptr);

/// The least distance along the view of `camera`, from its eye to the middle of `bounds` (a box in the frame
/// of a node turned by `orientation` in the world), at which the whole box lies in the camera's view: inside
/// its side planes, with a narrow border, and beyond its near plane. 0 for no bounds.
float wholeBoxDistance(const Ogre::Camera& camera, const Ogre::Quaternion& orientation,
                       const Ogre::AxisAlignedBox& bounds);

/// Where the middle of a new item's box (`bounds`, in the frame of a node turned by `orientation`) goes,
/// seen by `camera` from `eye`, with `distance` along the view the spot the item would take in an empty
/// scene (as far as its size asks, nearer while a wall stands in the way, never nearer than it shows whole).
///
/// The item stands on the floor in sight: the one under the viewer, or else the lowest level surface the
/// view meets that holds a visitor (a camera of the scene's own may stand off the floor, beyond its end or
/// high above it). It rests on the first surface below the spot (its box's bottom a millimetre above it; an
/// item is never a floor), which reaches under every corner of its footprint: never beyond the floor's end,
/// never over a hole. In an environment with no floor in sight, every item stands on one level: the one
/// the scene stands on (the bottom of its box) where that comes into the view within a few eye heights,
/// otherwise where the viewer's feet would be, `scene.eyeHeight` below the eye. Its box overlaps none of the
/// items placed before it, with a gap. Of such spots, the first, nearest to the one asked for, where the
/// item:
/// - shows whole in the view, with nothing between it and the viewer (its middle and each corner seen);
/// - over a floor, lies inside the scene's ground plan and not below its bottom;
/// - stands in nothing (walls, letters, other items);
/// - hides the middle of none of the items the viewer sees (but for other items), and its picture and
///   theirs cover little of one another on the screen;
/// - stands off the walkways, a visitor's reach away from their routes and twice that from their doorways.
/// Spots are tried beside that one, to the right and the left, farther and nearer, each set down on the
/// floor below the line of view, the least moved first. Where none meets every demand (a view too narrow, a
/// model as large as the room in front of the viewer), the spot inside the scene that fails the fewest, the
/// least moved of those (a doorway fails more than a route); where even none stands on the floor inside the
/// scene (a model larger than the scene), the spot straight ahead on the floor, past every item placed
/// before it that it would overlap and leaving two metres of the floor in view before it for the items to
/// come (it may rise above the scene and reach beyond its sides), moved aside as little as lets its base
/// still meet the floor where the items before it take the floor straight ahead.
Ogre::Vector3 clearSpotInView(const Ogre::Camera& camera, const Ogre::Vector3& eye, float distance,
                              const Ogre::Quaternion& orientation, const Ogre::AxisAlignedBox& bounds,
                              const PlacementScene& scene);

} // namespace qem
