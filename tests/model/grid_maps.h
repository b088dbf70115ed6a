#pragma once

// Grids drawn as text for the grid and planner tests: '#' is an obstacle, any other character free ground.
// Row z of the map is line z; column x is character x. The grid starts at the world origin.

#include "structure/OccupancyGrid.h"

#include <HeadlessOgre.h>

#include <OgreCodec.h>
#include <OgreImage.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qem::test {

using Map = std::vector<std::string>;

/// The box whose grid at `accuracy` has exactly `columns` x `rows` squares, floor at y = 0.
inline Ogre::AxisAlignedBox boxOf(int columns, int rows, double accuracy = 1.0)
{
    return Ogre::AxisAlignedBox(0, 0, 0, float((columns - 0.5) * accuracy), 2,
                                float((rows - 0.5) * accuracy));
}

/// Avatar radius 0.3 m, height 1.7 m, step 0.4 m: at one metre a square the clearance radius is 1 square.
inline const Ogre::Vector3 avatar{0.3f, 1.7f, 0.4f};

/// True when the map has an obstacle under the test box centred at `centre`.
inline bool mapOccupied(const Map& map, const OccupancyGrid& grid, const Ogre::Vector3& centre)
{
    const int x = grid.columnOf(centre.x), z = grid.rowOf(centre.z);
    return map.at(std::size_t(z)).at(std::size_t(x)) == '#';
}

/// Blocks the map's obstacles on `grid` and computes its clearance (the image is written when the grid has an
/// image path and a codec that writes its format).
inline bool drawMap(OccupancyGrid& grid, const Map& map)
{
    return grid.computeBlocked(
        [&](const Ogre::Vector3& centre, const Ogre::Vector3&) { return mapOccupied(map, grid, centre); });
}

/// A grid of the map's size with squares of `accuracy` (one metre: clearance radius 1, max 20; 0.25 m: radius
/// 2, max 30), with the map drawn on it.
inline std::unique_ptr<OccupancyGrid> gridOf(const Map& map, const std::string& imagePath = {},
                                             double accuracy = 1.0)
{
    auto grid = std::make_unique<OccupancyGrid>(boxOf(int(map.at(0).size()), int(map.size()), accuracy),
                                                accuracy, avatar, imagePath);
    drawMap(*grid, map);
    return grid;
}

/// Loads the image codecs into the test process's renderer root and checks BMP files can be written.
inline void loadImageCodecs()
{
    HeadlessOgre::instance().loadImageCodecs();
    Ogre::Image probe(Ogre::PF_BYTE_RGB, 1, 1);
    try {
        probe.encode("bmp");
    } catch (const std::exception& e) {
        FAIL() << "the process's BMP codec cannot write BMP files: " << e.what();
    }
}

} // namespace qem::test
