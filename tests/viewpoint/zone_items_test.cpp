// Which items a room zone offers: those whose box meets the cell's, and those standing in its room above or
// below it. An automatic cell made at the height of a camera that stands off the floor floats above the floor
// (the letters scene's: 1.13 m to 2.83 m over a floor at 0), and the pictures on the floor stand below it;
// in a building of two storeys, what stands on the ground floor is the ground floor's room's only.

#include "ZoneItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Ogre::AxisAlignedBox box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return Ogre::AxisAlignedBox(x0, y0, z0, x1, y1, z1);
}

struct ZoneCase
{
    const char* name;
    std::vector<Ogre::AxisAlignedBox> cells;
    Ogre::AxisAlignedBox item;
    /// For each cell, whether its zone offers the item.
    std::vector<bool> offered;
};

const std::vector<Ogre::AxisAlignedBox> kFloatingCell = {box(-4, 1.13f, -2, 4, 2.83f, 2)};
const std::vector<Ogre::AxisAlignedBox> kStoreys = {box(0, 0, 0, 10, 1.7f, 10), box(0, 3, 0, 10, 4.7f, 10)};
const std::vector<Ogre::AxisAlignedBox> kTwoRooms = {box(0, 0, 0, 5, 1.7f, 5), box(5, 0, 0, 10, 1.7f, 5)};

const ZoneCase kCases[] = {
    {"a picture on the floor under a floating cell",
     kFloatingCell,
     box(-2.7f, 0.001f, 1.7f, -1.7f, 0.75f, 1.9f),
     {true}},
    {"a duck reaching into a floating cell",
     kFloatingCell,
     box(-1.4f, 0.001f, 0.4f, 0.5f, 1.54f, 1.9f),
     {true}},
    {"a picture beside the floating cell's ground plan",
     kFloatingCell,
     box(4.5f, 0, 0, 5.5f, 0.75f, 0.1f),
     {false}},
    {"a picture on a shelf above the floating cell", kFloatingCell, box(0, 3, 0, 1, 3.75f, 0.1f), {true}},
    {"on the ground floor, under the upper storey", kStoreys, box(1, 0.001f, 1, 2, 0.75f, 2), {true, false}},
    {"on the upper storey", kStoreys, box(1, 3.001f, 1, 2, 3.75f, 2), {false, true}},
    {"on a shelf over the ground floor, under the upper storey",
     kStoreys,
     box(1, 2.0f, 1, 2, 2.5f, 2),
     {true, false}},
    {"in the doorway of two rooms", kTwoRooms, box(4.5f, 0, 1, 5.5f, 1, 2), {true, true}},
    {"in one of two rooms", kTwoRooms, box(6, 0, 1, 7, 1, 2), {false, true}},
    {"an item without a box", kTwoRooms, Ogre::AxisAlignedBox(), {false, false}},
};

// One process for the whole table: each case is a handful of box comparisons.
TEST(ZoneItems, EachRoomOffersWhatStandsOnItsFloor)
{
    for (const ZoneCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (std::size_t cell = 0; cell < c.cells.size(); ++cell)
            EXPECT_EQ(qem::standsInCell(c.item, cell, c.cells), c.offered[cell]) << "cell " << cell;
        EXPECT_FALSE(qem::standsInCell(c.item, c.cells.size(), c.cells)) << "no such cell";
    }
}

} // namespace
