// "Compute Viewpoint" as the Stops page runs it: the modal dialog over a stop's problem, driven as the author
// drives it, destroyed afterwards; photographed after computing. A search that the author follows and stops,
// or whose dialog is closed meanwhile, and one the engine fails.

#include "ScriptedEngine.h"
#include "ViewpointScene.h"

#include "CallbackTimer.h"

#include "DialogVOI.h"
#include "PanelComputation.h"
#include "PanelProgress.h"
#include "ScriptedDialogs.h"

#include "Exhibition.h"
#include "RuntimeState.h"

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <wx/listbox.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using qem::test::CallbackTimer;
using qem::test::click;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::ScriptedEngine;
using qem::test::ViewpointSceneTest;

using ComputeViewpoint = ViewpointSceneTest;

bool anyDialogVOI()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (wxDynamicCast(window, DialogVOI))
            return true;
    return false;
}

TEST_F(ComputeViewpoint, TheStopsPageCallRunsTheDialogOnTheStopsProblemAndDestroysIt)
{
    namespace fs = std::filesystem;
    // A file of the author's where the preview was once written for a moment.
    qem::test::TempDir folder;
    ASSERT_TRUE(qem::test::writeFile(folder / "offscreen.png", "the author's own file"));
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());

    ZOVProblem* problem = hallProblem();
    bool driven = false;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
        auto* dialog = wxDynamicCast(&shown, DialogVOI);
        ASSERT_NE(dialog, nullptr);
        dialog->Move(620, 540);
        PanelComputation& panel = *dialog->getPanel();
        click(dialog->m_buttonIncludeAll);
        click(panel.m_buttonFindBestCamera);

        ASSERT_EQ(computed.calls.size(), 1u);
        const auto& call = computed.calls[0];
        EXPECT_EQ(call.name, "cameraComputed");
        EXPECT_EQ(call.camera, qem::runtime().engineCamera);
        EXPECT_GT(call.quality, 0.0f);
        EXPECT_EQ(panel.m_gaugeQuality->GetValue(), qem::gaugePercent(call.quality));
        EXPECT_EQ(panel.m_textQualityValue->GetLabel(), qem::qualityText(call.quality));
        EXPECT_TRUE(problem->positionBox->contains(scopelet::cameraPosition(call.camera)));
        const wxBitmap preview = panel.m_bitmapPreview->GetBitmap();
        ASSERT_TRUE(preview.IsOk());
        EXPECT_EQ(preview.GetSize(), wxSize(128, 96));
        EXPECT_FALSE(qem::test::isOneColour(preview.ConvertToImage()));

        qem::test::screenshot("after-compute", dialog);
        driven = true;
        dialog->EndModal(wxID_CANCEL);
    })};
    qem::runStopViewpointDialog(host, exhibition.get(), problem, &computed);
    fs::current_path(before);

    EXPECT_TRUE(driven);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Compute Stop Viewpoint");
    EXPECT_FALSE(anyDialogVOI()) << "the dialog is destroyed once its modal run ends";
    EXPECT_EQ(problem->constraints.size(), 12u) << "the problem keeps what the dialog wrote";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<fs::path>{"offscreen.png"});
    EXPECT_EQ(qem::test::readFile(folder / "offscreen.png"), "the author's own file");
}

