// "Compute Viewpoint" of the stop-viewpoint dialog, as an author uses it, each with both camera evaluators:
// on the sample exhibition, each of the sample's six items alone, in the room that holds it, and the stop
// "Sculptures" with the three items it looks at ("Vase", "Column", "Bust"); and among occluders
// (tests/fixtures/viewpoint/Letters), each item alone with ten seeds. For each computed view of the sample it
// prints:
// - the share of each item's box inside the view (and of the boxes of its parts, for a model of several).
//   Target: 1.0 for every item;
// - by the pixel-accurate measures, the share of each item unhidden and the share of it inside the view;
// - the share of the frame each box covers on screen, and for several items the share their boxes cover
//   together with the space between them;
// - for a picture, the angle between its face's normal and the direction to the camera. Target: at most 30
//   degrees;
// - the quality reached, and each constraint's weighted score of its weight at the camera found;
// - the dialog's whole compute (the problem rebuilt, the search, the preview, the panel's update) beside the
//   engine's bare ZovCore::findBestCamera on the same problem (its evaluator set up beforehand) under the
//   same place test (where a visitor stands, worked out once per search: qem::StandingPlaces, the range
//   narrowed to it), and that bare search beside the same search without the place test, all with the
//   engine's solver parameters and one fixed seed, alternated run by run in one process. Targets, for
//   searches an author waits for (a tenth of a second or more): the whole compute at most 1.2 times the bare
//   search under the place test, and that at most 1.5 times the search without it; where the two bare
//   searches run a different number of passes (places refused leave a pass fewer candidates that score), the
//   passes of each are printed. A search that ends within milliseconds shows the fixed cost of the preview
//   and the panel instead, printed in milliseconds.
//
// Among occluders the duck stands among letters taller than the eye and the picture behind a tall letter;
// for each, with each seed, it prints the share of the item unhidden and the share inside the view (by the
// pixel-accurate measures; targets for the picture: at least 0.9 unhidden with every seed, 1.0 inside), and
// the three timings above, alternated seed by seed (targets as above, over the ten seeds). No place a walk
// from the entry reaches sees the duck unhidden (the gaps around it are narrower than a visitor), nor the
// urn, closed in a crate: for each it prints whether the dialog says, with every seed, that it is hidden
// exactly when the measure finds a tenth of it or more hidden.
//
//     viewpoint_compute [<exhibition .qem> [runs [geometric|pixel [sample|occluders]]]]
//
// The exhibition defaults to the sample the build lays out beside the program ("Samples/Sample
// Exhibition"); it is copied into a temporary folder first, as the occluder fixture is. Runs default to 3
// (the occluders' ten seeds run once each); the pixel-accurate evaluator's searches take a minute or more
// each. Run under a display (for example xvfb-run -a -s "-screen 0 1280x1024x24" bin/viewpoint_compute).

#include "BenchTiming.h"
#include "EngineDoubles.h"
#include "TestPanel.h"
#include "ViewFraming.h"
#include "ViewpointExhibitions.h"

#include "DialogVOI.h"
#include "PanelComputation.h"
#include "ViewCheck.h"

#include "StandingPlaces.h"

#include "Exhibition.h"
#include "Listener.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "SceneServices.h"

#include "GeometricFirstLazyEvaluator.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZovCore.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using qem::bench::Clock;

constexpr std::uint32_t kSeed = 20240613;
/// The seeds of the searches among occluders.
constexpr std::uint32_t kSeeds = 10;
/// Searches an author waits for take this many seconds or more.
constexpr double kWaited = 0.1;

/// A computation as the author asks for it: the zone and the items, most important first.
struct Case
{
    const char* name;
    const char* cell;
    std::vector<const char*> items;
};

const Case kOccludedCases[] = {
    {"Duck among letters", "Environment", {"Duck"}},
    {"Picture behind a letter", "Environment", {"Picture"}},
    {"Urn in a closed crate", "Environment", {"Urn"}},
};

