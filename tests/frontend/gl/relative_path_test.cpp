// A document given by a path relative to the working folder, as a visitor types it in a shell: the player,
// the viewer and the editor each keep it by its absolute, canonical path, so the description panel loads the
// stop's page from where it is, not from an address built of the path as typed.

#include "PlayerSupport.h"

#include "GuiHarness.h"
#include "ScriptedDialogs.h"

#include "DORODI.h"
#include "QEMCMS.h"
#include "RenderOgre.h"

#include "DescriptionPanel.h"
#include "Navi.h"
#include "NaviLink.h"
#include "RuntimeState.h"

#include <wx/listbox.h>
#include <wx/notebook.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

/// The address the description panel has loaded; empty without a panel.
std::string loadedAddress()
{
    const Navi* panel = qem::runtime().description.panel;
    return panel ? panel->getCurrentURL() : std::string();
}

/// The player on `document` until its first frames: the address its panel loaded.
std::string inPlayer(const qem::test::PlayerFolder& folder, const std::string& document)
{
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(qem::Key::Escape, 4, 5);
    std::string address;
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&address](RenderOgre& player) {
        if (player.framesRendered() == 3)
            address = loadedAddress();
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), document, options);
    return address;
}

/// The viewer frame on `document`: the address its panel loaded.
std::string inViewer(const qem::test::PlayerFolder& folder, const std::string& document)
{
    auto* viewer = new DORODI(folder.app(), document);
    qem::test::pumpEvents(200);
    const std::string address = loadedAddress();
    viewer->Destroy();
    qem::test::pumpEvents(100);
    return address;
}

/// The editor, its wizard cancelled, loading `document` and showing the stop "Hall" on its Stops page: the
/// address its panel loaded.
std::string inEditor(const qem::test::PlayerFolder& folder, const std::string& document)
{
    ScriptedDialogs dialogs{DialogAnswer::cancel()};
    auto* editor = new QEMCMS(folder.app(), false);
    editor->loadExhibition(document);
    editor->m_notebook->SetSelection(WxQEMCMS::PageStops);
    const int hall = editor->m_listStops->FindString("Hall", true);
    EXPECT_NE(hall, wxNOT_FOUND) << "the exhibition did not open";
    editor->m_listStops->SetSelection(hall);
    wxCommandEvent selected(wxEVT_LISTBOX, editor->m_listStops->GetId());
    selected.SetEventObject(editor->m_listStops);
    selected.SetInt(hall);
    editor->m_listStops->ProcessWindowEvent(selected);
    qem::test::pumpEvents(200);
    const std::string address = loadedAddress();
    editor->Destroy();
    qem::test::pumpEvents(100);
    return address;
}

struct FrontEndCase
{
    const char* name;
    std::function<std::string(const qem::test::PlayerFolder&, const std::string&)> open;
    const char* stopShown; ///< the stop whose page the panel shows once the document is open
};

class RelativeDocumentPath : public qem::test::RendererRunTest,
                             public ::testing::WithParamInterface<FrontEndCase>
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        mStartedIn = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(mStartedIn);
        RendererRunTest::TearDown();
    }

private:
    fs::path mStartedIn;
};

TEST_P(RelativeDocumentPath, TheDescriptionPanelLoadsTheStopsPageFromWhereItIs)
{
    const FrontEndCase& c = GetParam();
    const qem::test::PlayerFolder folder;
    fs::current_path(folder.path());
    const std::string typed = "Sample Exhibition/../Sample Exhibition/Sample Exhibition.qem";

    const std::string address = c.open(folder, typed);

    const fs::path page =
        fs::canonical(folder.path()) / "Sample Exhibition" / "Stops" / c.stopShown / "description.html";
    EXPECT_EQ(address, qem::fileAddressOf(page.string()));
    EXPECT_TRUE(fs::is_regular_file(qem::filePathOf(address))) << address;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, RelativeDocumentPath,
                         ::testing::Values(FrontEndCase{"Player", inPlayer, "--- Entry ---"},
                                           FrontEndCase{"Viewer", inViewer, "--- Entry ---"},
                                           FrontEndCase{"Editor", inEditor, "Hall"}),
                         [](const ::testing::TestParamInfo<FrontEndCase>& info) { return info.param.name; });

} // namespace
