// The exhibition folder agrees with the document's file after every save, every discard and every crash: the
// files that commands write at once (the entry stop's page of tours, a stop's thumbnail, its description's
// files, a new stop's or item's folder) are put back when the author leaves the exhibition without saving it
// or the editor ends without closing it, and saved with it otherwise; a stop or item removed waits for the
// save, and comes back when that save fails and the author discards; what the author put in the folder or
// changed outside the program meanwhile is never touched.

#include "EditorTest.h"

#include "AtomicFile.h"
#include "Cameras.h"
#include "Exhibition.h"
#include "UnsavedFiles.h"
#include "ViewpointReach.h"
#include "FrameHTML.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>

#include <cerrno>
#include <functional>
#include <map>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using qem::test::clickButton;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;

/// Where the stand-in computation puts the camera.
const Ogre::Vector3 kComputedAt(-1.0f, 1.7f, 2.5f);

/// The sentence a load says when it put back what an editor that ended without closing the exhibition wrote.
const std::string kUndone = "Virtual Exhibition: The exhibition was not closed properly: the changes made "
                            "after its last save were undone.";

/// Every file below `folder` with its bytes, and every folder (with no bytes), by relative path; the editor's
/// keep of what it wrote since the last save aside.
std::map<std::string, std::string> filesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        if (entry.path().filename() == qem::kUnsavedFolder) {
            it.disable_recursion_pending();
            continue;
        }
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
    const char* stop; ///< the stop whose folder the author then adds files to
    std::function<void()> run;
    bool saves = false; ///< it ends with a save of its own (a removal), which leaves nothing to put back
};

/// Files an author adds while the exhibition is open, with a file manager: a photo in a stop's folder, notes
/// in its description folder, and another stop's page changed in another editor.
struct AuthorsFiles
{
    std::map<std::string, std::string> files; ///< by path relative to the exhibition folder

    void addTo(const fs::path& folder, const std::string& stopFolder, const std::string& tag)
    {
        files = {
            {stopFolder + "/photo.jpg", "a photo, " + tag},
            {stopFolder + "/description/notes.txt", "notes, " + tag},
            {"Stops/Doorway/description.html", "<p>The doorway, as the author wrote it, " + tag + "</p>"}};
        for (const auto& [name, bytes] : files)
            qem::test::writeFile(folder / name, bytes);
    }

    /// `listing` (filesOf) as it is with these files in it, and the folders that hold them.
    std::map<std::string, std::string> in(std::map<std::string, std::string> listing) const
    {
        for (const auto& [name, bytes] : files) {
            listing[name] = bytes;
            for (fs::path parent = fs::path(name).parent_path(); !parent.empty();
                 parent = parent.parent_path())
                listing.emplace(parent.generic_string() + "/", std::string());
        }
        return listing;
    }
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
    /// saving, a question asked only when the exhibition has changes of its own).
    void discard(bool changed = true)
    {
        if (changed)
            script({DialogAnswer::yes().titled("Virtual Exhibition"),
                    DialogAnswer::no().titled("Virtual Exhibition"),
                    DialogAnswer::file(document).titled("Select the virtual exhibition file")});
        else
            script({DialogAnswer::yes().titled("Virtual Exhibition"),
                    DialogAnswer::file(document).titled("Select the virtual exhibition file")});
        qem::test::menuCommand(frame, WxQEMCMS::IdLoadExhibition);
        qem::test::pumpEvents(100);
        ASSERT_NE(frame->exhibition, nullptr);
        EXPECT_FALSE(frame->exhibition->isModified());
    }

    /// The editor ends without closing the exhibition (its document dropped as a crash leaves it, what it
    /// wrote since the last save on disk), and is started again on the same file: the load says once that
    /// it undid the changes not saved, when there were any, and asks nothing else.
    void crashAndLoad(bool undone)
    {
        if (undone)
            script({DialogAnswer::ok().titled("Virtual Exhibition")});
        else
            script({});
        frame->exhibition->abandon();
        frame->loadExhibition(document.string());
        qem::test::pumpEvents(100);
        ASSERT_NE(frame->exhibition, nullptr);
        EXPECT_EQ(shownDialogs(), undone ? std::vector<std::string>{kUndone} : std::vector<std::string>{});
        EXPECT_FALSE(frame->exhibition->isModified());
    }

