// "Compute Viewpoint" as the Stops page runs it: the modal dialog over a stop's problem, driven as the author
// drives it, destroyed afterwards; photographed after computing.

#include "ViewpointScene.h"

#include "DialogVOI.h"
#include "PanelComputation.h"
#include "PanelProgress.h"
#include "ScriptedDialogs.h"

#include "Exhibition.h"
#include "RuntimeState.h"

#include "CameraPose.h"
#include "ZOVProblem.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <filesystem>

namespace {

using qem::test::click;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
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

TEST_F(ComputeViewpoint, NothingOpensWithoutAProblem)
{
    ScriptedDialogs dialogs;
    qem::runStopViewpointDialog(host, exhibition.get(), nullptr, &computed);
    qem::runStopViewpointDialog(host, nullptr, hallProblem(), &computed);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