const Case kCases[] = {
    {"Vase", "Sculpture Gallery", {"Vase"}},
    {"Column", "Sculpture Gallery", {"Column"}},
    {"Bust", "Sculpture Gallery", {"Bust"}},
    {"Lamp", "Sculpture Gallery", {"Lamp"}},
    {"Sunset", "Picture Room", {"Sunset"}},
    {"Waves", "Picture Room", {"Waves"}},
    {"stop Sculptures", "Sculpture Gallery", {"Vase", "Column", "Bust"}},
};

/// What the computation panel reports.
struct Reported : ListenerComputation
{
    void cameraComputed(Ogre::Camera*, float value) override { quality = value; }
    void cameraEvaluated(Ogre::Camera*, float, std::string) override {}
    float quality = -1.0f;
};

[[noreturn]] void fail(const std::string& why)
{
    throw std::runtime_error(why);
}

const char* met(bool yes)
{
    return yes ? "met" : "MISSED";
}

/// Includes the case's items in the dialog, in the case's zone.
void include(DialogVOI& dialog, const Case& c)
{
    const int zone = dialog.m_choiceZone->FindString(c.cell);
    if (zone == wxNOT_FOUND)
        fail(std::string("the exhibition has no cell ") + c.cell);
    dialog.m_choiceZone->SetSelection(zone);
    dialog.onZoneChanged();
    for (const char* item : c.items) {
        const int entry = dialog.m_listBoxAvailable->FindString(item, true);
        if (entry == wxNOT_FOUND)
            fail(std::string("the cell ") + c.cell + " does not hold " + item);
        dialog.m_listBoxAvailable->SetSelection(entry);
        dialog.includeSelected(true);
    }
}

/// The framing of the view the computation left in the engine camera: each item's box inside the view, the
/// frame it covers, a picture's angle off its front; returns whether every item is whole in view and every
/// picture faces the camera.
bool printFraming(const Exhibition& exhibition, const Case& c, Ogre::Camera& camera)
{
    bool whole = true;
    bool facing = true;
    Ogre::AxisAlignedBox together;
    for (const char* name : c.items) {
        const Item& item = *exhibition.findItem(name);
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(item.getNode());
        together.merge(box);
        const double inView = qem::test::shareInView(camera, box);
        double parts = 1.0;
        for (const Ogre::Entity* entity : item.getEntities())
            parts = std::min(parts, qem::test::shareInView(camera, entity->getWorldBoundingBox(true)));
        whole = whole && inView == 1.0 && parts == 1.0;
        // Measured before the line is printed: the measures write notes of their own.
        const qem::test::PixelShares shares = qem::test::pixelShares(camera, item.getEntities().front());
        std::printf("      %-8s box in view %.3f", name, inView);
        if (item.getEntities().size() > 1 && modelTypeOf(item.getFile()) != qem::ModelPicture)
            std::printf(" (its parts' %.3f)", parts);
        std::printf(", frame covered %.3f", qem::test::frameCovered(camera, box));
        std::printf(", unhidden %.3f, inside %.3f", shares.unhidden, shares.inside);
        if (modelTypeOf(item.getFile()) == qem::ModelPicture) {
            const double degrees =
                qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(), box.getCenter());
            facing = facing && degrees <= 30.0;
            std::printf(", %.1f degrees off its front", degrees);
        }
        std::printf("\n");
    }
    if (c.items.size() > 1)
        std::printf("      together frame covered %.3f\n", qem::test::frameCovered(camera, together));
    std::printf("      every box whole in view (target 1.0): %s", met(whole));
    if (!facing)
        std::printf("; a picture seen more than 30 degrees off its front: MISSED");
    std::printf("\n");
    return whole && facing;
}

/// The stop-viewpoint dialog over `problem`, as the editor opens it, shown, with the case's items included.
std::unique_ptr<DialogVOI> openDialog(wxFrame* host, Exhibition& exhibition, ZOVProblem* problem,
                                      const Case& c, ListenerComputation* listener)
{
    qem::RuntimeState& state = qem::runtime();
    auto dialog =
        std::make_unique<DialogVOI>(host, &exhibition, state.engineCamera, state.view.firstPersonCamera,
                                    state.engine.get(), problem, listener);
    dialog->Show();
    include(*dialog, c);
    return dialog;
}

