// The walkable structure read from the two-room fixture: its route through the door, its XML, its images as a
// cache of the collision tests, and what it does with malformed files and names.

#include "ErrorReport.h"
#include "ImageFile.h"
#include "NameCheck.h"
#include "StructureFiles.h"
#include "TwoRoomsTest.h"
#include "VectorExpect.h"
#include "XmlText.h"

#include "GeometryDistance.h"
#include "OccupancyCount.h"

#include <ItalianLocale.h>

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using qem::test::readFile;
using qem::test::twoRoomsFixture;
using qem::test::xmlText;
namespace fs = std::filesystem;

/// The structure file of the fixture with `cells` and `connections` in place of its own.
std::string structureXml(const std::string& cells, const std::string& connections)
{
    return "<structure><avatar x=\"0.3\" y=\"1.7\" z=\"0.4\" /><cells>" + cells + "</cells><connections>" +
           connections + "</connections></structure>";
}

std::string cellXml(const std::string& name, const std::string& accuracy, const std::string& min,
                    const std::string& max)
{
    return "<cell name=\"" + name + "\" accuracy=\"" + accuracy + "\"><min " + min + " /><max " + max +
           " /></cell>";
}

const std::string roomA = cellXml("Room A", "0.25", "x=\"0\" y=\"0\" z=\"0\"", "x=\"6\" y=\"3\" z=\"4\"");
const std::string roomB =
    cellXml("Room B", "0.25", "x=\"6.2\" y=\"0\" z=\"0\"", "x=\"12.2\" y=\"3\" z=\"4\"");
const std::string door =
    "<connection><from x=\"6.7\" y=\"1\" z=\"2\" /><to x=\"5.5\" y=\"1\" z=\"2\" /></connection>";

class TwoRoomsStructure : public qem::test::TwoRoomsTest
{
};

/// A route asked for, named by what is special about its ends.
struct RouteCase
{
    const char* name;
    Ogre::Vector3 start, goal;
};

// ---- routes -----------------------------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, ARouteThroughTheDoorHasTheConnectionsPointsWithItsJointsRepeated)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    ASSERT_EQ(structure->getCellCount(), 2u);
    ASSERT_EQ(structure->getConnectionCount(), 1u);
    EXPECT_EQ(structure->getNodeCount(), 4u);

    structure->setGoal(qem::test::goalInB);
    const std::unique_ptr<Polyline> route = structure->findRoute(qem::test::startInA);
    ASSERT_TRUE(route);
    const std::vector<Ogre::Vector3>& points = route->getPoints();
    ASSERT_GE(points.size(), 7u);
    EXPECT_EQ(points.front(), qem::test::startInA);
    EXPECT_EQ(points.back(), qem::test::goalInB);

    // start ... end in A | end in A, doorway, end in B | end in B ... goal
    std::size_t joint = 0;
    while (joint < points.size() && !points[joint].positionEquals(qem::test::endInA, 1e-4f))
        ++joint;
    ASSERT_LT(joint + 4, points.size());
    qem::test::expectVectorNear(points[joint + 1], qem::test::endInA, 1e-4f);
    qem::test::expectVectorNear(points[joint + 2], qem::test::doorway, 1e-4f);
    qem::test::expectVectorNear(points[joint + 3], qem::test::endInB, 1e-4f);
    qem::test::expectVectorNear(points[joint + 4], qem::test::endInB, 1e-4f);

    // The pillar stands between the start and the door: the first leg turns at square centres, which lie at
    // the floor plus the avatar height.
    EXPECT_GE(joint, 2u);
    for (std::size_t i = 1; i < joint; ++i)
        EXPECT_FLOAT_EQ(points[i].y, 1.7f) << "point " << i;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_FALSE(points[i].x > 2.75f && points[i].x < 3.75f && points[i].z > 0.75f && points[i].z < 3.25f)
            << "point " << i << " lies on the pillar";

    // The connection's own leg weighs its length x 100, truncated; legs inside cells weigh double.
    const Polyline* doorLeg = structure->getConnection(0)->getPolyline();
    EXPECT_NEAR(doorLeg->getLength(), 1.2, 1e-5);
    EXPECT_EQ(structure->getWeight(0, 1), std::int32_t(doorLeg->getLength() * 100));
    EXPECT_EQ(structure->getWeight(1, 0), structure->getWeight(0, 1));
    const Polyline* firstLeg = structure->getPath(2, 0);
    ASSERT_TRUE(firstLeg);
    EXPECT_EQ(structure->getWeight(2, 0), std::int32_t(firstLeg->getLength() * 200));
}

