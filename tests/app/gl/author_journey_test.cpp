// An author's own exhibition, from "new exhibition" to a visitor taking its tour, through the editor as the
// program makes it: the wizard, the pages and their buttons, the file dialogs answered through the scripted
// dialogs (each picking only what its filter lists), the description editor, the save, the close, the
// reopening and the tour preview. A screenshot at each step.

#include "EditorTest.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "FrameHTML.h"
#include "FrameStop.h"
#include "StopInstance.h"
#include "Tours.h"
#include "VisitEngine.h"

#include <OgreSceneNode.h>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <chrono>

namespace fs = std::filesystem;

namespace {

using qem::test::chooseEntry;
using qem::test::clickButton;
using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::menuCommand;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;
using qem::test::WizardDriver;

const char* const kDescription = "The hall of the exhibition, with a vase and a poster.";

/// The description editor the Stops page opened, or none.
FrameHTML* openDescriptionEditor()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* editor = dynamic_cast<FrameHTML*>(window))
            return editor;
    return nullptr;
}

class AuthorJourney : public qem::test::EditorTest
{
protected:
    void shoot(const std::string& step) { takeScreenshot(step, frame); }

    void toPage(int page)
    {
        frame->m_notebook->SetSelection(static_cast<size_t>(page));
        qem::test::pumpEvents(100);
    }
};

