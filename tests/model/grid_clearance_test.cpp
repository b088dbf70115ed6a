// What a body of some radius keeps clear of on a grid: the squares it may stand on and the straight ways it
// may go, read from the room each square has. They must be exactly what looking at every blocked square
// within the radius gives, on grids of every shape, near their edges too, at every radius.

#include "structure/GridPlanner.h"

#include "grid_maps.h"

#include <TempDir.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

using qem::test::gridOf;
using qem::test::Map;

/// Squared distance from the point (x, z) to the box [x0, x1] x [z0, z1].
double squaredToBox(double x, double z, double x0, double x1, double z0, double z1)
{
    const double dx = x < x0 ? x0 - x : x > x1 ? x - x1 : 0.0;
    const double dz = z < z0 ? z0 - z : z > z1 ? z - z1 : 0.0;
    return dx * dx + dz * dz;
}

bool blockedOrOutside(const OccupancyGrid& grid, int x, int z)
{
    return !grid.isFree(x, z);
}

/// The squares clear of `radius`, by every offset within it around every square.
std::vector<std::uint8_t> clearByEveryOffset(const OccupancyGrid& grid, double radius)
{
    const int width = int(grid.getWidth()), height = int(grid.getHeight());
    std::vector<std::uint8_t> clear(std::size_t(width) * height);
    const double reach = radius / grid.getAccuracy();
    const int span = int(std::ceil(reach + 0.5));
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) {
            bool free = grid.isFree(x, z);
            for (int dx = -span; free && radius > 0 && dx <= span; ++dx)
                for (int dz = -span; free && dz <= span; ++dz)
                    if (squaredToBox(0, 0, dx - 0.5, dx + 0.5, dz - 0.5, dz + 0.5) < reach * reach &&
                        blockedOrOutside(grid, x + dx, z + dz))
                        free = false;
            clear[std::size_t(x) + std::size_t(z) * width] = free;
        }
    return clear;
}

/// Squared distance between the segment from p to q and the box [x0, x1] x [z0, z1], searched along the
/// segment: an oracle apart from the grid's own geometry.
double squaredSegmentToBox(double px, double pz, double qx, double qz, double x0, double x1, double z0,
                           double z1)
{
    const auto at = [&](double t) {
        return squaredToBox(px + t * (qx - px), pz + t * (qz - pz), x0, x1, z0, z1);
    };
    // The distance to a box along a line is convex: a ternary search finds its least value.
    double lo = 0, hi = 1;
    for (int i = 0; i < 80; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a) <= at(b))
            hi = b;
        else
            lo = a;
    }
    return std::min({at(0), at(1), at((lo + hi) / 2)});
}

/// Whether the way between the centres of a and b keeps `radius` from every blocked square and the outside,
/// by every square near it.
bool keepsClearByEveryBox(const OccupancyGrid& grid, OccupancyGrid::Square a, OccupancyGrid::Square b,
                          double radius)
{
    const double r = radius / grid.getAccuracy();
    const double px = a.x + 0.5, pz = a.z + 0.5, qx = b.x + 0.5, qz = b.z + 0.5;
    const int span = int(std::ceil(r)) + 1;
    for (int x = std::min(a.x, b.x) - span; x <= std::max(a.x, b.x) + span; ++x)
        for (int z = std::min(a.z, b.z) - span; z <= std::max(a.z, b.z) + span; ++z)
            if (blockedOrOutside(grid, x, z) &&
                squaredSegmentToBox(px, pz, qx, qz, x, x + 1, z, z + 1) < r * r)
                return false;
    return true;
}

/// A map of `width` x `height` whose squares are blocked with `density` (fixed seed), walled round when
/// `walled`.
Map randomMap(int width, int height, double density, unsigned seed, bool walled)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution blocked(density);
    Map map(std::size_t(height), std::string(std::size_t(width), '.'));
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
            if (blocked(random) || (walled && (x == 0 || z == 0 || x == width - 1 || z == height - 1)))
                map[std::size_t(z)][std::size_t(x)] = '#';
    return map;
}

struct GridCase
{
    const char* name;
    int width;
    int height;
    double density;
    bool walled;
    double accuracy;
};