// A start or a goal that no route starts or ends at has none: never the straight segment through what
// stands between them.
TEST_F(TwoRoomsStructure, NoRouteWhereTheStartOrTheGoalIsOffTheWalkableSquares)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    const RouteCase cases[] = {
        {"start in no cell", {1, 5, 2}, qem::test::goalInB},
        {"goal in no cell", qem::test::startInA, {20, 1, 2}},
        {"goal inside the pillar", {11, 1, 3}, {3.25f, 1, 2}},
        {"start inside the pillar", {3.25f, 1, 2}, qem::test::goalInB},
        {"start beside the pillar, closer than the avatar's radius", {2.9f, 1, 2}, qem::test::goalInB},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        structure->setGoal(c.goal);
        EXPECT_EQ(structure->findRoute(c.start), nullptr);
    }
}

// The routes from one start to many goals (a new item keeps off those from the entry to every stop) are
// those findRoute finds to each, found with one search from the start: the start and the goal at their ends,
// through the door into the other room with the connection's points, none where findRoute finds none.
TEST_F(TwoRoomsStructure, RoutesFromOneStartAreThoseFoundToEachGoal)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    const std::vector<Ogre::Vector3> goals = {qem::test::goalInB,
                                              {5, 1, 1},
                                              {3.25f, 1, 2} /* in the pillar */,
                                              {20, 1, 2} /* in no cell */,
                                              {9, 1, 3}};
    const std::vector<std::unique_ptr<Polyline>> routes = structure->routesFrom(qem::test::startInA, goals);
    ASSERT_EQ(routes.size(), goals.size());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        SCOPED_TRACE(goals[i]);
        structure->setGoal(goals[i]);
        const std::unique_ptr<Polyline> found = structure->findRoute(qem::test::startInA);
        ASSERT_EQ(bool(routes[i]), bool(found));
        if (!found)
            continue;
        EXPECT_EQ(routes[i]->getPoints().front(), qem::test::startInA);
        EXPECT_EQ(routes[i]->getPoints().back(), goals[i]);
        // Each planner simplifies its path from its own source: the same way, within a square or two.
        EXPECT_NEAR(routes[i]->getLength(), found->getLength(), 0.5);
        const bool throughTheDoor = goals[i].x > 6.1f;
        const std::vector<Ogre::Vector3>& points = routes[i]->getPoints();
        EXPECT_EQ(throughTheDoor, std::any_of(points.begin(), points.end(), [](const Ogre::Vector3& point) {
                      return point.positionEquals(qem::test::doorway, 1e-4f);
                  }));
    }
    // A start in no cell reaches nothing.
    for (const std::unique_ptr<Polyline>& route : structure->routesFrom({20, 1, 2}, goals))
        EXPECT_FALSE(route);
}

/// Points every 5 cm along the polyline's legs `first` to `last` (0 the first leg), the ends of each
/// included.
std::vector<Ogre::Vector3> pointsAlong(const Polyline& route, std::size_t first, std::size_t last)
{
    std::vector<Ogre::Vector3> points;
    for (std::size_t leg = first; leg <= last && leg + 1 < route.getPointCount(); ++leg) {
        const Ogre::Vector3 a = route.getPoint(leg), b = route.getPoint(leg + 1);
        const int steps = std::max(1, int(a.distance(b) / 0.05f));
        for (int i = 0; i <= steps; ++i)
            points.push_back(a + (b - a) * (float(i) / float(steps)));
    }
    return points;
}

