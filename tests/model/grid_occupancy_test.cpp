// The occupancy grid: its layout over a box, the blocked squares, clearance costs, world-to-grid mapping,
// line of sight and the cached image.

#include "grid_maps.h"

#include <CollisionWorldTest.h>
#include <TempDir.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

namespace {

using qem::test::avatar;
using qem::test::boxOf;
using qem::test::gridOf;
using qem::test::Map;

// Width and height are one more than the box's extent divided by the accuracy, truncated. The
// origin is the box's minimum corner with the step added to y, and each square is as tall as the
// avatar's height less its step.
TEST(OccupancyGrid, LaysSquaresOverTheBoxAboveTheStep)
{
    const OccupancyGrid grid(Ogre::AxisAlignedBox(-2, 1, 3, 30, 4, 10), 0.25, avatar, "");
    // y is the floor at 1 plus the 0.4 m step, so the squares start a step's height above the
    // floor.
    EXPECT_EQ(grid.getOrigin(), Ogre::Vector3(-2, 1.4f, 3));
    EXPECT_EQ(grid.getSquareSize(), Ogre::Vector3(0.25f, 1.7f - 0.4f, 0.25f));
    EXPECT_EQ(grid.getRadius(), 2); // trunc(0.3 / 0.25) + 1
    // The max is 10 per square of radius plus 10: radius 2 gives 30, just as radius 3 gives 40 and
    // radius 0 gives 10 further down.
    EXPECT_EQ(grid.getMax(), 30);
    EXPECT_EQ(grid.getWidth(), 129u); // trunc(32 / 0.25) + 1
    EXPECT_EQ(grid.getHeight(), 29u); // trunc(7 / 0.25) + 1
    EXPECT_EQ(grid.getAccuracy(), 0.25);

    // 128 / 0.25 = 512 and 40 / 0.25 = 160, each plus one.
    const OccupancyGrid hall(Ogre::AxisAlignedBox(0, 0, 0, 128, 3, 40), 0.25, avatar, "");
    EXPECT_EQ(hall.getWidth(), 513u);
    EXPECT_EQ(hall.getHeight(), 161u);
}

// Each case must make the constructor throw the int 300. Any other exception type escapes the
// catch and fails the test as an error.
TEST(OccupancyGrid, RefusesBoxesAndSizesWithoutSquaresWith300)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        Ogre::AxisAlignedBox box;
        double accuracy;
        Ogre::Vector3 avatar;
    };
    // The last case keeps every value finite: 1e5 / 0.001 gives about 1e8 squares a side, so only
    // the total square count can be refused.
    const Case cases[] = {
        {"null box", Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_NULL), 0.25, avatar},
        {"infinite box", Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), 0.25, avatar},
        {"zero accuracy", boxOf(4, 4), 0, avatar},
        {"negative accuracy", boxOf(4, 4), -0.25, avatar},
        {"accuracy not a number", boxOf(4, 4), nan, avatar},
        {"radius not a number", boxOf(4, 4), 0.25, {float(nan), 1.7f, 0.4f}},
        {"more squares than 32-bit nodes", Ogre::AxisAlignedBox(0, 0, 0, 1e5f, 2, 1e5f), 0.001, avatar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The temporary is built only for its throw; reaching the next line means the
            // constructor accepted the case.
            OccupancyGrid(c.box, c.accuracy, c.avatar, "");
            ADD_FAILURE() << "no throw";
        } catch (int code) {
            EXPECT_EQ(code, 300);
        }
    }
}

