// Times the walkable structure's two costly steps on generated scenes (fixed seeds):
//
// 1. Occupancy: a hall of 128 m x 128 m with 500 pillars, whose grid at 0.25 m has 513 x 513 = 263 169
//    squares, in two like-for-like pairs on the same world:
//    - the grids' path (the service's occupancy queries) beside one raw Bullet box sweep per square. Target:
//      the grids' path takes at most 1.2 times the raw sweeps;
//    - the service's isOccupied on every square beside the three raw sweeps per square it makes (along y,
//      then x, then z, stopping at the first hit), which shows what the service adds to Bullet.
//    The squares are cut into blocks of columns; each way does a block right after the other, five times
//    over, and each block's best time counts, so that a loaded machine cannot flip a ratio.
// 2. Routes: a hall of 3 x 3 rooms of 42 m joined by 12 doors, read as a structure of 9 cells at 0.25 m: its
//    first read (every grid computed), a read from the images, a rebuild, and 200 routes between random
//    points.
// 3. The largest cell a document may have, 1026 x 1026 squares, over a room of 8 m with pillars at 7.8 mm
//    (where the avatar's radius spans 38 squares) and over a hall of 256 m with pillars at 0.25 m: its first
//    read, a read from its image and a route across it (a goal set, a route found: a search from each end),
//    with the sample's avatar and with none, the two taking turns in one run, best of three. Target, in the
//    room: with the avatar, a read from the image within 1 s and a route within 0.2 s, timed by the bench's
//    own thread (a busy machine inflates wall time).

#include "BenchScene.h"
#include "Connectivity.h"
#include "NumberText.h"
#include "SceneHelpers.h"

#include "structure/OccupancyGrid.h"

#include "MgrIntersectionTest.h"
#include "OccupancyQuery.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using qem::bench::Clock;

/// Counts the boxes the occupancy queries swept while it is installed.
struct SweptCount : scopelet::OccupancyWatcher
{
    void answered(bool swept) override { count += swept; }
    std::uint64_t count = 0;
};

using qem::bench::msSince;

/// The best of three runs, in milliseconds.
double bestOfThree(const std::function<void()>& run)
{
    return qem::bench::bestMs(3, run);
}

const Ogre::Vector3 kAvatar(0.3f, 1.7f, 0.4f);

/// A box of the given corners below `parent`.
void addBox(Ogre::SceneManager* scene, Ogre::SceneNode* parent, const Ogre::Vector3& lo,
            const Ogre::Vector3& hi)
{
    qem::bench::addBox(scene, (lo + hi) / 2, hi - lo, parent);
}

/// Floor, four walls 4 m high and a ceiling round [0, side] x [0, side].
void addShell(Ogre::SceneManager* scene, Ogre::SceneNode* parent, float side)
{
    addBox(scene, parent, {-0.2f, -0.2f, -0.2f}, {side + 0.2f, 0, side + 0.2f});
    addBox(scene, parent, {-0.2f, 4, -0.2f}, {side + 0.2f, 4.2f, side + 0.2f});
    addBox(scene, parent, {-0.2f, 0, -0.2f}, {0, 4, side + 0.2f});
    addBox(scene, parent, {side, 0, -0.2f}, {side + 0.2f, 4, side + 0.2f});
    addBox(scene, parent, {0, 0, -0.2f}, {side, 4, 0});
    addBox(scene, parent, {0, 0, side}, {side, 4, side + 0.2f});
}

void addPillars(Ogre::SceneManager* scene, Ogre::SceneNode* parent, int count, float from, float to,
                std::mt19937& random)
{
    std::uniform_real_distribution<float> across(from, to);
    for (int i = 0; i < count; ++i) {
        const float x = across(random), z = across(random);
        addBox(scene, parent, {x - 0.25f, 0, z - 0.25f}, {x + 0.25f, 4, z + 0.25f});
    }
}

Ogre::SceneNode* finish(Ogre::SceneManager* scene, Ogre::SceneNode* node)
{
    scene->getRootSceneNode()->_update(true, false);
    MgrIntersectionTest::Reset();
    MgrIntersectionTest::Add(node);
    return node;
}

