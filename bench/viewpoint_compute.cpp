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
//   engine's bare ZovCore::findBestCamera on the same problem (its evaluator set up beforehand), both with
//   the engine's solver parameters and one fixed seed, alternated run by run in one process. Target: the
//   whole compute at most 1.2 times the bare search, for searches an author waits for (a tenth of a second
//   or more); a search that ends within milliseconds shows the fixed cost of the preview and the panel
//   instead, printed in milliseconds.
//
// Among occluders the duck stands among letters taller than the eye and the picture behind a tall letter;
// for each, with each seed, it prints the share of the item unhidden and the share inside the view (by the
// pixel-accurate measures; targets: at least 0.9 unhidden with every seed, 1.0 inside), and the dialog's
// whole compute beside the bare search, alternated seed by seed (target as above, over the ten seeds). The
// urn, closed in a crate, cannot be seen: it prints whether the dialog names it as hidden with every seed.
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

/// The engine's bare search on the problem, its evaluator set up beforehand and cleaned up afterwards, timed
/// alone; leaves the quality found.
double bareSearch(ZovCore& engine, ZOVProblem* problem, float& quality)
{
    engine.getCameraEvaluator()->setupEvaluation(problem);
    const Clock::time_point start = Clock::now();
    quality = engine.findBestCamera(qem::runtime().engineCamera, problem, engine.getSolver(),
                                    engine.getCameraEvaluator(), 0.98f);
    const double seconds = qem::bench::secondsSince(start);
    engine.getCameraEvaluator()->cleanupEvaluation();
    return seconds;
}

/// The dialog's whole compute beside the bare search: their ratio for a search an author waits for, else
/// the milliseconds the rest adds; widens the worst of each.
void printRatio(double whole, double bare, double& worstRatio, double& worstAdded)
{
    const double ratio = whole / bare;
    std::printf("      whole compute %8.1f ms, bare search %8.1f ms, ratio %.3f", whole * 1000, bare * 1000,
                ratio);
    if (bare >= kWaited) {
        worstRatio = std::max(worstRatio, ratio);
        std::printf(" (target <= 1.2: %s)\n", met(ratio <= 1.2));
    } else {
        worstAdded = std::max(worstAdded, whole - bare);
        std::printf(" (a search of milliseconds: %.1f ms added)\n", (whole - bare) * 1000);
    }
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
                   const char* only, wxFrame* host, double& worstRatio, double& worstAdded)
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
            const auto whole = [&](int) { return wholeCompute(*dialog); };
            float bareQuality = -1.0f;
            const auto bare = [&](int) { return bareSearch(engine, problem, bareQuality); };
            // The bare search runs first in the first round: the framing is that of the dialog's compute
            // from the second round on, or of the only one.
            const std::vector<double> best = qem::bench::alternatingBest(1, runs, {whole, bare});
            if (runs % 2 == 0)
                whole(0);
            std::printf("  %s (%s): quality %.3f (bare search %.3f), %zu constraints\n", c.name, c.cell,
                        double(reported.quality), double(bareQuality), problem->constraints.size());
            allShown = printFraming(*exhibition, c, *state.engineCamera) && allShown;
            printRatio(best[0], best[1], worstRatio, worstAdded);
            printScores(engine, problem);
        }
    }
    std::printf("\nevery item whole in view, every picture within 30 degrees: %s\n", met(allShown));
    return allShown;
}

