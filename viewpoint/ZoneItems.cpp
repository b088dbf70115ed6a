#include "ZoneItems.h"

#include <algorithm>

namespace qem {

bool standsInCell(const Ogre::AxisAlignedBox& item, std::size_t cell,
                  const std::vector<Ogre::AxisAlignedBox>& cells)
{
    if (cell >= cells.size() || !item.isFinite() || !cells[cell].isFinite())
        return false;
    const Ogre::AxisAlignedBox& own = cells[cell];
    if (item.intersects(own))
        return true;
    const auto meetsPlan = [&item](const Ogre::AxisAlignedBox& box) {
        return box.isFinite() && item.getMinimum().x <= box.getMaximum().x &&
               item.getMaximum().x >= box.getMinimum().x && item.getMinimum().z <= box.getMaximum().z &&
               item.getMaximum().z >= box.getMinimum().z;
    };
    if (!meetsPlan(own) ||
        std::any_of(cells.begin(), cells.end(), [&item](const Ogre::AxisAlignedBox& other) {
            return other.isFinite() && item.intersects(other);
        }))
        return false;
    // The room it stands in: of the cells whose ground plan it meets, the one with the highest floor at or
    // below its bottom; where none has, the one with the lowest floor above it.
    const float bottom = item.getMinimum().y;
    const Ogre::AxisAlignedBox* room = nullptr;
    for (const Ogre::AxisAlignedBox& other : cells) {
        if (!meetsPlan(other))
            continue;
        const float floor = other.getMinimum().y;
        if (!room) {
            room = &other;
            continue;
        }
        const float best = room->getMinimum().y;
        const bool below = floor <= bottom, bestBelow = best <= bottom;
        if ((below && (!bestBelow || floor > best)) || (!below && !bestBelow && floor < best))
            room = &other;
    }
    return room == &own;
}

} // namespace qem
