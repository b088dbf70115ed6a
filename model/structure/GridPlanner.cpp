#include "structure/GridPlanner.h"

#include <utility>

GridPlanner::GridPlanner(const OccupancyGrid& grid, PlannerClearance clearance)
    : mWeights(grid.getWidth() * grid.getHeight(), 4, 0), mGrid(&grid), mClearance(std::move(clearance)),
      mSearch(std::make_unique<DijkstraSearch>(mWeights, std::int32_t(grid.getWidth()))),
      mWidth(grid.getWidth())
{
    rebuildWeights();
}

void GridPlanner::rebuildWeights()
{
    takeWalkable(false);
    mSceneAsked = false;
}

void GridPlanner::takeWalkable(bool askScene)
{
    mWalkable = mGrid->clearSquares(mClearance.radius);
    if (askScene && mClearance.radius > 0.0 && mClearance.standsClear) {
        for (std::int32_t z = 0; z < std::int32_t(mGrid->getHeight()); ++z)
            for (std::int32_t x = 0; x < std::int32_t(mWidth); ++x) {
                std::uint8_t& square = mWalkable[std::size_t(x) + std::size_t(z) * mWidth];
                if (!square && mGrid->isFree(x, z))
                    square = mClearance.standsClear(mGrid->cellCentre(x, mClearance.height, z));
            }
    }
    mWeights.fill(0);
    const std::int32_t width = std::int32_t(mWidth);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    for (std::int32_t i = 0; i < nodes; ++i) {
        if (!mWalkable[std::size_t(i)])
            continue;
        for (std::int32_t j = 0; j < 4; ++j) {
            const std::int32_t n = neighbourIndex(i, j, width, nodes);
            if (n != -1 && mWalkable[std::size_t(n)])
                mWeights.at(std::uint32_t(i), std::uint32_t(j)) = mGrid->getCost(n % width, n / width) + 10;
        }
    }
    mSourceNode = -1;
    mTargetNode = -1;
}

void GridPlanner::prepare()
{
    if (mSceneAsked)
        return;
    mSceneAsked = true;
    if (mClearance.radius > 0.0 && mClearance.standsClear)
        takeWalkable(true);
}

std::int32_t GridPlanner::nodeOf(const Ogre::Vector3& point) const
{
    const std::int32_t x = mGrid->columnOf(point.x);
    const std::int32_t z = mGrid->rowOf(point.z);
    return x == -1 || z == -1 ? -1 : x + z * std::int32_t(mWidth);
}

void GridPlanner::setSource(const Ogre::Vector3& point)
{
    prepare();
    const std::int32_t node = nodeOf(point);
    if (node == -1 || !mWalkable[std::size_t(node)]) {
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
    prepare();
    mTargetNode = nodeOf(point);
    const std::int32_t width = std::int32_t(mWidth);
    if (mSourceNode == -1 || mTargetNode == -1 || !mWalkable[std::size_t(mTargetNode)])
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
    if (a + 1 < b && !clearWay(nodes[a], nodes[b])) {
        const std::size_t k = (a + b) / 2;
        split(nodes, a, k, out);
        split(nodes, k, b, out);
    } else {
        out.push_back(nodes[a]);
    }
}

bool GridPlanner::clearWay(std::int32_t a, std::int32_t b) const
{
    const std::int32_t width = std::int32_t(mWidth);
    const OccupancyGrid::Square from{a % width, a / width}, to{b % width, b / width};
    if (mGrid->keepsClear(from, to, mClearance.radius))
        return true;
    // The scene is asked only of a way over walkable squares: one that crosses another cannot keep clear.
    return mClearance.radius > 0.0 && mClearance.passesClear &&
           mGrid->lineThrough(from.x, from.z, to.x, to.z, mWalkable) &&
           mClearance.passesClear(mGrid->cellCentre(from.x, mClearance.height, from.z),
                                  mGrid->cellCentre(to.x, mClearance.height, to.z));
}

bool GridPlanner::isWalkable(std::int32_t x, std::int32_t z)
{
    prepare();
    return mGrid->isInside(x, z) && mWalkable[std::size_t(x) + std::size_t(z) * mWidth];
}

const std::vector<std::uint8_t>& GridPlanner::walkableSquares()
{
    prepare();
    return mWalkable;
}
