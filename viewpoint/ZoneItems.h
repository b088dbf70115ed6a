#pragma once

// Which items a zone of the stop-viewpoint dialog offers: those in the room of its cell.

#include <OgreAxisAlignedBox.h>

#include <cstddef>
#include <vector>

namespace qem {

/// Whether an item whose box in the world is `item` stands in the room of cell `cell` of `cells` (the boxes
/// of the walkable structure's cells, in order): its box meets the cell's; or, meeting no cell's box, it
/// stands in the cell's room: of the cells whose ground plan it meets, the cell is the one with the highest
/// floor (its box's bottom) at or below the item's bottom, or, where none has, the one with the lowest floor
/// above it. A cell spans the heights a visitor's body takes over its floor, so an item on a shelf stands
/// above it; an automatic cell made at the height of an eye that stands off the floor (a camera of the
/// scene's own) floats above the floor, and the pictures on the floor stand below it. An empty box stands
/// in no room.
bool standsInCell(const Ogre::AxisAlignedBox& item, std::size_t cell,
                  const std::vector<Ogre::AxisAlignedBox>& cells);

} // namespace qem