/// The dialog's whole compute, timed: the problem rebuilt, the search, the preview and the panel's update.
double wholeCompute(DialogVOI& dialog)
{
    const Clock::time_point start = Clock::now();
    dialog.rebuildProblem();
    dialog.getPanel()->onFindBestCamera();
    return qem::bench::secondsSince(start);
}

/// The three timings of one computation, in seconds, and the passes each bare search ran.
struct Timings
{
    double whole = 0;
    double placed = 0;
    double bare = 0;
    int placedPasses = 0;
    int barePasses = 0;
};

/// The worst of the ratios over the searches an author waits for, and the most a shorter search added.
struct Worst
{
    double whole = 0;
    double place = 0;
    double added = 0;
};

/// The dialog's whole compute beside the bare search under the same place test, and that beside the bare
/// search without it: each ratio for a search an author waits for, else the milliseconds the rest adds;
/// widens the worst of each.
void printRatios(const Timings& t, Worst& worst)
{
    std::printf("      whole compute %.1f ms, bare search with the place test %.1f ms, without it %.1f ms\n",
                t.whole * 1000, t.placed * 1000, t.bare * 1000);
    const double whole = t.whole / t.placed;
    std::printf("        whole / bare with the place test %.3f", whole);
    if (t.placed >= kWaited) {
        worst.whole = std::max(worst.whole, whole);
        std::printf(" (target <= 1.2: %s)\n", met(whole <= 1.2));
    } else {
        worst.added = std::max(worst.added, t.whole - t.placed);
        std::printf(" (a search of milliseconds: %.1f ms added)\n", (t.whole - t.placed) * 1000);
    }
    const double place = t.placed / t.bare;
    std::printf("        bare with / without the place test %.3f", place);
    if (t.placed >= kWaited || t.bare >= kWaited) {
        worst.place = std::max(worst.place, place);
        std::printf(" (target <= 1.5: %s)", met(place <= 1.5));
    } else {
        std::printf(" (a search of milliseconds)");
    }
    if (t.placedPasses != t.barePasses)
        std::printf("; passes: %d with the place test, %d without", t.placedPasses, t.barePasses);
    std::printf("\n");
}

/// Each constraint's weighted score of its weight at the engine camera's pose.
void printScores(ZovCore& engine, ZOVProblem* problem)
{
    // Gathered before it is printed: the evaluators write notes of their own meanwhile.
    std::string scores;
    engine.getCameraEvaluator()->setupEvaluation(problem);
    for (const auto& entry : problem->constraints) {
        char score[128];
        std::snprintf(score, sizeof score, " %s %.2f/%.2f;", entry.first.c_str(),
                      double(engine.evaluateCamera(qem::runtime().engineCamera, problem, entry.first,
                                                   engine.getCameraEvaluator())),
                      double(entry.second->weight));
        scores += score;
    }
    engine.getCameraEvaluator()->cleanupEvaluation();
    std::printf("      weighted score of weight:%s\n", scores.c_str());
}

/// The engine's solver, seeded alike for every search, and each evaluator in turn.
struct BenchEngine
{
    explicit BenchEngine(Ogre::SceneManager* sceneManager)
        : engine(*qem::runtime().engine), solver(kSeed), geometric(sceneManager, "QEM Evaluator"),
          pixel(sceneManager, "QEM Evaluator")
    {
        solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    }

    /// The evaluators to measure with: both, or the one named.
    std::vector<std::pair<const char*, ZOVCameraEvaluator*>> evaluators(const char* only)
    {
        std::vector<std::pair<const char*, ZOVCameraEvaluator*>> chosen;
        for (const auto& [name, evaluator] :
             {std::pair<const char*, ZOVCameraEvaluator*>{"geometric", &geometric},
              std::pair<const char*, ZOVCameraEvaluator*>{"pixel", &pixel}})
            if (!*only || std::strcmp(only, name) == 0)
                chosen.emplace_back(name, evaluator);
        return chosen;
    }

    ZovCore& engine;
    qem::test::SeededPSOSolver solver;
    GeometricFirstLazyEvaluator geometric;
    PixelAccurateEvaluator pixel;
};