// Where the start or the goal lies off the walkable squares, in no cell, or where no route joins the two
// exactly (a goal at the very end of a connection, which no leg reaches), the way goes between the nearest
// walkable points a route joins, around the pillar, with short steps from the start and to the goal that
// the avatar's body passes: no point of it comes closer to the pillar or a wall than the avatar's radius
// (but the first step away from a start that stands closer), and the first step takes the visitor no more
// than a square further from the goal.
TEST_F(TwoRoomsStructure, WalkableRoutesGoAroundThePillarWhereNoRouteStartsOrEnds)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    const RouteCase cases[] = {
        {"start by the west wall, closer than the radius", {0.2f, 1.7f, 2}, {5, 1.7f, 2}},
        {"goal off the walkable squares by the door", {1, 1.7f, 2}, {5.6f, 1.7f, 1.3f}},
        {"start in the doorway, in no cell", {6.1f, 1.7f, 2}, {1, 1.7f, 2}},
        {"goal in the doorway, in no cell", {1, 1.7f, 2}, {6.1f, 1.7f, 2}},
        {"goal at the end of the connection", {1, 1.7f, 1.2f}, qem::test::endInB},
        {"start beside the pillar, closer than the radius", {2.8f, 1.7f, 2}, {11, 1.7f, 2}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Polyline> route = structure->walkableRoute(c.start, c.goal);
        ASSERT_TRUE(route);
        const std::size_t legs = route->getPointCount() - 1;
        ASSERT_GE(legs, 2u) << "the straight segment";
        EXPECT_EQ(route->getPoint(0), c.start);
        EXPECT_EQ(route->getPoint(legs), c.goal);
        const float closest = qem::test::distanceToGeometry(c.start, 1.0f);
        for (const Ogre::Vector3& point : pointsAlong(*route, 0, legs))
            EXPECT_GE(qem::test::distanceToGeometry(point, 1.0f), std::min(closest, 0.3f) - 0.011f) << point;
        for (const Ogre::Vector3& point : pointsAlong(*route, 1, legs))
            EXPECT_GE(qem::test::distanceToGeometry(point, 1.0f), 0.289f) << point;
        const float away = c.start.distance(c.goal);
        for (const Ogre::Vector3& point : pointsAlong(*route, 0, 0))
            EXPECT_LE(point.distance(c.goal), away + 0.25f) << "backs away at " << point;
    }

    // Where a route is found, the route is findRoute's.
    const Ogre::Vector3 start(1, 1.7f, 2), goal(11, 1.7f, 2);
    structure->setGoal(goal);
    const std::vector<Ogre::Vector3> found = structure->findRoute(start)->getPoints();
    EXPECT_EQ(structure->walkableRoute(start, goal)->getPoints(), found);
}

// A point no carry reaches: inside something, off every cell, or behind a wall, each said so; and where no
// connection joins the rooms, no way joins points in the two.
TEST_F(TwoRoomsStructure, NoWayLeadsWhereTheBodyCannotGoAndTheReasonIsSaid)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    using qem::Reach;
    struct Case
    {
        const char* name;
        Ogre::Vector3 goal;
        Reach reach;
        const char* why;
    };
    const Case cases[] = {
        {"in the open", {2, 1.7f, 3.5f}, Reach::Reached, ""},
        {"inside the pillar", {3.25f, 1.7f, 2}, Reach::InsideSomething, "inside something"},
        {"closer to the pillar than the radius",
         {2.85f, 1.7f, 2},
         Reach::InsideSomething,
         "inside something"},
        {"behind the north wall, in no cell", {2, 1.7f, 4.6f}, Reach::OutsideCells, "in no cell"},
    };
    const Ogre::Vector3 start(1, 1.7f, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(structure->reach(c.goal), c.reach);
        std::string why;
        const std::unique_ptr<Polyline> route = structure->walkableRoute(start, c.goal, &why);
        EXPECT_EQ(route != nullptr, c.reach == Reach::Reached);
        if (!route) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }

    // Room A's cell reaching past its north wall: a point there lies in the cell, with walkable squares
    // around it, but a wall between them and the rest of the room.
    writeStructure(
        structureXml(cellXml("Room A", "0.25", "x=\"0\" y=\"0\" z=\"0\"", "x=\"6\" y=\"3\" z=\"5\""), ""));
    structure = readStructure();
    ASSERT_TRUE(structure);
    const Ogre::Vector3 behind(2, 1.7f, 4.7f);
    EXPECT_EQ(structure->reach(behind), Reach::Reached);
    std::string why;
    EXPECT_EQ(structure->walkableRoute(start, behind, &why), nullptr);
    EXPECT_NE(why.find("no walkable route joins"), std::string::npos) << why;

    writeStructure(structureXml(roomA + roomB, ""));
    structure = readStructure();
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->walkableRoute(start, {11, 1.7f, 2}, &why), nullptr);
    EXPECT_EQ(why, "no walkable route joins the squares near (1, 1.7, 2) and (11, 1.7, 2).");
    structure->setGoal({11, 1.7f, 2});
    EXPECT_EQ(structure->findRoute(start), nullptr);
}

