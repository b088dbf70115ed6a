// The exhibition folder agrees with the document's file after every save and every discard: the files that
// commands write at once (the entry stop's page of tours, a stop's thumbnail, its description's files, a new
// stop's folder) are put back when the author leaves the exhibition without saving it, and saved with it
// otherwise.

#include "EditorTest.h"

#include "Cameras.h"
#include "Exhibition.h"
#include "ViewpointReach.h"
#include "FrameHTML.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>

#include <functional>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace {

using qem::test::clickButton;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;

/// Where the stand-in computation puts the camera.
const Ogre::Vector3 kComputedAt(-1.0f, 1.7f, 2.5f);

/// Every file below `folder` with its bytes, and every folder (with no bytes), by relative path.
std::map<std::string, std::string> filesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        files[entry.is_directory() ? name + "/" : name] =
            entry.is_regular_file() ? qem::test::readFile(entry.path()) : std::string();
    }
    return files;
}

/// The names of the files that differ between two listings.
std::vector<std::string> differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names.push_back(name);
    for (const auto& entry : b)
        if (!a.count(entry.first))
            names.push_back(entry.first);
    return names;
}

struct Command
{
    const char* name;
    std::function<void()> run;
};

class UnsavedFilesTest : public qem::test::EditorTest
{
protected:
    void chooseSource(int source)
    {
        frame->m_choiceSource->SetSelection(source);
        wxCommandEvent event(wxEVT_CHOICE, frame->m_choiceSource->GetId());
        event.SetEventObject(frame->m_choiceSource);
        event.SetInt(source);
        frame->m_choiceSource->ProcessWindowEvent(event);
    }

    /// The description editor open, none when there is none.
    static FrameHTML* descriptionEditor()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* editor = dynamic_cast<FrameHTML*>(window);
                editor && !wxTheApp->IsScheduledForDestruction(editor))
                return editor;
        return nullptr;
    }

    void closeDescriptionEditor()
    {
        if (FrameHTML* editor = descriptionEditor()) {
            editor->Close();
            qem::test::pumpEvents(100);
        }
    }

    /// The stop's problem made to look at the vase, and a camera reported, as a computation does.
    void computeFor(Stop& stop)
    {
        ZOVProblem& problem = *stop.getViewpoint().getProblem();
        Ogre::Entity* vase = frame->exhibition->findItem("Vase")->getEntities().front();
        scopelet::addConstraint(problem, scopelet::ConstraintPtr(new SizeConstraint(
                                             "Size 0", new ZOVTarget(vase), 0.75f, 0, 1, 2, 0, 0)));
        Ogre::Camera* camera = qem::runtime().engineCamera;
        camera->getParentSceneNode()->setPosition(kComputedAt);
        frame->cameraComputed(camera, 0.9f);
    }

    /// Leaves the open exhibition without saving it, opening its file again (Load Exhibition, "No" to
    /// saving).
    void discard()
    {
        script({DialogAnswer::yes().titled("Virtual Exhibition"),
                DialogAnswer::no().titled("Virtual Exhibition"),
                DialogAnswer::file(document).titled("Select the virtual exhibition file")});
        qem::test::menuCommand(frame, WxQEMCMS::IdLoadExhibition);
        qem::test::pumpEvents(100);
        ASSERT_NE(frame->exhibition, nullptr);
        EXPECT_FALSE(frame->exhibition->isModified());
    }

    /// The tours the entry stop's page links to, in its order.
    std::vector<std::string> linkedTours() const
    {
        const Stop& entry = *frame->exhibition->getEntryStop();
        const std::string page = qem::test::readFile(
            entry.getDescription().getFilePath(frame->exhibition->getFolder(), false, false));
        std::vector<std::string> tours;
        const std::regex link(R"(linkSelected\('link','8#([^']*)'\))");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
             ++it)
            tours.push_back((*it)[1]);
        return tours;
    }

    /// The tours the document's file holds, in its order.
    std::vector<std::string> savedTours() const
    {
        TiXmlDocument saved;
        saved.Parse(qem::test::readFile(document).c_str());
        std::vector<std::string> tours;
        for (const TiXmlElement* tour =
                 saved.RootElement()->FirstChildElement("tours")->FirstChildElement("tour");
             tour; tour = tour->NextSiblingElement("tour"))
            tours.push_back(tour->Attribute("name"));
        return tours;
    }

    fs::path document;
};