const GridCase kGrids[] = {
    {"open 30 x 20 (only the outside blocks)", 30, 20, 0.0, false, 1.0},
    {"sparse 40 x 40", 40, 40, 0.02, false, 1.0},
    {"dense 25 x 35", 25, 35, 0.3, false, 1.0},
    {"walled 32 x 24 with pillars", 32, 24, 0.05, true, 1.0},
    {"one row of 50", 50, 1, 0.1, false, 1.0},
    {"one column of 40", 1, 40, 0.1, false, 1.0},
    {"a single square", 1, 1, 0.0, false, 1.0},
    {"fine 60 x 45 at 7.8 mm", 60, 45, 0.01, false, 0.0078},
    {"quarter metres 48 x 48", 48, 48, 0.04, true, 0.25},
};

/// Radii in squares: none, within one square, around one and two (where rounding at the corners matters),
/// several, and more than the grids span.
const double kRadii[] = {0.0, 0.2, 0.5, 0.7071, 1.0, 1.5, 2.0, 2.3, 3.5, 6.0, 38.46, 100.0};

TEST(GridClearance, TheClearSquaresAreThoseEveryOffsetWithinTheRadiusLeavesClear)
{
    for (const GridCase& c : kGrids) {
        const Map map = randomMap(c.width, c.height, c.density, 7u + unsigned(c.width), c.walled);
        const std::unique_ptr<OccupancyGrid> grid = gridOf(map, {}, c.accuracy);
        for (const double radius : kRadii) {
            SCOPED_TRACE(std::string(c.name) + ", radius " + std::to_string(radius) + " squares");
            const double metres = radius * c.accuracy;
            EXPECT_EQ(grid->clearSquares(metres), clearByEveryOffset(*grid, metres));
        }
    }
}

TEST(GridClearance, AStraightWayKeepsClearExactlyWhenEveryBoxNearItLiesBeyondTheRadius)
{
    for (const GridCase& c : kGrids) {
        const Map map = randomMap(c.width, c.height, c.density, 11u + unsigned(c.height), c.walled);
        const std::unique_ptr<OccupancyGrid> grid = gridOf(map, {}, c.accuracy);
        std::vector<OccupancyGrid::Square> free;
        for (int z = 0; z < int(grid->getHeight()); ++z)
            for (int x = 0; x < int(grid->getWidth()); ++x)
                if (grid->isFree(x, z))
                    free.push_back({x, z});
        if (free.empty())
            continue;
        std::mt19937 random(5);
        std::uniform_int_distribution<std::size_t> any(0, free.size() - 1);
        for (const double radius : {0.3, 0.5, 1.0, 1.7, 3.0, 38.46}) {
            SCOPED_TRACE(std::string(c.name) + ", radius " + std::to_string(radius) + " squares");
            for (int i = 0; i < 150; ++i) {
                const OccupancyGrid::Square a = free[any(random)], b = free[any(random)];
                EXPECT_EQ(grid->keepsClear(a, b, radius * c.accuracy),
                          keepsClearByEveryBox(*grid, a, b, radius * c.accuracy))
                    << "from (" << a.x << ", " << a.z << ") to (" << b.x << ", " << b.z << ")";
            }
        }
    }
}

