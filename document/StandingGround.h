#pragma once

// Where a visitor stands in an environment its author gave no structure: on the floor a visitor entering at
// the entry stop lands on, or, in an environment without one (a model standing in the void), at the entry
// stop's eye height all around what stands there. The automatic structure's one cell covers that ground.

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

#include <optional>
#include <vector>

namespace Ogre {
class SceneNode;
}

namespace qem {

/// How far around the environment, its items and the entry a visitor may stand where no floor bounds the
/// ground, metres: room to step back from what stands at the scene's edge and see it whole.
constexpr float kGroundMargin = 3.0f;

/// The height of the floor a visitor entering the environment at `entry` walks on: the height that at least
/// half of the environment's ground plan has as its first surface below the entry's height (the
/// environment's own entities: the items standing on it are looked through, as far as walking looks down,
/// qem::kFallProbe), whether the entry looks onto it from above or from beside it. None where no floor
/// spreads under the environment (a model standing in the void, a terrain of hills), or where the entry lies
/// inside a closed model (whose inside bottom is no floor).
std::optional<float> floorUnder(Ogre::SceneNode* environment, const Ogre::Vector3& entry);

/// The box of the automatic structure's cell, one avatar height (`avatarHeight`) deep with its top at a
/// visitor's eye. Over a floor (floorUnder), the environment's ground plan, the eye the avatar height above
/// the floor. With no floor, the eye at the entry's height, and the ground plan of the environment, the items
/// (`items`, their boxes) and the entry, widened by kGroundMargin on every side: a visitor moves around a
/// model that stands in the void at the height it entered at. Null for an avatar of no height.
Ogre::AxisAlignedBox automaticCellBox(Ogre::SceneNode* environment, const Ogre::Vector3& entry,
                                      const std::vector<Ogre::AxisAlignedBox>& items, float avatarHeight);

/// How high the slab of eye heights over a floor is, metres: a visitor's eye stands at the avatar height
/// above the floor, give or take this.
constexpr float kEyeSlab = 0.01f;

/// The slab of a visitor's eye over the floor of a cell of box `cell`: its ground plan, from the avatar
/// height `avatarHeight` above its floor (the box's bottom) up by kEyeSlab. Null for a null box.
Ogre::AxisAlignedBox standingSlab(const Ogre::AxisAlignedBox& cell, float avatarHeight);

} // namespace qem
