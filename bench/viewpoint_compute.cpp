// "Compute Viewpoint" of the stop-viewpoint dialog on the sample exhibition's stop "Sculptures", with the
// three items it looks at ("Vase", "Column", "Bust") included in the cell that holds them ("Sculpture
// Gallery"):
// - the quality the computation reaches. Target: at least 0.9.
// - the dialog's whole compute (the problem rebuilt, the search, the preview, the panel's update) beside the
//   engine's bare ZovCore::findBestCamera on the same problem (its evaluator set up beforehand), both with
//   the engine's solver parameters and one fixed seed, alternated run by run in one process. Target: the
//   whole compute at most 1.2 times the bare search.
//
//     viewpoint_compute [<exhibition .qem> [runs [<item> <item> <item>]]]
//
// The exhibition defaults to the sample the build lays out beside the program ("Samples/Sample
// Exhibition"); it is copied into a temporary folder first. Run under a display (for example xvfb-run -a -s
// "-screen 0 1280x1024x24" bin/viewpoint_compute).

#include "BenchTiming.h"
#include "EngineDoubles.h"
#include "TestPanel.h"

#include "DialogVOI.h"
#include "PanelComputation.h"

#include "Exhibition.h"
#include "Listener.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZovCore.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using qem::bench::Clock;

constexpr std::uint32_t kSeed = 20240613;
const char* const kStop = "Sculptures";
const char* const kCell = "Sculpture Gallery";
/// The items the stop looks at, most important first (three others may be named on the command line).
std::vector<const char*> items = {"Vase", "Column", "Bust"};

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

} // namespace

int main(int argc, char** argv)
{
    const fs::path sample = argc > 1 ? fs::path(argv[1])
                                     : fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition" /
                                           "Sample Exhibition.qem";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (argc > 5)
        items = {argv[3], argv[4], argv[5]};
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
        Stop* stop = exhibition->findStop(kStop);
        if (!stop)
            fail(std::string("the exhibition has no stop ") + kStop);
        ZOVProblem* problem = stop->getViewpoint().getProblem();

        // The engine's solver, seeded alike for every search.
        qem::RuntimeState& state = qem::runtime();
        ZovCore& engine = *state.engine;
        ZOVSolver* programSolver = engine.getSolver();
        qem::test::SeededPSOSolver solver(kSeed);
        solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
        engine.setSolver(&solver);

        Reported reported;
        auto* host = new wxFrame(nullptr, wxID_ANY, "Bench");
        auto owned = std::make_unique<DialogVOI>(host, exhibition.get(), state.engineCamera,
                                                 state.view.firstPersonCamera, &engine, problem, &reported);
        DialogVOI& dialog = *owned;
        dialog.Show();
        const int zone = dialog.m_choiceZone->FindString(kCell);
        if (zone == wxNOT_FOUND)
            fail(std::string("the exhibition has no cell ") + kCell);
        dialog.m_choiceZone->SetSelection(zone);
        dialog.onZoneChanged();
        for (const char* item : items) {
            const int entry = dialog.m_listBoxAvailable->FindString(item, true);
            if (entry == wxNOT_FOUND)
                fail(std::string("the cell does not hold ") + item);
            dialog.m_listBoxAvailable->SetSelection(entry);
            dialog.includeSelected(true);
        }
        PanelComputation& computation = *dialog.getPanel();

        const auto whole = [&](int) {
            const Clock::time_point start = Clock::now();
            dialog.rebuildProblem();
            computation.onFindBestCamera();
            return qem::bench::secondsSince(start);
        };
        float bareQuality = -1.0f;
        const auto bare = [&](int) {
            engine.setProblem(problem);
            engine.getCameraEvaluator()->setupEvaluation(problem);
            const Clock::time_point start = Clock::now();
            bareQuality = engine.findBestCamera(state.engineCamera, 0.98f);
            const double seconds = qem::bench::secondsSince(start);
            engine.getCameraEvaluator()->cleanupEvaluation();
            return seconds;
        };
        const std::vector<double> best = qem::bench::alternatingBest(1, runs, {whole, bare});
        const double ratio = best[0] / best[1];

        std::printf("viewpoint_compute: stop \"%s\", items %s, %s, %s in \"%s\"; %zu constraints; seed %u, "
                    "best of %d alternated runs\n",
                    kStop, items[0], items[1], items[2], kCell, problem->constraints.size(), kSeed, runs);
        std::printf("  quality of \"Compute Viewpoint\": %.3f (bare search %.3f)   target >= 0.9: %s\n",
                    double(reported.quality), double(bareQuality),
                    reported.quality >= 0.9f ? "met" : "MISSED");
        std::printf("  dialog's whole compute: %8.1f ms\n", best[0] * 1000);
        std::printf("  bare findBestCamera:    %8.1f ms\n", best[1] * 1000);
        std::printf("  ratio %.3f   target <= 1.2: %s\n", ratio, ratio <= 1.2 ? "met" : "MISSED");

        // Where the quality is lost: each constraint's weighted score at the camera found, of its weight.
        std::printf("  at the camera found, weighted score of weight:\n");
        engine.getCameraEvaluator()->setupEvaluation(problem);
        for (const auto& entry : problem->constraints)
            std::printf("    %-14s %.3f of %.2f\n", entry.first.c_str(),
                        double(engine.evaluateCamera(state.engineCamera, entry.first)),
                        double(entry.second->weight));
        engine.getCameraEvaluator()->cleanupEvaluation();
        engine.setSolver(programSolver);
        engine.problem = nullptr;
        owned.reset();
        host->Destroy();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewpoint_compute: %s\n", e.what());
        return 1;
    }
    return 0;
}
