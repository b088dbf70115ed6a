// The solver and evaluator panel over an engine record of its own: the start-up solver shown, every keystroke
// that leaves a valid value reaching the solver, refused text written back, new solvers and evaluators.

#include "ExpertScene.h"
#include "ScriptedDialogs.h"

#include "PanelSolverEvaluator.h"

#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using qem::test::choose;
using qem::test::ExpertSceneTest;
using qem::test::type;

// Each test gets an engine record of its own, with a known swarm solver and evaluator installed in
// SetUp.
class SolverPanel : public ExpertSceneTest
{
protected:
    void SetUp() override
    {
        ExpertSceneTest::SetUp();
        // The start-up values, in the order values() lists them. The strategy is the lowercase
        // "any".
        auto swarm = std::make_unique<PSOSolver>("QEM Solver");
        swarm->setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
        // Taken before the move. It stays valid only while the record still owns this solver.
        solver = swarm.get();
        scopelet::replaceSolver(*engine, std::move(swarm));
        geometric = new GeometricFirstLazyEvaluator(sceneManager(), "QEM Evaluator");
        // The record takes ownership, so geometric dangles once another evaluator replaces it.
        scopelet::replaceEvaluator(*engine, std::unique_ptr<ZOVCameraEvaluator>(geometric));
    }

    void TearDown() override
    {
        ExpertSceneTest::TearDown();
        // The engine is reset after the base teardown, so it still exists while that teardown
        // runs.
        engine.reset();
    }

    PanelSolverEvaluator* open()
    {
        auto* panel = new PanelSolverEvaluator(host, engine.get(), sceneManager());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND, 0);
        host->SetSizer(sizer);
        // Fit sizes the host to the panel's own best size.
        host->Fit();
        host->Show();
        qem::test::pumpEvents(50);
        return panel;
    }

    /// The solver's six values and strategy, to compare.
    static std::tuple<int, float, float, float, float, int, std::string> values(const PSOSolver& swarm)
    {
        // One tuple, so a single EXPECT_EQ compares all seven values.
        return {
            swarm.numParticles,  swarm.c1,           swarm.c2, swarm.maxInertiaWeight, swarm.minInertiaWeight,
            swarm.maxIterations, swarm.getStrategy()};
    }

    /// The record the panel edits, owning its solver and evaluator as the program's does.
    scopelet::EnginePtr engine{new ZovCore()};
    PSOSolver* solver = nullptr;                      ///< the record's first solver, while it has it
    GeometricFirstLazyEvaluator* geometric = nullptr; ///< the record's first evaluator, while it has it
};

TEST_F(SolverPanel, ShowsTheStartUpSolver)
{
    PanelSolverEvaluator* panel = open();
    EXPECT_EQ(panel->m_textCtrlParticles->GetValue(), "300");
    EXPECT_EQ(panel->m_textCtrlC1->GetValue(), "0.50");
    EXPECT_EQ(panel->m_textCtrlC2->GetValue(), "0.50");
    EXPECT_EQ(panel->m_textCtrlMaxInertia->GetValue(), "1.00");
    EXPECT_EQ(panel->m_textCtrlMinInertia->GetValue(), "0.50");
    EXPECT_EQ(panel->m_textCtrlMaxIterations->GetValue(), "200");
    EXPECT_EQ(panel->m_choiceStrategy->GetStringSelection(), "Any");
    EXPECT_EQ(panel->m_choiceEvaluator->GetSelection(), 0);
    // The panel shows "Any" for the stored "any" without writing it back.
    EXPECT_EQ(solver->getStrategy(), "any") << "showing the strategy changes nothing";
    qem::test::screenshot("panel", host);

    // Choosing the entry stores its label, "Any", which differs in case from the start-up "any".
    choose(panel->m_choiceStrategy, "Any");
    EXPECT_EQ(solver->getStrategy(), "Any");
    choose(panel->m_choiceSolverType, "PSOSolver");
    // Choosing the kind already installed keeps the same solver object.
    EXPECT_EQ(engine->solver, solver) << "the same kind changes nothing";
}