TEST_F(TwoRoomsStructure, OverlappingCellsGiveAPointToTheFirstListed)
{
    qem::test::copyTwoRooms(dir.path());
    writeStructure(structureXml(
        roomA + roomB + cellXml("Room B", "0.25", "x=\"5\" y=\"0\" z=\"0\"", "x=\"12.2\" y=\"3\" z=\"4\""),
        ""));
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->cellContaining({5.5f, 1, 2}), 0);
    EXPECT_EQ(structure->cellContaining({6, 3, 4}), 0); // boundaries belong to the box
    EXPECT_EQ(structure->cellContaining({6.1f, 1, 2}), 2);
    EXPECT_EQ(structure->cellContaining({6.2f, 0, 0}), 1);
    EXPECT_EQ(structure->cellContaining({13, 1, 2}), -1);
}

// ---- XML --------------------------------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, WritesConnectionEndsInCellOrderAtTheAvatarHeight)
{
    qem::test::copyTwoRooms(dir.path());
    // The file's numbers keep their points whatever the interface's language.
    qem::test::ItalianLocale italian;
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    const std::unique_ptr<TiXmlElement> written(structure->toXml());
    const std::string expected =
        "<connectivity><avatar x=\"0.3\" y=\"1.7\" z=\"0.4\" /><cells>"
        "<cell name=\"Room A\" accuracy=\"0.25\"><min x=\"0\" y=\"0\" z=\"0\" />"
        "<max x=\"6\" y=\"3\" z=\"4\" /></cell><cell name=\"Room B\" accuracy=\"0.25\"><min x=\"6.2\" "
        "y=\"0\" z=\"0\" />"
        "<max x=\"12.2\" y=\"3\" z=\"4\" /></cell></cells><connections><connection>"
        "<from x=\"5.5\" y=\"1.7\" z=\"2\" /><to x=\"6.7\" y=\"1.7\" z=\"2\" /></connection></connections>"
        "</connectivity>";
    EXPECT_EQ(xmlText(*written), expected);

    // Read back, it writes the same.
    const Connectivity again(written.get(), folder(), environment);
    const std::unique_ptr<TiXmlElement> rewritten(again.toXml());
    EXPECT_EQ(xmlText(*rewritten), expected);
    const Connection* connection = again.getConnection(0);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->getFirstCell(), 0);
    EXPECT_EQ(connection->getSecondCell(), 1);
    ASSERT_TRUE(connection->getPolyline());
    EXPECT_EQ(connection->getPolyline()->getPointCount(), 3u);
    EXPECT_EQ(again.getConnection(1), nullptr);
    EXPECT_EQ(again.getCell(2), nullptr);
}

TEST_F(TwoRoomsStructure, ConnectionsReadBackAsTheyWereWritten)
{
    struct Case
    {
        const char* name;
        const char* avatarHeight;
        std::string from, to; ///< the ends in the file read
        std::string written;  ///< the connection written
    };
    const Case cases[] = {
        // The order of the ends is the cells' order, and ends in one cell keep theirs.
        {"both ends in one cell", "1.7", "x=\"2.7\" y=\"1\" z=\"2\"", "x=\"5.5\" y=\"1\" z=\"2\"",
         "<from x=\"2.7\" y=\"1.7\" z=\"2\" /><to x=\"5.5\" y=\"1.7\" z=\"2\" />"},
        // An end stands at the avatar's height, but never above its cell's top.
        {"an avatar taller than the rooms", "17", "x=\"6.7\" y=\"1\" z=\"2\"", "x=\"5.5\" y=\"1\" z=\"2\"",
         "<from x=\"5.5\" y=\"3\" z=\"2\" /><to x=\"6.7\" y=\"3\" z=\"2\" />"},
    };
    qem::test::copyTwoRooms(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = structureXml(roomA + roomB,
                                       "<connection><from " + c.from + " /><to " + c.to + " /></connection>");
        const std::string avatar = "y=\"1.7\"";
        xml.replace(xml.find(avatar), avatar.size(), std::string("y=\"") + c.avatarHeight + "\"");
        writeStructure(xml);
        auto structure = readStructure();
        ASSERT_TRUE(structure);
        const std::unique_ptr<TiXmlElement> written(structure->toXml());
        const std::string connections =
            "<connections><connection>" + c.written + "</connection></connections>";
        EXPECT_NE(xmlText(*written).find(connections), std::string::npos) << xmlText(*written);
        const Connectivity again(written.get(), folder(), environment);
        EXPECT_TRUE(again.getLeftOut().empty());
        const std::unique_ptr<TiXmlElement> rewritten(again.toXml());
        EXPECT_EQ(xmlText(*rewritten), xmlText(*written));
    }
}

