// "Compute Viewpoint" of the stop-viewpoint dialog on the sample exhibition, as an author uses it: each of
// the sample's six items alone, in the room that holds it, and the stop "Sculptures" with the three items it
// looks at ("Vase", "Column", "Bust"), each with both camera evaluators. For each computed view it prints:
// - the share of each item's box inside the view (and of the boxes of its parts, for a model of several).
//   Target: 1.0 for every item;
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
//     viewpoint_compute [<exhibition .qem> [runs [geometric|pixel]]]
//
// The exhibition defaults to the sample the build lays out beside the program ("Samples/Sample
// Exhibition"); it is copied into a temporary folder first. Runs default to 3; the pixel-accurate
// evaluator's searches take a minute or more each. Run under a display (for example xvfb-run -a -s "-screen 0
// 1280x1024x24" bin/viewpoint_compute).

#include "BenchTiming.h"
#include "EngineDoubles.h"
#include "TestPanel.h"
#include "ViewFraming.h"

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
/// Searches an author waits for take this many seconds or more.
constexpr double kWaited = 0.1;

/// A computation as the author asks for it: the zone and the items, most important first.
struct Case
{
    const char* name;
    const char* cell;
    std::vector<const char*> items;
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
bool printFraming(const Exhibition& exhibition, const Case& c, const Ogre::Camera& camera)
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
        std::printf("      %-8s box in view %.3f", name, inView);
        if (item.getEntities().size() > 1 && modelTypeOf(item.getFile()) != qem::ModelPicture)
            std::printf(" (its parts' %.3f)", parts);
        std::printf(", frame covered %.3f", qem::test::frameCovered(camera, box));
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

} // namespace

