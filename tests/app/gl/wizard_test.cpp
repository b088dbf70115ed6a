#include "CaseNames.h"
#include "GuiHarness.h"
#include "RecordingListener.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "Wizard.h"
#include "WizardDriver.h"
#include "wPanelMain.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/radiobox.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::RecordingListener;
using qem::test::ScriptedDialogs;
using qem::test::ShownDialog;
using qem::test::treeOf;
using qem::test::WizardDriver;

/// A refusal box as the scripted dialogs record it.
std::string refusal(const ShownDialog& shown)
{
    return shown.kind + " [" + shown.title + "] " + shown.text;
}

std::string notAllowed(const std::string& text)
{
    return "message [Not allowed] " + text;
}

/// Any dialog, ended without an outcome, from inside the driver.
void endWizard(WizardDriver& driver)
{
    driver.wizard.EndModal(wxID_CANCEL);
}

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        parent = new wxFrame(nullptr, wxID_ANY, "Editor");
        parent->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& close) {
            closeRequests.push_back(wizardGone());
            close.Veto();
        });
        parent->Show();
        // The folder the author chooses, with a file beside the exhibition and one above the chosen folder:
        // neither may ever be touched by what the wizard does to an exhibition folder.
        chosen = temp / "chosen";
        fs::create_directories(chosen);
        qem::test::writeFile(chosen / "beside.txt", "beside");
        qem::test::writeFile(temp / "above.txt", "above");
        environment = temp / "room.dae";
        qem::test::writeFile(environment, "<COLLADA/>\n");
    }

    void TearDown() override
    {
        parent->Destroy();
        qem::test::pumpEvents(50);
    }

    /// Runs the wizard on `parent` with the recording listener; `drive` runs inside its modal run and ends
    /// it. The answers follow for the dialogs the wizard opens meanwhile.
    void run(std::function<void(WizardDriver&)> drive, std::initializer_list<DialogAnswer> answers = {},
             bool createFirst = false, const fs::path& openFolder = {})
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        dialogs->answer(DialogAnswer::run([this, drive](wxDialog& dialog) {
            running = &dialog;
            WizardDriver driver(dialog);
            drive(driver);
        }));
        for (const DialogAnswer& answer : answers)
            dialogs->answer(DialogAnswer(answer));
        Wizard wizard(parent, &recorder, createFirst, openFolder.string());
        running = nullptr;
    }

    /// Whether the wizard's modal run is over (no wizard, or one hidden and no longer modal).
    bool wizardGone() const { return !running || (!running->IsModal() && !running->IsShown()); }

    bool sentinelsWhole() const
    {
        return qem::test::readFile(chosen / "beside.txt") == "beside" &&
               qem::test::readFile(temp / "above.txt") == "above";
    }

    qem::test::TempDir temp;
    fs::path chosen;
    fs::path environment;
    wxFrame* parent = nullptr;
    RecordingListener recorder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    wxDialog* running = nullptr;
    std::vector<bool> closeRequests;
};

// For the New command the first page starts on creating, and Next leads to the folder page.
TEST_F(WizardTest, ForANewExhibitionTheFirstPageStartsOnCreating)
{
    run(
        [](WizardDriver& driver) {
            Wizard& wizard = driver.wizard;
            EXPECT_EQ(wizard.pageMain->panel->m_radioOptions->GetSelection(), wPanelMain::OptionCreate);
            EXPECT_EQ(wizard.pageMain->GetNext(), wizard.pageSelectFolder);
            driver.next();
            EXPECT_EQ(driver.page(), wizard.pageSelectFolder);
            endWizard(driver);
        },
        {}, true);
    EXPECT_TRUE(recorder.calls.empty());
}