// A square looks along its row only as far as the nearest blocked square can lie, which walls keep near;
// where it lies far (open ground wider than a hundred squares), the row is measured another way. Either way
// every square's room is what the nearest blocked square's box or the outside gives.
TEST(GridClearance, TheRoomOfEverySquareIsFourTimesItsSquaredDistanceToTheNearestBoxOrTheOutside)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        double density;
        bool walled;
    };
    const Case cases[] = {
        {"open 150 x 140 (only the outside blocks)", 150, 140, 0.0, false},
        {"pillars far apart on 170 x 160", 170, 160, 0.0006, false},
        {"a walled hall of 140 x 130 with pillars", 140, 130, 0.01, true},
        {"one row of 300", 300, 1, 0.01, false},
        {"one column of 300", 1, 300, 0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Map map = randomMap(c.width, c.height, c.density, 23u + unsigned(c.width), c.walled);
        const std::unique_ptr<OccupancyGrid> grid = gridOf(map);
        std::vector<std::pair<int, int>> blocked;
        for (int z = 0; z < c.height; ++z)
            for (int x = 0; x < c.width; ++x)
                if (!grid->isFree(x, z))
                    blocked.emplace_back(x, z);
        int wrong = 0;
        for (int z = 0; z < c.height; ++z)
            for (int x = 0; x < c.width; ++x) {
                const double cx = x + 0.5, cz = z + 0.5;
                const double outside = std::min({cx, c.width - cx, cz, c.height - cz});
                double nearest = outside * outside;
                for (const auto& [bx, bz] : blocked)
                    nearest = std::min(nearest, squaredToBox(cx, cz, bx, bx + 1.0, bz, bz + 1.0));
                const std::int64_t expected = std::int64_t(std::llround(4 * nearest));
                if (grid->roomAt(x, z) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "square (" << x << ", " << z << "): room " << grid->roomAt(x, z)
                                  << ", the nearest box gives " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The room is measured when the grid's costs are set, by whichever way: computed, given another clearance,
// or read from its image.
TEST(GridClearance, TheRoomFollowsTheGridWhenItIsComputedAgainOrRead)
{
    qem::test::loadImageCodecs();
    const qem::test::TempDir dir;
    const std::string image = (dir / "grid.bmp").string();
    const Map open = {".......", ".......", ".......", ".......", "......."};
    const Map pillar = {".......", ".......", "...#...", ".......", "......."};
    std::unique_ptr<OccupancyGrid> grid = gridOf(open, image);
    EXPECT_EQ(grid->roomAt(3, 2), 25) << "2.5 squares to the outside above and below";
    qem::test::drawMap(*grid, pillar);
    EXPECT_EQ(grid->roomAt(3, 2), 0);
    EXPECT_EQ(grid->roomAt(4, 2), 1) << "half a square to the pillar's side";
    EXPECT_EQ(grid->roomAt(4, 3), 2) << "half a square across and half along to its corner";
    EXPECT_EQ(grid->clearSquares(0.3), clearByEveryOffset(*grid, 0.3));

    const OccupancyGrid read(qem::test::boxOf(7, 5), 1.0, qem::test::avatar, image);
    ASSERT_EQ(read.imageStatus(), OccupancyGrid::ImageStatus::Read);
    EXPECT_EQ(read.roomAt(4, 3), 2);
    EXPECT_EQ(read.clearSquares(0.3), grid->clearSquares(0.3));
}

/// A scene for a planner on a one-metre grid: one thin post in each blocked square of `map`, somewhere inside
/// it (fixed by the square; near the point `away`, at the side of the square away from it), which a body
/// touches within `radius` of it. The grid only knows the square, and so takes its nearest corner; the scene
/// knows the post.
struct PostScene
{
    PostScene(const Map& map, double radius, double awayX, double awayZ) : radius(radius)
    {
        for (int z = 0; z < int(map.size()); ++z)
            for (int x = 0; x < int(map[std::size_t(z)].size()); ++x) {
                if (map[std::size_t(z)][std::size_t(x)] != '#')
                    continue;
                const double dx = x + 0.5 - awayX, dz = z + 0.5 - awayZ, length = std::hypot(dx, dz);
                if (length < 3)
                    posts.emplace_back(x + 0.5 + 0.45 * dx / length, z + 0.5 + 0.45 * dz / length);
                else
                    posts.emplace_back(x + 0.1 + 0.8 * ((x * 7 + z * 3) % 10) / 9.0,
                                       z + 0.1 + 0.8 * ((x * 5 + z * 11) % 10) / 9.0);
            }
    }

    double nearest(double x, double z) const
    {
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [px, pz] : posts)
            best = std::min(best, std::hypot(px - x, pz - z));
        return best;
    }

    PlannerClearance clearance()
    {
        PlannerClearance made;
        made.radius = radius;
        made.height = 1.7f;
        made.standsClear = [this](const Ogre::Vector3& at) {
            ++asked;
            return nearest(at.x, at.z) >= radius;
        };
        made.passesClear = [this](const Ogre::Vector3& from, const Ogre::Vector3& to) {
            for (int i = 0; i <= 64; ++i) {
                const double t = i / 64.0;
                if (nearest(from.x + t * (to.x - from.x), from.z + t * (to.z - from.z)) < radius)
                    return false;
            }
            return true;
        };
        return made;
    }

    double radius;
    std::vector<std::pair<double, double>> posts;
    int asked = 0;
};

// A planner asks the scene only about the squares a walk reaches (from the cleared squares, or from a source
// among squares no such walk reaches), and about the others when a question needs them: its walkable squares
// are then those asking about every square gives, and so are its paths, to the point.
TEST(GridClearance, ThePlannerAsksTheSceneWhereAWalkNeedsItAndFindsWhatAskingEverySquareFinds)
{
    // Two rooms joined by a gap the grid does not clear, and at the right a pocket of two squares walled
    // round, which the grid does not clear either, though a body stands in it clear of the posts.
    const Map map = {"..............................", "..............................",
                     "......#.........#.............", "..........#...................",
                     "...............#......####....", "######.#######........#..#....",
                     "......................####....", ".......#......................",
                     "...#..........................", ".............................."};
    const std::unique_ptr<OccupancyGrid> grid = gridOf(map);
    PostScene lazyScene(map, 1.2, 24, 5.5), eagerScene(map, 1.2, 24, 5.5);
    GridPlanner lazy(*grid, lazyScene.clearance()), eager(*grid, eagerScene.clearance());

    std::vector<std::uint8_t> everySquare = grid->clearSquares(1.2);
    for (int z = 0; z < int(grid->getHeight()); ++z)
        for (int x = 0; x < int(grid->getWidth()); ++x)
            if (grid->isFree(x, z) && !everySquare[std::size_t(x) + std::size_t(z) * grid->getWidth()])
                everySquare[std::size_t(x) + std::size_t(z) * grid->getWidth()] =
                    eagerScene.nearest(x + 0.5, z + 0.5) >= 1.2;
    // Walkable squares are marked non-zero.
    const auto marked = [](const std::vector<std::uint8_t>& squares) {
        std::vector<bool> marks;
        for (const std::uint8_t square : squares)
            marks.push_back(square != 0);
        return marks;
    };
    EXPECT_EQ(marked(eager.walkableSquares()), marked(everySquare));
    const int askedOfEvery = eagerScene.asked;

    // A source in the pocket first: the walk from it is asked about before the search.
    {
        PostScene scene(map, 1.2, 24, 5.5);
        GridPlanner pocket(*grid, scene.clearance());
        pocket.setSource({23.4f, 1.7f, 5.6f});
        eager.setSource({23.4f, 1.7f, 5.6f});
        const std::unique_ptr<Polyline> path = pocket.pathTo({24.5f, 1.7f, 5.5f}, 1.7f);
        const std::unique_ptr<Polyline> expected = eager.pathTo({24.5f, 1.7f, 5.5f}, 1.7f);
        ASSERT_TRUE(path && expected);
        EXPECT_EQ(path->getPoints(), expected->getPoints());
    }

    const Ogre::Vector3 points[] = {{1.5f, 1.7f, 1.5f},  {28.5f, 1.7f, 9.5f}, {23.4f, 1.7f, 5.6f},
                                    {5.5f, 1.7f, 8.5f},  {14.5f, 1.7f, 4.5f}, {24.5f, 1.7f, 5.5f},
                                    {10.5f, 1.7f, 0.5f}, {6.5f, 1.7f, 5.5f},  {29.5f, 1.7f, 0.5f}};
    ASSERT_TRUE(eager.isWalkable(23, 5) && eager.isWalkable(24, 5) && !grid->clearSquares(1.2)[23 + 5 * 30])
        << "the pocket is walkable, and the grid alone does not say so";
    for (const Ogre::Vector3& source : points)
        for (const Ogre::Vector3& target : points) {
            SCOPED_TRACE("from (" + std::to_string(source.x) + ", " + std::to_string(source.z) + ") to (" +
                         std::to_string(target.x) + ", " + std::to_string(target.z) + ")");
            lazy.setSource(source);
            eager.setSource(source);
            EXPECT_EQ(lazy.getSourceNode(), eager.getSourceNode());
            const std::unique_ptr<Polyline> lazyPath = lazy.pathTo(target, 1.7f);
            const std::unique_ptr<Polyline> eagerPath = eager.pathTo(target, 1.7f);
            ASSERT_EQ(bool(lazyPath), bool(eagerPath));
            if (lazyPath) {
                EXPECT_EQ(lazyPath->getPoints(), eagerPath->getPoints());
            }
            EXPECT_EQ(lazy.isWalkable(int(target.x), int(target.z)),
                      eager.isWalkable(int(target.x), int(target.z)));
        }
    EXPECT_LT(lazyScene.asked, askedOfEvery) << "the thick of what stands near is not asked about";
    EXPECT_EQ(marked(lazy.walkableSquares()), marked(everySquare));
}

} // namespace