int main(int argc, char** argv)
{
    const fs::path sample = argc > 1 ? fs::path(argv[1])
                                     : fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition" /
                                           "Sample Exhibition.qem";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const char* only = argc > 3 ? argv[3] : "";
    if (!fs::exists(sample)) {
        std::printf("viewpoint_compute: no exhibition at %s; nothing measured\n", sample.c_str());
        return 0;
    }
    try {
        qem::test::startGuiApplication();
        qem::test::TestPanel& panel = qem::test::startedRuntime(800, 600);
        qem::test::TempDir copy;
        const fs::path folder = copy.path() / sample.parent_path().filename();
        fs::copy(sample.parent_path(), folder, fs::copy_options::recursive);
        std::unique_ptr<Exhibition> exhibition =
            Exhibition::load(panel.getSceneManager(), panel.getRoot(), panel.getRenderWindow(),
                             (folder / sample.filename()).string(), nullptr);
        if (!exhibition)
            fail("the exhibition does not load");

        // The engine's solver, seeded alike for every search; each evaluator in turn.
        qem::RuntimeState& state = qem::runtime();
        ZovCore& engine = *state.engine;
        ZOVSolver* programSolver = engine.getSolver();
        ZOVCameraEvaluator* programEvaluator = engine.getCameraEvaluator();
        qem::test::SeededPSOSolver solver(kSeed);
        solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
        engine.setSolver(&solver);
        GeometricFirstLazyEvaluator geometric(panel.getSceneManager(), "QEM Evaluator");
        PixelAccurateEvaluator pixel(panel.getSceneManager(), "QEM Evaluator");
        const std::pair<const char*, ZOVCameraEvaluator*> evaluators[] = {{"geometric", &geometric},
                                                                          {"pixel", &pixel}};

        std::printf("viewpoint_compute: the sample's items alone and the stop \"Sculptures\"; seed %u, 300 "
                    "particles, 200 iterations, best of %d alternated runs\n",
                    kSeed, runs);
        auto* host = new wxFrame(nullptr, wxID_ANY, "Bench");
        bool allShown = true;
        double worstRatio = 0.0;
        double worstAdded = 0.0;
        for (const auto& [evaluatorName, evaluator] : evaluators) {
            if (*only && std::strcmp(only, evaluatorName) != 0)
                continue;
            engine.setCameraEvaluator(evaluator);
            std::printf("\n%s evaluator\n", evaluatorName);
            for (const Case& c : kCases) {
                // A problem of the case's own, as a new stop's; the dialog rewrites it.
                ZOVProblem* problem = exhibition->findStop("Sculptures")->getViewpoint().getProblem();
                Reported reported;
                auto dialog =
                    std::make_unique<DialogVOI>(host, exhibition.get(), state.engineCamera,
                                                state.view.firstPersonCamera, &engine, problem, &reported);
                dialog->Show();
                include(*dialog, c);
                PanelComputation& computation = *dialog->getPanel();

                const auto whole = [&](int) {
                    const Clock::time_point start = Clock::now();
                    dialog->rebuildProblem();
                    computation.onFindBestCamera();
                    return qem::bench::secondsSince(start);
                };
                float bareQuality = -1.0f;
                const auto bare = [&](int) {
                    engine.getCameraEvaluator()->setupEvaluation(problem);
                    const Clock::time_point start = Clock::now();
                    bareQuality = engine.findBestCamera(state.engineCamera, problem, engine.getSolver(),
                                                        engine.getCameraEvaluator(), 0.98f);
                    const double seconds = qem::bench::secondsSince(start);
                    engine.getCameraEvaluator()->cleanupEvaluation();
                    return seconds;
                };
                // The bare search runs first in the first round: the framing is that of the dialog's compute
                // from the second round on, or of the only one.
                const std::vector<double> best = qem::bench::alternatingBest(1, runs, {whole, bare});
                if (runs % 2 == 0)
                    whole(0);
                const double ratio = best[0] / best[1];
                // A search an author waits for; a shorter one shows the fixed cost of the rest.
                const bool waited = best[1] >= kWaited;
                if (waited)
                    worstRatio = std::max(worstRatio, ratio);
                else
                    worstAdded = std::max(worstAdded, best[0] - best[1]);

                std::printf("  %s (%s): quality %.3f (bare search %.3f), %zu constraints\n", c.name, c.cell,
                            double(reported.quality), double(bareQuality), problem->constraints.size());
                allShown = printFraming(*exhibition, c, *state.engineCamera) && allShown;
                std::printf("      whole compute %8.1f ms, bare search %8.1f ms, ratio %.3f", best[0] * 1000,
                            best[1] * 1000, ratio);
                if (waited)
                    std::printf(" (target <= 1.2: %s)\n", met(ratio <= 1.2));
                else
                    std::printf(" (a search of milliseconds: %.1f ms added)\n", (best[0] - best[1]) * 1000);
                // Gathered before it is printed: the evaluators write notes of their own meanwhile.
                std::string scores;
                engine.getCameraEvaluator()->setupEvaluation(problem);
                for (const auto& entry : problem->constraints) {
                    char score[128];
                    std::snprintf(score, sizeof score, " %s %.2f/%.2f;", entry.first.c_str(),
                                  double(engine.evaluateCamera(state.engineCamera, entry.first)),
                                  double(entry.second->weight));
                    scores += score;
                }
                engine.getCameraEvaluator()->cleanupEvaluation();
                std::printf("      weighted score of weight:%s\n", scores.c_str());
                dialog.reset();
            }
        }
        std::printf("\nevery item whole in view, every picture within 30 degrees: %s\n", met(allShown));
        std::printf("worst ratio of the searches of %.1f s or more %.3f (target <= 1.2: %s); at most %.1f ms "
                    "added to shorter ones\n",
                    kWaited, worstRatio, met(worstRatio <= 1.2), worstAdded * 1000);
        engine.setSolver(programSolver);
        engine.setCameraEvaluator(programEvaluator);
        engine.problem = nullptr;
        host->Destroy();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewpoint_compute: %s\n", e.what());
        return 1;
    }
    return 0;
}
