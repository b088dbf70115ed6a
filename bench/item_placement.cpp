// Importing an item into an exhibition of 30 stops whose environment is one cell as large as a document may
// have (1026 x 1026 squares at 0.25 m over a hall of 256 m): the whole import of a picture, whose placement
// keeps the new item off the routes from the entry stop to every other stop, found with one search from the
// entry; those routes alone; and the same routes found as a visit finds its way, two searches for each stop.
// Before each import and each search from the entry the cell's planner searched last from elsewhere, so that
// none rides on the search before it. The three take turns over the rounds, the best of each counting, timed
// by the bench's own thread (a busy machine inflates wall time). Target: the import, placement included,
// within 0.5 s.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bin/item_placement [rounds]

#include "BenchExhibition.h"

#include "Connectivity.h"
#include "Env.h"
#include "Stops.h"

#include "structure/OccupancyGrid.h"

#include <unistd.h>

#include <cstdlib>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultRounds = 5;
constexpr double kTargetMs = 500;
/// The largest cell a document may have (Cell::maxSquares): trunc(side / accuracy) + 1 = 1026 squares a side.
constexpr float kAccuracy = 0.25f;
constexpr float kSide = 1025.5f * kAccuracy;

/// The hall: its floor (a flat grid of 256 m) and "structure.xml", one cell over the whole of it.
void writeHall(const fs::path& folder)
{
    fs::create_directories(folder);
    qem::bench::writeGridModel(folder / "hall.dae", 64, kSide, 0.0f);
    qem::bench::writePicture(folder / "texture.png", 64, 64, "png");
    std::ofstream(folder / "structure.xml")
        << "<structure><avatar x=\"0.3\" y=\"1.7\" z=\"0.4\"/><cells><cell name=\"Hall\" accuracy=\""
        << kAccuracy << "\"><min x=\"" << -kSide / 2 << "\" y=\"0\" z=\"" << -kSide / 2 << "\"/><max x=\""
        << kSide / 2 << "\" y=\"3\" z=\"" << kSide / 2 << "\"/></cell></cells><connections/></structure>";
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    Ogre::SceneManager* sm = qem::test::GlOgre::instance().createSceneManager();
    qem::bench::setUpRuntime(sm);

    const fs::path folder =
        fs::temp_directory_path() / ("qem-bench-item-placement-" + std::to_string(::getpid()));
    writeHall(folder / "models" / "hall");
    qem::bench::writePicture(folder / "models" / "poster.png", 64, 48, "png");
    auto exhibition = Exhibition::create(sm, Ogre::Root::getSingletonPtr(), nullptr, "Show",
                                         (folder / "models").string(), folder.string(), nullptr);
    const qem::bench::Clock::time_point begin = qem::bench::Clock::now();
    if (!exhibition || !exhibition->changeEnvironment((folder / "models" / "hall" / "hall.dae").string())) {
        std::fprintf(stderr, "The hall did not load.\n");
        return 1;
    }
    const double hallRead = qem::bench::secondsSince(begin);
    Connectivity* structure = exhibition->getEnvironment()->getStructure();
    if (!structure || structure->getCellCount() != 1) {
        std::fprintf(stderr, "The hall has no structure of one cell.\n");
        return 1;
    }
    const OccupancyGrid& grid = structure->getCell(0)->getGrid();

    // The entry in the middle of the hall, 29 stops about it, all at eye height over the floor.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-kSide / 2 + 2, kSide / 2 - 2);
    exhibition->setViewpoint(*exhibition->getEntryStop(), {{0, 1.7f, 0}, Ogre::Quaternion::IDENTITY});
    std::vector<Ogre::Vector3> stops;
    for (int i = 1; i < qem::bench::kStops; ++i) {
        const Ogre::Vector3 at(across(random), 1.7f, across(random));
        Stop* stop = exhibition->addStop("Stop " + std::to_string(i));
        exhibition->setViewpoint(*stop, {at, Ogre::Quaternion::IDENTITY});
        stops.push_back(at);
    }
    jumpToPose({0, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    const std::string poster = (folder / "models" / "poster.png").string();
    // The first use of the planner asks the scene once about the squares its grid does not clear.
    exhibition->addItem("Warm", poster);
    exhibition->removeItem("Warm");

    // The cell's planner searched last from elsewhere: what follows searches from the entry anew.
    const auto elsewhere = [&] { structure->getCell(0)->setSource(stops.front()); };
    std::size_t reached = 0;
    const auto importing = [&](int) {
        elsewhere();
        const double start = qem::bench::threadSeconds();
        exhibition->addItem("Poster", poster);
        const double seconds = qem::bench::threadSeconds() - start;
        exhibition->removeItem("Poster");
        return seconds;
    };
    std::size_t routed = 0;
    const auto searchingOnce = [&](int) {
        elsewhere();
        const double start = qem::bench::threadSeconds();
        routed = 0;
        for (const std::unique_ptr<Polyline>& route : structure->routesFrom({0, 1.7f, 0}, stops))
            routed += route ? 1 : 0;
        return qem::bench::threadSeconds() - start;
    };
    const auto searchingForEach = [&](int) {
        const double start = qem::bench::threadSeconds();
        reached = 0;
        for (const Ogre::Vector3& stop : stops)
            if (structure->walkableRoute({0, 1.7f, 0}, stop))
                ++reached;
        return qem::bench::threadSeconds() - start;
    };
    const std::vector<double> best =
        qem::bench::alternatingBest(1, rounds, {importing, searchingOnce, searchingForEach});
    const double import = best[0] * 1000, once = best[1] * 1000, perStop = best[2] * 1000;
    std::printf(
        "an exhibition of %d stops on one cell of %u x %u squares at %g m (a hall of %.1f m), read in "
        "%.1f s\n",
        qem::bench::kStops, grid.getWidth(), grid.getHeight(), double(kAccuracy), double(kSide), hallRead);
    std::printf("import of a picture, placement included (routes: one search): %8.1f ms (target %.0f ms)%s\n",
                import, kTargetMs, import <= kTargetMs ? "" : "  ** ABOVE TARGET **");
    std::printf("its routes alone, one search from the entry (%zu reached):   %8.1f ms\n", routed, once);
    std::printf("the same routes, two searches for each stop (%zu reached):   %8.1f ms (%.1f x the import)\n",
                reached, perStop, perStop / import);
    exhibition.reset();
    fs::remove_all(folder);
    return 0;
}