// One blocked square in the middle of a 9 x 9 grid at 0.25 m: radius 2 squares, max 30.
TEST(OccupancyGrid, ClearanceKernelGrowsTowardObstacles)
{
    OccupancyGrid grid(boxOf(9, 9, 0.25), 0.25, avatar, "");
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
        return grid.columnOf(centre.x) == 4 && grid.rowOf(centre.z) == 4;
    });
    struct Case
    {
        int dx, dz, cost;
    };
    // A free square's cost is trunc(max - 10 * distance), with the distance in squares, floored at
    // 0 and zero past the radius. With max 30: one square away gives 20, a diagonal 30 - 14.14
    // gives 15, (1, 2) 30 - 22.36 gives 7, and (2, 2) 30 - 28.28 gives 1.
    const Case cases[] = {
        {1, 0, 20}, {0, -1, 20}, // beside the obstacle: 10r
        {2, 0, 10}, {0, 2, 10},  // r squares away along an axis
        {1, 1, 15}, {-1, 1, 15}, // diagonal
        {1, 2, 7},  {-2, -1, 7}, {2, 2, 1}, {-2, 2, 1}, {3, 0, 0}, {0, -3, 0}, {3, 3, 0}, // beyond the radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dz);
        EXPECT_EQ(grid.getCost(4 + c.dx, 4 + c.dz), c.cost);
    }
    // The obstacle's own square reports the blocked marker, not a clearance value.
    EXPECT_EQ(grid.getCost(4, 4), OccupancyGrid::blockedCost);
}

// Where two obstacles reach the same square their values are not added; the larger one wins.
TEST(OccupancyGrid, EachFreeSquareKeepsTheLargestKernelValueAroundIt)
{
    // Obstacles at columns 2 and 6 of row 4: column 4 lies two squares from both.
    OccupancyGrid grid(boxOf(9, 9, 0.25), 0.25, avatar, "");
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
        const int x = grid.columnOf(centre.x);
        return grid.rowOf(centre.z) == 4 && (x == 2 || x == 6);
    });
    // (4, 4) is two squares from each obstacle, so 10 from either, and it stays 10 rather than 20.
    EXPECT_EQ(grid.getCost(4, 4), 10);
    // (3, 4) is one square from (2, 4), giving 20, and three from (6, 4), past the radius, giving
    // 0.
    EXPECT_EQ(grid.getCost(3, 4), 20);
    // (5, 3) lies diagonally beside (6, 4): trunc(30 - 14.14) = 15.
    EXPECT_EQ(grid.getCost(5, 3), 15);
    // The border square is two from (2, 4); the obstacle at column 6 is out of reach.
    EXPECT_EQ(grid.getCost(0, 4), 10);
}

TEST(OccupancyGrid, ClearanceWithAnotherRadius)
{
    OccupancyGrid grid(boxOf(9, 9, 0.25), 0.25, avatar, "");
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
        return grid.columnOf(centre.x) == 0 && grid.rowOf(centre.z) == 0;
    });
    // computeClearance replaces the radius the constructor took from the avatar and recomputes the
    // costs around the squares already blocked.
    grid.computeClearance(3);
    EXPECT_EQ(grid.getRadius(), 3);
    EXPECT_EQ(grid.getMax(), 40);
    // With max 40, one square away gives 30, three away gives 10, and four away lies past the
    // radius and gives 0.
    EXPECT_EQ(grid.getCost(1, 0), 30);
    EXPECT_EQ(grid.getCost(3, 0), 10);
    EXPECT_EQ(grid.getCost(2, 2), 11); // trunc(40 - 10 * 2.828427)
    EXPECT_EQ(grid.getCost(4, 0), 0);

    grid.computeClearance(0); // no clearance: free squares cost nothing and are drawn white
    // Radius 0 still gives max 10, but the kernel reaches no neighbour, so free squares stay at 0.
    EXPECT_EQ(grid.getMax(), 10);
    EXPECT_EQ(grid.getCost(1, 0), 0);
    EXPECT_EQ(grid.getCost(0, 0), OccupancyGrid::blockedCost);
    const Ogre::Image& image = grid.getImage();
    // Under a positive radius a cost-0 square is drawn with green 0, as the drawing test below
    // shows; with no radius it is white.
    EXPECT_EQ(image.getColourAt(1, 0, 0), Ogre::ColourValue(1, 1, 1, 1));
    EXPECT_EQ(image.getColourAt(0, 0, 0), Ogre::ColourValue(0, 0, 0, 1));
}