void benchOccupancy(Ogre::SceneManager* scene)
{
    std::mt19937 random(20240611);
    Ogre::SceneNode* hall = scene->getRootSceneNode()->createChildSceneNode("Hall");
    addShell(scene, hall, 128);
    addPillars(scene, hall, 500, 1, 127, random);
    finish(scene, hall);

    OccupancyGrid grid(Ogre::AxisAlignedBox(0, 0, 0, 128, 4, 128), 0.25, kAvatar, "");
    std::vector<Ogre::Vector3> centres; // in the grids' order: column by column
    for (std::int32_t x = 0; x < std::int32_t(grid.getWidth()); ++x)
        for (std::int32_t z = 0; z < std::int32_t(grid.getHeight()); ++z)
            centres.push_back(grid.testCentre(x, z));
    const Ogre::Vector3 size = grid.getSquareSize();
    const double squares = double(centres.size());
    std::printf("hall 128 m x 128 m, 500 pillars: %zu squares (%u x %u) at 0.25 m\n", centres.size(),
                grid.getWidth(), grid.getHeight());

    // The share of squares the grids' path sweeps, counted apart from the timing.
    int blocked = 0;
    SweptCount swept;
    scopelet::OccupancyQuery::setWatcher(&swept);
    {
        scopelet::OccupancyQuery occupied;
        for (const Ogre::Vector3& centre : centres)
            blocked += occupied(centre, size);
    }
    scopelet::OccupancyQuery::setWatcher(nullptr);
    const double sweptShare = double(swept.count) / squares;

    // Blocks of 27 columns, in the grids' order.
    const std::size_t blockSquares = 27 * std::size_t(grid.getHeight());
    const int blocks = int((centres.size() + blockSquares - 1) / blockSquares);
    const auto squaresOf = [&](int block) {
        const std::size_t from = std::size_t(block) * blockSquares;
        return std::pair(from, std::min(from + blockSquares, centres.size()));
    };
    int hits = 0; // kept, so that no test is left out as unused
    const auto timed = [&](int block, const std::function<bool(const Ogre::Vector3&)>& test) {
        const auto [from, to] = squaresOf(block);
        const Clock::time_point start = Clock::now();
        for (std::size_t i = from; i < to; ++i)
            hits += test(centres[i]);
        return qem::bench::secondsSince(start);
    };
    // Straight on Bullet, with the shapes made beforehand: the floor-plan slab from step to head height, and
    // the other two slabs of the service's test.
    btCollisionWorld* world = MgrIntersectionTest::GetCollisionWorld();
    const btVector3 half(size.x / 2, size.y / 2, size.z / 2);
    constexpr btScalar thin = 0.001f;
    const btBoxShape alongY(btVector3(half.x(), thin, half.z()));
    const btBoxShape alongX(btVector3(thin, half.y(), half.z()));
    const btBoxShape alongZ(btVector3(half.x(), half.y(), thin));
    const auto sweep = [&](const btBoxShape& slab, const Ogre::Vector3& centre, const btVector3& reach) {
        const btVector3 c(centre.x, centre.y, centre.z);
        btCollisionWorld::ClosestConvexResultCallback result(c - reach, c + reach);
        world->convexSweepTest(&slab, btTransform(btQuaternion::getIdentity(), c - reach),
                               btTransform(btQuaternion::getIdentity(), c + reach), result);
        return result.hasHit();
    };
    const auto oneSweep = [&](const Ogre::Vector3& centre) {
        return sweep(alongY, centre, btVector3(0, half.y(), 0));
    };
    const auto threeSweeps = [&](const Ogre::Vector3& centre) {
        return sweep(alongY, centre, btVector3(0, half.y(), 0)) ||
               sweep(alongX, centre, btVector3(half.x(), 0, 0)) ||
               sweep(alongZ, centre, btVector3(0, 0, half.z()));
    };

    const std::vector<double> best = qem::bench::alternatingBest(
        blocks, 5,
        {[&](int block) {
             scopelet::OccupancyQuery occupied;
             return timed(block, [&](const Ogre::Vector3& centre) { return occupied(centre, size); });
         },
         [&](int block) { return timed(block, oneSweep); },
         [&](int block) {
             return timed(block, [&](const Ogre::Vector3& centre) {
                 return MgrIntersectionTest::isOccupied(centre, size);
             });
         },
         [&](int block) { return timed(block, threeSweeps); }});
    const double occupancy = best[0] * 1000, raw = best[1] * 1000, service = best[2] * 1000,
                 three = best[3] * 1000;
    int serviceBlocked = 0, threeBlocked = 0;
    for (const Ogre::Vector3& centre : centres) {
        serviceBlocked += MgrIntersectionTest::isOccupied(centre, size);
        threeBlocked += threeSweeps(centre);
    }
    const double whole = bestOfThree([&] { grid.computeFromCollisions(); });

    std::printf("the grids' path (occupancy queries):  %8.1f ms, %5.2f us each, %d blocked, %.1f%% swept\n",
                occupancy, occupancy * 1000 / squares, blocked, sweptShare * 100);
    std::printf("raw Bullet box sweeps, one a square:  %8.1f ms, %5.2f us each\n", raw, raw * 1000 / squares);
    std::printf("ratio grids' path / one raw sweep:    %8.2f (target at most 1.2)%s\n", occupancy / raw,
                occupancy / raw <= 1.2 ? "" : "  ** ABOVE TARGET **");
    std::printf("service isOccupied on every square:   %8.1f ms, %5.2f us each, %d blocked%s\n", service,
                service * 1000 / squares, serviceBlocked,
                serviceBlocked == blocked ? " (the same squares)" : " ** DIFFERENT SQUARES **");
    std::printf("raw Bullet, its three sweeps a square: %7.1f ms, %5.2f us each, %d blocked%s\n", three,
                three * 1000 / squares, threeBlocked,
                threeBlocked == serviceBlocked ? " (the same squares)" : " ** DIFFERENT SQUARES **");
    std::printf("ratio isOccupied / its raw sweeps:    %8.2f\n", service / three);
    std::printf("whole grid computed (with clearance): %8.1f ms (best of 3)\n", whole);
    scene->destroySceneNode(hall);
}

