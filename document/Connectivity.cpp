/*
 * Holds the walkable structure: the cells, the connections between them, and a weighted route
 * graph whose nodes are the two ends of each connection plus a start node and a goal node, the
 * last two. Connection legs are laid once, lazily, by prepareRoutes. setGoal and findRoute then
 * lay the legs of the goal and the start inside their cells, and a graph search from the goal
 * gives the route. The graph's weights and paths are shared by every query, so a query rewrites
 * the start or goal legs that the one before it laid. rebuild makes all of them stale. Elements
 * that cannot be used are left out, logged and kept, so that toXml writes them back in their
 * places.
 */
#include "Connectivity.h"

#include "ErrorReport.h"
#include "FolderWriter.h"
#include "NameCheck.h"
#include "NumberText.h"
#include "SceneHelpers.h"
#include "StructureFiles.h"
#include "XmlRead.h"

#include <OgreSceneNode.h>
#include <tinyxml.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

// The environment's top view, written next to the structure file. A cell named after the
// environment has a stem that makes its top view this same file.
const std::string kMapImage = "Environment.png";

// Hundredths of a metre times `factor`, cut to a whole number. For example, a 3.456 m leg with
// factor 2 gives 691.2, which becomes 691. A length too large for an int32, or one that is not a
// number (the comparison fails), gives the largest int32. A negative product gives 0.
std::int32_t legWeight(double length, int factor)
{
    const double weight = std::trunc(length * factor * 100);
    if (!(weight < double(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return weight > 0 ? std::int32_t(weight) : 0;
}

std::string describe(const Ogre::Vector3& point)
{
    return "(" + qem::formatGeneral(point.x) + ", " + qem::formatGeneral(point.y) + ", " +
           qem::formatGeneral(point.z) + ")";
}

/// What keeps a carried visitor from `point`, in a sentence for the log.
std::string unreachedText(qem::Reach reach, const Ogre::Vector3& point)
{
    // Reached and NoWay have no sentence of their own and fall through to the general one below.
    switch (reach) {
    case qem::Reach::InsideSomething:
        return "the point " + describe(point) +
               " lies inside something, or closer to it than the avatar's radius.";
    case qem::Reach::OutsideCells:
        return "the point " + describe(point) +
               " lies in no cell, and no walkable square has a clear way to it.";
    case qem::Reach::CutOff:
        return "the point " + describe(point) +
               " has no walkable square of its cell with a clear way to it (it lies behind a wall).";
    case qem::Reach::Reached:
    case qem::Reach::NoWay:
        break;
    }
    return "no walkable way leads to the point " + describe(point) + ".";
}

} // namespace

// ---- Connection -------------------------------------------------------------------------------------------

Connection::Connection(std::int32_t firstCell, const Ogre::Vector3& firstEnd, std::int32_t secondCell,
                       const Ogre::Vector3& secondEnd, const Polyline* polyline)
    : mFirstEnd(firstEnd), mSecondEnd(secondEnd), mFirstCell(firstCell), mSecondCell(secondCell),
      mPolyline(polyline)
{
}

// Only the two ends are written. The cells are found again from the ends when the structure is
// read back, and the polyline is laid again.
TiXmlElement* Connection::toXml() const
{
    auto* element = new TiXmlElement("connection");
    element->LinkEndChild(vectorToXml("from", mFirstEnd));
    element->LinkEndChild(vectorToXml("to", mSecondEnd));
    return element;
}

// ---- Connectivity: making and writing ---------------------------------------------------------------------

Connectivity::Connectivity(const TiXmlElement* element, const std::string& folder,
                           Ogre::SceneNode* environmentNode)
{
    // An absent "avatar" element still reaches vectorFromXml, as a null element.
    mAvatar = vectorFromXml(element ? element->FirstChildElement("avatar") : nullptr);
    setUpMap(folder, environmentNode);

    const TiXmlElement* cells = element ? element->FirstChildElement("cells") : nullptr;
    // `place` counts every "cell" element, including those left out, so that a kept element
    // returns to the same position among its siblings when written.
    std::size_t place = 0;
    for (const TiXmlElement* cell = cells ? cells->FirstChildElement("cell") : nullptr; cell;
         cell = cell->NextSiblingElement("cell"), ++place) {
        try {
            // Cells are made before any connection is read, because a connection's ends are looked
            // up in the cells that could be made.
            mCells.push_back(std::make_unique<Cell>(cell, folder, environmentNode, mAvatar));
        } catch (const std::invalid_argument& e) {
            leaveOut(e.what(), mKeptCells, place, *cell);
        }
    }

    // A connection needs a cell at each end to stand on; one without is left out before the route graph is
    // sized, so that the graph's nodes stay two per connection.
    struct Ends
    {
        Ogre::Vector3 from, to;
        std::int32_t fromCell, toCell;
    };
    std::vector<Ends> usable;
    const TiXmlElement* connections = element ? element->FirstChildElement("connections") : nullptr;
    place = 0;
    for (const TiXmlElement* connection = connections ? connections->FirstChildElement("connection")
                                                      : nullptr;
         connection; connection = connection->NextSiblingElement("connection"), ++place) {
        Ends ends;
        ends.from = vectorFromXml(connection->FirstChildElement("from"));
        ends.to = vectorFromXml(connection->FirstChildElement("to"));
        ends.fromCell = cellContaining(ends.from);
        ends.toCell = cellContaining(ends.to);
        if (ends.fromCell == -1 || ends.toCell == -1) {
            leaveOut("the connection from " + describe(ends.from) + " to " + describe(ends.to) + ": " +
                         (ends.fromCell == -1 ? "the first" : "the second") + " end lies in no cell.",
                     mKeptConnections, place, *connection);
            continue;
        }
        usable.push_back(ends);
    }

    // The graph is sized only after the usable connections are counted, since its node count
    // follows from theirs.
    setUpRoutes(std::uint32_t(usable.size()));
    for (const Ends& ends : usable)
        addConnection(ends.fromCell, ends.from, ends.toCell, ends.to);
}

Connectivity::Connectivity(const std::string& folder, Ogre::SceneNode* environmentNode,
                           const Ogre::AxisAlignedBox& cell, const Ogre::Vector3& avatar)
    : mAvatar(avatar)
{
    setUpMap(folder, environmentNode);
    // An environment without a finite bounding box gets no cell, but still gets a route graph with
    // only its start and goal nodes.
    if (cell.isFinite()) {
        try {
            mCells.push_back(std::make_unique<Cell>(cell, folder, environmentNode, avatar));
        } catch (const std::invalid_argument& e) {
            qem::logStructure(std::string("No automatic cell: ") + e.what());
        }
    } else {
        qem::logStructure("No automatic cell: there is no ground to stand on.");
    }
    setUpRoutes(0);
}

Connectivity::~Connectivity() = default;

void Connectivity::setUpMap(const std::string& folder, Ogre::SceneNode* environmentNode)
{
    // The map's box is the bounding box of the whole environment node, which is not the same as
    // any cell's box.
    mEnvironmentBox = std::make_unique<Ogre::AxisAlignedBox>(getNodeBoundingBox(environmentNode));
    mMapImagePath = qem::fileInFolder(folder, kMapImage);
    mMapImage = qem::topViewImage(environmentNode ? environmentNode->getCreator() : nullptr, mMapImagePath,
                                  *mEnvironmentBox);
}

void Connectivity::leaveOut(const std::string& what, std::vector<Kept>& kept, std::size_t place,
                            const TiXmlElement& element)
{
    qem::logStructure("Left out " + what);
    mLeftOut.push_back(what);
    // The element is cloned, so the kept copy outlives the document it was read from.
    kept.push_back({place, std::unique_ptr<TiXmlNode>(element.Clone())});
}

void Connectivity::setUpRoutes(std::uint32_t connections)
{
    // The reserve keeps the Connections from moving while addConnection appends them, so addresses
    // handed out by getConnection stay put.
    mConnections.clear();
    mConnections.reserve(connections);
    // Two nodes per connection, plus the start node (nodes - 2) and the goal node (nodes - 1). For
    // example, three connections make an 8 x 8 weight matrix.
    const std::uint32_t nodes = 2 * connections + 2;
    mWeights = std::make_unique<IntGrid>(nodes, nodes, 0);
    mPaths = std::make_unique<PolylineGrid>(nodes, nodes);
    mRouteSearch = std::make_unique<DijkstraSearch>(*mWeights, DijkstraSearch::denseMode);
}

void Connectivity::addConnection(std::int32_t fromCell, const Ogre::Vector3& from, std::int32_t toCell,
                                 const Ogre::Vector3& to)
{
    // Each end stands at its cell's floor plus the avatar height, but never outside its cell (an avatar
    // taller than the cell): an end written outside would lie in no cell when the structure is read back.
    // The end in the lower cell comes first, and ends in one cell keep their order, so that the structure
    // written reads back as it was.
    const auto endIn = [this](std::int32_t cell, Ogre::Vector3 end) {
        // For example, a cell from y = 0 to y = 3 with an avatar 1.7 high puts the end at 1.7; a
        // cell only 1.5 high puts it at 1.5.
        const Cell& c = *mCells[std::size_t(cell)];
        end.y = std::clamp(c.getMinimum().y + mAvatar.y, c.getMinimum().y, c.getMaximum().y);
        return end;
    };
    const Ogre::Vector3 fromEnd = endIn(fromCell, from), toEnd = endIn(toCell, to);
    // "Lower" means lower index. When both ends lie in one cell, from stays first.
    const bool fromFirst = fromCell <= toCell;
    const std::int32_t firstCell = fromFirst ? fromCell : toCell;
    const std::int32_t secondCell = fromFirst ? toCell : fromCell;
    const Ogre::Vector3& firstEnd = fromFirst ? fromEnd : toEnd;
    const Ogre::Vector3& secondEnd = fromFirst ? toEnd : fromEnd;

    const std::int32_t i = std::int32_t(mConnections.size());
    // The leg over the connection is a straight three-point line through its midpoint. It has
    // factor 1, where legs inside cells have factor 2, so a metre across a connection counts half
    // a metre of walking in a cell.
    setLeg(std::make_unique<Polyline>(
               std::vector<Ogre::Vector3>{firstEnd, (firstEnd + secondEnd) / 2, secondEnd}),
           nodeOf(i, false), nodeOf(i, true), 1);
    // The Connection keeps a pointer to the polyline that mPaths holds for its forward leg, so
    // replacing that path would leave the pointer pointing at the old polyline.
    mConnections.emplace_back(firstCell, firstEnd, secondCell, secondEnd,
                              mPaths->get(std::uint32_t(nodeOf(i, false)), std::uint32_t(nodeOf(i, true))));
}

TiXmlElement* Connectivity::toXml() const
{
    // `count` elements that `write`(i) makes, with the kept ones in their places among them.
    const auto list = [](const char* name, std::size_t count, const std::vector<Kept>& kept,
                         const auto& write) {
        // Walks positions one by one. A kept element takes its recorded place, and any kept
        // elements left after all `count` are written go at the end. For example, with count 2 and
        // one kept element at place 1, the order is write(0), kept, write(1).
        auto* parent = new TiXmlElement(name);
        auto next = kept.begin();
        for (std::size_t written = 0, place = 0; written < count || next != kept.end(); ++place) {
            if (next != kept.end() && (next->place == place || written == count))
                parent->LinkEndChild((next++)->element->Clone());
            else
                parent->LinkEndChild(write(written++));
        }
        return parent;
    };
    auto* element = new TiXmlElement("connectivity");
    element->LinkEndChild(vectorToXml("avatar", mAvatar));
    element->LinkEndChild(
        list("cells", mCells.size(), mKeptCells, [this](std::size_t i) { return mCells[i]->toXml(); }));
    element->LinkEndChild(list("connections", mConnections.size(), mKeptConnections,
                               [this](std::size_t i) { return mConnections[i].toXml(); }));
    return element;
}

std::vector<std::string> Connectivity::imageFiles() const
{
    // The map comes first. Duplicates are dropped, since cells whose names share a stem share
    // image files.
    std::vector<std::string> files{mMapImagePath};
    for (const auto& cell : mCells)
        for (const std::string& file : cell->imageFiles())
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
    return files;
}

std::vector<std::string> Connectivity::automaticImageFiles(const std::string& folder)
{
    // The map and the one cell, named after the environment: its top view is the map's file.
    return {qem::fileInFolder(folder, kMapImage),
            qem::fileInFolder(folder, qem::fileStem(Cell::automaticName) + ".bmp")};
}

void Connectivity::deleteImageFiles(qem::FolderWriter& files) const
{
    // Only images the writer can express relative to its folder are removed; any other path is
    // skipped.
    for (const std::string& image : imageFiles())
        if (const std::optional<std::string> relative = files.relativeOf(image))
            files.removeFile(*relative);
}

// ---- Connectivity: queries ------------------------------------------------------------------------------

Cell* Connectivity::getCell(std::uint32_t index) const
{
    return index < mCells.size() ? mCells[index].get() : nullptr;
}

const Connection* Connectivity::getConnection(std::uint32_t index) const
{
    return index < mConnections.size() ? &mConnections[index] : nullptr;
}

std::int32_t Connectivity::cellContaining(const Ogre::Vector3& point) const
{
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i]->contains(point))
            return std::int32_t(i);
    }
    return -1;
}

