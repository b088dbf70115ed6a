#include "StandingPlaces.h"

#include "Cell.h"
#include "Connectivity.h"
#include "Exhibition.h"
#include "StandingGround.h"

#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include "structure/DijkstraSearch.h"
#include "structure/GridPlanner.h"
#include "structure/OccupancyGrid.h"

#include <algorithm>
#include <cmath>

namespace qem {

namespace {

/// The square of the grid under the point, or -1 outside it.
std::int32_t squareOf(const OccupancyGrid& grid, const Ogre::Vector3& point)
{
    const std::int32_t x = grid.columnOf(point.x);
    const std::int32_t z = grid.rowOf(point.z);
    if (x < 0 || z < 0)
        return -1;
    return x + z * std::int32_t(grid.getWidth());
}

} // namespace

StandingPlaces::StandingPlaces(Connectivity& structure, const Ogre::Vector3& entry, float eyeHeight)
    : radius(structure.getAvatar().x), avatarHeight(structure.getAvatar().y)
{
    for (std::uint32_t i = 0; i < structure.getCellCount(); ++i) {
        Cell* cell = structure.getCell(i);
        const std::size_t squares = cell->getGrid().getWidth() * std::size_t(cell->getGrid().getHeight());
        grounds.push_back({cell, standingSlab(cell->getBox(), eyeHeight),
                           std::vector<std::uint8_t>(squares, 0), std::vector<std::uint8_t>(squares, 0)});
    }
    // The Stops page asks for a walk from the entry stop only when the entry itself is reached.
    const std::vector<Ogre::Vector3> steps = structure.stepsTo(entry);
    walked = !steps.empty();
    if (!walked)
        for (Ground& ground : grounds)
            ground.reached = ground.cell->getPlanner().walkableSquares();
    for (const Ogre::Vector3& step : steps) {
        const std::int32_t cell = structure.cellContaining(step);
        if (cell != -1)
            reachFrom(std::size_t(cell), step);
    }
    // A walk goes on through a connection whose end it reached: from its other end, on.
    for (bool more = walked; more;) {
        more = false;
        for (std::uint32_t c = 0; c < structure.getConnectionCount(); ++c) {
            const Connection& connection = *structure.getConnection(c);
            const auto reachedAt = [this](std::int32_t cell, const Ogre::Vector3& end) {
                const Ground& ground = grounds[std::size_t(cell)];
                const std::int32_t square = squareOf(ground.cell->getGrid(), end);
                return square != -1 && ground.reached[std::size_t(square)];
            };
            if (reachedAt(connection.getFirstCell(), connection.getFirstEnd()))
                more = reachFrom(std::size_t(connection.getSecondCell()), connection.getSecondEnd()) || more;
            if (reachedAt(connection.getSecondCell(), connection.getSecondEnd()))
                more = reachFrom(std::size_t(connection.getFirstCell()), connection.getFirstEnd()) || more;
        }
    }
    for (Ground& ground : grounds)
        ground.anyReached = std::any_of(ground.reached.begin(), ground.reached.end(),
                                        [](std::uint8_t reached) { return reached != 0; });
}

StandingPlaces::~StandingPlaces() = default;

std::unique_ptr<StandingPlaces> StandingPlaces::of(Exhibition& exhibition)
{
    Connectivity* structure = exhibition.structure(true);
    const Stop* entry = exhibition.getEntryStop();
    if (!structure || !entry)
        return nullptr;
    return std::make_unique<StandingPlaces>(*structure, entry->getViewpoint().getPose().position,
                                            runtime().navigation.settings.height);
}

bool StandingPlaces::reachFrom(std::size_t index, const Ogre::Vector3& point)
{
    Ground& ground = grounds[index];
    const OccupancyGrid& grid = ground.cell->getGrid();
    const std::vector<std::uint8_t>& walkable = ground.cell->getPlanner().walkableSquares();
    const std::int32_t start = squareOf(grid, point);
    if (start == -1 || !walkable[std::size_t(start)] || ground.reached[std::size_t(start)])
        return false;
    const std::int32_t width = std::int32_t(grid.getWidth());
    const std::int32_t count = std::int32_t(walkable.size());
    std::vector<std::int32_t> queue{start};
    ground.reached[std::size_t(start)] = 1;
    while (!queue.empty()) {
        const std::int32_t square = queue.back();
        queue.pop_back();
        for (int direction = 0; direction < 4; ++direction) {
            const std::int32_t next = neighbourIndex(square, direction, width, count);
            if (next != -1 && walkable[std::size_t(next)] && !ground.reached[std::size_t(next)]) {
                ground.reached[std::size_t(next)] = 1;
                queue.push_back(next);
            }
        }
    }
    return true;
}

bool StandingPlaces::allows(const Ogre::Vector3& eye)
{
    for (Ground& ground : grounds) {
        if (!ground.slab.contains(eye))
            continue;
        const OccupancyGrid& grid = ground.cell->getGrid();
        const std::int32_t square = squareOf(grid, eye);
        if (square == -1 || !ground.reached[std::size_t(square)])
            continue;
        // The room of the square's centre less the way from there to the eye is the least room the eye has.
        const std::int32_t x = square % std::int32_t(grid.getWidth());
        const std::int32_t z = square / std::int32_t(grid.getWidth());
        const Ogre::Vector3 centre = grid.cellCentre(x, eye.y, z);
        const double room = std::sqrt(double(grid.roomAt(x, z))) / 2.0 * grid.getAccuracy();
        if (room - double(centre.distance(eye)) < double(radius))
            continue;
        if (clearOverhead(ground, square))
            return true;
    }
    return false;
}

bool StandingPlaces::clearOverhead(Ground& ground, std::int32_t square)
{
    std::uint8_t& known = ground.overhead[std::size_t(square)];
    if (known == 0) {
        // The grid looks no higher than the avatar over the floor; the body reaches the radius above the eye,
        // anywhere over the square and a radius around it.
        const OccupancyGrid& grid = ground.cell->getGrid();
        const float bottom = ground.cell->getMinimum().y + avatarHeight;
        const float top = ground.slab.getMaximum().y + radius;
        const float side = float(grid.getAccuracy()) + 2.0f * radius;
        const Ogre::Vector3 centre =
            grid.cellCentre(square % std::int32_t(grid.getWidth()), (bottom + top) / 2.0f,
                            square / std::int32_t(grid.getWidth()));
        bool clear =
            !MgrIntersectionTest::isOccupied(centre, Ogre::Vector3(side, std::max(top - bottom, 0.0f), side));
        // Without a walk from the entry to tell, the inside of a closed model wider than a body is found
        // here.
        if (clear && !walked)
            clear = !MgrIntersectionTest::IsEnclosed(grid.cellCentre(square % std::int32_t(grid.getWidth()),
                                                                     ground.slab.getMinimum().y,
                                                                     square / std::int32_t(grid.getWidth())));
        known = clear ? 1 : 2;
    }
    return known == 1;
}

Ogre::AxisAlignedBox StandingPlaces::within(const Ogre::AxisAlignedBox& range) const
{
    Ogre::AxisAlignedBox places;
    for (const Ground& ground : grounds)
        if (ground.anyReached)
            places.merge(range.intersection(ground.slab));
    return places;
}

} // namespace qem