/// The clearance as the grid once computed it, square by blocked square: each blocked square raises every
/// square of the (2r + 1)^2 kernel around it to the kernel's value there. Kept as the reference the grid's
/// distance transform must agree with on every square. `blocked` holds the squares row by row.
std::vector<std::int32_t> kernelClearance(const std::vector<bool>& blocked, std::int32_t width,
                                          std::int32_t height, std::int32_t radius)
{
    // Blocked squares start at the blocked marker and free ones at 0, so a free square outside
    // every kernel stays 0.
    std::vector<std::int32_t> cost(blocked.size(), 0);
    for (std::size_t i = 0; i < blocked.size(); ++i)
        if (blocked[i])
            cost[i] = OccupancyGrid::blockedCost;
    // This is the same max rule as the grid uses: 10 per square of radius plus 10.
    const std::int32_t max = 10 * radius + 10;
    // The reach is capped one short of the grid's longer side, since no square can be farther than
    // that along an axis. Radius 300 on a 300 x 20 map gives a reach of 299 and a kernel 599 wide.
    const std::int32_t reach = std::min(radius, std::max(width, height) - 1);
    const std::int32_t side = 2 * reach + 1;
    std::vector<std::int32_t> kernel(std::size_t(side) * side);
    for (std::int32_t dz = -reach; dz <= reach; ++dz)
        for (std::int32_t dx = -reach; dx <= reach; ++dx) {
            // The square root is taken in single precision and only then subtracted in double,
            // which fixes where the reference rounds. For example, (2, 2) at radius 2 gives
            // trunc(30 - 28.28) = 1.
            const float distance = std::sqrt(float(dx * dx + dz * dz));
            // Values past the kernel's zero line are clamped to 0. For example, (2, 2) at radius 1
            // gives trunc(20 - 28.28), which is negative.
            const double value = std::trunc(max - 10.0 * double(distance));
            kernel[std::size_t(dx + reach) + std::size_t(dz + reach) * side] =
                value > 0 ? std::int32_t(value) : 0;
        }
    for (std::int32_t z = 0; z < height; ++z)
        for (std::int32_t x = 0; x < width; ++x) {
            if (!blocked[std::size_t(x) + std::size_t(z) * width])
                continue;
            // The neighbour range is clipped to the grid, so a kernel on a border is cut off, not
            // wrapped around.
            for (std::int32_t nz = std::max(z - reach, 0); nz <= std::min(z + reach, height - 1); ++nz)
                for (std::int32_t nx = std::max(x - reach, 0); nx <= std::min(x + reach, width - 1); ++nx) {
                    std::int32_t& at = cost[std::size_t(nx) + std::size_t(nz) * width];
                    // Taking the maximum makes the result independent of the order in which
                    // blocked squares are visited.
                    at = std::max(at,
                                  kernel[std::size_t(nx - x + reach) + std::size_t(nz - z + reach) * side]);
                }
        }
    return cost;
}

/// A map of `columns` x `rows` with obstacles scattered at the given share (fixed seed).
Map scatteredMap(int columns, int rows, double share, unsigned seed)
{
    // Each square draws on its own with probability `share`; the fixed seed makes a case's map the
    // same on every run.
    std::mt19937 random(seed);
    std::bernoulli_distribution obstacle(share);
    // Every line gets the same width, which the clearance test relies on when it reads the width
    // from the first line.
    Map map(std::size_t(rows), std::string(std::size_t(columns), '.'));
    for (std::string& line : map)
        for (char& square : line)
            square = obstacle(random) ? '#' : '.';
    return map;
}

