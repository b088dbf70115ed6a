#pragma once

#include "AvatarBody.h"
#include "Cell.h"

#include "structure/DijkstraSearch.h"
#include "structure/FixedGrid.h"
#include "structure/Polyline.h"

#include <OgreAxisAlignedBox.h>
#include <OgreImage.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Ogre {
class SceneNode;
}

namespace qem {
class FolderWriter;

/// Whether a carried visitor can reach a point, or be carried from one point to another; if not, what keeps
/// it.
enum class Reach
{
    Reached,
    InsideSomething, ///< no visitor stands there (qem::standsInside): the body overlaps something (inside
                     ///< it, or closer than the radius), or something closed encloses the point
    OutsideCells,    ///< the point lies in no cell, and no walkable square near it has a clear step to it
    CutOff,          ///< no walkable square of the point's cell has a clear step to it (behind a wall, say)
    NoWay,           ///< the point is reached, but no walkable way joins it to where the carry starts
};
} // namespace qem

/// A passage between two cells, given by its two ends: the first end lies in the cell of lower index. The
/// ends stand at their cell's floor plus the avatar height. A plain record; the structure keeps its
/// connections by value.
class Connection
{
public:
    /// `polyline` is the connection's own leg (first end, midpoint, second end), owned by the structure's
    /// path table.
    Connection(std::int32_t firstCell, const Ogre::Vector3& firstEnd, std::int32_t secondCell,
               const Ogre::Vector3& secondEnd, const Polyline* polyline);

    /// A new "connection" element: "from" the first end, "to" the second.
    TiXmlElement* toXml() const;

    const Ogre::Vector3& getFirstEnd() const { return mFirstEnd; }
    const Ogre::Vector3& getSecondEnd() const { return mSecondEnd; }
    std::int32_t getFirstCell() const { return mFirstCell; }
    std::int32_t getSecondCell() const { return mSecondCell; }
    const Polyline* getPolyline() const { return mPolyline; }

private:
    Ogre::Vector3 mFirstEnd;
    Ogre::Vector3 mSecondEnd;
    std::int32_t mFirstCell;
    std::int32_t mSecondCell;
    const Polyline* mPolyline;
};

/// The walkable structure of an environment: cells (boxes with occupancy grids and planners), connections
/// between them, and the avatar (radius, height, step) the grids are computed for. It finds walking routes
/// across cells over a small graph: node 2i is the first end of connection i, 2i + 1 its second end, N - 2
/// the start and N - 1 the goal (N = 2 x connections + 2); its legs are grid paths inside cells and the
/// connections themselves, weighted by length (legs inside a cell count double, except a direct start-goal
/// leg).
///
/// The structure keeps "Environment.png", a top view of the whole environment, in the environment folder
/// beside its cells' images; an image there is read, a missing one rendered and written. Destroying the
/// structure leaves every image on disk, so that the next load reads them instead of computing them again;
/// deleteImageFiles removes them (through the exhibition folder's writer) when an automatic structure is
/// replaced.
///
/// Cells that cannot carry a grid, and connections with an end in no cell, are left out with a line in the
/// renderer's log; getLeftOut says which. What was left out is kept as it was written, and toXml writes it
/// back in its place, so that saving the structure loses nothing its author wrote.
class Connectivity
{
public:
    /// Reads a "connectivity" element (or the root of "structure.xml", whatever its name): "avatar", the
    /// "cell"s of "cells" and the "connection"s of "connections" (a missing element counts as none). Each
    /// connection end belongs to the first cell whose box contains it, and stands at that cell's floor plus
    /// the avatar height. `folder` is the environment folder; `environmentNode` (may be none) gives the
    /// environment's box and carries the volumes.
    Connectivity(const TiXmlElement* element, const std::string& folder, Ogre::SceneNode* environmentNode);
    /// The automatic structure: one cell "Environment" of box `cell` (one avatar height deep, its top at a
    /// visitor's eye: qem::automaticCellBox) and no connections. A box that is null or infinite gets no cell.
    Connectivity(const std::string& folder, Ogre::SceneNode* environmentNode,
                 const Ogre::AxisAlignedBox& cell, const Ogre::Vector3& avatar);
    ~Connectivity();
    Connectivity(const Connectivity&) = delete;
    Connectivity& operator=(const Connectivity&) = delete;

    /// A new "connectivity" element: "avatar", "cells", "connections" (without "structureDefined", which the
    /// environment adds). The cells and connections reading left out stand in the places they were read from.
    TiXmlElement* toXml() const;

    /// The cell, or none when the index is not below the cell count.
    Cell* getCell(std::uint32_t index) const;
    /// The connection, or none when the index is not below the connection count.
    const Connection* getConnection(std::uint32_t index) const;
    /// The index of the first cell whose box contains the point (boundaries included), or -1.
    std::int32_t cellContaining(const Ogre::Vector3& point) const;
    /// Shows or hides every cell's volume.
    void showVolumes(bool shown);