// Opening the panel changes nothing: a value shown with two decimals keeps its own digits until the author
// types another, and typing the same text over it keeps them too.
TEST_F(SolverPanel, ShownRealsKeepTheSolversOwnDigits)
{
    // c1 of 0.333 shows as "0.33".
    solver->setPSOParameters(300, 0.333f, 0.5f, 1.0f, 0.5f, 200, "any");
    const auto stored = values(*solver);
    PanelSolverEvaluator* panel = open();
    EXPECT_EQ(panel->m_textCtrlC1->GetValue(), "0.33");
    EXPECT_EQ(values(*solver), stored);
    // Typing exactly the shown text keeps 0.333. After "0.34", the same "0.33" differs from the
    // shown text and is stored as 0.33.
    type(panel->m_textCtrlC1, "0.33");
    EXPECT_EQ(values(*solver), stored);
    type(panel->m_textCtrlC1, "0.34");
    EXPECT_FLOAT_EQ(solver->c1, 0.34f);
    type(panel->m_textCtrlC1, "0.33");
    EXPECT_FLOAT_EQ(solver->c1, 0.33f) << "a value the author typed is taken as typed";
}

TEST_F(SolverPanel, EveryKeystrokeReachesTheSolver)
{
    PanelSolverEvaluator* panel = open();
    // The value is applied on each keystroke, so the partial texts "2" and "25" each reach the
    // solver.
    for (const auto& [text, expected] : {std::pair{"2", 2}, {"25", 25}, {"250", 250}}) {
        type(panel->m_textCtrlParticles, text);
        EXPECT_EQ(solver->numParticles, expected) << text;
    }
    // "0." parses as 0 and is left as typed, so the author can go on typing decimals.
    type(panel->m_textCtrlC2, "0.");
    EXPECT_EQ(solver->c2, 0.0f);
    EXPECT_EQ(panel->m_textCtrlC2->GetValue(), "0.");
    type(panel->m_textCtrlMaxIterations, " 12");
    EXPECT_EQ(solver->maxIterations, 12) << "leading blanks are allowed";
}

TEST_F(SolverPanel, RefusedTextBringsTheStoredValueBack)
{
    // Values distinct from the start-up ones, so a wrongly applied field would show.
    solver->setPSOParameters(40, 0.25f, 0.75f, 0.9f, 0.4f, 30, "any");
    PanelSolverEvaluator* panel = open();
    const struct
    {
        wxTextCtrl* field;
        const char* shown;
        std::vector<const char*> refused;
    } cases[] = {
        {panel->m_textCtrlParticles, "40", {"", "abc", "-", "2.5", "99999999999"}},
        {panel->m_textCtrlC1, "0.25", {"", "abc", "-", "1e39", "nan"}},
        {panel->m_textCtrlC2, "0.75", {"", "abc", "-", "1e39", "-1e39"}},
        {panel->m_textCtrlMaxInertia, "0.90", {"", "abc", "-", "1e39", "inf"}},
        {panel->m_textCtrlMinInertia, "0.40", {"", "abc", "-", "1e39", "0.4x"}},
        {panel->m_textCtrlMaxIterations, "30", {"", "abc", "-", "3x"}},
    };
    const auto before = values(*solver);
    for (const auto& c : cases)
        for (const char* text : c.refused) {
            SCOPED_TRACE(std::string(c.shown) + " field given \"" + text + "\"");
            type(c.field, text);
            // Each refused text is replaced by the stored value at once, and no solver value
            // moves.
            EXPECT_EQ(c.field->GetValue(), c.shown);
            EXPECT_EQ(values(*solver), before);
        }
}