void Connectivity::showVolumes(bool shown)
{
    for (const auto& cell : mCells)
        cell->setVolumeVisible(shown);
}

const Polyline* Connectivity::getPath(std::int32_t a, std::int32_t b) const
{
    // The indices are graph nodes, not cells, and are not checked against the node count.
    return mPaths->get(std::uint32_t(a), std::uint32_t(b));
}

std::int32_t Connectivity::getWeight(std::int32_t a, std::int32_t b) const
{
    return mWeights->at(std::uint32_t(a), std::uint32_t(b));
}

// ---- Connectivity: routes ---------------------------------------------------------------------------------

void Connectivity::rebuild()
{
    // Each cell's update recomputes its grid and planner, so every leg laid on the old grids is
    // stale. Routes are prepared again on the next query, and the start and goal must be set
    // again.
    for (const auto& cell : mCells)
        cell->update();
    mRoutesPrepared = false;
    mStartCell = -1;
    mGoalCell = -1;
}

void Connectivity::prepareRoutes()
{
    if (mRoutesPrepared)
        return;
    mRoutesPrepared = true;
    // Preparing connection legs moves each cell's planner source, so the goal leg's source no
    // longer stands either.
    computeConnectionLegs();
    // The legs to and from the last goal were planned on what the cells walked before.
    mGoalCell = -1;
}