/// The "structure.xml" of a hall of 3 x 3 rooms of `room` metres: walls 0.2 m thick between them, one door of
/// 2 m in the middle of each, a connection through each door.
std::string roomsStructure(float room)
{
    TiXmlElement structure("structure");
    structure.LinkEndChild(vectorToXml("avatar", kAvatar));
    auto* cells = new TiXmlElement("cells");
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            auto* cell = new TiXmlElement("cell");
            cell->SetAttribute("name", "Room " + std::to_string(i) + std::to_string(j));
            cell->SetAttribute("accuracy", "0.25");
            cell->LinkEndChild(
                vectorToXml("min", {room * float(i) + (i ? 0.1f : 0), 0, room * float(j) + (j ? 0.1f : 0)}));
            cell->LinkEndChild(vectorToXml("max", {room * float(i + 1) - (i < 2 ? 0.1f : 0), 3,
                                                   room * float(j + 1) - (j < 2 ? 0.1f : 0)}));
            cells->LinkEndChild(cell);
        }
    }
    structure.LinkEndChild(cells);
    auto* connections = new TiXmlElement("connections");
    const auto connect = [&](const Ogre::Vector3& from, const Ogre::Vector3& to) {
        auto* connection = new TiXmlElement("connection");
        connection->LinkEndChild(vectorToXml("from", from));
        connection->LinkEndChild(vectorToXml("to", to));
        connections->LinkEndChild(connection);
    };
    for (int a = 1; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const float wall = room * float(a), door = room * (float(b) + 0.5f);
            connect({wall - 1, 1, door}, {wall + 1, 1, door}); // through a wall across x
            connect({door, 1, wall - 1}, {door, 1, wall + 1}); // through a wall across z
        }
    }
    structure.LinkEndChild(connections);
    TiXmlPrinter printer;
    structure.Accept(&printer);
    return printer.Str();
}