// Each command writes into the exhibition folder at once, for whatever reads it while the exhibition is open;
// left without saving, the folder is again as the last save wrote it, file for file. Done again and saved,
// the entry stop's page links to the very tours the document holds.
TEST_F(UnsavedFilesTest, ADiscardLeavesTheFolderAsTheLastSaveWroteItAndASaveWritesItWithTheDocument)
{
    document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const fs::path folder = frame->exhibition->getFolder();
    const fs::path chosen = temp / "pages" / "cellar.html";
    qem::test::writeFile(chosen, "<p>The cellar <img src=\"img/barrel.png\"></p>");
    qem::test::writeFile(chosen.parent_path() / "img" / "barrel.png", "barrel");

    // clang-format off
    const Command commands[] = {
        {"a tour created", [&] {
            toPage(WxQEMCMS::PageTours);
            script({DialogAnswer::text("Evening")});
            clickButton(frame->m_buttonCreateTour); }},
        {"a tour renamed", [&] {
            toPage(WxQEMCMS::PageTours);
            selectEntry(frame->m_listTours, "Evening");
            script({DialogAnswer::text("Night")});
            clickButton(frame->m_buttonRenameTour); }},
        {"a tour deleted", [&] {
            toPage(WxQEMCMS::PageTours);
            selectEntry(frame->m_listTours, "Sculptures");
            script({DialogAnswer::yes()});
            clickButton(frame->m_buttonDeleteTour); }},
        {"a stop created", [&] {
            toPage(WxQEMCMS::PageStops);
            jumpToPose({1.0f, 1.7f, 2.0f}, Ogre::Quaternion::IDENTITY);
            script({DialogAnswer::text("Cellar")});
            clickButton(frame->m_buttonCreateStop); }},
        {"a stop's viewpoint set", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Cellar");
            jumpToPose({2.0f, 1.7f, 3.0f}, Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Y));
            clickButton(frame->m_buttonSet); }},
        {"a computed camera taken", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            frame->viewpointDialogStandIn = [this](Stop& stop) { computeFor(stop); };
            // A camera where no carry reaches brings a word on that too, answered here.
            script({DialogAnswer::yes().titled("Stop").then([this] {
                if (qem::viewpointReach(*frame->exhibition, kComputedAt) != qem::ViewpointReach::Reached)
                    dialogs->answer(DialogAnswer::ok().titled("Stop"));
            })});
            clickButton(frame->m_buttonCompute);
            frame->viewpointDialogStandIn = nullptr; }},
        {"the description's own page", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Cellar");
            script({});
            chooseSource(StopDescription::SourceOwn);
            closeDescriptionEditor(); }},
        {"the description saved in its editor", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Cellar");
            script({});
            clickButton(frame->m_buttonEditDescription);
            FrameHTML* editor = descriptionEditor();
            ASSERT_NE(editor, nullptr);
            editor->m_richText->WriteText("Barrels and bottles.");
            EXPECT_TRUE(editor->save());
            // Saved already: the editor's own question on closing is answered no.
            script({DialogAnswer::no().titled("Description editor")});
            closeDescriptionEditor(); }},
        {"a chosen description page", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Cellar");
            script({DialogAnswer::file(chosen).titled("Select the HTML file")});
            chooseSource(StopDescription::SourceChosenFile); }},
    };
    // clang-format on

    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::map<std::string, std::string> saved = filesOf(folder);
        command.run();
        qem::test::pumpEvents(50);
        EXPECT_FALSE(differences(filesOf(folder), saved).empty()) << "written at once";
        ASSERT_NO_FATAL_FAILURE(discard());
        EXPECT_EQ(differences(filesOf(folder), saved), std::vector<std::string>{});

        command.run();
        qem::test::pumpEvents(50);
        ASSERT_TRUE(frame->saveExhibition());
        EXPECT_EQ(linkedTours(), savedTours());
        dialogs.reset();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(savedTours(), (std::vector<std::string>{"Pictures", "Night"}));

    // Closing the editor without saving leaves the folder as the last save wrote it too.
    const std::map<std::string, std::string> saved = filesOf(folder);
    toPage(WxQEMCMS::PageTours);
    script({DialogAnswer::text("Late")});
    clickButton(frame->m_buttonCreateTour);
    toPage(WxQEMCMS::PageStops);
    script({DialogAnswer::text("Attic")});
    clickButton(frame->m_buttonCreateStop);
    EXPECT_FALSE(differences(filesOf(folder), saved).empty()) << "written at once";
    script({DialogAnswer::yes().titled("Quit"), DialogAnswer::no().titled("Virtual Exhibition")});
    frame->Close();
    qem::test::pumpEvents(200);
    EXPECT_FALSE(alive);
    EXPECT_EQ(differences(filesOf(folder), saved), std::vector<std::string>{});
}

} // namespace