// A count that is a number but one no swarm can have is refused too, and a warning names the field and its
// range: no search could run with it.
TEST_F(SolverPanel, CountsOutOfRangeAreRefusedNamingTheField)
{
    solver->setPSOParameters(40, 0.25f, 0.75f, 0.9f, 0.4f, 30, "any");
    PanelSolverEvaluator* panel = open();
    const std::string particles = "Num particles: please give a whole number from 1 to 100000.";
    const std::string iterations = "Max Iterations: please give a whole number from 1 on.";
    const struct
    {
        wxTextCtrl* field;
        const char* text;
        const char* shown;
        const std::string& warning;
    } cases[] = {
        {panel->m_textCtrlParticles, "0", "40", particles},
        {panel->m_textCtrlParticles, "-3", "40", particles},
        {panel->m_textCtrlParticles, "100001", "40", particles},
        {panel->m_textCtrlMaxIterations, "0", "30", iterations},
        {panel->m_textCtrlMaxIterations, "-3", "30", iterations},
    };
    const auto before = values(*solver);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" for " + c.warning);
        // Answers the expected Warning with OK, so exactly one dialog must appear for each refused
        // count.
        qem::test::ScriptedDialogs dialogs{qem::test::DialogAnswer::ok().titled("Warning")};
        type(c.field, c.text);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, c.warning);
        EXPECT_EQ(c.field->GetValue(), c.shown);
        EXPECT_EQ(values(*solver), before);
    }
    // No scripted answers, so shown() stays empty only if 100000, the upper bound, raises no
    // warning.
    qem::test::ScriptedDialogs none;
    type(panel->m_textCtrlParticles, "100000");
    EXPECT_EQ(solver->numParticles, 100000) << "the largest swarm is taken";
    EXPECT_TRUE(none.shown().empty());
}

// A replaced evaluator goes (the record owns it): a problem set up on it is left pointing at nothing.
TEST_F(SolverPanel, EvaluatorsAreMadeOnlyOnAChangeOfKind)
{
    ZOVProblem computed("computed");
    // Setting the problem up on geometric lets the check at 595 show that deleting it clears the
    // problem's evaluator.
    geometric->setupEvaluation(&computed);
    PanelSolverEvaluator* panel = open();
    choose(panel->m_choiceEvaluator, "PixelAccurate");
    ZOVCameraEvaluator* pixel = engine->evaluator;
    EXPECT_EQ(pixel->getType(), "PixelAccurateEvaluator");
    // The new evaluator keeps the ID of the one it replaced.
    EXPECT_EQ(pixel->getID(), "QEM Evaluator");
    EXPECT_EQ(computed.getCameraEvaluator(), nullptr);

    // Choosing the current kind again makes no new evaluator.
    choose(panel->m_choiceEvaluator, "PixelAccurate");
    EXPECT_EQ(engine->evaluator, pixel) << "the same kind again changes nothing";

    choose(panel->m_choiceEvaluator, "GeometricFirstLazy");
    EXPECT_EQ(engine->evaluator->getType(), "GeometricFirstLazyEvaluator");
    EXPECT_EQ(engine->evaluator->getID(), "QEM Evaluator");
    EXPECT_EQ(panel->getEvaluator(), engine->evaluator);
}

TEST_F(SolverPanel, ASolverMadeByTheTypeChoiceStartsWithTheStartUpValues)
{
    // With no solver, the fields are empty and typing into them is ignored.
    scopelet::replaceSolver(*engine, nullptr);
    PanelSolverEvaluator* panel = open();
    EXPECT_EQ(panel->m_textCtrlParticles->GetValue(), "") << "no solver to show";
    type(panel->m_textCtrlParticles, "7");
    EXPECT_EQ(engine->solver, nullptr) << "fields change nothing without a solver";

    // Choosing a kind makes a new solver with the ID "QEM Solver" and the start-up values from
    // SetUp, and the fields show them.
    choose(panel->m_choiceSolverType, "PSOSolver");
    auto* made = dynamic_cast<PSOSolver*>(engine->solver);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getID(), "QEM Solver");
    EXPECT_EQ(values(*made), std::make_tuple(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, std::string("any")));
    EXPECT_EQ(panel->m_textCtrlParticles->GetValue(), "300");
    EXPECT_EQ(panel->getSolver(), made);
}

} // namespace