    /// Computes every cell's grid again from the collision-query service's world, and forgets the legs
    /// between connection ends and the start and goal cells, so that the next route computes them anew.
    void rebuild();

    /// Works out what routes are planned on: the cells' walkable squares, for which the planners ask the
    /// collision-query service's world about the squares near what blocks them, and the legs between
    /// connection ends. The first route asked for after the structure was made or rebuilt does it, so that
    /// the scene stands whole (the items in it) when it is asked; nothing when it is done already.
    void prepareRoutes();

    /// Sets the leg between nodes a and b: the polyline walks from a to b (its reverse from b to a), weighing
    /// trunc(length x factor x 100). No polyline removes the leg (weight 0; the old paths stay unused).
    void setLeg(std::unique_ptr<Polyline> polyline, std::int32_t a, std::int32_t b, int factor);
    /// Makes `goal` the goal of the next routes and computes its legs; nothing when it is the goal already.
    void setGoal(const Ogre::Vector3& goal);
    /// The walking route from `start` to the goal: the legs along the shortest route joined one after another
    /// (so each joint point appears twice). None when the start or the goal lies in no cell or on a square
    /// the planners do not walk, or no route joins them: a visitor is never led through what stands between.
    /// The caller owns it.
    std::unique_ptr<Polyline> findRoute(const Ogre::Vector3& start);

    /// The way a visitor is led or carried from `start` to `goal`, which never enters what stands in the
    /// way: a route (findRoute's where it finds one) whose every leg the avatar's body passes in the
    /// collision-query service's world (qem::carriedAlong). Where the start or the goal lies off the squares
    /// the planners walk, in no cell, or no route joins them exactly, the route between the walkable points
    /// nearest to them that one joins (the start's taken, among equally near ones, nearest the goal), with
    /// the short steps from the start and to the goal, which the body passes too. None when no such way
    /// exists; then `whyNone`, when given, says why in a sentence for the log, as the search found it: what
    /// keeps the body from the goal (reach), that no walkable square has a clear way from the start, or
    /// that no route joins the squares near them. The caller owns the way.
    std::unique_ptr<Polyline> walkableRoute(const Ogre::Vector3& start, const Ogre::Vector3& goal,
                                            std::string* whyNone = nullptr);

    /// The walking routes from `start` to each of `goals`, in order, as the planners find them, with one grid
    /// search from `start` for them all: a goal in the start's cell takes its path from that search, and one
    /// in another cell the route across the connections to the nearest (by the legs' weights) of its cell's
    /// connection ends, then the path from there, one search from each such end whatever the number of
    /// goals. A point lies in the cell whose box contains it, or else in the first whose ground plan does. A
    /// goal no route reaches, and every goal when the start lies in no cell, gets none. Unlike walkableRoute,
    /// no route is checked against the collision world, nor replaced by one from a nearby point.
    std::vector<std::unique_ptr<Polyline>> routesFrom(const Ogre::Vector3& start,
                                                      const std::vector<Ogre::Vector3>& goals);

    /// Whether a carried visitor can reach `point`, where it stands clear, by a short straight step from one
    /// of the walkable points near it (those walkableRoute tries); if not, why (never NoWay).
    qem::Reach reach(const Ogre::Vector3& point);
    /// The walkable points near `point` from which reach finds it reached, nearest first: none where it is
    /// not.
    std::vector<Ogre::Vector3> stepsTo(const Ogre::Vector3& point);
    /// The walkable point nearest `point` (among those walkableRoute tries) at `point`'s height where the
    /// carried body stands clear of everything; none where no such point lies near.
    std::optional<Ogre::Vector3> clearPlaceNear(const Ogre::Vector3& point);

    /// The avatar's size, as the body tests take it.
    qem::BodySize bodySize() const { return {mAvatar.y, mAvatar.x, mAvatar.z}; }

    /// The full paths of its images: "Environment.png" and every cell's images, in the environment folder.
    std::vector<std::string> imageFiles() const;
    /// The full paths of the images of an automatic structure whose environment folder is `folder`.
    static std::vector<std::string> automaticImageFiles(const std::string& folder);
    /// Removes "Environment.png" and every cell's images from the environment folder, through `files`.
    void deleteImageFiles(qem::FolderWriter& files) const;

    /// The route node of a connection end.
    static std::int32_t nodeOf(std::int32_t connection, bool secondEnd) { return 2 * connection + secondEnd; }

