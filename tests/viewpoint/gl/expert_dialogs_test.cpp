// The editor's two expert windows on the fixture exhibition: the problem settings of a stop ("ZOV Problem
// Settings") with the computation panel beside the problem panel, and the engine settings ("ZOV Settings"),
// whose changes reach the document's "zov" element; screenshots of both.

#include "ExpertScene.h"
#include "ScriptedDialogs.h"
#include "ScriptedEngine.h"
#include "FindWindow.h"
#include "LoaderTestSupport.h"
#include "ViewpointScene.h"

#include "ExpertDialogs.h"
#include "PanelComputation.h"
#include "PanelConstraint.h"
#include "PanelProblem.h"
#include "PanelSolverEvaluator.h"
#include "TargetHighlight.h"

#include "Exhibition.h"
#include "RuntimeState.h"
#include "XmlRead.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <OgreEntity.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <tinyxml.h>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::ViewpointSceneTest;

using ExpertDialogs = ViewpointSceneTest;

// Candidates are the entities of items A, B and C in that order, each item's entities in its own
// order. The non-empty check keeps the equality from passing on two empty lists.
TEST_F(ExpertDialogs, CandidatesAreTheItemsEntitiesInListOrder)
{
    std::vector<std::string> names;
    for (const Ogre::Entity* entity : qem::candidateEntities(*exhibition))
        names.push_back(entity->getName());
    std::vector<std::string> expected;
    for (const char* item : {"A", "B", "C"})
        for (const Ogre::Entity* entity : exhibition->findItem(item)->getEntities())
            expected.push_back(entity->getName());
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(names.empty());
}

TEST_F(ExpertDialogs, ProblemSettingsLeaveNoHighlight)
{
    // One constraint gives the constraint list a line to select, so a highlight can appear and
    // later be checked as gone.
    ZOVProblem* problem = hallProblem();
    // The stop owns what its problem points to.
    problem->addConstraint(
        new InViewVolumeConstraint("InView A", new ZOVTarget(item("A").getEntities().front()), 1, 1, 0, 0));
    // Set inside the scripted answer, it proves the dialog really opened; otherwise none of the
    // checks inside would run.
    bool ran = false;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& dialog) {
        ran = true;
        EXPECT_EQ(dialog.GetTitle(), "ZOV Problem Settings");
        // 600 x 500, grown to hold both panels whole.
        EXPECT_GE(dialog.GetSize().x, 600);
        EXPECT_GE(dialog.GetSize().y, 500);
        // The client area must be at least the sizer's minimum size, so neither panel is cut off.
        EXPECT_GE(dialog.GetClientSize().x, dialog.GetSizer()->GetMinSize().x);
        EXPECT_GE(dialog.GetClientSize().y, dialog.GetSizer()->GetMinSize().y);
        auto* problemPanel = qem::test::findDescendant<PanelProblem>(dialog);
        auto* computation = qem::test::findDescendant<PanelComputation>(dialog);
        // If a panel is missing, EndModal lets runProblemSettingsDialog return instead of waiting
        // on an unanswered dialog.
        if (!problemPanel || !computation) {
            ADD_FAILURE() << "both panels are in the dialog";
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        EXPECT_EQ(problemPanel->getProblem(), problem);
        // Both panels must point at the stop's problem, which the problem panel passes on to the
        // computation panel.
        EXPECT_EQ(computation->getProblem(), problem) << "the problem panel told the computation panel";
        EXPECT_GE(problemPanel->m_listBoxConstraints->GetCount(), 1u);
        // Selecting the constraint highlights its target; the check after the run confirms that
        // closing removes it.
        qem::test::select(problemPanel->m_listBoxConstraints, 0);
        EXPECT_FALSE(qem::highlightedTargets().empty());
        EXPECT_TRUE(computation->m_buttonFindBestCamera->IsEnabled());
        // Every change is made at once: Close is all the dialog needs, and Esc does the same.
        auto* close = wxDynamicCast(dialog.FindWindow(wxID_CLOSE), wxButton);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetLabel(), "Close");
        EXPECT_EQ(dialog.GetEscapeId(), wxID_CLOSE);
        // Events are pumped so the screenshot shows the dialog fully drawn.
        qem::test::pumpEvents(200);
        qem::test::screenshot("dialog", &dialog);
        qem::test::click(close);
    })};
    // Runs modally. The scripted answer runs inside it and closes it, so the highlight check after
    // it sees the dialog already gone.
    qem::runProblemSettingsDialog(host, exhibition.get(), problem, &computed);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(qem::highlightedTargets().empty());
}