/// The engine's bare search on the problem, its evaluator set up beforehand and cleaned up afterwards, timed
/// alone: under the place test of the visitors of `placesOf` (their places worked out and the range narrowed,
/// timed with the search, as the dialog does it), or without one for none. Leaves the quality found and the
/// passes the swarm ran.
double bareSearch(BenchEngine& bench, ZOVProblem* problem, Exhibition* placesOf, float& quality, int& passes)
{
    ZovCore& engine = bench.engine;
    ZOVCameraEvaluator* evaluator = engine.getCameraEvaluator();
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<qem::StandingPlaces> places =
        placesOf ? qem::StandingPlaces::of(*placesOf) : nullptr;
    std::optional<qem::VisitorsPlacesOnly> kept;
    if (places)
        kept.emplace(evaluator, problem, *places);
    const double before = qem::bench::secondsSince(start);
    evaluator->setupEvaluation(problem);
    const Clock::time_point search = Clock::now();
    quality =
        engine.findBestCamera(qem::runtime().engineCamera, problem, engine.getSolver(), evaluator, 0.98f);
    const double seconds = before + qem::bench::secondsSince(search);
    evaluator->cleanupEvaluation();
    passes = bench.solver.iteration;
    return seconds;
}

/// The bench's solver in the engine while it lives, in place of the one the loaded exhibition gave it, which
/// comes back (the next exhibition loaded frees it).
class BenchSolver
{
public:
    explicit BenchSolver(BenchEngine& bench)
        : engine(bench.engine), solver(engine.getSolver()), evaluator(engine.getCameraEvaluator())
    {
        engine.setSolver(&bench.solver);
    }
    ~BenchSolver()
    {
        engine.setSolver(solver);
        engine.setCameraEvaluator(evaluator);
    }
    BenchSolver(const BenchSolver&) = delete;
    BenchSolver& operator=(const BenchSolver&) = delete;

private:
    ZovCore& engine;
    ZOVSolver* solver;
    ZOVCameraEvaluator* evaluator;
};

/// The exhibition of `document`, loaded into the started runtime.
std::unique_ptr<Exhibition> loadExhibition(qem::test::TestPanel& panel, const fs::path& document)
{
    std::unique_ptr<Exhibition> exhibition = Exhibition::load(
        panel.getSceneManager(), panel.getRoot(), panel.getRenderWindow(), document.string(), nullptr);
    if (!exhibition)
        fail("the exhibition " + document.string() + " does not load");
    return exhibition;
}

/// The sample's items and its stop, each with the best of `runs` alternated runs; returns whether every item
/// showed whole and every picture faced the camera, and widens the worst ratio and the most added time.
bool measureSample(qem::test::TestPanel& panel, const fs::path& sample, BenchEngine& bench, int runs,
                   const char* only, wxFrame* host, Worst& worst)
{
    qem::test::TempDir copy;
    const fs::path folder = copy.path() / sample.parent_path().filename();
    fs::copy(sample.parent_path(), folder, fs::copy_options::recursive);
    std::unique_ptr<Exhibition> exhibition = loadExhibition(panel, folder / sample.filename());
    BenchSolver installed(bench);
    qem::RuntimeState& state = qem::runtime();
    ZovCore& engine = bench.engine;

    std::printf("viewpoint_compute: the sample's items alone and the stop \"Sculptures\"; seed %u, 300 "
                "particles, 200 iterations, best of %d alternated runs\n",
                kSeed, runs);
    bool allShown = true;
    for (const auto& [evaluatorName, evaluator] : bench.evaluators(only)) {
        engine.setCameraEvaluator(evaluator);
        bench.solver.seed = kSeed;
        std::printf("\n%s evaluator\n", evaluatorName);
        for (const Case& c : kCases) {
            // A problem of the case's own, as a new stop's; the dialog rewrites it.
            ZOVProblem* problem = exhibition->findStop("Sculptures")->getViewpoint().getProblem();
            Reported reported;
            const std::unique_ptr<DialogVOI> dialog = openDialog(host, *exhibition, problem, c, &reported);
            Timings timings;
            float placedQuality = -1.0f;
            float bareQuality = -1.0f;
            const auto whole = [&](int) { return wholeCompute(*dialog); };
            const auto placed = [&](int) {
                return bareSearch(bench, problem, exhibition.get(), placedQuality, timings.placedPasses);
            };
            const auto bare = [&](int) {
                return bareSearch(bench, problem, nullptr, bareQuality, timings.barePasses);
            };
            // The dialog's compute runs first in the first round: the framing is that of its last run, made
            // again at the end when the last round ended with another.
            const std::vector<double> best = qem::bench::alternatingBest(1, runs, {whole, placed, bare});
            if (runs % 2 == 0)
                whole(0);
            timings.whole = best[0];
            timings.placed = best[1];
            timings.bare = best[2];
            std::printf(
                "  %s (%s): quality %.3f (bare search with the place test %.3f, without it %.3f), %zu "
                "constraints\n",
                c.name, c.cell, double(reported.quality), double(placedQuality), double(bareQuality),
                problem->constraints.size());
            allShown = printFraming(*exhibition, c, *state.engineCamera) && allShown;
            printRatios(timings, worst);
            printScores(engine, problem);
        }
    }
    std::printf("\nevery item whole in view, every picture within 30 degrees: %s\n", met(allShown));
    return allShown;
}