void Connectivity::setLeg(std::unique_ptr<Polyline> polyline, std::int32_t a, std::int32_t b, int factor)
{
    const auto ua = std::uint32_t(a), ub = std::uint32_t(b);
    // A missing leg is written as weight 0 both ways, the same value clearLegsOf writes, and the
    // old path stays in mPaths unused.
    if (!polyline) {
        mWeights->at(ua, ub) = 0;
        mWeights->at(ub, ua) = 0;
        return;
    }
    const std::int32_t weight = legWeight(polyline->getLength(), factor);
    // The reversed copy is made before the polyline is moved into the forward slot.
    mPaths->set(ub, ua, polyline->reversed());
    mPaths->set(ua, ub, std::move(polyline));
    mWeights->at(ua, ub) = weight;
    mWeights->at(ub, ua) = weight;
}

void Connectivity::clearLegsOf(std::int32_t node)
{
    // The paths stay in mPaths; only the weights are cleared.
    for (std::uint32_t other = 0, nodes = getNodeCount(); other < nodes; ++other) {
        mWeights->at(std::uint32_t(node), other) = 0;
        mWeights->at(other, std::uint32_t(node)) = 0;
    }
}

void Connectivity::legsToEndsIn(std::int32_t cell, std::int32_t node, std::uint32_t firstConnection,
                                bool bothEnds)
{
    Cell& in = *mCells[std::size_t(cell)];
    const float height = mAvatar.y;
    // Each leg is planned from the cell's current planner source, so the caller must set that
    // source at `node`'s point first. The leg gets factor 2. For a connection with both ends in
    // this cell, its second end is linked only when `bothEnds` is set.
    for (std::uint32_t j = firstConnection; j < getConnectionCount(); ++j) {
        const Connection& connection = mConnections[j];
        const bool first = connection.getFirstCell() == cell;
        if (first)
            setLeg(in.pathTo(connection.getFirstEnd(), height), nodeOf(std::int32_t(j), false), node, 2);
        if ((!first || bothEnds) && connection.getSecondCell() == cell)
            setLeg(in.pathTo(connection.getSecondEnd(), height), nodeOf(std::int32_t(j), true), node, 2);
    }
}

