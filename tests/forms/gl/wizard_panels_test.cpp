#include "FormProbe.h"
#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "wPanelDefineName.h"
#include "wPanelMain.h"
#include "wPanelSelectEnvironment.h"
#include "wPanelSelectFolder.h"

#include <gtest/gtest.h>

#include <wx/filepicker.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wizard.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using qem::test::pumpEvents;

class WizardPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        host = new wxFrame(nullptr, wxID_ANY, "Wizard panels", wxDefaultPosition, wxSize(400, 300));
    }

    void TearDown() override
    {
        host->Destroy();
        pumpEvents(50);
    }

    wxFrame* host = nullptr;
};

// Each panel is made 300 x 105 pixels and asks for at least that much of the wizard's page area.
TEST_F(WizardPanelsTest, EachPanelAsksForTheWizardsPageSize)
{
    const std::vector<wxPanel*> panels = {new wPanelMain(host), new wPanelSelectFolder(host),
                                          new wPanelDefineName(host), new wPanelSelectEnvironment(host)};
    for (size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(i);
        const wxPanel* panel = panels[i];
        EXPECT_EQ(panel->GetSize(), wxSize(300, 105));
        ASSERT_NE(panel->GetSizer(), nullptr);
        // At least: a page whose texts need more room gets it, and the wizard fits its page area to them all.
        EXPECT_GE(panel->GetSizer()->GetMinSize().x, 300);
        EXPECT_GE(panel->GetSizer()->GetMinSize().y, 105);
        EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
    }
}

// The main panel offers loading (chosen at start) or creating, one under the other; a change of choice
// reaches the panel's handler, and the panel takes that connection away when it goes.
TEST_F(WizardPanelsTest, MainPanelStartsOnLoadAndTellsItsHandlerOfAChange)
{
    struct Counting : wPanelMain
    {
        using wPanelMain::wPanelMain;
        void OnOptionsChange(wxCommandEvent& event) override
        {
            ++changes;
            event.Skip();
        }
        int changes = 0;
    };
    auto* panel = new Counting(host);
    wxRadioBox* options = panel->m_radioOptions;
    EXPECT_EQ(options->GetLabel(), "Options");
    ASSERT_EQ(options->GetCount(), 2u);
    EXPECT_EQ(options->GetString(wPanelMain::OptionLoad), "Load the virtual exhibition from file");
    EXPECT_EQ(options->GetString(wPanelMain::OptionCreate), "Create a new virtual exhibition");
    EXPECT_EQ(options->GetColumnCount(), 1u);
    EXPECT_EQ(options->GetSelection(), wPanelMain::OptionLoad);

    options->SetSelection(wPanelMain::OptionCreate);
    wxCommandEvent event(wxEVT_RADIOBOX, options->GetId());
    event.SetInt(wPanelMain::OptionCreate);
    event.SetEventObject(options);
    options->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(panel->changes, 1);
    EXPECT_EQ(options->GetSelection(), wPanelMain::OptionCreate);

    const wxEvtHandler* receiver = panel;
    EXPECT_EQ(qem::test::connectionsTo(options, receiver), 1);
    int left = -1;
    options->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& destroyed) {
        destroyed.Skip();
        if (destroyed.GetEventObject() == options)
            left = qem::test::connectionsTo(options, receiver);
    });
    delete panel;
    EXPECT_EQ(left, 0);
}

