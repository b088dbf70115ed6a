// Times the grid work of the walkable structure on a hall of 513 x 513 squares divided into rooms by walls
// with doors and scattered with pillars (fixed seed). Target: one source search under 100 ms.
//
// grid_planning [side]   (side in squares, 513 by default)

#include "BenchHall.h"
#include "BenchTiming.h"

#include "structure/GridPlanner.h"
#include "structure/OccupancyGrid.h"

#include <OgreCodec.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using qem::bench::Clock;
using qem::bench::makeHall;
using qem::bench::msSince;

// Rejection sampling: draws uniform squares until isFree accepts one and returns that square's
// centre at height 0. Each call advances the shared generator by a varying count, so later points
// depend on every earlier draw.
Ogre::Vector3 randomFreePoint(const OccupancyGrid& grid, std::mt19937& random)
{
    for (;;) {
        const int x = int(random() % grid.getWidth()), z = int(random() % grid.getHeight());
        if (grid.isFree(x, z))
            return grid.cellCentre(x, 0, z);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Any argument below 8, or one atoi cannot read (it gives 0), becomes 8.
    const int side = argc > 1 ? std::max(8, std::atoi(argv[1])) : 513;
    const double accuracy = 0.25;
    // The box's side in metres, e.g. (513 - 1) * 0.25 = 128 m at the default, 3 m high.
    const float extent = float((side - 1) * accuracy);
    const Ogre::AxisAlignedBox box(0, 0, 0, extent, 3, extent);
    const Ogre::Vector3 avatar(0.3f, 1.7f, 0.4f); // radius 2 squares

    // A renderer root only for the image codecs.
    auto* log = new Ogre::LogManager();
    log->createLog("grid_planning.log", true, false, true);
    auto* root = new Ogre::Root("", "", "");
    root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");

    // The fixed seed makes the hall and every later random point the same on each run, since
    // makeHall and randomFreePoint draw from this one generator in turn.
    std::mt19937 random(20240611);
    const std::vector<char> hall = makeHall(side, random);
    // Builds, for a given grid, the predicate computeBlocked asks: it maps a square's centre back
    // to its column and row and reads the hall at x + z * side. The second vector is ignored. hall
    // and grid are captured by reference, so both must outlive each use.
    const auto occupied = [&](const OccupancyGrid& grid) {
        return [&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
            const int x = grid.columnOf(centre.x), z = grid.rowOf(centre.z);
            return hall[std::size_t(x) + std::size_t(z) * side] != 0;
        };
    };

    std::printf("grid %d x %d squares\n", side, side);
    OccupancyGrid grid(box, accuracy, avatar, "");
    auto start = Clock::now();
    grid.computeBlocked(occupied(grid));
    std::printf("blocked squares + clearance r = 2, no file: %8.2f ms\n", msSince(start));
    start = Clock::now();
    grid.computeClearance(5);
    std::printf("clearance r = 5, no file:                  %8.2f ms\n", msSince(start));
    start = Clock::now();
    // Clearance at 2 again leaves the grid at the radius computeBlocked gave it before the planner
    // is built on it.
    grid.computeClearance(2);
    std::printf("clearance r = 2, no file:                  %8.2f ms\n", msSince(start));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qem-bench-grid";
    std::filesystem::create_directories(folder);
    const std::string image = (folder / "Hall.bmp").string();
    {
        // Scoped so that cached is gone before the same image is read back into a new grid below.
        OccupancyGrid cached(box, accuracy, avatar, image);
        start = Clock::now();
        const bool written = cached.computeBlocked(occupied(cached));
        std::printf("the same with the image written:           %8.2f ms%s\n", msSince(start),
                    written ? "" : " (image NOT written)");
    }
    start = Clock::now();
    const OccupancyGrid read(box, accuracy, avatar, image);
    std::printf("grid read from its image:                  %8.2f ms%s\n", msSince(start),
                read.imageStatus() == OccupancyGrid::ImageStatus::Read ? "" : " (image NOT read)");
    // The folder goes only after the image has been read back.
    std::filesystem::remove_all(folder);

    start = Clock::now();
    GridPlanner planner(grid);
    std::printf("planner made (step weights):               %8.2f ms\n", msSince(start));
    start = Clock::now();
    planner.rebuildWeights();
    std::printf("step weights rebuilt:                      %8.2f ms\n", msSince(start));

    double total = 0, worst = 0;
    const int searches = 10;
    // Each search starts from a fresh random free point. The mean and the worst of the ten are
    // kept, and the worst is what the 100 ms target is checked against.
    for (int i = 0; i < searches; ++i) {
        const Ogre::Vector3 source = randomFreePoint(grid, random);
        start = Clock::now();
        planner.setSource(source);
        const double ms = msSince(start);
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("source search x %d:                        %8.2f ms mean, %.2f ms worst (target < 100 ms)\n",
                searches, total / searches, worst);

    const int queries = 1000;
    int found = 0;
    std::size_t points = 0;
    start = Clock::now();
    for (int i = 0; i < queries; ++i) {
        // pathTo yields null when no path is found. Only found paths count toward the point total,
        // and the average is guarded against zero found.
        if (const std::unique_ptr<Polyline> path = planner.pathTo(randomFreePoint(grid, random), 1.7f)) {
            ++found;
            points += path->getPointCount();
        }
    }
    const double ms = msSince(start);
    std::printf(
        "path queries x %d:                       %8.2f ms, %.1f us each; %d found, %.1f points on average\n",
        queries, ms, ms * 1000 / queries, found, found ? double(points) / found : 0.0);

    delete root;
    return 0;
}
