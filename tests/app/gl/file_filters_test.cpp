// Every file dialog of the program lists the files it can open, whatever the case of their extensions: each
// dialog, opened as the author opens it, is asked through the toolkit's own file chooser which of a set of
// file names its filters show.

#include "AppGuiTest.h"
#include "CaseNames.h"
#include "EditorTest.h"
#include "StopDescription.h"

#include <wx/notebook.h>

namespace {

using qem::test::AppGuiTest;
using qem::test::DialogAnswer;
using qem::test::menuCommand;
using qem::test::ScriptedDialogs;
using qem::test::WizardDriver;
using Names = std::vector<std::string>;

const Names kNames = {"a.dae", "a.DAE", "a.zae",  "a.scene", "a.osm", "a.png", "a.JPG",
                      "a.qem", "a.QEM", "a.html", "a.HTM",   "a.jpg", "a.txt"};
const Names kModels = {"a.dae", "a.DAE", "a.zae", "a.scene", "a.osm"};
const Names kDocuments = {"a.qem", "a.QEM"};

struct FilterCase
{
    const char* name;
    /// Opens the dialog with the answers given; the file dialog takes `listing`.
    std::function<void(QEMCMS&, ScriptedDialogs&, DialogAnswer listing)> open;
    Names listed;
};

std::ostream& operator<<(std::ostream& out, const FilterCase& c)
{
    return out << c.name;
}

class EditorFileDialogs : public qem::test::EditorTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(EditorFileDialogs, ListWhatTheyCanOpenWhateverTheCase)
{
    const FilterCase& c = GetParam();
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    Names listed;
    dialogs = std::make_unique<ScriptedDialogs>();
    c.open(*frame, *dialogs, DialogAnswer::listing(kNames, listed));
    EXPECT_EQ(listed, c.listed);
}

/// The wizard of the New command, driven by `drive` until it opens the file dialog, then cancelled with its
/// question agreed and the frame's close question refused.
void throughTheWizard(QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing,
                      std::function<void(WizardDriver&)> drive)
{
    dialogs.answer(DialogAnswer::yes().titled("Virtual Exhibition"));
    dialogs.answer(DialogAnswer::run([drive](wxDialog& wizard) {
        WizardDriver driver(wizard);
        drive(driver);
        driver.cancel();
    }));
    dialogs.answer(std::move(listing));
    dialogs.answer(DialogAnswer::yes().titled("Question"));
    dialogs.answer(DialogAnswer::no().titled("Quit"));
    menuCommand(&frame, WxQEMCMS::IdNewExhibition);
}

const FilterCase filterCases[] = {
    {"wizard environment",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         throughTheWizard(frame, dialogs, std::move(listing), [](WizardDriver& driver) {
             driver.toEnvironmentPage(qem::test::testHome(), "Filters");
             driver.pickEnvironment();
         });
     },
     kModels},
    {"wizard exhibition",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         throughTheWizard(frame, dialogs, std::move(listing), [](WizardDriver& driver) {
             driver.chooseLoad();
             driver.next();
         });
     },
     kDocuments},
    {"load exhibition",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         dialogs.answer(DialogAnswer::yes().titled("Virtual Exhibition"));
         dialogs.answer(std::move(listing));
         menuCommand(&frame, WxQEMCMS::IdLoadExhibition);
     },
     kDocuments},
    {"change environment",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         dialogs.answer(DialogAnswer::yes().titled("Environment"));
         dialogs.answer(std::move(listing));
         menuCommand(&frame, WxQEMCMS::IdChangeEnvironment);
     },
     kModels},
    {"add item",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         dialogs.answer(std::move(listing));
         qem::test::clickButton(frame.m_buttonAddItem);
     },
     {"a.dae", "a.DAE", "a.zae", "a.scene", "a.osm", "a.png", "a.JPG", "a.jpg"}},
    {"screenshot",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         dialogs.answer(std::move(listing));
         menuCommand(&frame, WxQEMCMS::IdScreenshot);
     },
     {"a.JPG", "a.jpg"}},
    {"description file",
     [](QEMCMS& frame, ScriptedDialogs& dialogs, DialogAnswer listing) {
         frame.m_notebook->SetSelection(WxQEMCMS::PageStops);
         qem::test::selectEntry(frame.m_listStops, "Hall");
         dialogs.answer(std::move(listing));
         qem::test::chooseEntry(frame.m_choiceSource, StopDescription::SourceChosenFile);
     },
     {"a.html", "a.HTM"}},
};
INSTANTIATE_TEST_SUITE_P(Table, EditorFileDialogs, ::testing::ValuesIn(filterCases), qem::test::CaseName());

// The start's own file dialog, for a visitor's exhibition or model.
TEST_F(AppGuiTest, TheStartsFileDialogListsWhatTheViewersOpenWhateverTheCase)
{
    Names listed;
    ScriptedDialogs dialogs{DialogAnswer::code(0), DialogAnswer::listing(kNames, listed)};
    EXPECT_FALSE(app().start({qem::applicationDir() + "qem"}));
    EXPECT_EQ(listed, (Names{"a.dae", "a.DAE", "a.zae", "a.scene", "a.osm", "a.qem", "a.QEM"}));
}

} // namespace