// The problem settings name targets as the author knows them, by their items: the constraint list's lines
// and the constraint dialog's Object choices, with the entity beside the item only where the item has
// several. A choice made there targets the entity it stands for.
TEST_F(ExpertDialogs, TargetsAreNamedByTheirItems)
{
    // A model of two entities, alone in its folder (an import copies the model's whole folder).
    const std::filesystem::path model = dir.path() / "models" / "nested.dae";
    // The model is copied into a folder of its own, so the folder copied by the import holds
    // nothing else.
    std::filesystem::create_directories(model.parent_path());
    std::filesystem::copy_file(qem::test::fixturesDir() / "loaders" / "nested.dae", model);
    ASSERT_TRUE(exhibition->addItem("Pair", model.string()));
    const std::vector<Ogre::Entity*>& pair = item("Pair").getEntities();
    ASSERT_EQ(pair.size(), 2u);
    std::vector<std::string> pairNames;
    for (const Ogre::Entity* entity : pair)
        pairNames.push_back("Pair (" + entity->getName() + ")");
    ZOVProblem* problem = hallProblem();
    problem->addConstraint(
        new InViewVolumeConstraint("InView A", new ZOVTarget(item("A").getEntities().front()), 1, 1, 0, 0));

    std::vector<std::string> linesBefore;
    std::vector<std::string> linesAfter;
    std::vector<std::string> choices;
    // The answers are used in order: the first takes the settings dialog, and the second takes the
    // constraint dialog that Add opens inside it.
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& dialog) {
                                auto* panel = qem::test::findDescendant<PanelProblem>(dialog);
                                ASSERT_NE(panel, nullptr);
                                linesBefore = qem::test::entries(panel->m_listBoxConstraints);
                                // Add opens the constraint dialog modally, so linesAfter is read
                                // only after the second answer has clicked OK.
                                qem::test::click(panel->m_buttonAdd);
                                linesAfter = qem::test::entries(panel->m_listBoxConstraints);
                                dialog.Close();
                            }),
                            DialogAnswer::run([&](wxDialog& shown) {
                                auto* dialog = wxDynamicCast(&shown, PanelConstraint);
                                ASSERT_NE(dialog, nullptr);
                                for (const wxString& entry : dialog->m_choiceObject1->GetStrings())
                                    choices.push_back(entry.utf8_string());
                                qem::test::type(dialog->m_textCtrlId, "InView Pair");
                                qem::test::choose(dialog->m_choiceType, "InViewVolume");
                                qem::test::type(dialog->m_textCtrlDesired, "1");
                                // Choosing the second Pair name must target pair[1], the entity
                                // that name stands for.
                                qem::test::choose(dialog->m_choiceObject1, pairNames[1]);
                                qem::test::click(dialog->m_buttonOk);
                            })};
    qem::runProblemSettingsDialog(host, exhibition.get(), problem, &computed);

    EXPECT_EQ(linesBefore,
              std::vector<std::string>{"InViewVolume (InView A, [A], 0.00, 1.00, 1.00, 1.00, 0.00, 0.00)"});
    std::vector<std::string> listed = {"A", "B", "C", pairNames[0], pairNames[1]};
    // The Object choice is expected in sorted order, so the expected names are sorted the same way
    // before comparing.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(choices, listed);
    ASSERT_EQ(linesAfter.size(), 2u);
    EXPECT_EQ(linesAfter[1],
              "InViewVolume (InView Pair, [" + pairNames[1] + "], 0.00, 1.00, 1.00, 1.00, 0.00, 0.00)");
    // The dialog's OK added the constraint to the stop's problem under its typed ID, with one
    // target.
    ASSERT_EQ(problem->constraints.count("InView Pair"), 1u);
    ASSERT_EQ(problem->constraints.at("InView Pair")->targets.size(), 1u);
    EXPECT_EQ(problem->constraints.at("InView Pair")->targets[0]->entity, pair[1]);
}

} // namespace