// Each case builds a grid from its map at 1 m squares. For each radius it compares every square's
// cost with kernelClearance.
TEST(OccupancyGrid, ClearanceAgreesWithTheKernelOnEverySquare)
{
    // This map has 140 rows of 150 columns, with one obstacle in row 3, column 2.
    Map cornerObstacle(140, std::string(150, '.'));
    cornerObstacle[3][2] = '#';
    struct Case
    {
        const char* name;
        Map map;
        std::vector<std::int32_t> radii;
    };
    const Case cases[] = {
        {"obstacles in the corners", {"#.....#", ".......", ".......", ".......", "#.....#"}, {1, 2, 3}},
        {"obstacles on the borders",
         {"...#......", "..........", "#........#", "..........", "....#....."},
         {1, 2, 4}},
        {"walls along two borders",
         {"##########", "#.........", "#.........", "#.....#...", "#........."},
         {1, 2, 3}},
        {"walls with a door", {"....#....", "....#....", ".........", "....#....", "....#...."}, {1, 2, 3}},
        {"one row", {"..#......#.#........"}, {1, 3, 6}},
        {"one column", {".", "#", ".", ".", ".", ".", "#", ".", "."}, {1, 2, 5}},
        {"one square free", {"."}, {1, 5}},
        {"one square blocked", {"#"}, {2}},
        {"no obstacle", {"........", "........", "........"}, {1, 3, 12, 40}},
        {"all blocked", {"###", "###"}, {1, 2}},
        {"a kernel wider than the grid", {"#....", ".....", "....#", "....."}, {4, 12, 40}},
        {"scattered", scatteredMap(41, 29, 0.2, 7), {1, 2, 3, 5, 9}},
        {"sparse", scatteredMap(60, 45, 0.01, 11), {1, 2, 7, 20}},
        {"dense", scatteredMap(33, 40, 0.6, 13), {1, 2, 3}},
        {"a kernel past its table", scatteredMap(300, 20, 0.002, 17), {300}},
        // A square looks along its row only as far as its nearest obstacle can lie; where that is more than a
        // hundred squares under a wide kernel, the row is measured another way.
        {"one obstacle near a corner of 150 x 140", cornerObstacle, {2, 60, 200}},
        {"obstacles far apart on 160 x 150", scatteredMap(160, 150, 0.0008, 29), {3, 150}},
        {"no obstacle on 140 x 130", scatteredMap(140, 130, 0.0, 31), {150}},
    };
    for (const Case& c : cases) {
        // The width comes from the first line, so every line of a map must have the same length.
        const std::int32_t width = std::int32_t(c.map[0].size()), height = std::int32_t(c.map.size());
        // `blocked` is filled row by row, matching the x + z * width indexing of kernelClearance.
        std::vector<bool> blocked;
        for (const std::string& line : c.map)
            for (char square : line)
                blocked.push_back(square == '#');
        const std::unique_ptr<OccupancyGrid> grid = gridOf(c.map);
        for (const std::int32_t radius : c.radii) {
            SCOPED_TRACE(testing::Message() << c.name << ", radius " << radius);
            // One grid serves all the radii of a case, so each computeClearance must replace every
            // cost the previous radius left.
            grid->computeClearance(radius);
            const std::vector<std::int32_t> expected = kernelClearance(blocked, width, height, radius);
            int wrong = 0;
            for (std::int32_t z = 0; z < height; ++z)
                for (std::int32_t x = 0; x < width; ++x) {
                    const std::int32_t want = expected[std::size_t(x) + std::size_t(z) * width];
                    // All mismatches are counted but only the first five are reported, so a
                    // wholesale disagreement does not flood the log.
                    if (grid->getCost(x, z) != want && ++wrong <= 5)
                        ADD_FAILURE() << "square (" << x << ", " << z << "): " << grid->getCost(x, z)
                                      << ", the kernel gives " << want;
                }
            // The count still fails the case for mismatches beyond the five reported.
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(OccupancyGrid, DrawsBlockedBlackAndFreeByItsCost)
{
    OccupancyGrid grid(boxOf(9, 9, 0.25), 0.25, avatar, "");
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3&) {
        return grid.columnOf(centre.x) == 4 && grid.rowOf(centre.z) == 4;
    });
    const Ogre::Image& image = grid.getImage();
    ASSERT_EQ(image.getFormat(), Ogre::PF_BYTE_RGB);
    ASSERT_EQ(image.getWidth(), 9u);
    ASSERT_EQ(image.getHeight(), 9u);
    struct Case
    {
        int x, z;
        std::uint8_t green; // trunc(cost * 255 / 30)
    };
    // With max 30, green is trunc(cost * 255 / 30): cost 20 gives 170, 10 gives 85, 15 gives 127,
    // 7 gives 59, 1 gives 8, and 0 gives 0.
    const Case cases[] = {{5, 4, 170}, {6, 4, 85}, {5, 5, 127}, {5, 6, 59}, {6, 6, 8}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "square " << c.x << ", " << c.z);
        const std::uint8_t* pixel = image.getData(std::uint32_t(c.x), std::uint32_t(c.z));
        // Free squares keep red and blue at 255 whatever their cost; only green carries the cost.
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[1], c.green);
        EXPECT_EQ(pixel[2], 255);
    }
    // Summing the channels checks that all three are zero in one expectation.
    const std::uint8_t* blocked = image.getData(4, 4);
    EXPECT_EQ(blocked[0] + blocked[1] + blocked[2], 0);
}

