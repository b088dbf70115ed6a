// The shortest-path search in grid and dense mode: neighbours, relaxation and the settling order of ties.

#include "structure/DijkstraSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NeighbourIndex, FollowsTheFourDirectionsAndStopsAtTheBorders)
{
    struct Case
    {
        int node, direction, expected;
    };
    // clang-format off
    // A grid 3 squares wide with 9 nodes.
    const Case cases[] = {
        {4, 0, 3},  {4, 1, 1},  {4, 2, 7},  {4, 3, 5},  // the centre has all four
        {0, 0, -1}, {3, 0, -1}, {1, 0, 0},              // left border: i % W = 0
        {2, 1, -1}, {3, 1, 0},                          // top border: i < W
        {6, 2, -1}, {5, 2, 8},                          // bottom border: i >= n - W
        {2, 3, -1}, {5, 3, -1}, {7, 3, 8},              // right border: (i + 1) % W = 0
        {4, 4, -1}, {4, -1, -1},                        // no such direction
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node << " direction " << c.direction);
        // The arguments are the node, the direction, the grid width (3) and the node count (9). A
        // step off the grid or an unknown direction gives -1.
        EXPECT_EQ(neighbourIndex(c.node, c.direction, 3, 9), c.expected);
    }
}

struct Edge
{
    int a, b, weight;
};

// A symmetric dense table of `nodes` nodes with the given edges.
IntGrid denseTable(int nodes, const std::vector<Edge>& edges)
{
    // The table is nodes by nodes and indexed by the two ends of an edge. Every pair without an
    // edge holds 0, and the cases below show that a weight of 0 or less counts as no edge.
    IntGrid table(static_cast<std::uint32_t>(nodes), static_cast<std::uint32_t>(nodes), 0);
    for (const Edge& e : edges) {
        // Both entries are set, so each edge can be walked either way.
        table.at(std::uint32_t(e.a), std::uint32_t(e.b)) = e.weight;
        table.at(std::uint32_t(e.b), std::uint32_t(e.a)) = e.weight;
    }
    return table;
}

struct TieCase
{
    const char* name;
    int nodes;
    std::vector<Edge> edges;
    int source;
    int target;
    std::vector<std::int32_t> expected; // predecessors(target)
};

// In the first case nodes 1 and 2 both settle at distance 3. Node 2, the higher, settles first and
// reaches node 3 at 7 through itself. Node 1's route to node 3 is also 7, which is not shorter, so
// node 3 keeps 2 as its predecessor.
TEST(DijkstraSearch, DenseModeSettlesTiesByDistanceThenHigherNode)
{
    // clang-format off
    const TieCase cases[] = {
        {"equal distances: the higher node settles first and becomes the predecessor",
         4, {{0, 1, 3}, {0, 2, 3}, {1, 3, 4}, {2, 3, 4}}, 0, 3, {3, 2, 0}},
        {"a shorter distance settles before a higher node",
         4, {{0, 1, 1}, {0, 2, 2}, {1, 3, 2}, {2, 3, 1}}, 0, 3, {3, 1, 0}},
        {"the same with the roles of the nodes exchanged",
         4, {{0, 1, 2}, {0, 2, 1}, {1, 3, 1}, {2, 3, 2}}, 0, 3, {3, 2, 0}},
        {"relaxation is strict: an equally long later route keeps the first predecessor",
         4, {{0, 1, 5}, {0, 2, 5}, {1, 3, 5}, {2, 3, 5}, {0, 3, 10}}, 0, 3, {3, 0}},
        {"a shorter later route replaces the first",
         4, {{0, 1, 2}, {1, 3, 2}, {0, 3, 10}}, 0, 3, {3, 1, 0}},
        {"three-way tie between 1, 2 and 3: the highest wins",
         5, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 1}, {2, 4, 1}, {3, 4, 1}}, 0, 4, {4, 3, 0}},
        {"the search from the highest node",
         4, {{3, 1, 3}, {3, 2, 3}, {1, 0, 4}, {2, 0, 4}}, 3, 0, {0, 2, 3}},
        {"an unreachable node is its own list", 3, {{0, 1, 1}}, 0, 2, {2}},
        {"a weight of zero is no edge", 3, {{0, 1, 0}, {0, 2, 1}}, 0, 1, {1}},
        {"a negative weight is no edge", 3, {{0, 1, -4}, {0, 2, 1}, {2, 1, 1}}, 0, 1, {1, 2, 0}},
    };
    // clang-format on
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IntGrid table = denseTable(c.nodes, c.edges);
        // In dense mode the table is read as an adjacency matrix, where entry (a, b) is the weight
        // of the step from a to b.
        DijkstraSearch search(table, DijkstraSearch::denseMode);
        search.search(c.source);
        // The list runs from the target back to the source.
        EXPECT_EQ(search.predecessors(c.target), c.expected);
        // A reached node's list holds at least itself and the source, so a list of one marks
        // exactly an unreached node.
        EXPECT_EQ(search.isReached(c.target), c.expected.size() > 1);
    }
}