// What an expert typed that no search can use is refused when the search is asked for, before it runs, in a
// warning that names the field; once the field is mended the search runs.
TEST_F(ExpertDialogs, BoundsNoSearchCanUseAreRefusedNamingTheField)
{
    ZOVProblem* problem = hallProblem();
    problem->addConstraint(
        new InViewVolumeConstraint("InView A", new ZOVTarget(item("A").getEntities().front()), 1, 1, 0, 0));
    // Ending shared by the four maximum-below-minimum warnings.
    const char* const mend = "Please give a maximum that is not below the minimum.";
    const struct
    {
        const char* name;
        // Fields are typed in list order, so in the FOV case the minimum 1.5 is entered before the
        // maximum 1.
        std::vector<std::pair<wxTextCtrl * wxProblem::*, const char*>> typed;
        std::string warning;
    } cases[] = {
        {"position maximum below minimum",
         {{&wxProblem::m_textCtrlPositionMaxX, "-50"}},
         std::string("Position Bounds: Max x is below Min x. ") + mend},
        {"look-at maximum below minimum",
         {{&wxProblem::m_textCtrlLookAtMaxY, "-50"}},
         std::string("LookAt Bounds: Max y is below Min y. ") + mend},
        {"roll maximum below minimum",
         {{&wxProblem::m_textCtrlRollMax, "-1"}},
         std::string("Roll (min, max): the maximum is below the minimum. ") + mend},
        {"field of view maximum below minimum",
         {{&wxProblem::m_textCtrlFovMin, "1.5"}, {&wxProblem::m_textCtrlFovMax, "1"}},
         std::string("yFOV (min, max): the maximum is below the minimum. ") + mend},
        {"camera positions of no depth",
         {{&wxProblem::m_textCtrlPositionMinZ, "2"}, {&wxProblem::m_textCtrlPositionMaxZ, "2"}},
         "Position Bounds: Min z and Max z are equal, which leaves the camera no room to move. Please give a "
         "maximum above the minimum."},
        {"no field of view",
         {{&wxProblem::m_textCtrlFovMin, "0"}, {&wxProblem::m_textCtrlFovMax, "0"}},
         "yFOV (min, max): a field of view lies between 0 and 3.14 radians (180 degrees). Please give values "
         "in "
         "that range."},
    };
    std::vector<std::string> warnings;
    // The engine's call count after each refused search; it is expected to stay 0.
    std::vector<std::size_t> searches;
    std::size_t searchesMended = 0;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& dialog) {
        auto* panel = qem::test::findDescendant<PanelProblem>(dialog);
        auto* computation = qem::test::findDescendant<PanelComputation>(dialog);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(computation, nullptr);
        for (const auto& c : cases) {
            std::vector<std::string> before;
            // Each field's text is saved first so it can be restored, and leaving the field ends
            // the edit as a user moving on would.
            for (const auto& [field, text] : c.typed) {
                before.push_back((panel->*field)->GetValue().utf8_string());
                qem::test::type(panel->*field, text);
                qem::test::leave(panel->*field);
            }
            // This search click should show a warning and run no search.
            qem::test::click(computation->m_buttonFindBestCamera);
            searches.push_back(computed.calls.size());
            // Mended: the field's earlier text again.
            for (std::size_t i = c.typed.size(); i-- > 0;) {
                qem::test::type(panel->*c.typed[i].first, before[i]);
                qem::test::leave(panel->*c.typed[i].first);
            }
        }
        // With every field restored, exactly one search must run.
        qem::test::click(computation->m_buttonFindBestCamera);
        searchesMended = computed.calls.size();
        dialog.Close();
    })};
    // One OK answer per case is queued behind the run answer, one for each expected warning.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        dialogs.answer(DialogAnswer::ok().titled("Warning"));
    qem::runProblemSettingsDialog(host, exhibition.get(), problem, &computed);

    // The first shown dialog is the settings dialog itself, so the warnings start one entry later.
    ASSERT_EQ(dialogs.shown().size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(dialogs.shown()[i + 1].text, cases[i].warning);
        EXPECT_EQ(searches[i], 0u) << "no search ran";
    }
    EXPECT_EQ(searchesMended, 1u) << "the mended problem is searched";
}

// A search in the problem settings shows how far it has come on its gauge, as the stop-viewpoint dialog's
// does, and the gauge goes with the search.
TEST_F(ExpertDialogs, ASearchShowsItsProgress)
{
    // Scripts the engine so that each evaluation calls onEvaluate with its call number.
    qem::test::ScriptedEngine engine;
    ZOVProblem* problem = hallProblem();
    problem->addConstraint(
        new InViewVolumeConstraint("InView A", new ZOVTarget(item("A").getEntities().front()), 1, 1, 0, 0));
    std::vector<int> progress;
    bool shown = false;
    bool shownAfter = true;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& dialog) {
        auto* computation = qem::test::findDescendant<PanelComputation>(dialog);
        ASSERT_NE(computation, nullptr);
        engine.scripted.onEvaluate = [&](int call) {
            // Samples only calls 99, 199 and so on; with up to 500 candidates this gives at least
            // three samples.
            if (call % 100 != 99)
                return;
            qem::test::pumpEvents(60); // the gauge is brought up to date every 50 ms
            progress.push_back(computation->m_gaugeSearch->GetValue());
            // Records whether the gauge was visible at any sample during the search.
            shown = shown || computation->m_gaugeSearch->IsShownOnScreen();
        };
        qem::test::click(computation->m_buttonFindBestCamera);
        // The click returns after the search ends, and by then the gauge is expected to be hidden.
        shownAfter = computation->m_gaugeSearch->IsShownOnScreen();
        dialog.Close();
    })};
    qem::runProblemSettingsDialog(host, exhibition.get(), problem, &computed);

    ASSERT_GE(progress.size(), 3u) << "up to 500 candidates, one look every 100";
    EXPECT_TRUE(shown);
    EXPECT_GT(progress.front(), 0);
    // Progress never goes back, and the gauge must end above where it started.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), progress.front()) << "the gauge moves with the search";
    EXPECT_FALSE(shownAfter);
}