TEST(OccupancyGrid, AsksOneBoxPerSquareColumnByColumnBetweenStepAndHead)
{
    // Each side is 0.6 m long: trunc(0.6 / 0.25) + 1 = 3 squares.
    const Ogre::AxisAlignedBox box(10, 2, -5, 10.6f, 6, -4.4f); // 3 x 3 squares of 0.25 m
    OccupancyGrid grid(box, 0.25, avatar, "");
    ASSERT_EQ(grid.getWidth(), 3u);
    ASSERT_EQ(grid.getHeight(), 3u);
    std::vector<Ogre::Vector3> centres;
    // The callback gets each square's centre and box size and returns whether the square is
    // blocked; returning false leaves the whole grid free.
    grid.computeBlocked([&](const Ogre::Vector3& centre, const Ogre::Vector3& size) {
        EXPECT_EQ(size, Ogre::Vector3(0.25f, 1.7f - 0.4f, 0.25f));
        centres.push_back(centre);
        return false;
    });
    ASSERT_EQ(centres.size(), 9u);
    // With x outer and z inner, this loop matches the query order: z changes fastest, so squares
    // are asked column by column.
    for (int x = 0, i = 0; x < 3; ++x) {
        for (int z = 0; z < 3; ++z, ++i) {
            SCOPED_TRACE(testing::Message() << "square " << x << ", " << z);
            // From the floor plus the step (2.4) to the floor plus the avatar height (3.7).
            EXPECT_NEAR(centres[std::size_t(i)].y, 3.05f, 1e-5f);
            // Centres sit half a square in from the box's minimum corner: 10 + 0.125 on x and -5 +
            // 0.125 on z.
            EXPECT_FLOAT_EQ(centres[std::size_t(i)].x, 10.125f + 0.25f * float(x));
            EXPECT_FLOAT_EQ(centres[std::size_t(i)].z, -4.875f + 0.25f * float(z));
            // testCentre(x, z) gives the same point the callback received for that square.
            EXPECT_EQ(centres[std::size_t(i)], grid.testCentre(x, z));
        }
    }
}

/// A scene whose boxes are in the collision-query service's world.
class OccupancyFromCollisions : public qem::test::CollisionWorldTest
{
};

TEST_F(OccupancyFromCollisions, GridsComputeFromTheServiceWorld)
{
    // Square (4, 2) of a grid at 0.25 m.
    MgrIntersectionTest::Add(addCube("box", {1.125f, 1, 0.625f}, Ogre::Vector3(0.25f, 2, 0.25f) / 100));
    // At 0.25 m, 8 x 5 squares reach x 1.875 and z 1.125. The cube at x 1.125 = 0.125 + 4 * 0.25
    // and z 0.625 = 0.125 + 2 * 0.25 sits at the centre of square (4, 2).
    OccupancyGrid grid(boxOf(8, 5, 0.25), 0.25, avatar, "");
    // The obstacles come from the collision service's world, where the cube was added above,
    // rather than from a callback.
    grid.computeFromCollisions();
    EXPECT_FALSE(grid.isFree(4, 2));
    EXPECT_TRUE(grid.isFree(0, 0));
    EXPECT_TRUE(grid.isFree(7, 4));
}

TEST(OccupancyGrid, ComputingAgainForgetsTheOldObstacles)
{
    auto grid = gridOf({"#....", ".....", "....."});
    // Drawing a second map on the same grid must clear the first map's obstacle at (0, 0), not add
    // to it.
    qem::test::drawMap(*grid, {".....", ".....", "....#"});
    EXPECT_TRUE(grid->isFree(0, 0));
    EXPECT_FALSE(grid->isFree(4, 2));
}

