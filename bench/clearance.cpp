// Times the occupancy grid's clearance on a hall of 4096 x 4096 squares (rooms, doors and pillars, fixed
// seed) beside one plain pass over the same grid that reads every square's cost, the two alternated in one
// run. Target: the clearance takes at most 20 times the plain pass. The clearance is timed as the grid
// computes it (costs and image), without writing the image file.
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
    const auto clearancePass = [&](int) {
        const qem::bench::Clock::time_point start = qem::bench::Clock::now();
        grid.computeClearance(radius);
        return qem::bench::secondsSince(start);
    };
    const std::vector<double> best = qem::bench::alternatingBest(1, 7, {plainPass, clearancePass});
    const double plain = best[0] * 1000, clearance = best[1] * 1000;
    std::printf("grid %u x %u squares, clearance radius %d\n", grid.getWidth(), grid.getHeight(), radius);
    std::printf("plain pass reading every square: %8.2f ms\n", plain);
    std::printf("clearance (costs and image):     %8.2f ms\n", clearance);
    std::printf("ratio clearance / plain pass:    %8.2f (target at most 20)%s\n", clearance / plain,
                clearance / plain <= 20 ? "" : "  ** ABOVE TARGET **");
    for (const std::int32_t wider : {5, 30}) {
        const double ms = qem::bench::bestMs(3, [&] { grid.computeClearance(wider); });
        std::printf("clearance with radius %2d:         %8.2f ms (%.2f times the plain pass)\n", wider, ms,
                    ms / plain);
    }
    delete log;
    return 0;
}