    /// Set pressed for the selected stop with the view at `position`, the word on a viewpoint no carry
    /// reaches answered where it comes.
    void setViewpointAt(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
    {
        jumpToPose(position, orientation);
        if (qem::viewpointReach(*frame->exhibition, position) == qem::Reach::Reached)
            script({});
        else
            script({DialogAnswer::ok().titled("Stop")});
        clickButton(frame->m_buttonSet);
    }

    /// The folder of the open exhibition's stop.
    std::string stopFolder(const std::string& stop) const
    {
        const Stop* found = frame->exhibition->findStop(stop);
        return found ? found->getFolder() : std::string();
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

// Each command writes into the exhibition folder at once, for whatever reads it while the exhibition is open.
// The author adds files of their own meanwhile (a photo in the stop's folder, notes in its description
// folder) and changes another stop's page in another editor. Left without saving, the folder is again as the
// last save wrote it, file for file, but for the author's files, which stay byte for byte as the author left
// them. Done again and saved, nothing is put back any more, and the entry stop's page links to the very tours
// the document holds.
TEST_F(UnsavedFilesTest, ADiscardPutsBackWhatTheCommandsWroteAndNothingOfTheAuthors)
{
    document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const fs::path folder = frame->exhibition->getFolder();
    const fs::path alone = temp / "pages" / "hall.html";
    qem::test::writeFile(alone, "<p>The hall</p>");
    const fs::path withPictures = temp / "pages" / "cellar.html";
    qem::test::writeFile(withPictures, "<p>The cellar <img src=\"img/barrel.png\"></p>");
    qem::test::writeFile(withPictures.parent_path() / "img" / "barrel.png", "barrel");
    const fs::path poster = temp / "models" / "poster.png";
    fs::create_directories(poster.parent_path());
    fs::copy_file(folder / "Sunset" / "sunset.png", poster);

    // clang-format off
    const Command commands[] = {
        {"a tour created", "--- Entry ---", [&] {
            toPage(WxQEMCMS::PageTours);
            script({DialogAnswer::text("Evening")});
            clickButton(frame->m_buttonCreateTour); }},
        {"a tour renamed", "--- Entry ---", [&] {
            toPage(WxQEMCMS::PageTours);
            selectEntry(frame->m_listTours, "Evening");
            script({DialogAnswer::text("Night")});
            clickButton(frame->m_buttonRenameTour); }},
        {"a tour deleted", "--- Entry ---", [&] {
            toPage(WxQEMCMS::PageTours);
            selectEntry(frame->m_listTours, "Sculptures");
            script({DialogAnswer::yes()});
            clickButton(frame->m_buttonDeleteTour); }},
        {"a stop created", "Cellar", [&] {
            toPage(WxQEMCMS::PageStops);
            jumpToPose({1.0f, 1.7f, 2.0f}, Ogre::Quaternion::IDENTITY);
            script({DialogAnswer::text("Cellar")});
            clickButton(frame->m_buttonCreateStop); }},
        {"a stop's viewpoint set", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            setViewpointAt({2.0f, 1.7f, 3.0f}, Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Y)); }},
        {"a computed camera taken", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            frame->viewpointDialogStandIn = [this](Stop& stop) { computeFor(stop); };
            // A camera where no carry reaches brings a word on that too, answered here.
            script({DialogAnswer::yes().titled("Stop").then([this] {
                if (qem::viewpointReach(*frame->exhibition, kComputedAt) != qem::Reach::Reached)
                    dialogs->answer(DialogAnswer::ok().titled("Stop"));
            })});
            clickButton(frame->m_buttonCompute);
            frame->viewpointDialogStandIn = nullptr; }},
        {"the description's own page", "Cellar", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Cellar");
            script({});
            chooseSource(StopDescription::SourceOwn);
            closeDescriptionEditor(); }},
        {"the description saved in its editor", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            script({});
            clickButton(frame->m_buttonEditDescription);
            FrameHTML* editor = descriptionEditor();
            ASSERT_NE(editor, nullptr);
            editor->m_richText->WriteText("Marble and light.");
            EXPECT_TRUE(editor->save());
            // Saved already: closing asks nothing.
            closeDescriptionEditor(); }},
        {"a chosen description page", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            script({DialogAnswer::file(alone).titled("Select the HTML file")});
            chooseSource(StopDescription::SourceChosenFile); }},
        {"a chosen description page with its folder of pictures", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            script({DialogAnswer::file(withPictures).titled("Select the HTML file")});
            clickButton(frame->m_buttonEditDescription); }},
        {"a stop removed, which saves", "Hall", [&] {
            toPage(WxQEMCMS::PageStops);
            script({DialogAnswer::text("Shed")});
            clickButton(frame->m_buttonCreateStop);
            ASSERT_TRUE(frame->saveExhibition());
            selectEntry(frame->m_listStops, "Shed");
            const std::string shed = stopFolder("Shed");
            script({DialogAnswer::yes().titled("Stop")});
            clickButton(frame->m_buttonDeleteStop);
            EXPECT_FALSE(fs::exists(folder / shed)) << "gone with the save"; }, true},
        {"an item added", "Hall", [&] {
            toPage(WxQEMCMS::PageItems);
            script({DialogAnswer::file(poster), DialogAnswer::text("Poster")});
            clickButton(frame->m_buttonAddItem); }},
        {"an item cloned", "Hall", [&] {
            toPage(WxQEMCMS::PageItems);
            selectEntry(frame->m_listItems, "Poster");
            script({DialogAnswer::text("Poster copy")});
            clickButton(frame->m_buttonCloneItem); }},
        {"an item removed, which saves", "Hall", [&] {
            toPage(WxQEMCMS::PageItems);
            selectEntry(frame->m_listItems, "Poster");
            script({DialogAnswer::text("Placard")});
            clickButton(frame->m_buttonCloneItem);
            ASSERT_TRUE(frame->saveExhibition());
            selectEntry(frame->m_listItems, "Placard");
            const fs::path placard =
                fs::path(frame->exhibition->findItem("Placard")->getFilePath(folder.string())).parent_path();
            script({DialogAnswer::yes().titled("Item")});
            clickButton(frame->m_buttonRemoveItem);
            EXPECT_FALSE(fs::exists(placard)) << "gone with the save"; }, true},
    };
    // clang-format on

    AuthorsFiles authors;
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // Left without saving. A command that saves is its own last save: the structure's images it
        // brought up to date stay as that save wrote them.
        std::map<std::string, std::string> saved = filesOf(folder);
        command.run();
        qem::test::pumpEvents(50);
        if (!command.saves) {
            EXPECT_FALSE(differences(filesOf(folder), saved).empty()) << "written at once";
        } else {
            saved = filesOf(folder);
        }
        authors.addTo(folder, stopFolder(command.stop), "before a discard");
        ASSERT_NO_FATAL_FAILURE(discard(!command.saves));
        EXPECT_EQ(differences(filesOf(folder), authors.in(saved)), std::vector<std::string>{});

        // The editor ends without closing the exhibition: the next load puts back the same.
        saved = filesOf(folder);
        command.run();
        qem::test::pumpEvents(50);
        if (command.saves)
            saved = filesOf(folder);
        authors.addTo(folder, stopFolder(command.stop), "before a crash");
        ASSERT_NO_FATAL_FAILURE(crashAndLoad(!command.saves));
        EXPECT_EQ(differences(filesOf(folder), authors.in(saved)), std::vector<std::string>{});

        // Saved, then the editor ends: nothing is put back past the save.
        command.run();
        qem::test::pumpEvents(50);
        ASSERT_TRUE(frame->saveExhibition());
        EXPECT_EQ(linkedTours(), savedTours());
        const std::map<std::string, std::string> savedAgain = filesOf(folder);
        authors.addTo(folder, stopFolder(command.stop), "after a save");
        ASSERT_NO_FATAL_FAILURE(crashAndLoad(false));
        EXPECT_EQ(differences(filesOf(folder), authors.in(savedAgain)), std::vector<std::string>{});
        dialogs.reset();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(savedTours(), (std::vector<std::string>{"Pictures", "Night"}));

    // Closing the editor without saving leaves the folder as the last save wrote it too, with the photo the
    // author copied into a stop's folder after a Set.
    const std::map<std::string, std::string> saved = filesOf(folder);
    toPage(WxQEMCMS::PageTours);
    script({DialogAnswer::text("Late")});
    clickButton(frame->m_buttonCreateTour);
    toPage(WxQEMCMS::PageStops);
    script({DialogAnswer::text("Attic")});
    clickButton(frame->m_buttonCreateStop);
    selectEntry(frame->m_listStops, "Hall");
    setViewpointAt({2.5f, 1.7f, 3.5f}, Ogre::Quaternion::IDENTITY);
    EXPECT_FALSE(differences(filesOf(folder), saved).empty()) << "written at once";
    authors.addTo(folder, stopFolder("Hall"), "before closing");
    script({DialogAnswer::yes().titled("Quit"), DialogAnswer::no().titled("Virtual Exhibition")});
    frame->Close();
    qem::test::pumpEvents(200);
    EXPECT_FALSE(alive);
    EXPECT_EQ(differences(filesOf(folder), authors.in(saved)), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / qem::kUnsavedFolder)) << "closed, the editor keeps nothing";
}

} // namespace