// ---- images -----------------------------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, ImagesOnDiskSpareTheCollisionTestsAndAMissingOneIsComputedAgain)
{
    qem::test::copyTwoRooms(dir.path());
    {
        const qem::test::OccupancyCount count;
        auto structure = readStructure();
        ASSERT_TRUE(structure);
        EXPECT_EQ(count.asked, 0u);
        EXPECT_EQ(structure->getCell(1)->getTopView().getWidth(), 128u);
        EXPECT_EQ(structure->getMapImage().getWidth(), 128u);
    }
    for (const char* image : qem::test::twoRoomsImages) // destroying the structure kept its images
        EXPECT_EQ(readFile(dir / image), readFile(twoRoomsFixture() / image)) << image;

    fs::remove(dir / "Room B.bmp");
    const qem::test::OccupancyCount count;
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    EXPECT_EQ(count.asked, 25u * 17u); // Room B's squares, and only those
    EXPECT_EQ(readFile(dir / "Room B.bmp"), readFile(twoRoomsFixture() / "Room B.bmp"));
}

TEST_F(TwoRoomsStructure, AnOccupancyImageThatCannotServeIsComputedAgain)
{
    const fs::path grids = qem::test::fixturesDir() / "model" / "grids";
    struct Case
    {
        const char* name;
        fs::path replacement;
        bool rewritten;
    };
    const Case cases[] = {
        {"not an image", grids / "text.bmp", true},
        {"another grid's size", grids / "white-3x3.bmp", true},
        {"a folder", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qem::test::TempDir here;
        qem::test::copyTwoRooms(here.path());
        fs::remove(here / "Room A.bmp");
        if (c.replacement.empty())
            fs::create_directory(here / "Room A.bmp");
        else
            fs::copy_file(c.replacement, here / "Room A.bmp");

        const qem::test::OccupancyCount count;
        auto structure = readStructure(here.path());
        ASSERT_TRUE(structure);
        EXPECT_EQ(count.asked, 25u * 17u);
        const Ogre::Image& grid = structure->getCell(0)->getGrid().getImage();
        Ogre::Image expected;
        ASSERT_TRUE(qem::readImageFile((twoRoomsFixture() / "Room A.bmp").string(), expected));
        ASSERT_EQ(grid.getSize(), expected.getSize());
        EXPECT_EQ(std::memcmp(grid.getData(), expected.getData(), grid.getSize()), 0);
        if (c.rewritten)
            EXPECT_EQ(readFile(here / "Room A.bmp"), readFile(twoRoomsFixture() / "Room A.bmp"));
        else
            EXPECT_TRUE(logged("could not be written"));
    }
}

TEST_F(TwoRoomsStructure, ATopViewThatCannotBeReadOrRenderedStaysEmpty)
{
    qem::test::copyTwoRooms(dir.path());
    ASSERT_TRUE(qem::test::writeFile(dir / "Room A.png", "not a picture"));
    fs::remove(dir / "Environment.png");
    auto structure = readStructure(); // no renderer in this process
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->getCell(0)->getTopView().getWidth(), 0u);
    EXPECT_EQ(structure->getCell(1)->getTopView().getWidth(), 128u);
    EXPECT_EQ(structure->getMapImage().getWidth(), 0u);
    EXPECT_TRUE(logged("Room A.png\" cannot be read"));
}

TEST_F(TwoRoomsStructure, ImagesAreDeletedOnlyWhenAskedFor)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    structure.reset();
    for (const char* image : qem::test::twoRoomsImages)
        EXPECT_TRUE(fs::exists(dir / image)) << image;

    structure = readStructure();
    structure->deleteImageFiles();
    for (const char* image : qem::test::twoRoomsImages)
        EXPECT_FALSE(fs::exists(dir / image)) << image;
    EXPECT_TRUE(fs::exists(dir / "structure.xml"));
}

// ---- rebuilding -------------------------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, RebuildComputesEveryGridFromTheWorldAndForgetsTheRouteEnds)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    structure->setGoal(qem::test::goalInB);
    structure->findRoute(qem::test::startInA);
    EXPECT_EQ(structure->getGoalCell(), 1);
    EXPECT_EQ(structure->getStartCell(), 0);

    // A crate 1 m wide now stands on the connection's end in room B, clear of room A's squares.
    MgrIntersectionTest::Add(addCube("crate", {6.9f, 0.5f, 2}, Ogre::Vector3(0.01f)));
    const qem::test::OccupancyCount count;
    structure->rebuild();
    EXPECT_EQ(count.asked, 2u * 25u * 17u);
    EXPECT_EQ(structure->getGoalCell(), -1);
    EXPECT_EQ(structure->getStartCell(), -1);
    EXPECT_NE(readFile(dir / "Room B.bmp"), readFile(twoRoomsFixture() / "Room B.bmp"));
    EXPECT_EQ(readFile(dir / "Room A.bmp"), readFile(twoRoomsFixture() / "Room A.bmp"));

    // The connection's end in room B is now blocked: no leg reaches it, and there is no route.
    structure->setGoal(qem::test::goalInB);
    EXPECT_EQ(structure->findRoute(qem::test::startInA), nullptr);
}