// The first page offers loading and creating, starts on loading, has no Back, and leads to the document
// page or to the folder page by the choice; the create branch runs folder, name, environment and back.
TEST_F(WizardTest, PagesChainAsTheBranchesRun)
{
    run([this](WizardDriver& driver) {
        Wizard& wizard = driver.wizard;
        EXPECT_EQ(wizard.GetTitle(), "Wizard: QEM Editor");
        EXPECT_EQ(driver.page(), wizard.pageMain);
        EXPECT_FALSE(wizard.FindWindow(wxID_BACKWARD)->IsEnabled());
        EXPECT_EQ(wizard.pageMain->GetNext(), wizard.pageSelectExhibition);
        EXPECT_EQ(wizard.pageSelectExhibition->GetNext(), nullptr);
        EXPECT_EQ(wizard.pageSelectExhibition->GetPrev(), nullptr);
        driver.chooseCreate();
        EXPECT_EQ(wizard.pageMain->GetNext(), wizard.pageSelectFolder);
        driver.next();
        EXPECT_EQ(driver.page(), wizard.pageSelectFolder);
        EXPECT_TRUE(wizard.pageSelectFolder->panel->IsShownOnScreen());
        driver.typeFolder(chosen);
        driver.next();
        EXPECT_EQ(driver.page(), wizard.pageDefineName);
        driver.typeName("Expo");
        driver.next();
        EXPECT_EQ(driver.page(), wizard.pageSelectEnvironment);
        EXPECT_EQ(wizard.pageSelectEnvironment->GetNext(), nullptr);
        driver.back();
        driver.back();
        driver.back();
        EXPECT_EQ(driver.page(), wizard.pageMain);
        // Every page fits its panel, whichever branch fixed the page area.
        for (wxWizardPage* page : {static_cast<wxWizardPage*>(wizard.pageMain),
                                   static_cast<wxWizardPage*>(wizard.pageSelectFolder),
                                   static_cast<wxWizardPage*>(wizard.pageDefineName),
                                   static_cast<wxWizardPage*>(wizard.pageSelectEnvironment)}) {
            EXPECT_GE(page->GetSize().x, 300);
            EXPECT_GE(page->GetSize().y, 105);
        }
        endWizard(driver);
    });
    EXPECT_TRUE(recorder.calls.empty());
}

struct NameCase
{
    const char* name;
    std::string typed;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.name;
}

class RefusedNames : public WizardTest, public ::testing::WithParamInterface<NameCase>
{
};

// A name the model refuses is refused on its page with the valid-name message, before any question: an
// exhibition folder of such a name would be the chosen folder itself, its parent or a folder elsewhere,
// which an overwrite would empty.
TEST_P(RefusedNames, AreRefusedBeforeAnyFolderIsTouched)
{
    const NameCase& c = GetParam();
    // Folders the name could reach, each with a file of its own.
    fs::create_directories(chosen / "sub" / "dir");
    qem::test::writeFile(chosen / "sub" / "dir" / "kept.txt", "kept");
    fs::create_directories(chosen / "hash#tag");
    qem::test::writeFile(chosen / "hash#tag" / "kept.txt", "kept");
    run(
        [&](WizardDriver& driver) {
            driver.toNamePage(chosen);
            driver.typeName(c.typed);
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageDefineName);
            EXPECT_TRUE(driver.wizard.results().name.empty());
            endWizard(driver);
        },
        {DialogAnswer::ok()});
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(refusal(dialogs->shown()[1]),
              notAllowed("You have to specify a valid name for the virtual exhibition"));
    EXPECT_TRUE(sentinelsWhole());
    EXPECT_EQ(qem::test::readFile(chosen / "sub" / "dir" / "kept.txt"), "kept");
    EXPECT_EQ(qem::test::readFile(chosen / "hash#tag" / "kept.txt"), "kept");
    EXPECT_TRUE(recorder.calls.empty());
}

const NameCase nameCases[] = {
    {"empty", ""},        {"dot", "."},
    {"dot dot", ".."},    {"up and back in", "../chosen"},
    {"slash", "sub/dir"}, {"backslash", "sub\\dir"},
    {"hash", "hash#tag"}, {"absolute", "/tmp"},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedNames, ::testing::ValuesIn(nameCases), qem::test::CaseName());

// A folder that does not exist is refused on the folder page, and so is an empty one.
TEST_F(WizardTest, MissingFolderIsRefused)
{
    run(
        [&](WizardDriver& driver) {
            driver.chooseCreate();
            driver.next();
            for (const fs::path& folder : {temp / "missing", fs::path()}) {
                driver.typeFolder(folder);
                driver.next();
                EXPECT_EQ(driver.page(), driver.wizard.pageSelectFolder);
            }
            EXPECT_TRUE(driver.wizard.results().folder.empty());
            // A file is no folder either.
            driver.typeFolder(temp / "above.txt");
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectFolder);
            endWizard(driver);
        },
        {DialogAnswer::ok(), DialogAnswer::ok(), DialogAnswer::ok()});
    ASSERT_EQ(dialogs->shown().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(refusal(dialogs->shown()[i]),
                  notAllowed("You have to specify a valid folder for the virtual exhibition"));
}