namespace {

/// The entries of `listing` (filesOf) below the folder `prefix`, named relative to it.
std::map<std::string, std::string> below(const std::map<std::string, std::string>& listing,
                                         const std::string& prefix)
{
    std::map<std::string, std::string> inside;
    for (const auto& [name, bytes] : listing)
        if (name.rfind(prefix + "/", 0) == 0 && name.size() > prefix.size() + 1)
            inside[name.substr(prefix.size() + 1)] = bytes;
    return inside;
}

/// Writes every byte to the open file, as the program's own writer does.
bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A stop or an item removed waits in the keep for the save that no longer names it. When that save fails
// (here the disk is full for the document), nothing of them is lost: the author is told, the folders wait
// whole, and leaving the exhibition without saving brings the stop and the item back, their folders as they
// were.
TEST_F(UnsavedFilesTest, ARemovalWhoseSaveFailsComesBackWithADiscard)
{
    document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const fs::path folder = frame->exhibition->getFolder();
    const fs::path poster = temp / "models" / "poster.png";
    fs::create_directories(poster.parent_path());
    fs::copy_file(folder / "Sunset" / "sunset.png", poster);
    toPage(WxQEMCMS::PageItems);
    script({DialogAnswer::file(poster), DialogAnswer::text("Poster")});
    clickButton(frame->m_buttonAddItem);
    toPage(WxQEMCMS::PageStops);
    script({DialogAnswer::text("Shed")});
    clickButton(frame->m_buttonCreateStop);
    ASSERT_TRUE(frame->saveExhibition());
    const std::map<std::string, std::string> saved = filesOf(folder);
    const std::string shed = stopFolder("Shed");
    ASSERT_FALSE(below(saved, shed).empty());
    ASSERT_FALSE(below(saved, "Poster").empty());

    qem::setFileWriter([](int descriptor, std::string_view bytes) {
        if (bytes.rfind("<scene", 0) != 0)
            return writeAll(descriptor, bytes);
        errno = ENOSPC;
        return false;
    });
    selectEntry(frame->m_listStops, "Shed");
    script({DialogAnswer::yes().titled("Stop"), DialogAnswer::ok().titled("Error")});
    clickButton(frame->m_buttonDeleteStop);
    toPage(WxQEMCMS::PageItems);
    selectEntry(frame->m_listItems, "Poster");
    script({DialogAnswer::yes().titled("Item"), DialogAnswer::ok().titled("Error")});
    clickButton(frame->m_buttonRemoveItem);
    qem::setFileWriter({});
    EXPECT_EQ(qem::test::readFile(document), saved.at(document.filename().string())) << "the old file whole";
    EXPECT_FALSE(fs::exists(folder / shed));
    EXPECT_FALSE(fs::exists(folder / "Poster"));
    std::vector<std::map<std::string, std::string>> waiting;
    for (const auto& entry : fs::directory_iterator(folder / qem::kUnsavedFolder / "removed"))
        waiting.push_back(filesOf(entry.path()));
    EXPECT_THAT(waiting, ::testing::UnorderedElementsAre(below(saved, shed), below(saved, "Poster")));

    ASSERT_NO_FATAL_FAILURE(discard());
    EXPECT_EQ(differences(filesOf(folder), saved), std::vector<std::string>{});
    EXPECT_NE(frame->exhibition->findStop("Shed"), nullptr);
    EXPECT_NE(frame->exhibition->findItem("Poster"), nullptr);
}

} // namespace