// Grid mode on a 2 x 2 grid of equal steps: the far corner is two steps away by either route.
TEST(DijkstraSearch, GridModeSettlesTiesTowardTheHigherNode)
{
    // The table is four nodes by four directions: 10 wherever neighbourIndex finds a neighbour on
    // a grid two wide, 0 everywhere else.
    IntGrid steps(4, 4, 0);
    for (int node = 0; node < 4; ++node) {
        for (int direction = 0; direction < 4; ++direction) {
            if (neighbourIndex(node, direction, 2, 4) != -1)
                steps.at(std::uint32_t(node), std::uint32_t(direction)) = 10;
        }
    }
    // The 2 here is the width the table was built with, so each row is a node and each column one
    // of the four directions.
    DijkstraSearch search(steps, 2);

    struct Case
    {
        int source, target;
        std::vector<std::int32_t> expected;
    };
    // From 0, the far corner 3 is reached through 1 or 2, both at distance 10. Node 2 is higher
    // and settles first, which gives {3, 2, 0}. From 1 to 2 the middle nodes are 0 and 3, and 3
    // wins.
    const Case cases[] = {{0, 3, {3, 2, 0}}, {3, 0, {0, 2, 3}}, {1, 2, {2, 3, 1}}, {2, 1, {1, 3, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.target);
        search.search(c.source);
        EXPECT_EQ(search.predecessors(c.target), c.expected);
        // Two steps of 10 each.
        EXPECT_EQ(search.distance(c.target), 20);
    }
}

TEST(DijkstraSearch, TheSourceIsNotReachedAndSearchesStartAfresh)
{
    const IntGrid table = denseTable(3, {{0, 1, 1}, {1, 2, 1}});
    DijkstraSearch search(table, DijkstraSearch::denseMode);
    search.search(0);
    // The source counts as not reached, and its list holds only itself.
    EXPECT_FALSE(search.isReached(0));
    EXPECT_TRUE(search.isReached(2));
    EXPECT_EQ(search.distance(2), 2);
    EXPECT_EQ(search.predecessors(0), std::vector<std::int32_t>{0});

    // The second search replaces the first one's results: node 0 is now two steps from the new
    // source, node 2.
    search.search(2);
    EXPECT_FALSE(search.isReached(2));
    EXPECT_EQ(search.predecessors(0), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(search.distance(1), 1);
}

TEST(DijkstraSearch, SeesWeightChangesAtTheNextSearch)
{
    IntGrid table = denseTable(3, {{0, 1, 1}, {1, 2, 1}, {0, 2, 5}});
    DijkstraSearch search(table, DijkstraSearch::denseMode);
    search.search(0);
    EXPECT_EQ(search.predecessors(2), (std::vector<std::int32_t>{2, 1, 0}));
    // Zeroing both entries removes the edge between 1 and 2, so the next search takes the direct
    // edge of weight 5.
    table.at(1, 2) = table.at(2, 1) = 0;
    search.search(0);
    EXPECT_EQ(search.predecessors(2), (std::vector<std::int32_t>{2, 0}));
}

TEST(DijkstraSearch, HeavyWeightsDoNotWrapRound)
{
    // heavy is 0x7fffff00, and twice that exceeds 0x7fffffff, the largest int, so the route to
    // node 2 cannot be summed in an int.
    const int heavy = 0x7fffff00;
    const IntGrid table = denseTable(4, {{0, 1, heavy}, {1, 2, heavy}, {0, 3, 1}});
    DijkstraSearch search(table, DijkstraSearch::denseMode);
    search.search(0);
    EXPECT_TRUE(search.isReached(1));
    EXPECT_FALSE(search.isReached(2)); // farther than any distance can say: left unreached, not negative
    // An unreached node reports the largest int as its distance.
    EXPECT_EQ(search.distance(2), 0x7fffffff);
}

TEST(DijkstraSearch, NodesOutsideTheTableThrow300)
{
    const IntGrid table = denseTable(3, {{0, 1, 1}});
    DijkstraSearch search(table, DijkstraSearch::denseMode);
    // Node -1 lies below the range and node 3 one past the three nodes; the test checks only that
    // an int is thrown, not its value.
    for (int node : {-1, 3}) {
        SCOPED_TRACE(node);
        EXPECT_THROW(search.search(node), int);
        EXPECT_THROW(search.isReached(node), int);
        EXPECT_THROW(search.predecessors(node), int);
    }
}

} // namespace
