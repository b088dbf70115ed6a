#include "structure/GridPlanner.h"

GridPlanner::GridPlanner(const OccupancyGrid& grid)
    : mWeights(grid.getWidth() * grid.getHeight(), 4, 0), mGrid(&grid),
      mSearch(std::make_unique<DijkstraSearch>(mWeights, std::int32_t(grid.getWidth()))),
      mWidth(grid.getWidth())
{
    rebuildWeights();
}

void GridPlanner::rebuildWeights()
{
    mWeights.fill(0);
    const std::int32_t width = std::int32_t(mWidth);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    for (std::int32_t i = 0; i < nodes; ++i) {
        if (!mGrid->isFree(i % width, i / width))
            continue;
        for (std::int32_t j = 0; j < 4; ++j) {
            const std::int32_t n = neighbourIndex(i, j, width, nodes);
            if (n != -1 && mGrid->isFree(n % width, n / width))
                mWeights.at(std::uint32_t(i), std::uint32_t(j)) = mGrid->getCost(n % width, n / width) + 10;
        }
    }
    mSourceNode = -1;
    mTargetNode = -1;
}

std::int32_t GridPlanner::nodeOf(const Ogre::Vector3& point) const
{
    const std::int32_t x = mGrid->columnOf(point.x);
    const std::int32_t z = mGrid->rowOf(point.z);
    return x == -1 || z == -1 ? -1 : x + z * std::int32_t(mWidth);
}

void GridPlanner::setSource(const Ogre::Vector3& point)
{
    const std::int32_t node = nodeOf(point);
    if (node == -1 || !mGrid->isFree(node % std::int32_t(mWidth), node / std::int32_t(mWidth))) {
        mSourceNode = -1;
        return;
    }
    if (node == mSourceNode)
        return;
    mSourcePoint = point;
    mSourceNode = node;
    mTargetNode = -1;
    mSearch->search(node);
}

std::unique_ptr<Polyline> GridPlanner::pathTo(const Ogre::Vector3& point, float y)
{
    mTargetNode = nodeOf(point);
    const std::int32_t width = std::int32_t(mWidth);
    if (mSourceNode == -1 || mTargetNode == -1 || !mGrid->isFree(mTargetNode % width, mTargetNode / width))
        return nullptr;
    mTargetPoint = point;
    if (mTargetNode == mSourceNode)
        return std::make_unique<Polyline>(mTargetPoint, mSourcePoint);
    if (!mSearch->isReached(mTargetNode))
        return nullptr;

    const std::vector<std::int32_t> nodes = simplify(mSearch->predecessors(mTargetNode));
    std::vector<Ogre::Vector3> points;
    points.reserve(nodes.size());
    points.push_back(mTargetPoint);
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i)
        points.push_back(mGrid->cellCentre(nodes[i] % width, y, nodes[i] / width));
    points.push_back(mSourcePoint);
    return std::make_unique<Polyline>(std::move(points));
}

std::vector<std::int32_t> GridPlanner::simplify(const std::vector<std::int32_t>& nodes) const
{
    std::vector<std::int32_t> out;
    if (nodes.empty())
        return out;
    split(nodes, 0, nodes.size() - 1, out);
    if (nodes.size() > 1)
        out.push_back(nodes.back());
    return out;
}

void GridPlanner::split(const std::vector<std::int32_t>& nodes, std::size_t a, std::size_t b,
                        std::vector<std::int32_t>& out) const
{
    const std::int32_t width = std::int32_t(mWidth);
    if (a + 1 < b &&
        !mGrid->lineOfSight(nodes[a] % width, nodes[a] / width, nodes[b] % width, nodes[b] / width)) {
        const std::size_t k = (a + b) / 2;
        split(nodes, a, k, out);
        split(nodes, k, b, out);
    } else {
        out.push_back(nodes[a]);
    }
}