// An exhibition of that name in the chosen folder: No keeps it and stays on the page; Yes moves on and
// still changes nothing, for the old exhibition is replaced only when the new one is made (Finish). Cancelled
// afterwards, every file is as it was, an exhibition folder that is a link included.
TEST_F(WizardTest, AnExistingExhibitionIsOverwrittenOnlyWhenTheAuthorAgreesAndNotBeforeFinish)
{
    const fs::path existing = chosen / "Expo";
    qem::test::writeFile(existing / "Expo.qem", "<scene/>");
    qem::test::writeFile(existing / "Stops" / "Hall" / "description.html", "<html/>");
    qem::test::writeFile(temp / "elsewhere" / "precious.txt", "precious");
    fs::create_directory_symlink(temp / "elsewhere", chosen / "Linked");
    const auto before = treeOf(temp.path());
    const std::string question = "The virtual exhibition 'Expo' already exists in the specified path. Do you "
                                 "want to overwrite the previous virtual exhibition ?";
    run(
        [&](WizardDriver& driver) {
            driver.toNamePage(chosen);
            driver.typeName("Expo");
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageDefineName);

            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectEnvironment);
            EXPECT_EQ(driver.wizard.results().name, "Expo");
            EXPECT_EQ(treeOf(temp.path()), before) << "nothing goes before Finish";
            driver.back();
            driver.typeName("Linked");
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectEnvironment);
            EXPECT_EQ(treeOf(temp.path()), before);
            endWizard(driver);
        },
        {DialogAnswer::no().titled("Not allowed"), DialogAnswer::ok(),
         DialogAnswer::yes().titled("Not allowed"), DialogAnswer::yes().titled("Not allowed")});
    const std::vector<ShownDialog>& shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].kind, "DialogYesNo");
    EXPECT_EQ(shown[1].text, question);
    EXPECT_EQ(refusal(shown[2]), notAllowed("Specify a different virtual exhibition name."));
    EXPECT_EQ(shown[3].text, question);
    // A folder that holds no exhibition is called a folder.
    EXPECT_EQ(shown[4].text,
              "The folder 'Linked' already exists in the specified path. Do you want to replace "
              "it, with everything in it, by the new virtual exhibition ?");
    // Cancelled afterwards: every file as it was, and nobody was told of an exhibition.
    EXPECT_EQ(treeOf(temp.path()), before);
    EXPECT_TRUE(recorder.calls.empty());
}

struct OpenCase
{
    const char* name;
    std::string open; ///< the open exhibition's folder, relative to the chosen folder ("" for the chosen one)
    std::string target = "Expo"; ///< the name typed: an exhibition's folder, or a plain folder
    std::string refusal =
        "The virtual exhibition 'Expo' cannot be overwritten: the exhibition open in the editor is in its "
        "folder, or holds it. Specify a different virtual exhibition name.";
};

std::ostream& operator<<(std::ostream& out, const OpenCase& c)
{
    return out << c.name;
}

class OpenExhibition : public WizardTest, public ::testing::WithParamInterface<OpenCase>
{
};

// The exhibition open in the editor is never offered for overwriting: neither its folder, nor one that holds
// it, nor one inside it. The wizard says why, calling a plain folder a folder, and stays on the name page; no
// file changes.
TEST_P(OpenExhibition, IsNeverOfferedForOverwriting)
{
    const OpenCase& c = GetParam();
    qem::test::writeFile(chosen / "Expo" / "Expo.qem", "<scene/>");
    qem::test::writeFile(chosen / "Expo" / "Inner" / "Inner.qem", "<scene/>");
    qem::test::writeFile(chosen / "Shows" / "Show" / "Show.qem", "<scene/>");
    const fs::path open = c.open.empty() ? chosen : chosen / c.open;
    const auto before = treeOf(temp.path());
    run(
        [&](WizardDriver& driver) {
            driver.toNamePage(chosen);
            driver.typeName(c.target);
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageDefineName);
            EXPECT_TRUE(driver.wizard.results().name.empty());
            endWizard(driver);
        },
        {DialogAnswer::ok()}, false, open);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(refusal(dialogs->shown()[1]), notAllowed(c.refusal));
    EXPECT_EQ(treeOf(temp.path()), before);
    EXPECT_TRUE(recorder.calls.empty());
}