TEST_F(AuthorJourney, FromANewExhibitionToAVisitorTakingItsTour)
{
    // The author's own files, each model in a folder of its own as exporters leave them, the extensions in
    // capitals as some exporters and cameras write them.
    const fs::path environment = temp / "models" / "hall" / "Hall.DAE";
    const fs::path vase = temp / "models" / "vase" / "vase.dae";
    const fs::path poster = temp / "photos" / "Poster.JPG";
    fs::create_directories(environment.parent_path());
    fs::create_directories(vase.parent_path());
    fs::create_directories(poster.parent_path());
    fs::copy_file(qem::test::fixturesDir() / "player" / "one-camera.dae", environment);
    fs::copy_file(qem::test::fixturesDir() / "loaders" / "nested.dae", vase);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
    wxImage photo(64, 48);
    photo.SetRGB(wxRect(0, 0, 64, 48), 200, 120, 40);
    ASSERT_TRUE(photo.SaveFile(wxString::FromUTF8(poster.string()), wxBITMAP_TYPE_JPEG));
    const fs::path folder = temp / "exhibitions";
    fs::create_directories(folder);
    const fs::path document = folder / "Expo" / "Expo.qem";

    // A new exhibition through the wizard; its environment picked among the files its picker lists.
    ASSERT_NE(startEditor(false, {DialogAnswer::run([&](wxDialog& wizard) {
                                      WizardDriver driver(wizard);
                                      driver.toEnvironmentPage(folder, "Expo");
                                      driver.pickEnvironment();
                                      driver.next();
                                  }),
                                  DialogAnswer::file(environment).titled("Select the environment file")}),
              nullptr);
    EXPECT_EQ(dialogs->shown().size(), 2u);
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Expo - QEM");
    shoot("1 new exhibition");

    // A COLLADA item and a picture, from the Items page.
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::file(vase).titled("Select the Item file"), DialogAnswer::text("Vase"),
        DialogAnswer::file(poster).titled("Select the Item file"), DialogAnswer::text("Poster")});
    clickButton(frame->m_buttonAddItem);
    clickButton(frame->m_buttonAddItem);
    EXPECT_EQ(entries(frame->m_listItems), (std::vector<std::string>{"Vase", "Poster"}));
    ASSERT_NE(frame->exhibition->findItem("Poster"), nullptr);
    EXPECT_FALSE(frame->exhibition->findItem("Poster")->getEntities().empty()) << "the picture shows";
    EXPECT_EQ(frame->GetTitle(), "*Expo - QEM");
    shoot("2 items");

    // A stop a few steps from the entry, with a description typed in the description editor.
    toPage(WxQEMCMS::PageStops);
    jumpToPose({1.0f, 1.7f, 2.0f}, Ogre::Quaternion::IDENTITY);
    dialogs =
        std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::text("Hall")});
    clickButton(frame->m_buttonCreateStop);
    ASSERT_NE(frame->exhibition->findStop("Hall"), nullptr);
    selectEntry(frame->m_listStops, "Hall");
    chooseEntry(frame->m_choiceSource, StopDescription::SourceOwn);
    FrameHTML* editor = openDescriptionEditor();
    ASSERT_NE(editor, nullptr);
    editor->m_richText->WriteText(kDescription);
    qem::test::pumpEvents(100);
    qem::test::screenshot("3 description typed", editor);
    wxCommandEvent save(wxEVT_TOOL, dHTMLEditor::ID_SAVE);
    save.SetEventObject(editor->m_toolBar);
    editor->m_toolBar->ProcessWindowEvent(save);
    wxWeakRef<FrameHTML> editorAlive(editor);
    // The page is saved: closing asks nothing.
    editor->Close();
    qem::test::pumpEvents(100);
    EXPECT_FALSE(editorAlive);
    shoot("3 stop");

    // A tour of that stop. Without an entry condition a visitor would enter none of its stops: the page says
    // so until the stop has one.
    toPage(WxQEMCMS::PageTours);
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::text("Main"), DialogAnswer::run([](wxDialog& shown) {
            auto& stops = dynamic_cast<FrameStop&>(shown);
            stops.m_checkListStops->Check(static_cast<unsigned>(stops.candidates.Index("Hall")));
            clickButton(stops.m_sdbSizerOK);
        }),
        DialogAnswer::act({DialogStep::choose(0), DialogStep::press("Ok")})});
    const auto hintShown = [this] {
        return qem::test::showsLabel(frame->m_listTourStops->GetParent(), "entry condition");
    };
    clickButton(frame->m_buttonCreateTour);
    EXPECT_TRUE(hintShown()) << "a tour without stops";
    clickButton(frame->m_buttonAddTourStop);
    EXPECT_EQ(entries(frame->m_listTourStops), std::vector<std::string>{"Hall"});
    EXPECT_TRUE(hintShown()) << "a tour whose stop has no entry condition";
    shoot("4 tour without entry");
    selectEntry(frame->m_listTourStops, "Hall");
    clickButton(frame->m_buttonEditEntry);
    ASSERT_NE(frame->exhibition->findTour("Main")->findInstance("Hall")->getEntry(), nullptr);
    EXPECT_FALSE(hintShown());
    shoot("4 tour");

    // Saved, the title loses its mark and the status line says where the exhibition went; closing asks
    // nothing but whether to close (answered no: one editor lives in a process, as the program has it).
    menuCommand(frame, WxQEMCMS::IdSaveExhibition);
    EXPECT_EQ(frame->GetTitle(), "Expo - QEM");
    EXPECT_NE(frame->GetStatusBar()->GetStatusText().utf8_string().find(document.string()), std::string::npos)
        << frame->GetStatusBar()->GetStatusText();
    shoot("5 saved");
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::no().titled("Quit")});
    frame->Close();
    qem::test::pumpEvents(100);
    EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Quit: Do you want to close the application?"});

    // Reopened from its file, the tour previewed as a visitor takes it: the visit enters the stop and its
    // description shows.
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::yes().titled("Virtual Exhibition"),
        DialogAnswer::file(document).titled("Select the virtual exhibition file")});
    menuCommand(frame, WxQEMCMS::IdLoadExhibition);
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(entries(frame->m_listItems), (std::vector<std::string>{"Vase", "Poster"}));
    shoot("6 reopened");
    toPage(WxQEMCMS::PageTours);
    clickButton(frame->m_buttonStartPreview);
    Stop* hall = frame->exhibition->findStop("Hall");
    ASSERT_NE(hall, nullptr);
    const qem::VisitState& visit = qem::runtime().visit;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(visit.currentStop && visit.currentBehaviours) && std::chrono::steady_clock::now() < until)
        qem::test::pumpEvents(100);
    ASSERT_NE(visit.currentStop, nullptr) << "the visit enters a stop";
    EXPECT_EQ(visit.currentStop->getStopName(), "Hall");
    EXPECT_NE(visit.currentBehaviours, nullptr) << "the visitor arrived";
    EXPECT_EQ(qem::runtime().description.current, &hall->getDescription());
    EXPECT_TRUE(qem::runtime().description.descriptionShown);
    EXPECT_NE(qem::test::readFile(fs::path(hall->getFolderPath(frame->exhibition->getFolder())) /
                                  "description.html")
                  .find(kDescription),
              std::string::npos);
    qem::test::pumpEvents(600); // the panel's fade
    shoot("7 preview");
    clickButton(frame->m_buttonStartPreview);
}

} // namespace