void Connectivity::computeConnectionLegs()
{
    // Each connection's ends are joined only to the ends of later connections (j > i), since each
    // leg is set in both directions. The two ends of connection i are already joined by its own
    // leg. The source is set once per end and serves every leg from it.
    for (std::uint32_t i = 0; i < getConnectionCount(); ++i) {
        const Connection& connection = mConnections[i];
        const auto index = std::int32_t(i);
        mCells[std::size_t(connection.getFirstCell())]->setSource(connection.getFirstEnd());
        legsToEndsIn(connection.getFirstCell(), nodeOf(index, false), i + 1, false);
        mCells[std::size_t(connection.getSecondCell())]->setSource(connection.getSecondEnd());
        legsToEndsIn(connection.getSecondCell(), nodeOf(index, true), i + 1, false);
    }
}

void Connectivity::setGoal(const Ogre::Vector3& goal)
{
    prepareRoutes();
    // An unchanged goal whose legs still stand is kept, which saves a cell search. mGoalCell is -1
    // after anything that made those legs stale.
    if (goal == mGoalPoint && mGoalCell != -1)
        return;
    mGoalPoint = goal;
    mGoalCell = cellContaining(goal);
    // A goal in no cell leaves mGoalCell at -1, so findRoute returns none until a goal in a cell
    // is set.
    if (mGoalCell == -1)
        return;
    const std::int32_t goalNode = std::int32_t(getNodeCount()) - 1;
    mCells[std::size_t(mGoalCell)]->setSource(goal);
    clearLegsOf(goalNode);
    legsToEndsIn(mGoalCell, goalNode, 0, false);
}