// The pickers have a text field: whatever path is typed there, of a folder or file that exists or not, is the
// picker's path, for the wizard checks it when its page is left; a path typed over a chosen one replaces it.
TEST_F(WizardPanelsTest, PickersTakeTheTypedPathWhetherItExistsOrNot)
{
    const qem::test::TempDir temp;
    const std::filesystem::path folder = temp.path() / "exhibitions";
    std::filesystem::create_directories(folder);
    const std::filesystem::path environment = temp.path() / "room.dae";
    std::ofstream(environment) << "<COLLADA/>\n";

    auto* folderPanel = new wPanelSelectFolder(host);
    wxDirPickerCtrl* folderPicker = folderPanel->m_pickerFolder;
    ASSERT_TRUE(folderPicker->HasTextCtrl());
    EXPECT_TRUE(folderPicker->HasFlag(wxDIRP_DIR_MUST_EXIST));
    EXPECT_EQ(folderPicker->GetPath(), "");
    auto* environmentPanel = new wPanelSelectEnvironment(host);
    wxFilePickerCtrl* environmentPicker = environmentPanel->m_pickerEnvironment;
    ASSERT_TRUE(environmentPicker->HasTextCtrl());
    EXPECT_TRUE(environmentPicker->HasFlag(wxFLP_OPEN | wxFLP_FILE_MUST_EXIST));
    EXPECT_EQ(environmentPicker->GetPath(), "");
    EXPECT_GE(environmentPicker->GetMinSize().x, 250);
    host->Show();
    pumpEvents(100);

    const std::pair<wxFileDirPickerCtrlBase*, std::vector<std::filesystem::path>> typings[] = {
        {folderPicker, {folder, temp.path() / "missing", folder, folder / "missing" / "deeper"}},
        {environmentPicker,
         {environment, temp.path() / "missing.osm", environment, temp.path() / "nowhere.dae"}},
    };
    for (const auto& [picker, paths] : typings)
        for (const std::filesystem::path& path : paths) {
            SCOPED_TRACE(path.string());
            picker->GetTextCtrl()->SetValue(path.string());
            pumpEvents(20);
            EXPECT_EQ(picker->GetPath().utf8_string(), path.string());
        }

    auto* namePanel = new wPanelDefineName(host);
    EXPECT_EQ(namePanel->m_textName->GetValue(), "");
    EXPECT_TRUE(namePanel->m_textName->IsEditable());
    namePanel->m_textName->SetValue("Expo");
    EXPECT_EQ(namePanel->m_textName->GetValue(), "Expo");

    // The folder page's explanation is wrapped to the page's width.
    EXPECT_LE(folderPanel->m_textHint->GetSize().x, 280);
    EXPECT_NE(folderPanel->m_textHint->GetLabel().Find('\n'), wxNOT_FOUND);
}

// The four panels on the pages of a real wizard, whose page area is fitted to them: one screenshot each.
TEST_F(WizardPanelsTest, ScreenshotOfEachPanelInAWizard)
{
    wxWizard wizard(host, wxID_ANY, "Wizard: QEM Editor");
    std::vector<wxWizardPageSimple*> pages;
    std::vector<wxPanel*> panels;
    const auto addPage = [&](auto* make) {
        auto* page = new wxWizardPageSimple(&wizard);
        auto* column = new wxBoxSizer(wxVERTICAL);
        panels.push_back(make(page));
        column->Add(panels.back(), 1, wxEXPAND, 0);
        page->SetSizer(column);
        if (!pages.empty())
            wxWizardPageSimple::Chain(pages.back(), page);
        pages.push_back(page);
    };
    addPage(+[](wxWindow* page) -> wxPanel* { return new wPanelMain(page); });
    addPage(+[](wxWindow* page) -> wxPanel* { return new wPanelSelectFolder(page); });
    addPage(+[](wxWindow* page) -> wxPanel* { return new wPanelDefineName(page); });
    addPage(+[](wxWindow* page) -> wxPanel* { return new wPanelSelectEnvironment(page); });
    wizard.GetPageAreaSizer()->Add(pages.front());

    const char* const names[] = {"main", "folder", "name", "environment"};
    qem::test::ScriptedDialogs dialogs{qem::test::DialogAnswer::run([&](wxDialog&) {
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(names[i]);
            if (wizard.GetCurrentPage() != pages[i])
                wizard.ShowPage(pages[i]);
            pumpEvents(100);
            EXPECT_TRUE(panels[i]->IsShownOnScreen());
            EXPECT_GE(panels[i]->GetSize().x, 300);
            EXPECT_GE(panels[i]->GetSize().y, 105);
            const std::filesystem::path shot = qem::test::screenshot(names[i], &wizard);
            wxImage picture;
            ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
            EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
        }
        wizard.EndModal(wxID_CANCEL);
    })};
    EXPECT_FALSE(wizard.RunWizard(pages.front()));
}

// Built after the user chose Italian, each panel shows its texts in Italian.
TEST_F(WizardPanelsTest, EveryTextIsLookedUpWhenItIsSet)
{
    const auto textsOfPanels = [this] {
        std::vector<wxString> texts;
        for (wxPanel* panel :
             std::vector<wxPanel*>{new wPanelMain(host), new wPanelSelectFolder(host),
                                   new wPanelDefineName(host), new wPanelSelectEnvironment(host)}) {
            qem::test::collectTexts(panel, texts);
            panel->Destroy();
        }
        return texts;
    };
    const std::vector<wxString> english = textsOfPanels();
    EXPECT_EQ(english.size(), 8u);
    const qem::test::ItalianCatalogue italian;
    ASSERT_TRUE(italian.loaded());
    qem::test::expectShownInItalian(english, textsOfPanels(), italian);
}

} // namespace
