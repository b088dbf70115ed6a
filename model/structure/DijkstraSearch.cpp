#include "structure/DijkstraSearch.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t unreached = std::numeric_limits<std::int32_t>::max();

// A queue entry packs the pair (negated distance, node) into one integer whose unsigned order is the pair's
// order: the negated distance compared signed, then the node compared unsigned. The largest entry comes out
// first, that is the smallest distance and, among equal distances, the highest node index.
std::uint64_t queueEntry(std::int32_t distance, std::int32_t node)
{
    const std::uint32_t negated = std::uint32_t(-distance) ^ 0x80000000u; // signed order as unsigned order
    return (std::uint64_t(negated) << 32) | std::uint32_t(node);
}

std::int32_t entryNode(std::uint64_t entry)
{
    return std::int32_t(std::uint32_t(entry));
}

} // namespace

std::int32_t neighbourIndex(std::int32_t i, std::int32_t j, std::int32_t width, std::int32_t nodeCount)
{
    switch (j) {
    case 0:
        return i % width == 0 ? -1 : i - 1;
    case 1:
        return i < width ? -1 : i - width;
    case 2:
        return i >= nodeCount - width ? -1 : i + width;
    case 3:
        return (i + 1) % width == 0 ? -1 : i + 1;
    default:
        return -1;
    }
}

DijkstraSearch::DijkstraSearch(const IntGrid& weights, std::int32_t mode)
    : mWeights(&weights), mDistances(weights.width(), unreached), mPredecessors(weights.width(), -1),
      mVisited(weights.width(), 0), mMode(mode)
{
}

void DijkstraSearch::search(std::int32_t source)
{
    mDistances.fill(unreached);
    mPredecessors.fill(-1);
    mVisited.fill(0);
    mDistances.at(std::uint32_t(source)) = 0;

    const std::int32_t nodeCount = std::int32_t(mWeights->width());
    const std::int32_t columns = std::int32_t(mWeights->height());
    const std::int32_t* weights = mWeights->data();
    std::int32_t* distances = mDistances.data();
    std::int32_t* predecessors = mPredecessors.data();
    std::uint8_t* visited = mVisited.data();
    const bool grid = mMode != denseMode;

    mQueue.clear();
    mQueue.push_back(queueEntry(0, source));
    while (!mQueue.empty()) {
        std::pop_heap(mQueue.begin(), mQueue.end());
        const std::int32_t u = entryNode(mQueue.back());
        mQueue.pop_back();
        if (visited[u])
            continue; // a stale entry left behind by a later, shorter route
        visited[u] = 1;
        for (std::int32_t j = 0; j < columns; ++j) {
            const std::int32_t n = grid ? neighbourIndex(u, j, mMode, nodeCount) : j;
            if (n == -1)
                continue;
            // A dense table taller than it is wide names nodes that do not exist.
            if (n >= nodeCount)
                throw qem::gridIndexError;
            const std::int32_t weight = weights[u + std::size_t(j) * std::size_t(nodeCount)];
            if (visited[n] || weight <= 0)
                continue;
            // Summed wide, so that heavy weights cannot wrap round into a short route.
            const std::int64_t through = std::int64_t(distances[u]) + weight;
            if (through < distances[n]) {
                distances[n] = std::int32_t(through);
                predecessors[n] = u;
                mQueue.push_back(queueEntry(distances[n], n));
                std::push_heap(mQueue.begin(), mQueue.end());
            }
        }
    }
}

bool DijkstraSearch::isReached(std::int32_t node) const
{
    return mPredecessors.at(std::uint32_t(node)) != -1;
}

std::vector<std::int32_t> DijkstraSearch::predecessors(std::int32_t node) const
{
    std::vector<std::int32_t> nodes{node};
    for (std::int32_t p = mPredecessors.at(std::uint32_t(node)); p != -1;
         p = mPredecessors.at(std::uint32_t(p)))
        nodes.push_back(p);
    return nodes;
}