std::unique_ptr<Polyline> Connectivity::findRoute(const Ogre::Vector3& start)
{
    prepareRoutes();
    mStartCell = cellContaining(start);
    if (mStartCell == -1 || mGoalCell == -1)
        return nullptr;
    mStartPoint = start;
    const std::int32_t startNode = std::int32_t(getNodeCount()) - 2;
    const std::int32_t goalNode = std::int32_t(getNodeCount()) - 1;
    Cell& cell = *mCells[std::size_t(mStartCell)];
    cell.setSource(start);
    // This clears the legs of the start before the last one, including any direct leg to the goal
    // node.
    clearLegsOf(startNode);
    if (mStartCell == mGoalCell)
        setLeg(cell.pathTo(mGoalPoint, mAvatar.y), goalNode, startNode, 1);
    legsToEndsIn(mStartCell, startNode, 0, true);

    // The search runs from the goal node, so reaching the start node means the start has a way to
    // the goal.
    mRouteSearch->search(goalNode);
    if (!mRouteSearch->isReached(startNode))
        return nullptr;
    // From the start toward the goal, each leg whole: the joint points come twice.
    const std::vector<std::int32_t> nodes = mRouteSearch->predecessors(startNode);
    std::vector<Ogre::Vector3> points;
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        if (const Polyline* leg = getPath(nodes[k], nodes[k + 1]))
            points.insert(points.end(), leg->getPoints().begin(), leg->getPoints().end());
    }
    // Fewer than two points means every leg along the way was missing from mPaths.
    if (points.size() < 2)
        return nullptr;
    return std::make_unique<Polyline>(std::move(points));
}

std::unique_ptr<Polyline> Connectivity::walkableRoute(const Ogre::Vector3& start, const Ogre::Vector3& goal,
                                                      std::string* whyNone)
{
    const auto none = [whyNone](const std::string& why) {
        if (whyNone)
            *whyNone = why;
        return nullptr;
    };
    const qem::BodySize body = bodySize();
    setGoal(goal);
    // The planned route is taken as it is when the carried body passes along all of it.
    if (std::unique_ptr<Polyline> route = findRoute(start)) {
        if (qem::carriedAlong(route->getPoints(), body))
            return route;
    }
    // From and to the nearest walkable points that a route joins, nearest first. A point a route cannot
    // start or end at exactly (off the walkable squares, a free square that reaches nowhere, or the very end
    // of a connection) still has the nearest squares of its own region to offer; a step to or from one that
    // the body cannot pass (through a wall, into a column) rules it out.
    std::vector<Ogre::Vector3> goals;
    if (const qem::Reach reached = approach(goal, start, &goals); reached != qem::Reach::Reached)
        return none(unreachedText(reached, goal));
    std::vector<Ogre::Vector3> starts = walkablePointsNear(start, goal);
    starts.erase(std::remove_if(starts.begin(), starts.end(),
                                [&](const Ogre::Vector3& from) {
                                    // The start itself is kept as a candidate without a check; any
                                    // other candidate must be reachable from the start by a
                                    // straight step the body passes.
                                    return from != start && !qem::carriedAlong({start, from}, body);
                                }),
                 starts.end());
    if (starts.empty())
        return none("no walkable square has a clear way from " + describe(start) + ".");
    for (const Ogre::Vector3& near : goals) {
        setGoal(near);
        for (const Ogre::Vector3& from : starts) {
            // The pair (start, goal) was the first route tried, above.
            if (from == start && near == goal)
                continue; // tried first
            std::unique_ptr<Polyline> route = findRoute(from);
            if (!route)
                continue;
            std::vector<Ogre::Vector3> points;
            if (from != start)
                points.push_back(start);
            points.insert(points.end(), route->getPoints().begin(), route->getPoints().end());
            // The route is extended to the exact start and goal, and is accepted only if the body
            // passes along the whole of it, steps included.
            if (near != goal)
                points.push_back(goal);
            if (qem::carriedAlong(points, body))
                return std::make_unique<Polyline>(std::move(points));
        }
    }
    return none("no walkable route joins the squares near " + describe(start) + " and " + describe(goal) +
                ".");
}