void benchRoutes(Ogre::SceneManager* scene)
{
    const float room = 42, side = 3 * room;
    std::mt19937 random(7);
    Ogre::SceneNode* hall = scene->getRootSceneNode()->createChildSceneNode("Rooms");
    addShell(scene, hall, side);
    for (int a = 1; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const float wall = room * float(a), lo = room * float(b), door = lo + room / 2;
            addBox(scene, hall, {wall - 0.1f, 0, lo}, {wall + 0.1f, 4, door - 1});
            addBox(scene, hall, {wall - 0.1f, 0, door + 1}, {wall + 0.1f, 4, lo + room});
            addBox(scene, hall, {lo, 0, wall - 0.1f}, {door - 1, 4, wall + 0.1f});
            addBox(scene, hall, {door + 1, 0, wall - 0.1f}, {lo + room, 4, wall + 0.1f});
        }
    }
    addPillars(scene, hall, 300, 3, side - 3, random);
    finish(scene, hall);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qem-bench-structure";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TiXmlDocument document;
    document.Parse(roomsStructure(room).c_str());
    const std::string path = folder.string() + "/";

    Clock::time_point start = Clock::now();
    auto structure = std::make_unique<Connectivity>(document.RootElement(), path, hall);
    std::printf("\n3 x 3 rooms of %.0f m, %u cells, %u connections, %u route nodes\n", room,
                structure->getCellCount(), structure->getConnectionCount(), structure->getNodeCount());
    std::printf("first read, every grid computed:    %8.1f ms\n", msSince(start));
    structure.reset();
    start = Clock::now();
    structure = std::make_unique<Connectivity>(document.RootElement(), path, hall);
    std::printf("read with the images on disk:       %8.1f ms\n", msSince(start));
    start = Clock::now();
    structure->rebuild();
    std::printf("rebuild:                            %8.1f ms\n", msSince(start));

    std::uniform_real_distribution<float> across(1, side - 1);
    const auto somewhere = [&] { return Ogre::Vector3(across(random), 1, across(random)); };
    const int routes = 200;
    int found = 0, walked = 0;
    std::size_t points = 0;
    start = Clock::now();
    for (int i = 0; i < routes; ++i) {
        structure->setGoal(somewhere());
        // A point on a pillar, or too near one for the avatar, has no route.
        const std::unique_ptr<Polyline> route = structure->findRoute(somewhere());
        if (!route)
            continue;
        ++found;
        walked += route->getPointCount() > 2;
        points += route->getPointCount();
    }
    const double ms = msSince(start);
    std::printf("routes x %d (new goal each):       %8.1f ms, %.2f ms each; %d found, %d through the grid, "
                "%.1f points\n",
                routes, ms, ms / routes, found, walked, found ? double(points) / found : 0.0);

    structure.reset();
    std::filesystem::remove_all(folder);
    scene->destroySceneNode(hall);
}

/// The figures of one structure of the largest cell a document may have, in milliseconds: wall time, and
/// this thread's own time, which other programs on a busy machine inflate less.
struct LargestCell
{
    double first = 0;                                      ///< the first read, its grid computed
    double read = std::numeric_limits<double>::infinity(); ///< a read from its image, best of the rounds
    double readOwn = std::numeric_limits<double>::infinity();
    double route = std::numeric_limits<double>::infinity(); ///< its first route, best of the rounds
    double routeOwn = std::numeric_limits<double>::infinity();
    std::size_t points = 0;
};

/// The largest cell a document may have (Cell::maxSquares, 1026 x 1026 squares) at `accuracy` over a hall of
/// `side` metres whose pillars stand below `hall`, read for each avatar in turn: its first read (the grid
/// computed), then `rounds` rounds in which each avatar's structure is read from its image and routed across
/// once, the avatars taking turns (in reverse order every other round).
std::vector<LargestCell> benchLargest(Ogre::SceneNode* hall, float side, double accuracy,
                                      const std::vector<Ogre::Vector3>& avatars, int rounds)
{
    std::vector<TiXmlElement> structures;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        TiXmlElement structure("structure");
        structure.LinkEndChild(vectorToXml("avatar", avatars[i]));
        auto* cells = new TiXmlElement("cells");
        auto* cell = new TiXmlElement("cell");
        cell->SetAttribute("name", "Hall");
        cell->SetAttribute("accuracy", qem::formatGeneral(accuracy, 6));
        cell->LinkEndChild(vectorToXml("min", {0, 0, 0}));
        cell->LinkEndChild(vectorToXml("max", {side, 3, side}));
        cells->LinkEndChild(cell);
        structure.LinkEndChild(cells);
        structures.push_back(structure);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("qem-bench-largest-" + std::to_string(i));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        folders.push_back(folder.string() + "/");
    }

    std::vector<LargestCell> figures(avatars.size());
    const Ogre::Vector3 goal(side / 2, 1, side / 2), start(side / 8, 1, side / 8);
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        const Clock::time_point begin = Clock::now();
        Connectivity computed(&structures[i], folders[i], hall);
        figures[i].first = msSince(begin);
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < avatars.size(); ++k) {
            const std::size_t i = round % 2 ? avatars.size() - 1 - k : k;
            LargestCell& cell = figures[i];
            Clock::time_point begin = Clock::now();
            double own = qem::bench::threadSeconds();
            Connectivity read(&structures[i], folders[i], hall);
            cell.read = std::min(cell.read, msSince(begin));
            cell.readOwn = std::min(cell.readOwn, (qem::bench::threadSeconds() - own) * 1000);
            begin = Clock::now();
            own = qem::bench::threadSeconds();
            read.setGoal(goal);
            const std::unique_ptr<Polyline> route = read.findRoute(start);
            cell.route = std::min(cell.route, msSince(begin));
            cell.routeOwn = std::min(cell.routeOwn, (qem::bench::threadSeconds() - own) * 1000);
            cell.points = route ? route->getPointCount() : 0;
        }
    }
    for (std::size_t i = 0; i < avatars.size(); ++i)
        std::filesystem::remove_all(folders[i]);
    return figures;
}