TEST(OccupancyGrid, MapsWorldPointsToSquares)
{
    // Origin (0, 0.4, 0), squares of 1 m, 4 x 3 squares.
    const OccupancyGrid grid(boxOf(4, 3), 1.0, avatar, "");
    struct Case
    {
        float world;
        int column, row;
    };
    // columnOf and rowOf differ just before the origin: -0.25 gives column 0 but row -1. Any value
    // past the grid, huge or not a number gives -1.
    const Case cases[] = {
        {-0.25f, 0, -1}, // a quarter square before the origin: x truncates toward zero, z rounds down
        {-1.0f, -1, -1},
        {0.0f, 0, 0},
        {2.99f, 2, 2},
        {3.0f, 3, -1}, // the last column, one past the last row
        {3.99f, 3, -1},
        {4.0f, -1, -1},
        {1e30f, -1, -1},
        {-1e30f, -1, -1},
        {std::numeric_limits<float>::quiet_NaN(), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        // The same world value goes to both mappings. The grid has 4 columns but 3 rows, which is
        // why 3.0 is a valid column and not a valid row.
        EXPECT_EQ(grid.columnOf(c.world), c.column);
        EXPECT_EQ(grid.rowOf(c.world), c.row);
    }
    // cellCentre puts x and z at the middle of the square and passes the given y through
    // unchanged.
    EXPECT_EQ(grid.cellCentre(2, 7.5f, 1), Ogre::Vector3(2.5f, 7.5f, 1.5f));
    EXPECT_TRUE(grid.isInside(3, 2));
    EXPECT_FALSE(grid.isInside(4, 2));
    EXPECT_FALSE(grid.isInside(-1, 0));
    // getCost outside the grid throws an int instead of returning a value.
    EXPECT_THROW(grid.getCost(4, 0), int);
    EXPECT_THROW(grid.getCost(0, -1), int);
}

TEST(OccupancyGrid, LineOfSightNeedsEverySquareOnTheLineFree)
{
    const auto grid = gridOf({
        "..........",
        "..#.......",
        "..........",
        ".....#....",
        "..........",
    });
    struct Case
    {
        const char* name;
        int x0, z0, x1, z1;
        bool expected;
    };
    const Case cases[] = {
        {"same square", 4, 4, 4, 4, true},
        {"along a clear row", 0, 0, 9, 0, true},
        {"row through an obstacle", 0, 1, 9, 1, false},
        {"column through an obstacle", 5, 0, 5, 4, false},
        {"clear column", 7, 0, 7, 4, true},
        {"diagonal through (2, 1)", 0, 0, 4, 2, false}, // x major: (1,0) (2,1) ...
        {"shallow line passing below (2, 1)", 0, 2, 4, 3, true},
        {"exact diagonal through (5, 3)", 3, 1, 7, 5, false}, // equal axes run z major
        {"exact diagonal clear", 0, 4, 4, 0, true},
        {"exact diagonal clear downwards", 0, 0, 4, 4, true},
        {"steep line through (5, 3)", 4, 0, 5, 4, false},
        {"steep line passing beside (5, 3)", 4, 0, 6, 4, true},
        {"blocked start", 2, 1, 4, 1, false},
        {"blocked end", 0, 3, 5, 3, false},
        {"start outside", -1, 0, 3, 0, false},
        {"end outside", 7, 2, 10, 2, false},
        {"backwards along a clear row", 9, 4, 0, 4, true},
    };
    // A blocked or outside start or end fails on its own, even when every square between them is
    // free.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid->lineOfSight(c.x0, c.z0, c.x1, c.z1), c.expected);
    }
}

// ---- the cached image -------------------------------------------------------------------------------------

class OccupancyImage : public ::testing::Test
{
protected:
    // Every image test first loads the codecs and fails at once if BMP files cannot be written.
    void SetUp() override { qem::test::loadImageCodecs(); }