std::int32_t Connectivity::cellUnder(const Ogre::Vector3& point) const
{
    const std::int32_t containing = cellContaining(point);
    if (containing != -1)
        return containing;
    // A point above or below every box is given the first cell whose ground plan, x and z bounds
    // included, holds it.
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        const Cell& cell = *mCells[i];
        if (point.x >= cell.getMinimum().x && point.x <= cell.getMaximum().x &&
            point.z >= cell.getMinimum().z && point.z <= cell.getMaximum().z)
            return std::int32_t(i);
    }
    return -1;
}

std::vector<std::unique_ptr<Polyline>> Connectivity::routesFrom(const Ogre::Vector3& start,
                                                                const std::vector<Ogre::Vector3>& goals)
{
    std::vector<std::unique_ptr<Polyline>> routes(goals.size());
    prepareRoutes();
    // A start in no cell's ground plan gives no route to any goal; every entry stays empty.
    const std::int32_t startCell = cellUnder(start);
    if (startCell == -1)
        return routes;
    const float height = mAvatar.y;
    // The start as the route graph's goal node: its legs to the connection ends of its cell come from the
    // one search from it, and the graph's search then tells how far each end lies along the routes.
    const std::int32_t startNode = std::int32_t(getNodeCount()) - 1;
    Cell& own = *mCells[std::size_t(startCell)];
    own.setSource(start);
    clearLegsOf(startNode);
    // The former start node is cleared too, so a start leg left by findRoute cannot carry the
    // search toward an old start.
    clearLegsOf(startNode - 1);
    legsToEndsIn(startCell, startNode, 0, true);
    // Its goal legs no longer stand: the next setGoal computes them anew.
    mGoalCell = -1;
    // One search from the start gives the graph distance to every connection end. Each goal then
    // needs only one cell search per end of its cell that the search reached.
    mRouteSearch->search(startNode);
    // The way along the graph from the start to a node: the legs from the node back to the start, turned.
    const auto graphWay = [this](std::int32_t node) {
        const std::vector<std::int32_t> nodes = mRouteSearch->predecessors(node);
        std::vector<Ogre::Vector3> back;
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k)
            if (const Polyline* leg = getPath(nodes[k], nodes[k + 1]))
                back.insert(back.end(), leg->getPoints().begin(), leg->getPoints().end());
        // The legs from the node back to the start, turned around, run from the start to the node.
        return std::vector<Ogre::Vector3>(back.rbegin(), back.rend());
    };

    std::vector<std::int32_t> cellOf(goals.size());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        cellOf[i] = cellUnder(goals[i]);
        // pathTo runs from the goal to the planner's source, the start, so the reversed path runs
        // from the start to the goal. Goals in the start's cell get only this direct path: the
        // loop below skips the start's cell.
        if (cellOf[i] == startCell)
            if (std::unique_ptr<Polyline> path = own.pathTo(goals[i], height))
                routes[i] = path->reversed();
    }
    // The goals of each other cell, from each of its connection ends the routes reach.
    std::vector<std::int32_t> best(goals.size(), std::numeric_limits<std::int32_t>::max());
    for (std::uint32_t j = 0; j < getConnectionCount(); ++j)
        for (const bool second : {false, true}) {
            const Connection& connection = mConnections[j];
            const std::int32_t cell = second ? connection.getSecondCell() : connection.getFirstCell();
            const std::int32_t node = nodeOf(std::int32_t(j), second);
            // An end is skipped when it lies in the start's cell, when the search never reached
            // it, or when no goal lies in its cell.
            if (cell == startCell || !mRouteSearch->isReached(node) ||
                std::find(cellOf.begin(), cellOf.end(), cell) == cellOf.end())
                continue;
            const Ogre::Vector3& end = second ? connection.getSecondEnd() : connection.getFirstEnd();
            Cell& in = *mCells[std::size_t(cell)];
            in.setSource(end);
            for (std::size_t i = 0; i < goals.size(); ++i) {
                if (cellOf[i] != cell)
                    continue;
                std::unique_ptr<Polyline> path = in.pathTo(goals[i], height);
                if (!path)
                    continue;
                // The sum is taken in 64 bits, so a distance near the int32 maximum plus a long
                // final leg cannot overflow. For example, 1200 over the graph plus a 4 m final leg
                // (800) gives 2000.
                const std::int64_t length =
                    std::int64_t(mRouteSearch->distance(node)) + legWeight(path->getLength(), 2);
                if (length >= best[i])
                    continue;
                best[i] = std::int32_t(
                    std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max() - 1));
                std::vector<Ogre::Vector3> points = graphWay(node);
                const std::unique_ptr<Polyline> onward = path->reversed();
                points.insert(points.end(), onward->getPoints().begin(), onward->getPoints().end());
                routes[i] = std::make_unique<Polyline>(std::move(points));
            }
        }
    return routes;
}

