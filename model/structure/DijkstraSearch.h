#pragma once

#include "structure/FixedGrid.h"

#include <cstdint>
#include <vector>

/// The neighbour of node `i` in direction `j` of a grid `width` squares wide holding `nodeCount` nodes, or
/// -1: direction 0 is i - 1, 1 is i - width, 2 is i + width, 3 is i + 1; any other direction has no
/// neighbour.
std::int32_t neighbourIndex(std::int32_t i, std::int32_t j, std::int32_t width, std::int32_t nodeCount);

/// Shortest paths from one source node over a table of positive integer weights (a weight of 0 or less is no
/// edge). In grid mode the table is nodeCount x 4 and entry (u, j) is the step from u to its neighbour in
/// direction j; in dense mode the table is nodeCount x nodeCount and entry (u, j) is the step from u to node
/// j. Among equally short routes the search settles the node of higher index first, which decides
/// predecessors.
class DijkstraSearch
{
public:
    /// The mode passed for a dense table.
    static constexpr std::int32_t denseMode = -1;

    /// Searches `weights` (not owned; it must outlive the search and may change between searches, but keep
    /// its size). `mode` is the grid width, or denseMode.
    DijkstraSearch(const IntGrid& weights, std::int32_t mode);

    /// Runs the search from `source`; throws the integer 300 when it is not a node of the table, or when a
    /// dense table is taller than it is wide.
    void search(std::int32_t source);
    /// True when the last search reached `node` from elsewhere (the source itself does not count).
    bool isReached(std::int32_t node) const;
    /// `node`, its predecessor, that one's predecessor and so on up to the first node without one (the
    /// source, when the node was reached).
    std::vector<std::int32_t> predecessors(std::int32_t node) const;
    /// The length of the shortest route from the source to `node`, 0x7fffffff when it was not reached.
    std::int32_t distance(std::int32_t node) const { return mDistances.at(std::uint32_t(node)); }

private:
    const IntGrid* mWeights;
    IntArray mDistances;
    IntArray mPredecessors;
    ByteArray mVisited;
    std::int32_t mMode;
    std::vector<std::uint64_t> mQueue; // kept between searches so a search allocates nothing once warm
};