    // Written files go into the test's own folder, since gtest builds a new fixture, and so a new
    // TempDir object, for each test.
    std::string pathOf(const std::string& name) const { return (dir / name).string(); }
    static std::string fixture(const std::string& name)
    {
        // Fixture images are read from the fixtures folder's model/grids subfolder.
        return (qem::test::fixturesDir() / "model" / "grids" / name).string();
    }

    qem::test::TempDir dir;
};

TEST_F(OccupancyImage, RoundTripKeepsBlockedSquaresAndCostsToWithinOne)
{
    const Map map = {"....#....", ".........", "..##.....", ".........", "........#", "#........"};
    const std::string path = pathOf("Hall.bmp");
    OccupancyGrid written(boxOf(9, 6, 0.25), 0.25, avatar, path);
    // Before any computing the path names no file yet, so the status is Missing.
    EXPECT_EQ(written.imageStatus(), OccupancyGrid::ImageStatus::Missing);
    // drawMap returns true once the image file is written, and the file must then exist at the
    // path.
    ASSERT_TRUE(qem::test::drawMap(written, map));
    ASSERT_TRUE(std::filesystem::exists(path));

    // A second grid with the same box, accuracy, avatar and path gets its costs from the file when
    // it is built.
    const OccupancyGrid read(boxOf(9, 6, 0.25), 0.25, avatar, path);
    ASSERT_EQ(read.imageStatus(), OccupancyGrid::ImageStatus::Read);
    std::set<int> seen;
    for (int z = 0; z < 6; ++z) {
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(testing::Message() << "square " << x << ", " << z);
            const int cost = written.getCost(x, z);
            if (cost == OccupancyGrid::blockedCost) {
                EXPECT_EQ(read.getCost(x, z), OccupancyGrid::blockedCost);
                continue;
            }
            seen.insert(cost);
            // Costs pass through the 8-bit green channel, truncated both ways: cost * 255 / 30
            // when written, then green * 30 / 255 when read. So 15 becomes 127, which reads back
            // as 14.
            EXPECT_EQ(read.getCost(x, z), cost * 255 / 30 * 30 / 255);
            EXPECT_LE(cost - read.getCost(x, z), 1);
        }
    }
    EXPECT_TRUE(seen.count(15)); // written as green 127, read as 14
    EXPECT_TRUE(seen.count(0));
    // The read grid's image must match the written bytes exactly: 9 x 6 pixels of 3 bytes each.
    EXPECT_EQ(std::memcmp(read.getImage().getData(), written.getImage().getData(), 9 * 6 * 3), 0);
}

TEST_F(OccupancyImage, ReadsCostsFromRedAndGreen)
{
    // 6 x 5 squares of 1 m with radius 1 (max 20); see the fixture's pixels below.
    const OccupancyGrid grid(boxOf(6, 5), 1.0, avatar, fixture("known-6x5.bmp"));
    ASSERT_EQ(grid.imageStatus(), OccupancyGrid::ImageStatus::Read);
    EXPECT_EQ(grid.getCost(0, 0), OccupancyGrid::blockedCost); // (0, 0, 0)
    EXPECT_EQ(grid.getCost(2, 1), OccupancyGrid::blockedCost); // (0, 255, 0): red 0 blocks whatever the green
    // At 1 m the max is 20, so a read cost is trunc(green * 20 / 255): 127 gives 2540 / 255 = 9,
    // 128 gives 10, and 255 gives 20.
    EXPECT_EQ(grid.getCost(3, 2), 9);                          // green 127
    EXPECT_EQ(grid.getCost(4, 3), 10);                         // green 128
    EXPECT_EQ(grid.getCost(5, 4), 0);                          // green 0
    EXPECT_EQ(grid.getCost(0, 4), 20);                         // (1, 255, 0): any red but 0 is free
    EXPECT_EQ(grid.getCost(1, 0), 20);                         // white
    EXPECT_EQ(grid.getImage().getFormat(), Ogre::PF_BYTE_RGB);
}