/// A hall of `side` metres with pillars of half a metre (one per 30 square metres, at least eight) whose
/// largest cell at `accuracy` is read and routed with the sample's avatar beside the same cell without one.
/// With `targets`, each figure of the avatar's is held against its target (read 1 s, route 0.2 s), by this
/// thread's own time.
void benchLargestCell(Ogre::SceneManager* scene, double accuracy, bool targets)
{
    // 1025.5 squares: trunc(side / accuracy) + 1 = 1026 squares a side.
    const float side = float(1025.5 * accuracy), pillar = 0.5f;
    std::mt19937 random(11);
    Ogre::SceneNode* hall = scene->getRootSceneNode()->createChildSceneNode("Large hall");
    addShell(scene, hall, side);
    std::uniform_real_distribution<float> across(pillar * 2, side - pillar * 2);
    const int pillars = std::max(8, int(side * side / 30));
    for (int i = 0; i < pillars; ++i) {
        const float x = across(random), z = across(random);
        addBox(scene, hall, {x - pillar / 2, 0, z - pillar / 2}, {x + pillar / 2, 4, z + pillar / 2});
    }
    finish(scene, hall);

    const Ogre::Vector3 noAvatar(0, kAvatar.y, kAvatar.z);
    const std::vector<LargestCell> figures = benchLargest(hall, side, accuracy, {kAvatar, noAvatar}, 3);
    const LargestCell &with = figures[0], &without = figures[1];
    const auto target = [targets](double own, double most) {
        if (!targets)
            return std::string();
        return " (target " + std::to_string(int(most)) + " ms)" + (own <= most ? "" : "  ** ABOVE TARGET **");
    };
    std::printf(
        "\nthe largest cell, 1026 x 1026 squares at %g m: a hall of %.2f m, %d pillars of %.1f m; the\n"
        "avatar's radius spans %.1f squares\n",
        accuracy, side, pillars, pillar, kAvatar.x / accuracy);
    std::printf("                              avatar r = %.1f m            no avatar\n", kAvatar.x);
    std::printf("                              wall     own              wall     own\n");
    std::printf("first read, grid computed: %7.1f ms               %7.1f ms\n", with.first, without.first);
    std::printf("read with its image:       %7.1f ms %6.1f ms     %7.1f ms %6.1f ms%s\n", with.read,
                with.readOwn, without.read, without.readOwn, target(with.readOwn, 1000).c_str());
    std::printf("one route across it:       %7.1f ms %6.1f ms     %7.1f ms %6.1f ms%s\n", with.route,
                with.routeOwn, without.route, without.routeOwn, target(with.routeOwn, 200).c_str());
    std::printf("points of the route:       %7zu                  %7zu\n", with.points, without.points);
    scene->destroySceneNode(hall);
}

} // namespace

int main()
{
    Ogre::SceneManager* scene = qem::bench::headlessScene("structure-bench.log");
    Ogre::Root::getSingleton().loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage"); // grid BMPs
    MgrIntersectionTest::Init();

    benchOccupancy(scene);
    benchRoutes(scene);
    // A hall of 256 m at the automatic accuracy, where the avatar's radius spans 1.2 squares and 2190 pillars
    // stand, for comparison; then a room of 8 m at 7.8 mm, where it spans 38 squares: what the clearance and
    // the scene's word on the squares near the pillars cost must not grow with the radius in squares.
    benchLargestCell(scene, 0.25, false);
    benchLargestCell(scene, 0.0078, true);

    MgrIntersectionTest::ShutDown();
    Ogre::Root::getSingleton().destroySceneManager(scene);
    return 0;
}
