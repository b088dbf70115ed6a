#pragma once

// What the stops' camera-composition problems look at, as the document stores it. In memory a problem's
// targets are entities of the scene. An item's entities are named by its model's loader after the item's
// node, whose name depends on what the scene held when the item came in: the same entity may be called
// otherwise on the next load (after the item was renamed, another one removed, the environment changed, or
// with a second item made from the same file). The document therefore writes a target that is an entity of
// an item as the item's name ("object<i>" of the constraint) with the entity's place among the item's
// entities ("entity<i>", from 0), and reads it back to whatever that entity is called then. A target of no
// item stays an entity's name, as documents of earlier versions name every target.

#include <string>
#include <vector>

class Items;
class Stops;
class TiXmlElement;
class ZOVProblem;

namespace Ogre {
class Entity;
class SceneManager;
} // namespace Ogre

namespace qem {

/// Rewrites the problems of a "stops" element (each "stop/viewpoint/problem/constraints/constraint") so that
/// every target naming an entity of one of `items` names the item and the entity's place instead. Targets
/// written so already, and names of entities of no item, stay.
void writeTargetsAsItems(TiXmlElement& stops, const Items& items);

/// A stop whose stored problem looks at something the exhibition does not hold.
struct StrayTarget
{
    std::string stop; ///< the stop's name
    std::string name; ///< the item (`itemGone`) or the entity looked at
    /// True: the target names an item that is no longer in the exhibition, and the stop's problem was taken
    /// out of the element (the stop gets the default problem). False: a name of an entity that the scene
    /// does not have (a document of an earlier version), left as it stands.
    bool itemGone;
};

/// The reverse of writeTargetsAsItems, in place, before the stops are read: each target written as an item
/// and a place names that entity of the item in `sceneManager` now. A problem looking at an item that is not
/// in `items` leaves the element. A place the item does not have (its model did not load whole) is left as
/// written. Returns the stops whose problems look at what the exhibition does not hold, one entry per stop
/// and name, in document order.
std::vector<StrayTarget> readTargetsAsItems(TiXmlElement& stops, const Items& items,
                                            const Ogre::SceneManager& sceneManager);

/// Takes every constraint that looks at one of `entities` out of the problems of `stops` and frees it, as
/// the entities are about to go (their item is removed, or the environment replaced).
void forgetTargets(const Stops& stops, const std::vector<Ogre::Entity*>& entities);

} // namespace qem
