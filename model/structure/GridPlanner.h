#pragma once

#include "structure/DijkstraSearch.h"
#include "structure/FixedGrid.h"
#include "structure/OccupancyGrid.h"
#include "structure/Polyline.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Walking paths across one occupancy grid: a search over the 4-neighbourhood of the squares from a source
/// square, kept between requests, so that many paths to one source cost one search. Stepping onto a free
/// square costs its clearance cost + 10; blocked squares have no edges.
class GridPlanner
{
public:
    /// Plans over `grid` (not owned; it must outlive the planner).
    explicit GridPlanner(const OccupancyGrid& grid);
    GridPlanner(const GridPlanner&) = delete;
    GridPlanner& operator=(const GridPlanner&) = delete;

    /// Takes the step weights from the grid's current costs and forgets the source and the target, so that
    /// the next setSource searches again. Run it whenever the grid has been computed again.
    void rebuildWeights();

    /// Searches from the square of `point` when it is free and differs from the current source square; a
    /// point in the source square keeps the earlier source point. A point outside the grid or on a blocked
    /// square leaves no source.
    void setSource(const Ogre::Vector3& point);

    /// The path from `point` to the source point: `point`, the centres at height `y` of the squares left
    /// after simplification by line of sight, the source point. None when there is no source, the point lies
    /// outside the grid or on a blocked square, or the search did not reach its square.
    std::unique_ptr<Polyline> pathTo(const Ogre::Vector3& point, float y);

    /// `nodes` reduced to the first and last node and, between them, only the nodes needed so that every
    /// consecutive pair sees each other on the grid or was adjacent in `nodes` (each stretch is halved until
    /// it does).
    std::vector<std::int32_t> simplify(const std::vector<std::int32_t>& nodes) const;

    std::int32_t getSourceNode() const { return mSourceNode; }
    std::int32_t getTargetNode() const { return mTargetNode; }
    const Ogre::Vector3& getSourcePoint() const { return mSourcePoint; }
    const IntGrid& getWeights() const { return mWeights; }
    const DijkstraSearch& getSearch() const { return *mSearch; }

private:
    std::int32_t nodeOf(const Ogre::Vector3& point) const;
    void split(const std::vector<std::int32_t>& nodes, std::size_t a, std::size_t b,
               std::vector<std::int32_t>& out) const;

    IntGrid mWeights;
    const OccupancyGrid* mGrid;
    std::unique_ptr<DijkstraSearch> mSearch;
    Ogre::Vector3 mSourcePoint = Ogre::Vector3::ZERO;
    std::int32_t mSourceNode = -1;
    Ogre::Vector3 mTargetPoint = Ogre::Vector3::ZERO;
    std::int32_t mTargetNode = -1;
    std::uint32_t mWidth;
};
