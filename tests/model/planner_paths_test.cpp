// The grid planner: step weights, sources, paths and their simplification by line of sight.

#include "structure/GridPlanner.h"

#include "grid_maps.h"

namespace {

using qem::test::gridOf;
using qem::test::Map;

// The centre of square (x, z) of a one-metre grid at height y.
Ogre::Vector3 centre(int x, float y, int z)
{
    // Each centre is half a metre in from the square's corner, so centre(3, 0, 2) is (3.5, 0,
    // 2.5). These values are exact in float, so path points can be compared with EXPECT_EQ.
    return {float(x) + 0.5f, y, float(z) + 0.5f};
}

TEST(GridPlanner, StepsCostTheClearanceOfTheSquareSteppedOnPlusTen)
{
    // A wall along column 0 at 0.25 m with an avatar of radius 0.3 m: r = 2, max = 30.
    const auto grid = gridOf({"#.....", "#.....", "#.....", "#....."}, "", 0.25);
    GridPlanner planner(*grid);
    // Cost falls with distance from the wall: 20 beside it, 10 one square further on, and 0 from
    // column 3 onward.
    EXPECT_EQ(grid->getCost(1, 2), 20);
    EXPECT_EQ(grid->getCost(2, 2), 10);
    EXPECT_EQ(grid->getCost(3, 2), 0);

    // Weights have one row per node, numbered x + 6 z on this six-wide grid, and one column per
    // direction. Direction 0 steps to x - 1, 1 to z - 1, 2 to z + 1 and 3 to x + 1; a weight of 0
    // means no edge.
    const auto weight = [&](int x, int z, int direction) {
        return planner.getWeights().at(std::uint32_t(x + z * 6), std::uint32_t(direction));
    };
    // Stepping left from (2, 2) onto (1, 2), whose cost is 20, weighs 20 + 10 = 30; the weight
    // depends on the square entered, not on the one left.
    EXPECT_EQ(weight(2, 2, 0), 30); // onto the square beside the wall
    // The reverse step, onto (2, 2) with cost 10, weighs only 20, so the two directions of an edge
    // can differ.
    EXPECT_EQ(weight(1, 2, 3), 20);
    EXPECT_EQ(weight(3, 2, 0), 20);
    // Stepping onto (3, 2), whose cost is 0, weighs just the ten.
    EXPECT_EQ(weight(2, 2, 3), 10);
    EXPECT_EQ(weight(2, 2, 1), 20); // along the column, onto a square of cost 10
    EXPECT_EQ(weight(1, 2, 0), 0);  // no edge into the wall
    EXPECT_EQ(weight(0, 2, 3), 0);  // nor out of it
    EXPECT_EQ(weight(2, 0, 1), 0);  // nor past the border
    // The bottom-right square (5, 3) has no step down or to the right.
    EXPECT_EQ(weight(5, 3, 2), 0);
    EXPECT_EQ(weight(5, 3, 3), 0);
}

// A path lists its points from the target back to the source. When the two ends see each other
// nothing lies between them, and both ends keep their exact coordinates and heights.
TEST(GridPlanner, PathsInSightOfTheSourceAreTheTargetAndTheSourceOnly)
{
    struct Case
    {
        const char* name;
        Map map;
        Ogre::Vector3 source, target;
    };
    const Case cases[] = {
        {"source and target in one square", {"...", "...", "..."}, {1.2f, 4, 1.3f}, {1.7f, 9, 1.9f}},
        {"a straight corridor however long",
         {"##########################", "..........................", "##########################"},
         {0.5f, 0, 1.5f},
         {25.2f, 0, 1.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = gridOf(c.map);
        GridPlanner planner(*grid);
        planner.setSource(c.source);
        // The second argument is the height given to the points between the ends, as the corner
        // test shows with 3.7. Here there are no such points, so the ends keep their heights of 4
        // and 9.
        const std::unique_ptr<Polyline> path = planner.pathTo(c.target, 1.7f);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getPoints(), (std::vector<Ogre::Vector3>{c.target, c.source}));
        EXPECT_NEAR(path->getLength(), c.target.distance(c.source), 1e-5);
    }
}

TEST(GridPlanner, NoPathWhereNoneCanBeWalked)
{
    const auto grid = gridOf({
        ".......",
        "...#...",
        "..#.#..",
        "...#...",
        ".......",
    });
    GridPlanner planner(*grid);
    // Without a source there is nothing to search from, so any target yields null.
    EXPECT_EQ(planner.pathTo(centre(0, 0, 0), 0), nullptr) << "no source yet";

    planner.setSource(centre(0, 0, 0));
    // Node numbers run x + width z, so square (0, 0) is node 0.
    ASSERT_EQ(planner.getSourceNode(), 0);
    struct Case
    {
        const char* name;
        Ogre::Vector3 target;
    };
    // Square (3, 2) is walled on all four sides by (3, 1), (2, 2), (4, 2) and (3, 3), and x = 7
    // lies one past the seven columns 0 to 6.
    const Case cases[] = {
        {"a square enclosed by obstacles", centre(3, 0, 2)},
        {"a blocked square", centre(3, 0, 1)},
        {"beyond the last column", centre(7, 0, 1)},
        {"before the first row", {1.5f, 0, -0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner.pathTo(c.target, 0), nullptr);
    }
    // The far corner can be reached, so the null results above come from the targets, not from the
    // source.
    EXPECT_NE(planner.pathTo(centre(6, 0, 4), 0), nullptr);
}

TEST(GridPlanner, ASourceOutsideOrOnAnObstacleLeavesNoSource)
{
    const auto grid = gridOf({"...", ".#.", "..."});
    GridPlanner planner(*grid);
    // Square (1, 1) is the obstacle, (3, 0) lies past the three columns, and z = -0.1 lies before
    // the first row.
    for (const Ogre::Vector3& source : {centre(1, 0, 1), centre(3, 0, 0), Ogre::Vector3(0.5f, 0, -0.1f)}) {
        SCOPED_TRACE(source);
        // A valid source is set at the start of each round, so the -1 that follows shows that a
        // bad point clears the source rather than leaving the old one in place.
        planner.setSource(centre(0, 0, 0));
        ASSERT_EQ(planner.getSourceNode(), 0);
        planner.setSource(source);
        EXPECT_EQ(planner.getSourceNode(), -1);
        EXPECT_EQ(planner.pathTo(centre(2, 0, 2), 0), nullptr);
    }
}

TEST(GridPlanner, AnotherPointInTheSourceSquareKeepsTheFirstSourcePoint)
{
    const auto grid = gridOf({"....", "....", "...."});
    GridPlanner planner(*grid);
    const Ogre::Vector3 first(0.2f, 0, 0.2f), second(0.8f, 0, 0.8f);
    planner.setSource(first);
    // Both points fall in square (0, 0), so the second call keeps the first point, and the path
    // ends there.
    planner.setSource(second);
    const std::unique_ptr<Polyline> path = planner.pathTo(centre(3, 0, 2), 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getPoint(path->getPointCount() - 1), first);

    // A point in another square replaces the source outright: node 3 is square (3, 0), and the
    // target of the earlier path is dropped.
    planner.setSource(centre(3, 0, 0));
    EXPECT_EQ(planner.getSourceNode(), 3);
    EXPECT_EQ(planner.getTargetNode(), -1);
    EXPECT_EQ(planner.getSourcePoint(), centre(3, 0, 0));
}

// Around a single obstacle in the middle of 3 x 3 squares both ways round are equally long; the search
// settles ties toward the higher node, which picks the corner the path turns at.
TEST(GridPlanner, EqualRoutesAroundAnObstacleTurnWhereTheTieBreakSends)
{
    const auto grid = gridOf({"...", ".#.", "..."});
    GridPlanner planner(*grid);
    struct Case
    {
        int fromX, fromZ, toX, toZ;
        int cornerX, cornerZ;
    };
    // From (0, 0) to (2, 2) the path can turn at (0, 2), node 6, or at (2, 0), node 2, and the
    // higher node wins. The same holds in every case, so on the other diagonal corner (2, 2), node
    // 8, beats (0, 0), node 0.
    const Case cases[] = {
        {0, 0, 2, 2, 0, 2},
        {2, 2, 0, 0, 0, 2},
        {2, 0, 0, 2, 2, 2},
        {0, 2, 2, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path to (" << c.fromX << ", " << c.fromZ << ") from (" << c.toX
                                        << ", " << c.toZ << ")");
        // Source and target sit at different heights, which the path keeps at its ends, while the
        // corner takes the 3.7 passed to pathTo.
        const Ogre::Vector3 source = centre(c.fromX, 0.1f, c.fromZ), target = centre(c.toX, 0.2f, c.toZ);
        planner.setSource(source);
        const std::unique_ptr<Polyline> path = planner.pathTo(target, 3.7f);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getPoints(),
                  (std::vector<Ogre::Vector3>{target, centre(c.cornerX, 3.7f, c.cornerZ), source}));
        // The target's node in this three-wide grid is toX + 3 toZ. The same distance of 70 in all
        // four cases shows that the trips are equally long.
        EXPECT_EQ(planner.getSearch().distance(c.toX + 3 * c.toZ), 70);
    }
}

TEST(GridPlanner, RebuildingTheWeightsFollowsTheGridAndForgetsTheSource)
{
    auto grid = gridOf({".....", ".....", "....."});
    GridPlanner planner(*grid);
    planner.setSource(centre(0, 0, 1));
    // On the empty grid the row is in sight from end to end, so the path holds only the target and
    // the source.
    ASSERT_EQ(planner.pathTo(centre(4, 0, 1), 0)->getPoints().size(), 2u);

    qem::test::drawMap(*grid, {".....", "..#..", "....."});
    // The planner sees the new obstacle only after its weights are rebuilt. Rebuilding also drops
    // the source and target, so pathTo gives null until a new source is set.
    planner.rebuildWeights();
    EXPECT_EQ(planner.getSourceNode(), -1);
    EXPECT_EQ(planner.getTargetNode(), -1);
    EXPECT_EQ(planner.pathTo(centre(4, 0, 1), 0), nullptr);

    planner.setSource(centre(0, 0, 1));
    const std::unique_ptr<Polyline> path = planner.pathTo(centre(4, 0, 1), 0);
    ASSERT_NE(path, nullptr);
    // Round the new obstacle through the far row (equal routes settle toward higher nodes).
    EXPECT_EQ(path->getPoints(),
              (std::vector<Ogre::Vector3>{centre(4, 0, 1), centre(2, 0, 2), centre(0, 0, 1)}));
}

// simplify keeps a list's two ends when they see each other. Otherwise it splits the list at its
// middle node and treats each half the same way, so lists of two or fewer nodes come back
// unchanged.
TEST(GridPlanner, SimplificationHalvesEachStretchUntilItsEndsSeeEachOther)
{
    const auto grid = gridOf({
        ".....",
        ".###.",
        ".###.",
        ".###.",
        ".....",
    });
    GridPlanner planner(*grid);
    // Nodes are numbered on this five-wide grid, where the obstacle fills columns and rows 1 to 3
    // and leaves a ring one square wide.
    const auto node = [](int x, int z) { return x + 5 * z; };
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> nodes, expected;
    };
    // With nine nodes the middle is index 4, the corner (0, 4), and both halves are straight. With
    // seven nodes it is index 3, (0, 3), which still sees (2, 4) past the block. The detour's
    // ends, (0, 0) and (2, 0), share the top row, so the whole loop is dropped.
    const Case cases[] = {
        {"a clear row keeps its ends",
         {node(0, 0), node(1, 0), node(2, 0), node(3, 0), node(4, 0)},
         {node(0, 0), node(4, 0)}},
        {"two nodes stay", {node(0, 0), node(1, 0)}, {node(0, 0), node(1, 0)}},
        {"one node stays alone", {node(2, 0)}, {node(2, 0)}},
        {"nothing stays nothing", {}, {}},
        {"the halving point falls on the corner",
         {node(0, 0), node(0, 1), node(0, 2), node(0, 3), node(0, 4), node(1, 4), node(2, 4), node(3, 4),
          node(4, 4)},
         {node(0, 0), node(0, 4), node(4, 4)}},
        {"the halving point falls before the corner",
         {node(0, 0), node(0, 1), node(0, 2), node(0, 3), node(0, 4), node(1, 4), node(2, 4)},
         {node(0, 0), node(0, 3), node(2, 4)}},
        {"a detour whose ends see each other collapses",
         {node(0, 0), node(0, 1), node(0, 2), node(0, 3), node(0, 4), node(1, 4), node(2, 4), node(3, 4),
          node(4, 4), node(4, 3), node(4, 2), node(4, 1), node(4, 0), node(3, 0), node(2, 0)},
         {node(0, 0), node(2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner.simplify(c.nodes), c.expected);
    }
}

} // namespace