// ---- malformed files and names ----------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, AStructureFileThatIsNotXmlGivesAnError)
{
    struct Case
    {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not closed", "<structure><cells>"},
        {"text", "just some words"},
        {"two roots", "<a/><b>"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeStructure(c.content);
        std::string error;
        EXPECT_FALSE(qem::readStructureFile(folder(), environment, error));
        EXPECT_NE(error.find("structure.xml"), std::string::npos) << error;
    }

    fs::remove(dir / "structure.xml");
    std::string error = "old";
    EXPECT_FALSE(qem::readStructureFile(folder(), environment, error));
    EXPECT_EQ(error, ""); // no file is no error
}

TEST_F(TwoRoomsStructure, UnusableCellsAndConnectionsAreLeftOutWithALogLine)
{
    qem::test::copyTwoRooms(dir.path());
    const std::string origin = "x=\"0\" y=\"0\" z=\"0\"", far = "x=\"6\" y=\"3\" z=\"4\"";
    // A cell "Bad" before room A, which stays.
    const auto badCell = [&](const std::string& accuracy, const std::string& min, const std::string& max) {
        return structureXml(cellXml("Bad", accuracy, min, max) + roomA, "");
    };
    struct Case
    {
        const char* name;
        std::string xml;
        std::uint32_t cells, connections;
        const char* logLine;
    };
    const Case cases[] = {
        {"connection end in no cell",
         structureXml(
             roomA + roomB,
             "<connection><from x=\"20\" y=\"1\" z=\"2\" /><to x=\"5.5\" y=\"1\" z=\"2\" /></connection>" +
                 door),
         2, 1, "first end lies in no cell"},
        {"connection without ends", structureXml(roomB, "<connection />"), 1, 0, "lies in no cell"},
        {"inverted box", badCell("0.25", far, origin), 1, 0, "minimum above its maximum"},
        {"flat box", badCell("0.25", origin, "x=\"6\" y=\"3\" z=\"0\""), 1, 0, "no ground plan"},
        {"no corners", structureXml("<cell name=\"Bad\" accuracy=\"0.25\" />" + roomA, ""), 1, 0,
         "no ground plan"},
        {"unreadable accuracy", badCell("fine", origin, far), 1, 0, "accuracy is not a positive number"},
        {"negative accuracy", badCell("-1", origin, far), 1, 0, "accuracy is not a positive number"},
        {"too fine a grid", badCell("1e-4", origin, far), 1, 0,
         "its grid would have 60001 x 40001 squares, more than the 1052676 a cell may have"},
        {"not a number", badCell("0.25", "x=\"nan\" y=\"0\" z=\"0\"", far), 1, 0,
         "not made of finite numbers"},
        {"infinite", badCell("0.25", "x=\"-inf\" y=\"0\" z=\"0\"", far), 1, 0, "not made of finite numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        writeStructure(c.xml);
        auto structure = readStructure();
        ASSERT_TRUE(structure);
        EXPECT_EQ(structure->getCellCount(), c.cells);
        EXPECT_EQ(structure->getConnectionCount(), c.connections);
        EXPECT_EQ(structure->getNodeCount(), 2 * c.connections + 2);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_FALSE(fs::exists(dir / "Bad.bmp"));
        structure->setGoal(qem::test::goalInB);
        EXPECT_NO_THROW(structure->findRoute(qem::test::startInA));
    }
}

/// Records what reaches the error-report seam while it lives.
class RecordedReports
{
public:
    struct Report
    {
        std::string title, text;
    };
    RecordedReports()
    {
        qem::setErrorReporter([this](const std::string& title, const std::string& text) {
            reports.push_back({title, text});
        });
    }
    ~RecordedReports() { qem::setErrorReporter({}); }
    RecordedReports(const RecordedReports&) = delete;
    RecordedReports& operator=(const RecordedReports&) = delete;

    std::vector<Report> reports;
};

TEST_F(TwoRoomsStructure, WhatAStructureFileLeavesOutReachesTheAuthorOnce)
{
    qem::test::copyTwoRooms(dir.path());
    const std::string path = (dir / "structure.xml").string();
    const RecordedReports recorded;

    // A cell with no ground plan and a connection with an end in no cell: one report names the file and both.
    writeStructure(structureXml(
        cellXml("Bad", "0.25", "x=\"0\" y=\"0\" z=\"0\"", "x=\"6\" y=\"3\" z=\"0\"") + roomA + roomB,
        "<connection><from x=\"20\" y=\"1\" z=\"2\" /><to x=\"5.5\" y=\"1\" z=\"2\" /></connection>" + door));
    ASSERT_TRUE(readStructure());
    ASSERT_EQ(recorded.reports.size(), 1u);
    const std::string& text = recorded.reports[0].text;
    EXPECT_FALSE(recorded.reports[0].title.empty());
    EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("the cell \"Bad\" cannot be used: its box has no ground plan."), std::string::npos)
        << text;
    EXPECT_NE(text.find("the first end lies in no cell."), std::string::npos) << text;
    EXPECT_TRUE(logged("Left out the cell \"Bad\""));

    // A file with nothing to leave out, and the document's own structure element, report nothing.
    writeStructure(structureXml(roomA + roomB, door));
    ASSERT_TRUE(readStructure());
    TiXmlDocument document;
    document.Parse(structureXml("<cell name=\"Bad\" accuracy=\"0.25\" />" + roomA, "").c_str());
    const Connectivity fromDocument(document.RootElement(), folder(), environment);
    EXPECT_EQ(fromDocument.getCellCount(), 1u);
    EXPECT_EQ(recorded.reports.size(), 1u);
}

TEST_F(TwoRoomsStructure, MissingPartsReadAsNone)
{
    qem::test::copyTwoRooms(dir.path());
    struct Case
    {
        const char* name;
        std::string xml;
        std::uint32_t cells, nodes;
    };
    const Case cases[] = {
        {"no connections",
         "<c><avatar x=\"0.3\" y=\"1.7\" z=\"0.4\" /><cells>" + roomA + roomB + "</cells></c>", 2, 2},
        {"no cells", "<c><avatar x=\"0.3\" y=\"1.7\" z=\"0.4\" /><connections>" + door + "</connections></c>",
         0, 2},
        {"nothing", "<c />", 0, 2},
        {"no avatar", "<c><cells>" + roomA + "</cells></c>", 1, 2},
        {"other children", "<c><cells><room />" + roomA + "<!-- note --></cells><extra /></c>", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeStructure(c.xml);
        auto structure = readStructure();
        ASSERT_TRUE(structure);
        EXPECT_EQ(structure->getCellCount(), c.cells);
        EXPECT_EQ(structure->getNodeCount(), c.nodes);
        structure->setGoal(qem::test::goalInB);
        const std::unique_ptr<Polyline> route = structure->findRoute(qem::test::startInA);
        if (c.cells != 1) {
            EXPECT_EQ(route, nullptr); // no way from room to room
        }
    }
}

// A cell may have four times the squares of the largest automatic cell (513 x 513): 1026 x 1026, a hall of
// 256.25 m at 0.25 m.
TEST(CellGrid, AGridMayHaveFourTimesTheSquaresOfTheLargestAutomaticCell)
{
    struct Case
    {
        const char* name;
        Ogre::Vector3 maximum; ///< the minimum is the origin
        double accuracy;
        const char* refusal; ///< part of the reason, or empty when the grid may lie there
    };
    const Case cases[] = {
        {"256 m at 0.25 m", {256, 3, 256}, 0.25, ""},
        {"1026 x 1026 squares", {256.25f, 3, 256.25f}, 0.25, ""},
        {"1027 x 1026 squares", {256.5f, 3, 256.25f}, 0.25, "1027 x 1026 squares, more than the 1052676"},
        {"128 m at 0.125 m", {128, 3, 128}, 0.125, ""},
        {"128 m at 0.1 m", {128, 3, 128}, 0.1, "1281 x 1281 squares"},
        {"a long gallery", {0.25f, 3, 10000}, 0.25, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reason = Cell::checkGrid(Ogre::Vector3::ZERO, c.maximum, c.accuracy);
        if (*c.refusal) {
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        } else {
            EXPECT_EQ(reason, "");
        }
    }
    // Every automatic cell fits, the largest ground plan included.
    for (const float side : {128.0f, 128.1f, 1000.0f, 1e6f}) {
        const Ogre::AxisAlignedBox box(0, 0, 0, side, 3, side / 3);
        EXPECT_EQ(Cell::checkGrid(box.getMinimum(), box.getMaximum(), Cell::automaticAccuracy(box)), "")
            << side;
    }
}

TEST(CellFileStem, KeepsEveryFileInsideTheEnvironmentFolder)
{
    struct Case
    {
        const char* name;
        const char* stem;
    };
    const Case cases[] = {
        {"Room A", "Room A"},
        {"../outside", "outside"},
        {"..\\..\\outside", "outside"},
        {"a/b", "ab"},
        {"/etc/passwd", "etcpasswd"},
        {"....//x", "x"},
        {"..", ""},
        {"a..b", "ab"},
        {".hidden", ".hidden"},
        {"Sala 1.2", "Sala 1.2"},
        {"...", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::fileStem(c.name), c.stem);
    }
}

TEST_F(TwoRoomsStructure, CellNamesNeverPlaceFilesOutsideTheFolder)
{
    const fs::path environmentFolder = dir / "Environment";
    fs::create_directory(environmentFolder);
    ASSERT_TRUE(qem::test::writeFile(
        environmentFolder / "structure.xml",
        structureXml(cellXml("../Room A", "0.25", "x=\"0\" y=\"0\" z=\"0\"", "x=\"6\" y=\"3\" z=\"4\""),
                     "")));
    std::string error;
    auto structure = qem::readStructureFile(environmentFolder.string(), environment, error);
    ASSERT_TRUE(structure) << error;
    EXPECT_TRUE(fs::exists(environmentFolder / "Room A.bmp"));
    EXPECT_FALSE(fs::exists(dir / "Room A.bmp"));
    const std::unique_ptr<TiXmlElement> written(structure->toXml());
    EXPECT_EQ(written->FirstChildElement("cells")->FirstChildElement("cell")->Attribute("name"),
              std::string("../Room A")); // the name itself is the author's

    ASSERT_TRUE(qem::test::writeFile(dir / "Room A.bmp", "someone else's"));
    structure->deleteImageFiles();
    EXPECT_FALSE(fs::exists(environmentFolder / "Room A.bmp"));
    EXPECT_TRUE(fs::exists(dir / "Room A.bmp"));
}

// ---- volumes ----------------------------------------------------------------------------------------------

TEST_F(TwoRoomsStructure, EachCellHasAHiddenVolumeAStepAboveItsFloor)
{
    qem::test::copyTwoRooms(dir.path());
    auto structure = readStructure();
    ASSERT_TRUE(structure);
    Ogre::SceneNode* volume = structure->getCell(0)->getVolumeNode();
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->getName(), "Volume Room A");
    EXPECT_EQ(volume->getParentSceneNode(), environment);
    qem::test::expectVectorNear(volume->getPosition(), {3, 0.4f, 2}, 1e-4f);
    // The plane faces up.
    qem::test::expectVectorNear(volume->getOrientation() * Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y,
                                1e-4f);
    Ogre::Entity* entity = sm->getEntity("Volume Room A");
    EXPECT_EQ(entity->getParentSceneNode(), volume);
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "Volume Room A");
    EXPECT_EQ(entity->getBoundingBox().getSize().x, 6.0f);
    EXPECT_EQ(entity->getBoundingBox().getSize().y, 4.0f);
    EXPECT_FALSE(entity->isVisible());

    structure->showVolumes(true);
    EXPECT_TRUE(entity->isVisible());
    EXPECT_TRUE(sm->getEntity("Volume Room B")->isVisible());
    structure->showVolumes(false);
    EXPECT_FALSE(entity->isVisible());

    // Its renderer resources go with the structure; the next structure takes the node over.
    structure.reset();
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("Volume Room A", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Volume Room A", Ogre::RGN_DEFAULT));
    structure = readStructure();
    EXPECT_EQ(structure->getCell(0)->getVolumeNode(), volume);
    EXPECT_TRUE(sm->hasEntity("Volume Room A"));
}

TEST_F(TwoRoomsStructure, AStructureGoingAfterItsReplacementLeavesTheNewVolumesWhole)
{
    qem::test::copyTwoRooms(dir.path());
    auto old = readStructure();
    ASSERT_TRUE(old);
    // The replacement is made while the old structure still lives, as assigning a new one to its owner does.
    auto replacement = readStructure();
    ASSERT_TRUE(replacement);
    old.reset();
    for (const char* name : {"Volume Room A", "Volume Room B"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT));
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT));
    }
    replacement.reset();
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("Volume Room A", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Volume Room A", Ogre::RGN_DEFAULT));
}

} // namespace