qem::Reach Connectivity::reach(const Ogre::Vector3& point)
{
    // Without a list to fill, approach stops at the first walkable point near `point` with a clear
    // step to it.
    return approach(point, point, nullptr);
}

std::vector<Ogre::Vector3> Connectivity::stepsTo(const Ogre::Vector3& point)
{
    std::vector<Ogre::Vector3> from;
    // The Reach value is dropped: an empty list stands for none.
    approach(point, point, &from);
    return from;
}

std::optional<Ogre::Vector3> Connectivity::clearPlaceNear(const Ogre::Vector3& point)
{
    prepareRoutes();
    const qem::BodySize body = bodySize();
    for (Ogre::Vector3 near : walkablePointsNear(point, point)) {
        // Candidates are moved to the point's own height before the body is checked there, so the
        // place returned keeps `point`'s y.
        near.y = point.y;
        if (!qem::carriedBodyTouches(near, body))
            return near;
    }
    return std::nullopt;
}

qem::Reach Connectivity::approach(const Ogre::Vector3& point, const Ogre::Vector3& towards,
                                  std::vector<Ogre::Vector3>* from)
{
    prepareRoutes();
    const qem::BodySize body = bodySize();
    // A point the body cannot stand at is refused before any square is searched.
    if (qem::standsInside(point, body))
        return qem::Reach::InsideSomething;
    for (const Ogre::Vector3& near : walkablePointsNear(point, towards)) {
        // A walkable point other than the target counts only if the carried body can pass from it
        // straight to the target.
        if (near != point && !qem::bodyPasses(qem::Body::Carried, near, point, body))
            continue;
        if (!from)
            return qem::Reach::Reached;
        from->push_back(near);
    }
    if (from && !from->empty())
        return qem::Reach::Reached;
    // With no usable point near it, a point in no cell is OutsideCells; a point in a cell is
    // CutOff.
    return cellContaining(point) == -1 ? qem::Reach::OutsideCells : qem::Reach::CutOff;
}

