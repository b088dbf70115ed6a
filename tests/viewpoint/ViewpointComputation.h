#pragma once

// How the display tests of computed views run a computation as an author does: an exhibition loaded afresh
// from a copy (ViewpointExhibitions.h) with a host frame, the engine's evaluator and a seeded swarm in place
// of the program's own, and the stop-viewpoint dialog opened on a zone with items included one by one.

#include "EngineDoubles.h"
#include "ScriptedDialogs.h"
#include "TestPanel.h"
#include "ViewpointExhibitions.h"
#include "ViewpointScene.h"

#include "DialogVOI.h"

#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include "GeometricFirstLazyEvaluator.h"
#include "PixelAccurateEvaluator.h"
#include "ZovCore.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qem::test {

enum class Evaluator
{
    Geometric,
    PixelAccurate
};

/// A computation as the author asks for it: the exhibition, the zone (a cell) and the items, most important
/// first.
struct ViewCase
{
    const char* name;
    const char* exhibition; ///< "Sample", "Pond", "Letters" or "Hole"
    const char* zone;
    std::vector<const char*> items;
};

inline std::ostream& operator<<(std::ostream& out, const ViewCase& c)
{
    return out << c.name;
}

inline std::ostream& operator<<(std::ostream& out, Evaluator kind)
{
    return out << (kind == Evaluator::Geometric ? "geometric" : "pixel-accurate");
}

constexpr std::uint32_t kSeed = 20240613;

/// The started runtime (as the viewpoint tests have it) with one exhibition loaded afresh from a copy, and a
/// host frame for the dialog.
class ExhibitionCopy
{
public:
    explicit ExhibitionCopy(const std::string& which)
    {
        TestPanel& panel = startedRuntime(640, 480);
        const std::filesystem::path document = copyViewpointExhibition(which, dir.path());
        exhibition = Exhibition::load(panel.getSceneManager(), panel.getRoot(), panel.getRenderWindow(),
                                      document.string(), nullptr);
        host = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(700, 40), wxSize(400, 300));
    }
    ~ExhibitionCopy()
    {
        host->Destroy();
        pumpEvents(20);
        exhibition.reset();
        resetScene();
    }
    ExhibitionCopy(const ExhibitionCopy&) = delete;
    ExhibitionCopy& operator=(const ExhibitionCopy&) = delete;

    TempDir dir;
    std::unique_ptr<Exhibition> exhibition;
    wxFrame* host = nullptr;
};

/// The engine's evaluator and solver replaced for one test: the evaluator asked for and a swarm seeded alike
/// every time. The geometric evaluator's swarm is the engine's own (300 particles over 200 passes); the
/// pixel-accurate evaluator renders for every candidate, so its swarm is smaller (60 particles over 40
/// passes).
class SeededEngine
{
public:
    /// A swarm of `particles` over `iterations` passes in place of the evaluator's own when both are given.
    explicit SeededEngine(Evaluator kind, std::uint32_t seed = kSeed, int particles = 0, int iterations = 0)
        : engine(*qem::runtime().engine), solver(engine.solver), evaluator(engine.evaluator),
          geometric(qem::runtime().sceneManager, "QEM Evaluator"),
          pixel(qem::runtime().sceneManager, "QEM Evaluator"), seeded(seed, "QEM Solver")
    {
        if (particles > 0 && iterations > 0)
            seeded.setPSOParameters(particles, 0.5f, 0.5f, 1.0f, 0.5f, iterations, "any");
        else if (kind == Evaluator::Geometric)
            seeded.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
        else
            seeded.setPSOParameters(60, 0.5f, 0.5f, 1.0f, 0.5f, 40, "any");
        engine.solver = &seeded;
        engine.evaluator = kind == Evaluator::Geometric ? static_cast<ZOVCameraEvaluator*>(&geometric)
                                                        : static_cast<ZOVCameraEvaluator*>(&pixel);
    }
    ~SeededEngine()
    {
        engine.solver = solver;
        engine.evaluator = evaluator;
    }
    SeededEngine(const SeededEngine&) = delete;
    SeededEngine& operator=(const SeededEngine&) = delete;

private:
    ZovCore& engine;
    ZOVSolver* solver;
    ZOVCameraEvaluator* evaluator;
    GeometricFirstLazyEvaluator geometric;
    PixelAccurateEvaluator pixel;
    SeededPSOSolver seeded;
};

/// The GUI harness and the started runtime, once per process.
inline void ComputedViewsSuite()
{
    startGuiTests();
    startedRuntime(640, 480);
}

/// The dialog over the stop's problem, the zone chosen by its name and the items included as the author
/// includes them, one by one with ">".
inline std::unique_ptr<DialogVOI> openWithItems(ExhibitionCopy& copy, ZOVProblem* problem, const ViewCase& c,
                                                ListenerComputation* listener)
{
    qem::RuntimeState& state = qem::runtime();
    auto dialog =
        std::make_unique<DialogVOI>(copy.host, copy.exhibition.get(), state.engineCamera,
                                    state.view.firstPersonCamera, state.engine.get(), problem, listener);
    dialog->Move(620, 540);
    dialog->Show();
    const int zone = dialog->m_choiceZone->FindString(c.zone);
    EXPECT_NE(zone, wxNOT_FOUND) << c.zone;
    dialog->m_choiceZone->SetSelection(zone);
    dialog->onZoneChanged();
    for (const char* item : c.items) {
        const int entry = dialog->m_listBoxAvailable->FindString(item, true);
        EXPECT_NE(entry, wxNOT_FOUND) << item << " is offered in " << c.zone;
        select(dialog->m_listBoxAvailable, entry);
        click(dialog->m_buttonInclude);
    }
    return dialog;
}

} // namespace qem::test