// While the search runs the panel shows how far it has come and the best quality so far, and only "Stop" can
// be used; Stop ends the search soon after, and the camera found best until then is reported and kept.
TEST_F(ComputeViewpoint, ASearchShowsItsProgressAndStopKeepsTheBestCameraSoFar)
{
    ScriptedEngine engine;
    engine.scripted.share = [](int call) { return call == 120 ? 0.7f : 0.1f; };
    struct Seen
    {
        int progress = -1;
        int quality = -1;
        bool stopUsable = false;
        bool computeUsable = true;
        bool itemsUsable = true;
    } seen;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
        auto* dialog = wxDynamicCast(&shown, DialogVOI);
        ASSERT_NE(dialog, nullptr);
        PanelComputation& panel = *dialog->getPanel();
        CallbackTimer stop([&panel] { click(panel.m_buttonStop); });
        engine.scripted.onEvaluate = [&](int call) {
            if (call != 300)
                return;
            seen = {panel.m_gaugeSearch->GetValue(), panel.m_gaugeQuality->GetValue(),
                    panel.m_buttonStop->IsShownOnScreen() && panel.m_buttonStop->IsEnabled(),
                    panel.m_buttonFindBestCamera->IsEnabled(), dialog->m_listBoxIncluded->IsEnabled()};
            // The author's click, which comes while the search lets the toolkit's events run.
            stop.StartOnce(1);
        };
        click(dialog->m_buttonIncludeAll);
        click(panel.m_buttonFindBestCamera);

        EXPECT_FALSE(panel.isSearching());
        EXPECT_FALSE(panel.m_buttonStop->IsShown()) << "the search's row goes with the search";
        EXPECT_TRUE(panel.m_buttonFindBestCamera->IsEnabled());
        EXPECT_TRUE(dialog->m_listBoxIncluded->IsEnabled());
        qem::test::screenshot("after-stop", dialog);
        dialog->EndModal(wxID_CANCEL);
    })};
    qem::runStopViewpointDialog(host, exhibition.get(), hallProblem(), &computed);

    EXPECT_GT(seen.progress, 0);
    EXPECT_LT(seen.progress, 100);
    EXPECT_EQ(seen.quality, qem::gaugePercent(0.7f)) << "the best quality so far";
    EXPECT_TRUE(seen.stopUsable);
    EXPECT_FALSE(seen.computeUsable);
    EXPECT_FALSE(seen.itemsUsable) << "nothing changes the problem during the search";
    const std::size_t scored = engine.scripted.poses.size();
    EXPECT_GT(scored, 300u);
    EXPECT_LT(scored, 450u) << "the search ended soon after Stop, long before its 500 candidates";
    ASSERT_EQ(computed.calls.size(), 1u);
    EXPECT_EQ(computed.calls[0].name, "cameraComputed");
    EXPECT_FLOAT_EQ(computed.calls[0].quality, 0.7f);
    EXPECT_TRUE(
        scopelet::cameraPosition(qem::runtime().engineCamera).positionEquals(engine.scripted.poses[120]));
}

// Closing the dialog during a search ends the search as Stop does; the dialog closes once the camera found
// so far has been reported.
TEST_F(ComputeViewpoint, ClosingTheDialogDuringASearchEndsTheSearchAndThenTheDialog)
{
    ScriptedEngine engine;
    bool driven = false;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
        auto* dialog = wxDynamicCast(&shown, DialogVOI);
        ASSERT_NE(dialog, nullptr);
        CallbackTimer close([dialog] { dialog->Close(); });
        engine.scripted.onEvaluate = [&close](int call) {
            if (call == 100)
                close.StartOnce(1);
        };
        click(dialog->m_buttonIncludeAll);
        click(dialog->getPanel()->m_buttonFindBestCamera);
        EXPECT_TRUE(dialog->IsModal()) << "the close waits for the search";
        driven = true;
    })};
    qem::runStopViewpointDialog(host, exhibition.get(), hallProblem(), &computed);

    EXPECT_TRUE(driven);
    EXPECT_LT(engine.scripted.poses.size(), 300u);
    ASSERT_EQ(computed.calls.size(), 1u);
    EXPECT_EQ(computed.calls[0].name, "cameraComputed");
    EXPECT_FALSE(anyDialogVOI());
}

// An engine that fails is not silent: the author reads why in an error box over the dialog, and no camera is
// reported.
TEST_F(ComputeViewpoint, AnEngineFailureIsShownInTheDialog)
{
    ScriptedEngine engine;
    engine.scripted.failure = "the scene cannot be rendered";
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
                                auto* dialog = wxDynamicCast(&shown, DialogVOI);
                                ASSERT_NE(dialog, nullptr);
                                click(dialog->m_buttonIncludeAll);
                                click(dialog->getPanel()->m_buttonFindBestCamera);
                                EXPECT_TRUE(dialog->getPanel()->m_buttonFindBestCamera->IsEnabled());
                                dialog->EndModal(wxID_CANCEL);
                            }),
                            DialogAnswer::ok().titled("Error")};
    qem::runStopViewpointDialog(host, exhibition.get(), hallProblem(), &computed);

    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "The camera was not computed: the scene cannot be rendered");
    EXPECT_TRUE(computed.calls.empty());
}

TEST_F(ComputeViewpoint, NothingOpensWithoutAProblem)
{
    ScriptedDialogs dialogs;
    qem::runStopViewpointDialog(host, exhibition.get(), nullptr, &computed);
    qem::runStopViewpointDialog(host, nullptr, hallProblem(), &computed);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
