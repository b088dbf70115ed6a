#pragma once

#include "structure/DijkstraSearch.h"
#include "structure/FixedGrid.h"
#include "structure/OccupancyGrid.h"
#include "structure/Polyline.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// What a planner keeps clear of what stands in the way, and how it asks the scene where the grid alone
/// cannot tell.
struct PlannerClearance
{
    /// The radius kept clear, metres; none when not positive.
    double radius = 0.0;
    /// The height of the points asked about below (a visitor's eye over the grid's floor).
    float height = 0.0f;
    /// Whether a body standing at the point touches nothing. Asked, once the planner is first used, of the
    /// free squares that the grid alone does not clear (it cannot tell where in a blocked square what blocks
    /// it stands, and so takes the nearest corner); none: those squares stay unwalkable.
    std::function<bool(const Ogre::Vector3&)> standsClear;
    /// Whether a body going straight between the points touches nothing. Asked of the straight stretches
    /// that the grid alone does not clear; none: those stretches are not taken.
    std::function<bool(const Ogre::Vector3&, const Ogre::Vector3&)> passesClear;
};

/// Walking paths across one occupancy grid: a search over the 4-neighbourhood of the squares from a source
/// square, kept between requests, so that many paths to one source cost one search. Stepping onto a walkable
/// square costs its clearance cost + 10; other squares have no edges.
///
/// The walkable squares are the free ones, or, for a planner that keeps a body of some radius clear of what
/// it passes, those whose centre keeps that radius from every blocked square and from the grid's outside
/// (OccupancyGrid::clearSquares) and those the scene says a body stands clear on; such a planner's paths
/// keep the radius clear all along, their straight stretches too (OccupancyGrid::keepsClear, or the scene's
/// word), from the first square's centre to the last one's. The scene is asked, once the planner is first
/// used after it was made or its weights rebuilt (when what stands in it has come in), about the squares
/// a walk from the cleared ones can reach; about any other square when a question first needs it (a source
/// there, and then the squares a walk from it reaches; a target, a straight stretch or a question of
/// walkability there). Each square is asked once; the answers are those of asking about every square.
class GridPlanner
{
public:
    /// Plans over `grid` (not owned; it must outlive the planner), keeping `clearance` clear.
    explicit GridPlanner(const OccupancyGrid& grid, PlannerClearance clearance = {});
    GridPlanner(const GridPlanner&) = delete;
    GridPlanner& operator=(const GridPlanner&) = delete;

    /// Takes the step weights from the grid's current costs and forgets the source and the target, so that
    /// the next setSource searches again; the scene is asked again at the next use. Run it whenever the grid
    /// has been computed again.
    void rebuildWeights();

    /// Searches from the square of `point` when it is walkable and differs from the current source square; a
    /// point in the source square keeps the earlier source point. A point outside the grid or on a square
    /// that is not walkable leaves no source.
    void setSource(const Ogre::Vector3& point);

    /// The path from `point` to the source point: `point`, the centres at height `y` of the squares left
    /// after simplification by line of sight (by clear ways, with a clearance), the source point. None when
    /// there is no source, the point lies outside the grid or on a square that is not walkable, or the
    /// search did not reach its square.
    std::unique_ptr<Polyline> pathTo(const Ogre::Vector3& point, float y);

    /// `nodes` reduced to the first and last node and, between them, only the nodes needed so that every
    /// consecutive pair sees each other on the grid (with a clearance: the straight way between their centres
    /// keeps it) or was adjacent in `nodes` (each stretch is halved until it does).
    std::vector<std::int32_t> simplify(const std::vector<std::int32_t>& nodes);

    /// Whether the square (x, z) is walkable: inside the grid and free, or clear with a clearance.
    bool isWalkable(std::int32_t x, std::int32_t z);
    /// The walkable squares, one byte a square, row by row, non-zero for walkable
    /// (OccupancyGrid::nearestSquares takes them). Asks the scene about every square it was not asked about
    /// yet.
    const std::vector<std::uint8_t>& walkableSquares();

    std::int32_t getSourceNode() const { return mSourceNode; }
    std::int32_t getTargetNode() const { return mTargetNode; }
    const Ogre::Vector3& getSourcePoint() const { return mSourcePoint; }
    const IntGrid& getWeights() const { return mWeights; }
    const DijkstraSearch& getSearch() const { return *mSearch; }

private:
    /// The steps between the walkable square `node` and its walkable neighbours, both ways.
    void addSteps(std::int32_t node);
    /// Whether square `node` is walkable, the scene asked when it was not yet (with the steps of a square it
    /// finds walkable).
    bool walkableAt(std::int32_t node);
    /// Settles the squares of `queue` (marked queued): asks the scene about them, and queues the neighbours
    /// of those that are walkable which are not settled, until none is left.
    void spread(std::vector<std::int32_t> queue);
    /// Once after the weights were rebuilt: asks the scene about the free squares the grid does not clear
    /// that a walk from the cleared squares reaches.
    void prepare();
    bool clearWay(std::int32_t a, std::int32_t b);
    std::int32_t nodeOf(const Ogre::Vector3& point) const;
    void split(const std::vector<std::int32_t>& nodes, std::size_t a, std::size_t b,
               std::vector<std::int32_t>& out);

    IntGrid mWeights;
    const OccupancyGrid* mGrid;
    PlannerClearance mClearance;
    /// What is known of each square, row by row: not walkable (0), walkable (non-zero: 1, 4, 5), or free but
    /// not cleared by the grid with the scene not asked yet (2, 3). The scene is asked when a question first
    /// needs a square (simplify's too).
    std::vector<std::uint8_t> mWalkable;
    bool mSceneAsked = false;
    std::unique_ptr<DijkstraSearch> mSearch;
    Ogre::Vector3 mSourcePoint = Ogre::Vector3::ZERO;
    std::int32_t mSourceNode = -1;
    Ogre::Vector3 mTargetPoint = Ogre::Vector3::ZERO;
    std::int32_t mTargetNode = -1;
    std::uint32_t mWidth;
};