    std::uint32_t getCellCount() const { return std::uint32_t(mCells.size()); }
    std::uint32_t getConnectionCount() const { return std::uint32_t(mConnections.size()); }
    /// 2 x connections + 2: the route graph's nodes, the size of its weight and path tables.
    std::uint32_t getNodeCount() const { return mWeights->width(); }
    const Ogre::Vector3& getAvatar() const { return mAvatar; }
    const Ogre::AxisAlignedBox& getEnvironmentBox() const { return *mEnvironmentBox; }
    const Ogre::Image& getMapImage() const { return mMapImage; }
    const std::string& getMapImagePath() const { return mMapImagePath; }
    /// What reading the element left out, one line each ("the cell \"Bad\" cannot be used: ...", "the
    /// connection from (20, 1, 2) to (5.5, 1, 2): the first end lies in no cell.").
    const std::vector<std::string>& getLeftOut() const { return mLeftOut; }
    std::int32_t getStartCell() const { return mStartCell; }
    std::int32_t getGoalCell() const { return mGoalCell; }
    /// The leg from node a to node b, or none; its weight (0 when there is no leg). The legs between
    /// connection ends are there once routes are prepared (prepareRoutes).
    const Polyline* getPath(std::int32_t a, std::int32_t b) const;
    std::int32_t getWeight(std::int32_t a, std::int32_t b) const;

private:
    /// An element reading left out, with its place among the elements of its kind.
    struct Kept
    {
        std::size_t place;
        std::unique_ptr<TiXmlNode> element;
    };

    void setUpMap(const std::string& folder, Ogre::SceneNode* environmentNode);
    /// Logs and keeps a line about what reading left out, and keeps a copy of `element` at `place` of `kept`.
    void leaveOut(const std::string& what, std::vector<Kept>& kept, std::size_t place,
                  const TiXmlElement& element);
    void setUpRoutes(std::uint32_t connections);
    void addConnection(std::int32_t firstCell, const Ogre::Vector3& firstEnd, std::int32_t secondCell,
                       const Ogre::Vector3& secondEnd);
    void computeConnectionLegs();
    /// Legs to `node`, whose point is the cell's planner source now, from the ends in `cell` of the
    /// connections from `firstConnection` on: the first end when it lies there, otherwise (or also, with
    /// `bothEnds`) the second.
    void legsToEndsIn(std::int32_t cell, std::int32_t node, std::uint32_t firstConnection, bool bothEnds);
    void clearLegsOf(std::int32_t node);
    /// The cell whose box contains `point`, or else the first whose ground plan does; -1 for none.
    std::int32_t cellUnder(const Ogre::Vector3& point) const;
    /// Walkable points near `point` that a route may start or end at, nearest first (equally near ones
    /// nearest `towards`): `point` itself on a walkable square of a cell, then the centres, at a visitor's
    /// eye height, of the nearest walkable squares of each region of walkable squares in its cell (in every
    /// cell when it lies in none).
    std::vector<Ogre::Vector3> walkablePointsNear(const Ogre::Vector3& point, const Ogre::Vector3& towards);
    /// reach: with `from`, also every walkable point near `point` (nearest `towards` first among equally
    /// near ones) with a clear step to it, nearest first.
    qem::Reach approach(const Ogre::Vector3& point, const Ogre::Vector3& towards,
                        std::vector<Ogre::Vector3>* from);

    std::vector<std::unique_ptr<Cell>> mCells;
    std::unique_ptr<PolylineGrid> mPaths;
    std::vector<Connection> mConnections;
    std::unique_ptr<IntGrid> mWeights;
    std::unique_ptr<DijkstraSearch> mRouteSearch;
    std::unique_ptr<Ogre::AxisAlignedBox> mEnvironmentBox;
    Ogre::Image mMapImage;
    Ogre::Vector3 mStartPoint = Ogre::Vector3::ZERO;
    std::int32_t mStartCell = -1;
    Ogre::Vector3 mAvatar = Ogre::Vector3::ZERO;
    Ogre::Vector3 mGoalPoint = Ogre::Vector3::ZERO;
    std::int32_t mGoalCell = -1;
    bool mRoutesPrepared = false;
    std::string mMapImagePath;
    std::vector<std::string> mLeftOut;
    std::vector<Kept> mKeptCells, mKeptConnections;
};

/// The structure of "structure.xml" in the environment folder, which counts as defined by the author. None
/// when there is no such file (`error` empty) or when it is not well-formed XML with a root element (`error`
/// says why). Cells and connections it leaves out reach the author as one error report naming the file
/// (qem::reportError).
namespace qem {
std::unique_ptr<Connectivity> readStructureFile(const std::string& folder, Ogre::SceneNode* environmentNode,
                                                std::string& error);

/// The files of an author's structure lying in `folder`, relative to it: "structure.xml", the map picture
/// "Environment.png" and each of its cells' images ("<cell>.bmp" and "<cell>.png"), those that are there;
/// none without a readable "structure.xml". A model imported as the environment brings them along.
std::vector<std::string> structureFiles(const std::string& folder);

/// When reading `structure` left something out, one error report (qem::reportError): `heading` (translated)
/// and a line for each part left out.
void reportLeftOut(const Connectivity& structure, const std::string& heading);
} // namespace qem