TEST_F(OccupancyImage, AnImageThatCannotServeIsReportedAndLeavesEverySquareBlocked)
{
    // A folder named like an image makes the path exist but not be readable as an image.
    std::filesystem::create_directory(dir / "folder.bmp");
    struct Case
    {
        const char* name;
        std::string path;
        OccupancyGrid::ImageStatus expected;
    };
    const Case cases[] = {
        {"no file", pathOf("none.bmp"), OccupancyGrid::ImageStatus::Missing},
        {"no path", "", OccupancyGrid::ImageStatus::Missing},
        {"another grid's size", fixture("white-3x3.bmp"), OccupancyGrid::ImageStatus::WrongSize},
        {"text, not an image", fixture("text.bmp"), OccupancyGrid::ImageStatus::Unreadable},
        {"a folder", pathOf("folder.bmp"), OccupancyGrid::ImageStatus::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the reason, a grid whose image cannot serve has every square blocked and a
        // black image of the grid's own size.
        const OccupancyGrid grid(boxOf(6, 5), 1.0, avatar, c.path);
        EXPECT_EQ(grid.imageStatus(), c.expected);
        EXPECT_FALSE(grid.isFree(1, 1));
        EXPECT_FALSE(grid.isFree(5, 4));
        ASSERT_EQ(grid.getImage().getWidth(), 6u);
        ASSERT_EQ(grid.getImage().getHeight(), 5u);
        EXPECT_EQ(grid.getImage().getColourAt(3, 2, 0), Ogre::ColourValue(0, 0, 0, 1));
    }
}

TEST_F(OccupancyImage, AFileInAnUnknownFormatIsUnreadable)
{
    const std::string path = pathOf("Hall.qqq");
    // These bytes read fine as known-6x5.bmp in the test above; under the .qqq extension they are
    // refused, so the name's extension decides the format.
    std::filesystem::copy_file(fixture("known-6x5.bmp"), path);
    const OccupancyGrid grid(boxOf(6, 5), 1.0, avatar, path);
    EXPECT_EQ(grid.imageStatus(), OccupancyGrid::ImageStatus::Unreadable);
}

TEST_F(OccupancyImage, ComputingAgainReplacesTheImageFile)
{
    const std::string path = pathOf("Hall.bmp");
    auto grid = gridOf({"#...", "....", "...."}, path);
    // The second drawing writes over the first drawing's file. A new grid reads the new obstacle
    // at (3, 2) and finds (0, 0) free.
    qem::test::drawMap(*grid, {"....", "....", "...#"});
    const OccupancyGrid read(boxOf(4, 3), 1.0, avatar, path);
    ASSERT_EQ(read.imageStatus(), OccupancyGrid::ImageStatus::Read);
    EXPECT_TRUE(read.isFree(0, 0));
    EXPECT_FALSE(read.isFree(3, 2));
}

TEST_F(OccupancyImage, AFailedWriteIsReportedAndLeavesNoStaleImage)
{
    // The old image described the scene before the change: keeping it would bring the old obstacles back.
    const std::string stale = pathOf("Hall.qqq");
    ASSERT_TRUE(qem::test::writeFile(stale, "old"));
    // The .qqq extension is the unknown format of the test above, so the write cannot succeed.
    OccupancyGrid unknownFormat(boxOf(4, 3), 1.0, avatar, stale);
    EXPECT_FALSE(qem::test::drawMap(unknownFormat, {"....", "....", "...."}));
    // A failed write removes the file already at the path instead of leaving it to be read later.
    EXPECT_FALSE(std::filesystem::exists(stale));

    // The parent folder does not exist, so the write fails; the folder is not created.
    OccupancyGrid noFolder(boxOf(4, 3), 1.0, avatar, pathOf("missing/Hall.bmp"));
    EXPECT_FALSE(qem::test::drawMap(noFolder, {"....", "....", "...."}));
    EXPECT_TRUE(noFolder.isFree(0, 0)); // the grid itself is computed all the same

    OccupancyGrid noPath(boxOf(4, 3), 1.0, avatar, "");
    // With no path there is nothing to write, and drawMap reports false.
    EXPECT_FALSE(qem::test::drawMap(noPath, {"....", "....", "...."}));
    // This runs after all three grids: the stale file is gone, and neither failed write left a
    // file or folder behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())); // no partial file left behind
}

} // namespace
