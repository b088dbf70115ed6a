#include "StandingPlaces.h"

#include "Cell.h"
#include "Connectivity.h"
#include "Exhibition.h"
#include "StandingGround.h"

#include "AvatarBody.h"
#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include "structure/DijkstraSearch.h"
#include "structure/GridPlanner.h"
#include "structure/OccupancyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qem {

namespace {

/// The side of the patches the scene is asked about near what blocks the squares, metres.
constexpr float kPatch = 0.05f;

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
    : radius(structure.getAvatar().x), avatarHeight(structure.getAvatar().y), step(structure.getAvatar().z)
{
    for (std::uint32_t i = 0; i < structure.getCellCount(); ++i) {
        Cell* cell = structure.getCell(i);
        const std::size_t squares = cell->getGrid().getWidth() * std::size_t(cell->getGrid().getHeight());
        Ground ground;
        ground.cell = cell;
        ground.slab = standingSlab(cell->getBox(), eyeHeight);
        ground.reached.assign(squares, 0);
        ground.overhead.assign(squares, 0);
        grounds.push_back(std::move(ground));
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
        if (square == -1)
            continue;
        const std::int32_t width = std::int32_t(grid.getWidth());
        const std::int32_t x = square % width;
        const std::int32_t z = square / width;
        if (ground.reached[std::size_t(square)]) {
            // The leeway of the square's centre less the way from there to the eye is the least leeway the
            // eye has.
            const Ogre::Vector3 centre = grid.cellCentre(x, eye.y, z);
            const double leeway = std::sqrt(double(grid.squaredLeewayAt(x, z))) / 2.0 * grid.getAccuracy();
            if (leeway - double(centre.distance(eye)) >= double(radius))
                return clearOverhead(ground, square);
        }
        // Nearer what blocks the squares than they tell, the scene is asked about the patch of the eye,
        // stepped to from the nearest reached square.
        std::int32_t from = -1;
        float nearest = std::numeric_limits<float>::max();
        for (std::int32_t dz = -1; dz <= 1; ++dz) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                if (!grid.isInside(x + dx, z + dz) || !ground.reached[std::size_t(x + dx + (z + dz) * width)])
                    continue;
                const float away = grid.cellCentre(x + dx, eye.y, z + dz).squaredDistance(eye);
                if (away < nearest) {
                    nearest = away;
                    from = x + dx + (z + dz) * width;
                }
            }
        }
        if (from != -1 && clearPatch(ground, eye, from))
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

bool StandingPlaces::clearPatch(Ground& ground, const Ogre::Vector3& eye, std::int32_t from)
{
    const OccupancyGrid& grid = ground.cell->getGrid();
    const Ogre::Vector3& origin = grid.getOrigin();
    const std::int64_t px = std::int64_t(std::floor((eye.x - origin.x) / kPatch));
    const std::int64_t pz = std::int64_t(std::floor((eye.z - origin.z) / kPatch));
    // Patches are keyed by their place and the square stepped from.
    const auto [known, asked] = ground.patches.try_emplace({px, pz, from}, false);
    if (!asked)
        return known->second;
    // A body a patch's half diagonal wider, at its middle, covers the body anywhere in it.
    const float eyeHeight = (ground.slab.getMinimum().y + ground.slab.getMaximum().y) / 2.0f;
    const Ogre::Vector3 middle(origin.x + (float(px) + 0.5f) * kPatch, eyeHeight,
                               origin.z + (float(pz) + 0.5f) * kPatch);
    const float spread = Ogre::Vector3(kPatch / 2.0f, kEyeSlab / 2.0f, kPatch / 2.0f).length();
    const BodySize body{avatarHeight, radius + spread, step};
    const std::int32_t width = std::int32_t(grid.getWidth());
    const Ogre::Vector3 start = grid.cellCentre(from % width, eyeHeight, from / width);
    bool clear = !carriedBodyTouches(middle, body) && bodyPasses(Body::Carried, start, middle, body);
    // Without a walk from the entry to tell, the inside of a closed model wider than a body is found here.
    if (clear && !walked)
        clear = !MgrIntersectionTest::IsEnclosed(middle);
    known->second = clear;
    return clear;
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
