#include "structure/GridPlanner.h"

#include <utility>

GridPlanner::GridPlanner(const OccupancyGrid& grid, PlannerClearance clearance)
    : mWeights(grid.getWidth() * grid.getHeight(), 4, 0), mGrid(&grid), mClearance(std::move(clearance)),
      mSearch(std::make_unique<DijkstraSearch>(mWeights, std::int32_t(grid.getWidth()))),
      mWidth(grid.getWidth())
{
    rebuildWeights();
}

namespace {

// What the planner knows of a square. A walkable square is settled once every neighbour of it is known and
// the walkable ones settled too: the squares a walk reaches from a settled square are all settled, and known.
constexpr std::uint8_t kNotWalkable = 0;
constexpr std::uint8_t kWalkable = 1;    ///< settled
constexpr std::uint8_t kUnasked = 2;     ///< free, not cleared by the grid, the scene not asked yet
constexpr std::uint8_t kQueued = 3;      ///< the same, waiting in a spread
constexpr std::uint8_t kLoose = 4;       ///< walkable by the scene's word, not settled
constexpr std::uint8_t kQueuedLoose = 5; ///< the same, waiting in a spread

bool walkable(std::uint8_t square)
{
    return square == kWalkable || square == kLoose || square == kQueuedLoose;
}

} // namespace

void GridPlanner::rebuildWeights()
{
    mWalkable = mGrid->clearSquares(mClearance.radius);
    if (mClearance.radius > 0.0 && mClearance.standsClear)
        for (std::int32_t z = 0; z < std::int32_t(mGrid->getHeight()); ++z)
            for (std::int32_t x = 0; x < std::int32_t(mWidth); ++x) {
                std::uint8_t& square = mWalkable[std::size_t(x) + std::size_t(z) * mWidth];
                if (square == kNotWalkable && mGrid->isFree(x, z))
                    square = kUnasked;
            }
    mWeights.fill(0);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    for (std::int32_t i = 0; i < nodes; ++i)
        if (mWalkable[std::size_t(i)] == kWalkable)
            addSteps(i);
    mSourceNode = -1;
    mTargetNode = -1;
    mSceneAsked = false;
}

void GridPlanner::addSteps(std::int32_t node)
{
    const std::int32_t width = std::int32_t(mWidth);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    // Directions 0 and 3, 1 and 2 are each other's way back.
    for (std::int32_t j = 0; j < 4; ++j) {
        const std::int32_t n = neighbourIndex(node, j, width, nodes);
        if (n == -1 || !walkable(mWalkable[std::size_t(n)]))
            continue;
        mWeights.at(std::uint32_t(node), std::uint32_t(j)) = mGrid->getCost(n % width, n / width) + 10;
        mWeights.at(std::uint32_t(n), std::uint32_t(3 - j)) = mGrid->getCost(node % width, node / width) + 10;
    }
}

bool GridPlanner::walkableAt(std::int32_t node)
{
    std::uint8_t& square = mWalkable[std::size_t(node)];
    if (square == kUnasked || square == kQueued) {
        const bool clear = mClearance.standsClear(
            mGrid->cellCentre(node % std::int32_t(mWidth), mClearance.height, node / std::int32_t(mWidth)));
        square = clear ? (square == kQueued ? kQueuedLoose : kLoose) : kNotWalkable;
        // Its steps to what is known to be walkable are there at once: a walk never misses a known step.
        if (clear)
            addSteps(node);
    }
    return walkable(square);
}

void GridPlanner::spread(std::vector<std::int32_t> queue)
{
    const std::int32_t width = std::int32_t(mWidth);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    while (!queue.empty()) {
        const std::int32_t node = queue.back();
        queue.pop_back();
        if (!walkableAt(node))
            continue;
        mWalkable[std::size_t(node)] = kWalkable;
        for (std::int32_t j = 0; j < 4; ++j) {
            const std::int32_t n = neighbourIndex(node, j, width, nodes);
            if (n == -1)
                continue;
            std::uint8_t& next = mWalkable[std::size_t(n)];
            if (next == kUnasked || next == kLoose) {
                next = next == kUnasked ? kQueued : kQueuedLoose;
                queue.push_back(n);
            }
        }
    }
}

void GridPlanner::prepare()
{
    if (mSceneAsked)
        return;
    mSceneAsked = true;
    if (!(mClearance.radius > 0.0) || !mClearance.standsClear)
        return;
    // The squares a walk can reach from the cleared ones: those next to a walkable square, and next to those
    // the scene finds walkable, and so on. The others (in the thick of what stands near) are asked about only
    // when a question needs them; most are never asked.
    const std::int32_t width = std::int32_t(mWidth);
    const std::int32_t nodes = std::int32_t(mWeights.width());
    std::vector<std::int32_t> queue;
    for (std::int32_t i = 0; i < nodes; ++i) {
        if (mWalkable[std::size_t(i)] != kUnasked)
            continue;
        for (std::int32_t j = 0; j < 4; ++j) {
            const std::int32_t n = neighbourIndex(i, j, width, nodes);
            if (n != -1 && mWalkable[std::size_t(n)] == kWalkable) {
                mWalkable[std::size_t(i)] = kQueued;
                queue.push_back(i);
                break;
            }
        }
    }
    spread(std::move(queue));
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
    if (node == -1 || !walkableAt(node)) {
        mSourceNode = -1;
        return;
    }
    // A walkable square no walk from the cleared squares reaches: the squares a walk reaches from it are
    // asked about before the search.
    if (mWalkable[std::size_t(node)] != kWalkable)
        spread({node});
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
    if (mSourceNode == -1 || mTargetNode == -1 || !walkableAt(mTargetNode))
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

std::vector<std::int32_t> GridPlanner::simplify(const std::vector<std::int32_t>& nodes)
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
                        std::vector<std::int32_t>& out)
{
    if (a + 1 < b && !clearWay(nodes[a], nodes[b])) {
        const std::size_t k = (a + b) / 2;
        split(nodes, a, k, out);
        split(nodes, k, b, out);
    } else {
        out.push_back(nodes[a]);
    }
}

bool GridPlanner::clearWay(std::int32_t a, std::int32_t b)
{
    const std::int32_t width = std::int32_t(mWidth);
    const OccupancyGrid::Square from{a % width, a / width}, to{b % width, b / width};
    if (mGrid->keepsClear(from, to, mClearance.radius))
        return true;
    // The scene is asked only of a way over walkable squares: one that crosses another cannot keep clear.
    return mClearance.radius > 0.0 && mClearance.passesClear &&
           mGrid->lineThrough(
               from.x, from.z, to.x, to.z,
               [this, width](std::int32_t x, std::int32_t z) { return walkableAt(x + z * width); }) &&
           mClearance.passesClear(mGrid->cellCentre(from.x, mClearance.height, from.z),
                                  mGrid->cellCentre(to.x, mClearance.height, to.z));
}

bool GridPlanner::isWalkable(std::int32_t x, std::int32_t z)
{
    prepare();
    return mGrid->isInside(x, z) && walkableAt(x + z * std::int32_t(mWidth));
}

const std::vector<std::uint8_t>& GridPlanner::walkableSquares()
{
    prepare();
    // Every square is asked about now. One found walkable joins no walk the search has made (the walks from
    // the cleared squares and from any source were asked about whole): its steps are added, and the search
    // stands.
    for (std::int32_t i = 0, nodes = std::int32_t(mWeights.width()); i < nodes; ++i)
        walkableAt(i);
    return mWalkable;
}
