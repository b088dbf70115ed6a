// Times the occupancy grid's clearance on a hall of 4096 x 4096 squares (rooms, doors and pillars, fixed
// seed) beside one plain pass over the same grid that reads every square's cost, at the grid's own radius (2
// squares) and at 5 and 30, all alternated in one run. Target: at each radius the clearance takes at most 20
// times the plain pass. The clearance is timed as the grid computes it (costs, room and image), without
// writing the image file.
//
// clearance [side]   (side in squares, 4096 by default)

#include "BenchHall.h"
#include "BenchTiming.h"

#include "structure/OccupancyGrid.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::max(8, std::atoi(argv[1])) : 4096;
    const double accuracy = 0.25;
    const float extent = float((side - 1) * accuracy);
    const Ogre::Vector3 avatar(0.3f, 1.7f, 0.4f); // radius 2 squares

    auto* log = new Ogre::LogManager();
    log->createLog("clearance.log", true, false, true);

    std::mt19937 random(20240611);
    const std::vector<char> hall = qem::bench::makeHall(side, random);
    OccupancyGrid grid(Ogre::AxisAlignedBox(0, 0, 0, extent, 3, extent), accuracy, avatar, "");
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
        return hall[std::size_t(grid.columnOf(centre.x)) + std::size_t(grid.rowOf(centre.z)) * side] != 0;
    });
    const std::int32_t radius = grid.getRadius();

    volatile std::int64_t sink = 0; // keeps the plain pass from being left out
    const std::size_t squares = std::size_t(grid.getWidth()) * grid.getHeight();
    const auto plainPass = [&](int) {
        const qem::bench::Clock::time_point start = qem::bench::Clock::now();
        const std::int32_t* cost = grid.getCosts().data();
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < squares; ++i)
            sum += cost[i];
        sink = sum;
        return qem::bench::secondsSince(start);
    };
    const auto clearanceWith = [&](std::int32_t squares) {
        return [&grid, squares](int) {
            const qem::bench::Clock::time_point start = qem::bench::Clock::now();
            grid.computeClearance(squares);
            return qem::bench::secondsSince(start);
        };
    };
    const std::int32_t radii[] = {radius, 5, 30};
    const std::vector<double> best = qem::bench::alternatingBest(
        1, 7, {plainPass, clearanceWith(radii[0]), clearanceWith(radii[1]), clearanceWith(radii[2])});
    const double plain = best[0] * 1000;
    std::printf("grid %u x %u squares, the grid's clearance radius %d\n", grid.getWidth(), grid.getHeight(),
                radius);
    std::printf("plain pass reading every square:  %8.2f ms\n", plain);
    for (std::size_t i = 0; i < 3; ++i) {
        const double ms = best[i + 1] * 1000, ratio = ms / plain;
        std::printf(
            "clearance with radius %2d:         %8.2f ms, %6.2f times the plain pass (target at most 20)%s\n",
            radii[i], ms, ratio, ratio <= 20 ? "" : "  ** ABOVE TARGET **");
    }
    delete log;
    return 0;
}