/// Each item of the occluder fixture alone, with each seed; returns whether the duck and the picture were
/// seen unhidden and whole with every seed and the urn named as hidden, and widens the worst ratio.
bool measureOccluded(qem::test::TestPanel& panel, BenchEngine& bench, const char* only, wxFrame* host,
                     Worst& worst)
{
    qem::test::TempDir copy;
    std::unique_ptr<Exhibition> exhibition =
        loadExhibition(panel, qem::test::copyViewpointExhibition("Letters", copy.path()));
    BenchSolver installed(bench);
    qem::RuntimeState& state = qem::runtime();
    ZovCore& engine = bench.engine;
    Ogre::Camera& camera = *state.engineCamera;

    std::printf("\nviewpoint_compute: among occluders, each item alone; seeds 1 to %u, 300 particles, 200 "
                "iterations, one run each, the dialog's compute and the bare searches alternated\n",
                kSeeds);
    bool allMet = true;
    for (const auto& [evaluatorName, evaluator] : bench.evaluators(only)) {
        engine.setCameraEvaluator(evaluator);
        std::printf("\n%s evaluator\n", evaluatorName);
        for (const Case& c : kOccludedCases) {
            const Item& item = *exhibition->findItem(c.items.front());
            // No place a walk reaches sees these unhidden.
            const bool hiddenFromWalks = std::strcmp(c.items.front(), "Picture") != 0;
            ZOVProblem* problem = exhibition->getEntryStop()->getViewpoint().getProblem();
            Reported reported;
            const std::unique_ptr<DialogVOI> dialog = openDialog(host, *exhibition, problem, c, &reported);
            std::printf("  %s:\n", c.name);
            Timings total;
            double leastUnhidden = 1.0;
            double leastInside = 1.0;
            bool told = true;
            for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
                qem::test::PixelShares shares{};
                double degrees = 0.0;
                Timings timings;
                float placedQuality = -1.0f;
                float bareQuality = -1.0f;
                const auto seeded = [&](auto search) {
                    return [&, search](int) {
                        bench.solver.seed = seed;
                        return search();
                    };
                };
                const auto whole = seeded([&] {
                    const double seconds = wholeCompute(*dialog);
                    shares = qem::test::pixelShares(camera, item.getEntities().front());
                    degrees = qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(),
                                                         getNodeBoundingBox(item.getNode()).getCenter());
                    return seconds;
                });
                const auto placed = seeded([&] {
                    return bareSearch(bench, problem, exhibition.get(), placedQuality, timings.placedPasses);
                });
                const auto bare = seeded(
                    [&] { return bareSearch(bench, problem, nullptr, bareQuality, timings.barePasses); });
                // One run each, the order turned round from seed to seed; the dialog's compute last, so that
                // its view is the one measured.
                const std::vector<double> times =
                    seed % 2 ? qem::bench::alternatingBest(1, 1, {placed, bare, whole})
                             : qem::bench::alternatingBest(1, 1, {bare, placed, whole});
                timings.whole = times[2];
                timings.placed = seed % 2 ? times[0] : times[1];
                timings.bare = seed % 2 ? times[1] : times[0];
                total.whole += timings.whole;
                total.placed += timings.placed;
                total.bare += timings.bare;
                total.placedPasses += timings.placedPasses;
                total.barePasses += timings.barePasses;
                leastUnhidden = std::min(leastUnhidden, shares.unhidden);
                leastInside = std::min(leastInside, shares.inside);
                const std::string warning = dialog->m_textViewWarning->IsShown()
                                                ? dialog->m_textViewWarning->GetLabel().utf8_string()
                                                : "";
                const bool hidden = shares.unhidden <= 0.9;
                const bool saysHidden =
                    warning.find(std::string("\"") + c.items.front() + "\"") != std::string::npos &&
                    (warning.find("hidden") != std::string::npos ||
                     warning.find("not in this view") != std::string::npos);
                told = told && hidden == saysHidden;
                std::printf("      seed %2u: quality %.3f, unhidden %.3f, inside %.3f", seed,
                            double(reported.quality), shares.unhidden, shares.inside);
                if (modelTypeOf(item.getFile()) == qem::ModelPicture)
                    std::printf(", %.1f degrees off its front", degrees);
                std::printf("; whole compute %.1f ms, bare search with the place test %.1f ms (%d passes), "
                            "without %.1f ms (%d passes)%s\n",
                            timings.whole * 1000, timings.placed * 1000, timings.placedPasses,
                            timings.bare * 1000, timings.barePasses,
                            warning.empty() ? "" : "; the dialog warns");
            }
            if (hiddenFromWalks) {
                std::printf(
                    "      the dialog says it is hidden exactly when the measure finds it so, with every "
                    "seed: %s\n",
                    met(told));
                allMet = allMet && told;
            } else {
                std::printf(
                    "      least unhidden %.3f (target >= 0.9 with every seed: %s), least inside %.3f "
                    "(target 1.0: %s)\n",
                    leastUnhidden, met(leastUnhidden >= 0.9), leastInside, met(leastInside >= 0.995));
                allMet = allMet && leastUnhidden >= 0.9 && leastInside >= 0.995;
            }
            std::printf("    over the ten seeds:\n");
            printRatios(total, worst);
        }
    }
    return allMet;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path sample = argc > 1 ? fs::path(argv[1])
                                     : fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition" /
                                           "Sample Exhibition.qem";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const char* only = argc > 3 ? argv[3] : "";
    const std::string part = argc > 4 ? argv[4] : "";
    if (!fs::exists(sample)) {
        std::printf("viewpoint_compute: no exhibition at %s; nothing measured\n", sample.c_str());
        return 0;
    }
    try {
        qem::test::startGuiApplication();
        qem::test::TestPanel& panel = qem::test::startedRuntime(800, 600);
        BenchEngine bench(panel.getSceneManager());
        auto* host = new wxFrame(nullptr, wxID_ANY, "Bench");
        Worst worst;
        bool allMet = true;
        if (part != "occluders") {
            allMet = measureSample(panel, sample, bench, runs, only, host, worst) && allMet;
            // The next exhibition loads into an empty scene.
            resetScene();
        }
        if (part != "sample")
            allMet = measureOccluded(panel, bench, only, host, worst) && allMet;
        std::printf("\nevery target of what the views show: %s\n", met(allMet));
        std::printf(
            "worst over the searches of %.1f s or more: whole / bare with the place test %.3f (target <= "
            "1.2: %s), bare with / without it %.3f (target <= 1.5: %s); at most %.1f ms added to shorter "
            "ones\n",
            kWaited, worst.whole, met(worst.whole <= 1.2), worst.place, met(worst.place <= 1.5),
            worst.added * 1000);
        host->Destroy();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewpoint_compute: %s\n", e.what());
        return 1;
    }
    return 0;
}