std::vector<Ogre::Vector3> Connectivity::walkablePointsNear(const Ogre::Vector3& point,
                                                            const Ogre::Vector3& towards)
{
    // A few of each: each costs a search of the route's cells when the one before leads nowhere.
    constexpr std::size_t kPerRegion = 2, kPoints = 4;
    struct Candidate
    {
        Ogre::Vector3 at;
        float distance;
        float toGoal;
    };
    std::vector<Candidate> candidates;
    const auto flat = [](const Ogre::Vector3& a, const Ogre::Vector3& b) {
        return Ogre::Vector2(a.x - b.x, a.z - b.z).length();
    };
    // A point inside a cell draws candidates only from that cell. A point in none draws them from
    // every cell.
    const std::int32_t own = cellContaining(point);
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (own != -1 && std::int32_t(i) != own)
            continue;
        Cell& cell = *mCells[i];
        const OccupancyGrid& grid = cell.getGrid();
        GridPlanner& planner = cell.getPlanner();
        const float eye = cell.getMinimum().y + mAvatar.y;
        // The point itself is a candidate, at distance 0, when its own square is walkable.
        if (std::int32_t(i) == own && planner.isWalkable(grid.columnOf(point.x), grid.rowOf(point.z)))
            candidates.push_back({point, 0.0f, flat(point, towards)});
        // A grid reaches past its cell's box by part of a square; a route starts and ends in the box.
        std::vector<std::uint8_t> walkable = planner.walkableSquares();
        for (std::size_t square = 0; square < walkable.size(); ++square)
            if (walkable[square] &&
                !cell.contains(grid.cellCentre(std::int32_t(square % grid.getWidth()), eye,
                                               std::int32_t(square / grid.getWidth()))))
                walkable[square] = 0;
        for (const OccupancyGrid::Square& square :
             grid.nearestSquares(point.x, point.z, kPerRegion, walkable)) {
            const Ogre::Vector3 centre = grid.cellCentre(square.x, eye, square.z);
            candidates.push_back({centre, flat(centre, point), flat(centre, towards)});
        }
    }
    // Candidates are ordered by distance in the ground plan, x and z only. Equal distances are
    // ordered by distance toward `towards`, and a stable sort keeps the read order after that.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.toGoal < b.toGoal);
    });
    std::vector<Ogre::Vector3> points;
    for (const Candidate& candidate : candidates) {
        if (points.size() == kPoints)
            break;
        // A point offered twice is taken once. At most kPoints are returned.
        if (std::find(points.begin(), points.end(), candidate.at) == points.end())
            points.push_back(candidate.at);
    }
    return points;
}

// ---- the author's structure file --------------------------------------------------------------------------

std::unique_ptr<Connectivity> qem::readStructureFile(const std::string& folder,
                                                     Ogre::SceneNode* environmentNode, std::string& error)
{
    error.clear();
    const std::string path = qem::fileInFolder(folder, "structure.xml");
    std::error_code missing;
    // A failure to check the file counts as a missing file: the result is null and the error is
    // left empty.
    if (!std::filesystem::exists(path, missing))
        return nullptr;
    TiXmlDocument document;
    if (!scopelet::readXmlFile(document, path)) {
        error =
            "The structure file \"" + path + "\" cannot be read: " + scopelet::xmlReadError(document) + ".";
        return nullptr;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        error = "The structure file \"" + path + "\" has no root element.";
        return nullptr;
    }
    auto structure = std::make_unique<Connectivity>(root, folder, environmentNode);
    // The structure is returned even when parts of it were left out; those parts are reported.
    reportLeftOut(*structure, wxString::Format(_("Parts of the structure file \"%s\" were left out:"),
                                               wxString::FromUTF8(path))
                                  .utf8_string());
    return structure;
}

std::vector<std::string> qem::structureFiles(const std::string& folder)
{
    TiXmlDocument document;
    if (!scopelet::readXmlFile(document, qem::fileInFolder(folder, "structure.xml")) ||
        !document.RootElement())
        return {};
    // Only names that exist in the folder as regular files are returned, and each name once. Cells
    // whose names share a stem add the same files.
    std::vector<std::string> names = {"structure.xml", kMapImage};
    if (const TiXmlElement* cells = document.RootElement()->FirstChildElement("cells"))
        for (const TiXmlElement* cell = cells->FirstChildElement("cell"); cell;
             cell = cell->NextSiblingElement("cell")) {
            const std::string stem = qem::fileStem(qem::attributeText(cell, "name"));
            names.push_back(stem + ".bmp");
            names.push_back(stem + ".png");
        }
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code error;
        if (std::filesystem::is_regular_file(qem::fileInFolder(folder, name), error) &&
            std::find(files.begin(), files.end(), name) == files.end())
            files.push_back(name);
    }
    return files;
}

void qem::reportLeftOut(const Connectivity& structure, const std::string& heading)
{
    // When nothing was left out, nothing is reported.
    if (structure.getLeftOut().empty())
        return;
    std::string text = heading;
    for (const std::string& what : structure.getLeftOut())
        text += "\n- " + what;
    qem::reportError(_("Walkable structure").utf8_string(), text);
}