const OpenCase openCases[] = {
    {"TheOpenExhibitionItself", "Expo"},
    {"AFolderHoldingTheOpenExhibition", "Expo/Inner"},
    {"AFolderInsideTheOpenExhibition", ""},
    {"APlainFolderHoldingTheOpenExhibition", "Shows/Show", "Shows",
     "The folder 'Shows' cannot be overwritten: the exhibition open in the editor is in it, or holds it. "
     "Specify a different virtual exhibition name."},
};
INSTANTIATE_TEST_SUITE_P(Table, OpenExhibition, ::testing::ValuesIn(openCases), qem::test::CaseName());

// Finish with a missing environment is refused; Back and Finish again validate the file again, so a file
// accepted once and gone meanwhile is refused too; the create branch then hands name, folder and environment
// on, once.
TEST_F(WizardTest, EnvironmentIsValidatedAtEveryFinish)
{
    run(
        [&](WizardDriver& driver) {
            driver.toEnvironmentPage(chosen, "Expo");
            driver.typeEnvironment(temp / "missing.dae");
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectEnvironment);

            driver.typeEnvironment(environment);
            driver.back();
            EXPECT_EQ(driver.page(), driver.wizard.pageDefineName);
            EXPECT_TRUE(driver.wizard.results().environment.empty());
            fs::rename(environment, temp / "moved.dae");
            driver.next();
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectEnvironment);
            EXPECT_TRUE(recorder.calls.empty());

            fs::rename(temp / "moved.dae", environment);
            driver.next();
        },
        {DialogAnswer::ok(), DialogAnswer::ok()});
    const std::vector<ShownDialog>& shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(refusal(shown[i]), notAllowed("You have to specify a valid file for the environment"));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"createExhibition(Expo, " + chosen.string() + ", " +
                                                        environment.string() + ")"}));
}

// Choosing a document on the first page ends the wizard at once, no other page shown; the listener hears of
// it once, after the wizard has gone.
TEST_F(WizardTest, ChosenDocumentIsLoadedOnceTheWizardHasGone)
{
    const fs::path document = temp / "Show" / "Show.qem";
    qem::test::writeFile(document, "<scene/>");
    std::vector<bool> goneAtCall;
    recorder.onCall = [&](const std::string&) { goneAtCall.push_back(wizardGone()); };
    std::vector<wxWizardPage*> pagesShown;
    run(
        [&](WizardDriver& driver) {
            Wizard* wizard = &driver.wizard;
            wizard->Bind(wxEVT_WIZARD_PAGE_SHOWN, [wizard, &pagesShown](wxWizardEvent& shown) {
                pagesShown.push_back(wizard->GetCurrentPage());
                shown.Skip();
            });
            driver.next();
        },
        {DialogAnswer::file(document).titled("Select the exhibition file")});
    EXPECT_TRUE(pagesShown.empty());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"loadExhibition(" + document.string() + ")"}));
    EXPECT_EQ(goneAtCall, (std::vector<bool>{true}));
}

// A cancelled file dialog leaves the wizard on its first page, ready for another choice.
TEST_F(WizardTest, CancelledDocumentChoiceStaysOnTheFirstPage)
{
    run(
        [&](WizardDriver& driver) {
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageMain);
            EXPECT_TRUE(driver.wizard.IsModal());
            driver.chooseCreate();
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectFolder);
            endWizard(driver);
        },
        {DialogAnswer::cancel()});
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].kind, "file");
    EXPECT_TRUE(recorder.calls.empty());
}

// Cancel asks first: No keeps the wizard on its page; Yes ends it with no result and then asks the parent to
// close, a request the parent may refuse.
TEST_F(WizardTest, ConfirmedCancelAsksTheParentToClose)
{
    run(
        [&](WizardDriver& driver) {
            driver.chooseCreate();
            driver.next();
            driver.cancel();
            EXPECT_EQ(driver.page(), driver.wizard.pageSelectFolder);
            EXPECT_TRUE(driver.wizard.IsModal());
            EXPECT_TRUE(closeRequests.empty());
            driver.cancel();
        },
        {DialogAnswer::no().titled("Question"), DialogAnswer::yes().titled("Question")});
    ASSERT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown()[1].kind, "DialogYesNo");
    EXPECT_EQ(dialogs->shown()[1].text, "Do you really want to close the wizard?");
    EXPECT_EQ(closeRequests, (std::vector<bool>{true}));
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