/// Each item of the occluder fixture alone, with each seed; returns whether the duck and the picture were
/// seen unhidden and whole with every seed and the urn named as hidden, and widens the worst ratio.
bool measureOccluded(qem::test::TestPanel& panel, BenchEngine& bench, const char* only, wxFrame* host,
                     double& worstRatio, double& worstAdded)
{
    qem::test::TempDir copy;
    std::unique_ptr<Exhibition> exhibition =
        loadExhibition(panel, qem::test::copyViewpointExhibition("Letters", copy.path()));
    BenchSolver installed(bench);
    qem::RuntimeState& state = qem::runtime();
    ZovCore& engine = bench.engine;
    Ogre::Camera& camera = *state.engineCamera;

    std::printf("\nviewpoint_compute: among occluders, each item alone; seeds 1 to %u, 300 particles, 200 "
                "iterations, one run each, the dialog's compute and the bare search alternated\n",
                kSeeds);
    bool allMet = true;
    for (const auto& [evaluatorName, evaluator] : bench.evaluators(only)) {
        engine.setCameraEvaluator(evaluator);
        std::printf("\n%s evaluator\n", evaluatorName);
        for (const Case& c : kOccludedCases) {
            const Item& item = *exhibition->findItem(c.items.front());
            const bool enclosed = std::strcmp(c.items.front(), "Urn") == 0;
            ZOVProblem* problem = exhibition->getEntryStop()->getViewpoint().getProblem();
            Reported reported;
            const std::unique_ptr<DialogVOI> dialog = openDialog(host, *exhibition, problem, c, &reported);
            std::printf("  %s:\n", c.name);
            double wholeSeconds = 0.0;
            double bareSeconds = 0.0;
            double leastUnhidden = 1.0;
            double leastInside = 1.0;
            bool named = true;
            for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
                bench.solver.seed = seed;
                qem::test::PixelShares shares{};
                double degrees = 0.0;
                const auto whole = [&](int) {
                    const double seconds = wholeCompute(*dialog);
                    shares = qem::test::pixelShares(camera, item.getEntities().front());
                    degrees = qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(),
                                                         getNodeBoundingBox(item.getNode()).getCenter());
                    return seconds;
                };
                float bareQuality = -1.0f;
                const auto bare = [&](int) { return bareSearch(engine, problem, bareQuality); };
                // One run each, the order turned round from seed to seed.
                const std::vector<double> times = seed % 2 ? qem::bench::alternatingBest(1, 1, {whole, bare})
                                                           : qem::bench::alternatingBest(1, 1, {bare, whole});
                const double wholeTime = seed % 2 ? times[0] : times[1];
                const double bareTime = seed % 2 ? times[1] : times[0];
                wholeSeconds += wholeTime;
                bareSeconds += bareTime;
                leastUnhidden = std::min(leastUnhidden, shares.unhidden);
                leastInside = std::min(leastInside, shares.inside);
                const std::string warning = dialog->m_textViewWarning->GetLabel().utf8_string();
                const bool namedHidden = dialog->m_textViewWarning->IsShown() &&
                                         warning.find("\"Urn\"") != std::string::npos &&
                                         warning.find("hidden") != std::string::npos;
                named = named && namedHidden;
                std::printf("      seed %2u: quality %.3f, unhidden %.3f, inside %.3f", seed,
                            double(reported.quality), shares.unhidden, shares.inside);
                if (modelTypeOf(item.getFile()) == qem::ModelPicture)
                    std::printf(", %.1f degrees off its front", degrees);
                std::printf("; whole compute %.1f ms, bare search %.1f ms%s\n", wholeTime * 1000,
                            bareTime * 1000,
                            dialog->m_textViewWarning->IsShown() ? "; the dialog warns" : "");
            }
            if (enclosed) {
                std::printf("      the dialog names the urn as hidden with every seed: %s\n", met(named));
                allMet = allMet && named;
            } else {
                std::printf(
                    "      least unhidden %.3f (target >= 0.9 with every seed: %s), least inside %.3f "
                    "(target 1.0: %s)\n",
                    leastUnhidden, met(leastUnhidden >= 0.9), leastInside, met(leastInside >= 0.995));
                allMet = allMet && leastUnhidden >= 0.9 && leastInside >= 0.995;
            }
            std::printf("    over the ten seeds:");
            printRatio(wholeSeconds, bareSeconds, worstRatio, worstAdded);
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
        double worstRatio = 0.0;
        double worstAdded = 0.0;
        bool allMet = true;
        if (part != "occluders") {
            allMet = measureSample(panel, sample, bench, runs, only, host, worstRatio, worstAdded) && allMet;
            // The next exhibition loads into an empty scene.
            resetScene();
        }
        if (part != "sample")
            allMet = measureOccluded(panel, bench, only, host, worstRatio, worstAdded) && allMet;
        std::printf("\nevery target of what the views show: %s\n", met(allMet));
        std::printf("worst ratio of the searches of %.1f s or more %.3f (target <= 1.2: %s); at most %.1f ms "
                    "added to shorter ones\n",
                    kWaited, worstRatio, met(worstRatio <= 1.2), worstAdded * 1000);
        host->Destroy();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewpoint_compute: %s\n", e.what());
        return 1;
    }
    return 0;
}
