// The editor's Stops page and its display settings dialog, in the program's editor on the fixture exhibition
// (tests/fixtures/stops), the dialogs answered by a script.

#include "AtomicFile.h"
#include "Cameras.h"
#include "Cell.h"
#include "Connectivity.h"
#include "DescriptionPage.h"
#include "DescriptionPanel.h"
#include "DialogCondition.h"
#include "EditorTest.h"
#include "Env.h"
#include "Exhibition.h"
#include "ViewpointReach.h"
#include "FrameHTML.h"
#include "FrameOSD.h"
#include "ImageBitmap.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "ServerInput.h"
#include "StopInstance.h"
#include "Tours.h"

#include <gtest/gtest.h>

#include <OgreCamera.h>
#include <OgreMovableObject.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlayElement.h>

#include <gtk/gtk.h>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::kEntryStop;
using qem::test::ScriptedDialogs;
using qem::test::tick;

const std::string kUniqueName = "The name of the stop has to be unique. Please insert an unique name.";

/// An event of a control, as the toolkit sends it when the author works the control.
void send(wxWindow* control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->ProcessWindowEvent(event);
}

void click(wxWindow* button)
{
    send(button, wxEVT_BUTTON);
}

void choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    send(choice, wxEVT_CHOICE, index);
}

/// The picture's pixels, to tell one thumbnail from another.
std::vector<unsigned char> pixelsOf(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return {};
    const wxImage image = bitmap.ConvertToImage();
    return {image.GetData(), image.GetData() + 3 * image.GetWidth() * image.GetHeight()};
}

bool near(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return a.distance(b) < 0.05f;
}

class StopsPageTest : public qem::test::EditorTest
{
protected:
    /// The fixture exhibition in a copy of the sample's folder, open in the editor on the Stops page.
    void openFixture()
    {
        folder = temp / "Expo";
        fs::copy(fs::path(qem::sampleExhibitionPath(qem::applicationDir())).parent_path(), folder,
                 fs::copy_options::recursive);
        fs::remove(folder / "Sample Exhibition.qem");
        document = folder / "Expo.qem";
        fs::copy_file(qem::test::fixturesDir() / "stops" / "Expo.qem", document);
        for (const char* stop : {"Shop", "Gate", "Cafe"})
            fs::create_directories(folder / "Stops" / stop);
        ASSERT_NE(startEmpty(), nullptr);
        frame->loadExhibition(document.string());
        ASSERT_NE(frame->exhibition, nullptr);
        frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
        qem::test::pumpEvents(100);
        script({});
    }

    /// Selects the stop in the page's list as the author does (none: the selection goes).
    void select(const std::optional<std::string>& stop)
    {
        const int index = stop ? frame->m_listStops->FindString(stop->c_str(), true) : wxNOT_FOUND;
        ASSERT_TRUE(!stop || index != wxNOT_FOUND) << *stop;
        frame->m_listStops->SetSelection(index);
        send(frame->m_listStops, wxEVT_LISTBOX, index);
    }

    Stop& stop(const std::string& name)
    {
        Stop* found = frame->exhibition->findStop(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    /// The texts of the dialogs shown so far, each with its title.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const qem::test::ShownDialog& shown : dialogs->shown())
            texts.push_back(shown.title + ": " + shown.text);
        return texts;
    }

    fs::path folder;
    fs::path document;
};

// Create asks again after each name a stop cannot take, with the uniqueness message, until a free valid name;
// the new stop is listed, selected and has its folder. Rename refuses another stop's name likewise.
// Cell volumes shown before the new stop is made are shown after it.
TEST_F(StopsPageTest, CreateAndRenameAskAgainUntilANameIsFree)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    Env* environment = frame->exhibition->getEnvironment();
    ASSERT_NE(environment, nullptr);
    Connectivity* structure = environment->getStructure();
    ASSERT_NE(structure, nullptr);
    ASSERT_GT(structure->getCellCount(), 0u);
    environment->structureShown = true;
    structure->showVolumes(true);

    // A name another stop has is refused as taken, an empty one as empty, the others saying why.
    const auto invalid = [](const std::string& name) {
        return "\"" + name +
               "\" cannot be a name: a name must not be empty, \".\" or \"..\", and must not hold "
               "\"/\", \"\\\" or \"#\".";
    };
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"Hall", kUniqueName},   {"", "A name cannot be empty: please insert one."},
        {".", invalid(".")},     {"..", invalid("..")},
        {"a/b", invalid("a/b")}, {"a\\b", invalid("a\\b")},
        {"a#b", invalid("a#b")}};
    script({});
    std::vector<std::string> expected;
    for (const auto& [name, refusal] : refused) {
        dialogs->answer(DialogAnswer::text(name).titled("Stop"));
        dialogs->answer(DialogAnswer::ok().titled("Stop name"));
        expected.push_back("Stop: Insert the name of the Stop");
        expected.push_back("Stop name: " + refusal);
    }
    dialogs->answer(DialogAnswer::text("Dock").titled("Stop"));
    expected.push_back("Stop: Insert the name of the Stop");
    click(frame->m_buttonCreateStop);
    EXPECT_EQ(shownTexts(), expected);
    EXPECT_EQ(frame->exhibition->getStops().getNames(),
              (std::vector<std::string>{kEntryStop, "Shop", "Hall", "Gate", "Cafe", "Dock"}));
    EXPECT_EQ(frame->m_listStops->GetStringSelection(), "Dock");
    EXPECT_TRUE(frame->m_buttonRenameStop->IsEnabled());
    EXPECT_TRUE(fs::is_directory(folder / "Stops" / "Dock"));
    EXPECT_TRUE(environment->structureShown);
    for (std::uint32_t i = 0; i < structure->getCellCount(); ++i) {
        Ogre::SceneNode* volume = structure->getCell(i)->getVolumeNode();
        ASSERT_NE(volume, nullptr);
        ASSERT_GT(volume->numAttachedObjects(), 0u);
        EXPECT_TRUE(volume->getAttachedObject(0)->getVisible()) << i;
    }

    // Cancel ends the question and changes nothing.
    script({DialogAnswer::text("Gate").titled("Stop"), DialogAnswer::ok().titled("Stop name"),
            DialogAnswer::cancel().titled("Stop")});
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    click(frame->m_buttonRenameStop);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Stop: Insert the new name of the Stop", "Stop name: " + kUniqueName,
                                        "Stop: Insert the new name of the Stop"}));
    EXPECT_EQ(frame->m_listStops->GetString(2), "Hall");
    EXPECT_EQ(stop("Hall").getName(), "Hall");
}

struct RefreshCase
{
    const char* name;
    std::optional<std::string> stop;
    bool otherStop;        ///< Delete, Rename and the description and display groups
    bool position;         ///< the stop position group
    int source;            ///< the source choice, for another stop
    const char* editLabel; ///< the edit button's label, for another stop
    bool editEnabled;      ///< for another stop
    const char* address;   ///< the address text, for another stop
    bool descriptionShown; ///< the panel shows the stop's description
};

// What the page shows for each selection: no stop, the entry stop, and another stop by its description's
// source. The page with a stop selected is kept as a screenshot.
TEST_F(StopsPageTest, RefreshShowsTheGroupsAndTheDescriptionOfTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    const RefreshCase cases[] = {
        {"no stop", std::nullopt, false, false, 0, "", false, "", false},
        {"entry stop", kEntryStop, false, true, 0, "", false, "", false},
        {"own page", "Hall", true, true, 0, "Edit description", true, "", true},
        {"address", "Shop", true, true, 1, "Edit url", true, "http://example.org/shop.html", true},
        {"chosen file", "Gate", true, true, 2, "Browse", true, "", true},
        {"no page", "Cafe", true, true, 3, "", false, "", true},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(select(c.stop));
        EXPECT_EQ(frame->m_buttonDeleteStop->IsEnabled(), c.otherStop);
        EXPECT_EQ(frame->m_buttonRenameStop->IsEnabled(), c.otherStop);
        EXPECT_EQ(frame->m_sizerStopDetails->IsShown(frame->m_sizerStopPosition), c.position);
        EXPECT_EQ(frame->m_bitmapViewpoint->IsShown(), c.position);
        EXPECT_EQ(frame->m_sizerStopDetails->IsShown(frame->m_sizerDescriptionDisplay), c.otherStop);
        EXPECT_EQ(frame->m_choiceSource->IsShown(), c.otherStop);
        EXPECT_EQ(frame->m_buttonSettings->IsShown(), c.otherStop);
        const StopDescription* current = qem::runtime().description.current;
        if (c.descriptionShown)
            EXPECT_EQ(current, &stop(*c.stop).getDescription());
        else
            EXPECT_EQ(current, nullptr);
        if (!c.otherStop)
            continue;
        EXPECT_EQ(frame->m_choiceSource->GetSelection(), c.source);
        EXPECT_EQ(frame->m_buttonEditDescription->GetLabel(), c.editLabel);
        EXPECT_EQ(frame->m_buttonEditDescription->IsEnabled(), c.editEnabled);
        // Without a page there is nothing to edit, and no button without a label says otherwise.
        EXPECT_EQ(frame->m_buttonEditDescription->IsShown(), c.editEnabled);
        EXPECT_EQ(frame->m_textDescriptionSource->GetLabelText(), c.address);
        EXPECT_EQ(frame->m_textDescriptionSource->GetToolTipText(), c.address);
        EXPECT_EQ(frame->m_listBehaviors->GetCount(), stop(*c.stop).getBehaviors().size());
    }
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    qem::test::pumpEvents(500);
    takeScreenshot("stop selected", frame);
}

// Delete asks first; a stop a tour holds, or one a tour's condition or action names, is refused with its
// message; a stop named only by another stop's behaviour goes with its folder, and the document on disk
// follows at once.
TEST_F(StopsPageTest, DeleteRefusesStopsTheToursNeedAndSavesAfterARemoval)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    const auto refusal = [](const std::string& stop, const std::string& tail) {
        return "Remove Stop: It is not possible to remove the stop '" + stop +
               "' since it is used in one or " + "more " + tail + ".";
    };
    const auto question = [](const std::string& stop) {
        return "Stop: Do you really want to remove the stop '" + stop + "'?";
    };
    const std::string before = qem::test::readFile(document);

    // Shop's transition leads to Gate; for a moment it names Cafe, which no tour holds.
    Tour* tour = frame->exhibition->findTour("Main");
    ASSERT_NE(tour, nullptr);
    auto* transition =
        dynamic_cast<qem::TargetName*>(tour->findInstance("Shop")->getTransitions().at(0).action.get());
    ASSERT_NE(transition, nullptr);
    struct Case
    {
        const char* stop;
        const char* transitionTarget;
        std::string refusal;
    };
    const Case cases[] = {
        {"Shop", "Gate", refusal("Shop", "tours")},
        {"Gate", "Gate", refusal("Gate", "tours")},
        {"Hall", "Gate", refusal("Hall", "tour conditions")},
        {"Cafe", "Cafe", refusal("Cafe", "tour actions")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        transition->setName(c.transitionTarget);
        ASSERT_NO_FATAL_FAILURE(select(c.stop));
        script({DialogAnswer::yes().titled("Stop"), DialogAnswer::ok().titled("Remove Stop")});
        click(frame->m_buttonDeleteStop);
        EXPECT_EQ(shownTexts(), (std::vector<std::string>{question(c.stop), c.refusal}));
        EXPECT_NE(frame->exhibition->findStop(c.stop), nullptr);
    }
    transition->setName("Gate");

    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    script({DialogAnswer::no().titled("Stop")});
    click(frame->m_buttonDeleteStop);
    EXPECT_NE(frame->exhibition->findStop("Cafe"), nullptr);
    EXPECT_EQ(qem::test::readFile(document), before);

    script({DialogAnswer::yes().titled("Stop")});
    click(frame->m_buttonDeleteStop);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{question("Cafe")});
    EXPECT_EQ(frame->exhibition->findStop("Cafe"), nullptr);
    EXPECT_EQ(frame->m_listStops->FindString("Cafe"), wxNOT_FOUND);
    EXPECT_EQ(frame->m_listStops->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(frame->m_buttonDeleteStop->IsEnabled());
    EXPECT_FALSE(fs::exists(folder / "Stops" / "Cafe"));
    const std::string after = qem::test::readFile(document);
    EXPECT_EQ(after.find("name=\"Cafe\""), std::string::npos);
    // Hall's behaviour still names it: behaviours of stops do not hold a stop back.
    EXPECT_NE(after.find("7#Cafe"), std::string::npos);
}

// Rename goes through the document: saved and loaded again, the tour's condition and action carry the new
// names, and the stops keep their folders.
TEST_F(StopsPageTest, RenamedStopsAreRenamedInTheToursAndKeepTheirFolders)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    for (const auto& [old, renamed] : {std::pair{"Hall", "Lobby"}, std::pair{"Gate", "Exit Gate"}}) {
        ASSERT_NO_FATAL_FAILURE(select(old));
        const int index = frame->m_listStops->GetSelection();
        script({DialogAnswer::text(renamed).titled("Stop")});
        click(frame->m_buttonRenameStop);
        EXPECT_EQ(frame->m_listStops->GetString(static_cast<unsigned>(index)), renamed);
        EXPECT_EQ(frame->m_listStops->GetSelection(), index);
    }
    ASSERT_TRUE(frame->exhibition->save());
    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);

    EXPECT_EQ(frame->exhibition->getStops().getNames(),
              (std::vector<std::string>{kEntryStop, "Shop", "Lobby", "Exit Gate", "Cafe"}));
    EXPECT_EQ(stop("Lobby").getFolder(), "Stops/Hall");
    EXPECT_EQ(stop("Exit Gate").getFolder(), "Stops/Gate");
    Tour* tour = frame->exhibition->findTour("Main");
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->getStopNames(), (std::vector<std::string>{"Shop", "Exit Gate"}));
    const StopInstance* shop = tour->findInstance("Shop");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getEntry(), nullptr);
    EXPECT_EQ(shop->getEntry()->encode(), "5#Lobby#3.0");
    ASSERT_EQ(shop->getTransitions().size(), 1u);
    EXPECT_EQ(shop->getTransitions().at(0).action->encode(), "6#Exit Gate");
}

// The mouse wheel turned over the description's source, as when the page is scrolled past it, changes
// nothing and asks nothing: the source changes by a click or a key only.
TEST_F(StopsPageTest, TheWheelDoesNotChangeTheSource)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    frame->Raise();
    qem::test::pumpEvents(300);
    const int source = frame->m_choiceSource->GetSelection();
    const wxRect box = frame->m_choiceSource->GetScreenRect();
    ASSERT_TRUE(frame->m_choiceSource->IsShownOnScreen());
    qem::test::ServerInput person;
    person.moveTo(box.x + box.width / 2, box.y + box.height / 2);
    qem::test::pumpEvents(200);
    for (const int steps : {-1, -1, 1, 1, 1})
        person.wheel(steps);
    qem::test::pumpEvents(300);
    EXPECT_EQ(frame->m_choiceSource->GetSelection(), source);
    EXPECT_EQ(stop("Cafe").getDescription().source, source);
    EXPECT_TRUE(shownTexts().empty());
}

// The description's source: a cancelled address leaves the choice on the source in force; an address long
// enough is shown by its tail; Edit url offers the stored address; a chosen file's folder becomes the stop's
// "description" folder, and choosing the page in use again keeps it.
TEST_F(StopsPageTest, SourceChoicesAndTheirEditing)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    StopDescription& description = stop("Cafe").getDescription();
    EXPECT_FALSE(frame->m_buttonEditDescription->IsShown());

    script({DialogAnswer::cancel().titled("Description")});
    choose(frame->m_choiceSource, StopDescription::SourceUrl);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Description: Insert the url of the description"});
    EXPECT_EQ(frame->m_choiceSource->GetSelection(), StopDescription::SourceNone);
    EXPECT_EQ(description.source, StopDescription::SourceNone);

    const std::string address = "http://example.org/exhibition/cafe.html"; // 39 characters
    script({DialogAnswer::text(address).titled("Description")});
    choose(frame->m_choiceSource, StopDescription::SourceUrl);
    EXPECT_EQ(description.source, StopDescription::SourceUrl);
    EXPECT_EQ(description.url, address);
    EXPECT_EQ(frame->m_textDescriptionSource->GetLabelText(), "..." + address.substr(address.size() - 25));
    EXPECT_EQ(frame->m_textDescriptionSource->GetToolTipText(), address);
    EXPECT_EQ(frame->m_buttonEditDescription->GetLabel(), "Edit url");
    EXPECT_TRUE(frame->m_buttonEditDescription->IsShown());

    std::string offered;
    script({DialogAnswer::run([&](wxDialog& dialog) {
        offered = dynamic_cast<wxTextEntryDialog&>(dialog).GetValue().utf8_string();
        dialog.EndModal(wxID_CANCEL);
    })});
    click(frame->m_buttonEditDescription);
    EXPECT_EQ(offered, address);
    EXPECT_EQ(description.url, address);

    // A page among others in a folder of its own; then the same page, now the one in use, chosen again.
    const std::string cafe = "<p>Cafe <img src=\"img/cup.png\"></p>";
    qem::test::writeFile(temp / "pages" / "cafe.html", cafe);
    qem::test::writeFile(temp / "pages" / "img" / "cup.png", "cup");
    qem::test::writeFile(folder / "Stops" / "Cafe" / "description" / "stale.html", "stale");
    script({DialogAnswer::file(temp / "pages" / "cafe.html").titled("Select the HTML file")});
    choose(frame->m_choiceSource, StopDescription::SourceChosenFile);
    EXPECT_EQ(description.source, StopDescription::SourceChosenFile);
    EXPECT_EQ(description.url, "Stops/Cafe/description/cafe.html");
    const fs::path target = folder / "Stops" / "Cafe" / "description";
    EXPECT_EQ(qem::test::readFile(target / "cafe.html"), cafe);
    EXPECT_EQ(qem::test::readFile(target / "img" / "cup.png"), "cup");
    EXPECT_FALSE(fs::exists(target / "stale.html"));
    EXPECT_EQ(frame->m_buttonEditDescription->GetLabel(), "Browse");

    script({DialogAnswer::file(target / "cafe.html").titled("Select the HTML file")});
    click(frame->m_buttonEditDescription);
    EXPECT_EQ(qem::test::readFile(target / "cafe.html"), cafe);
    EXPECT_EQ(qem::test::readFile(target / "img" / "cup.png"), "cup");
    EXPECT_EQ(description.url, "Stops/Cafe/description/cafe.html");

    script({});
    choose(frame->m_choiceSource, StopDescription::SourceNone);
    EXPECT_EQ(description.source, StopDescription::SourceNone);
    EXPECT_FALSE(frame->m_buttonEditDescription->IsEnabled());
    EXPECT_FALSE(frame->m_buttonEditDescription->IsShown());
    // The source in force chosen again only refreshes.
    choose(frame->m_choiceSource, StopDescription::SourceNone);
    EXPECT_EQ(frame->m_choiceSource->GetSelection(), StopDescription::SourceNone);
}

/// The files below a folder, "/" between the parts of their paths, in name order.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// A page picked in a folder of its own (a home folder, say) comes with what it names and nothing else of the
// folder: its pictures, its style sheet with that sheet's picture, the page it links to with that page's
// picture. The author is told of the names that did not come along, and why.
TEST_F(StopsPageTest, AChosenPageComesWithTheFilesItNamesOnly)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    const fs::path home = temp / "home";
    const std::string menu = "<html><head><link rel=\"stylesheet\" href=\"menu.css\"></head><body>"
                             "<img src=\"img/cup.png\"><a href=\"prices.html\">prices</a>"
                             "<img src=\"../secret.png\"><img src=\"tea.png\"></body></html>";
    qem::test::writeFile(home / "menu.html", menu);
    qem::test::writeFile(home / "menu.css", "body { background: url(img/paper.png) }");
    qem::test::writeFile(home / "img" / "cup.png", "cup");
    qem::test::writeFile(home / "img" / "paper.png", "paper");
    qem::test::writeFile(home / "prices.html", "<img src=\"img/coin.png\">");
    qem::test::writeFile(home / "img" / "coin.png", "coin");
    qem::test::writeFile(home / "notes.html", "not named");
    qem::test::writeFile(home / "Documents" / "letter.txt", "not named");
    qem::test::writeFile(temp / "secret.png", "outside");

    script({DialogAnswer::file(home / "menu.html").titled("Select the HTML file"),
            DialogAnswer::ok().titled("Description")});
    choose(frame->m_choiceSource, StopDescription::SourceChosenFile);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].text, "The page has been copied without these files it names:\n"
                                        "../secret.png: the address leads out of its folder\n"
                                        "tea.png: there is no such file");
    EXPECT_EQ(dialogs->shown()[1].parent, frame);

    const fs::path target = folder / "Stops" / "Cafe" / "description";
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"img/coin.png", "img/cup.png", "img/paper.png",
                                                            "menu.css", "menu.html", "prices.html"}));
    EXPECT_EQ(qem::test::readFile(target / "menu.html"), menu);
    EXPECT_EQ(qem::test::readFile(target / "img" / "coin.png"), "coin");
    StopDescription& description = stop("Cafe").getDescription();
    EXPECT_EQ(description.source, StopDescription::SourceChosenFile);
    EXPECT_EQ(description.url, "Stops/Cafe/description/menu.html");
    std::vector<std::string> besides;
    for (const auto& entry : fs::directory_iterator(folder / "Stops" / "Cafe"))
        besides.push_back(entry.path().filename().string());
    EXPECT_EQ(besides, std::vector<std::string>{"description"}) << "nothing is left beside it";

    // A page that names nothing it lacks: no word.
    qem::test::writeFile(home / "plain.html", "<p>Plain <img src=\"img/cup.png\"></p>");
    script({DialogAnswer::file(home / "plain.html").titled("Select the HTML file")});
    click(frame->m_buttonEditDescription);
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"img/cup.png", "plain.html"}));
    EXPECT_EQ(description.url, "Stops/Cafe/description/plain.html");

    // On a full disk the copy says so, and the page in use stays.
    qem::setFileWriter([](int, std::string_view) {
        errno = ENOSPC;
        return false;
    });
    script({DialogAnswer::file(home / "menu.html").titled("Select the HTML file"),
            DialogAnswer::ok().titled("Description")});
    click(frame->m_buttonEditDescription);
    qem::setFileWriter({});
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].text, "The page \"" + (home / "menu.html").string() +
                                            "\" cannot be copied as the description of the stop \"Cafe\".\n"
                                            "There is no room left on the disk to copy \"" +
                                            (home / "menu.html").string() + "\".");
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"img/cup.png", "plain.html"}));
    EXPECT_EQ(description.url, "Stops/Cafe/description/plain.html");
}

/// The description editors open, none when there is none.
std::vector<FrameHTML*> descriptionEditors()
{
    std::vector<FrameHTML*> editors;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* editor = dynamic_cast<FrameHTML*>(window);
            editor && !wxTheApp->IsScheduledForDestruction(editor))
            editors.push_back(editor);
    return editors;
}

// The stop's own page: choosing "Editor" gives the stop its page from the templates and opens the description
// editor on it, as "Edit description" does later; the editor keeps the frame disabled while it is open.
TEST_F(StopsPageTest, TheOwnPageOpensTheDescriptionEditorOnTheStopsPage)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    const fs::path page = folder / "Stops" / "Cafe" / "description.html";
    ASSERT_FALSE(fs::exists(page));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0)
            choose(frame->m_choiceSource, StopDescription::SourceOwn);
        else
            click(frame->m_buttonEditDescription);
        const std::vector<FrameHTML*> editors = descriptionEditors();
        ASSERT_EQ(editors.size(), 1u);
        EXPECT_TRUE(editors[0]->IsShown());
        ASSERT_TRUE(fs::exists(page));
        EXPECT_TRUE(fs::equivalent(fs::u8path(editors[0]->pagePath()), page)) << editors[0]->pagePath();
        EXPECT_FALSE(frame->IsEnabled());
        EXPECT_EQ(stop("Cafe").getDescription().source, StopDescription::SourceOwn);
        EXPECT_EQ(frame->m_buttonEditDescription->GetLabel(), "Edit description");
        editors[0]->Close();
        qem::test::pumpEvents(100);
        EXPECT_TRUE(descriptionEditors().empty());
        EXPECT_TRUE(frame->IsEnabled());
    }
}

// The sample's stops keep the rich-text twins of their pages, as the author's own saves leave them: each
// stop's text opens in the description editor with nothing to say, and saving it untouched writes the very
// page the stop has, its links and the stop's link behaviours with it.
TEST_F(StopsPageTest, TheSamplesPagesOpenWithTheirTextInTheEditor)
{
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    qem::test::pumpEvents(100);
    script({});
    for (const char* name : {"Hall", "Sculptures", "Lamp Corner", "Pictures", "Doorway"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(select(name));
        const fs::path page =
            fs::u8path(stop(name).getDescription().getFilePath(frame->exhibition->getFolder(), false, false));
        const std::string before = qem::test::readFile(page);
        const std::vector<std::string> behaviours = stop(name).getBehaviors().describe();
        click(frame->m_buttonEditDescription);
        const std::vector<FrameHTML*> editors = descriptionEditors();
        ASSERT_EQ(editors.size(), 1u);
        qem::test::pumpEvents(50);
        EXPECT_TRUE(dialogs->shown().empty());
        const wxString text = editors[0]->m_richText->GetValue();
        EXPECT_GT(text.length(), 20u) << text;
        EXPECT_NE(before.find(text.BeforeFirst('\n').utf8_string()), std::string::npos) << text;

        EXPECT_TRUE(editors[0]->save());
        EXPECT_EQ(qem::test::readFile(page), before);
        EXPECT_EQ(stop(name).getBehaviors().describe(), behaviours);
        editors[0]->Close();
        qem::test::pumpEvents(100);
        EXPECT_TRUE(descriptionEditors().empty());
    }
    // The link to the lamp reports the link named by its words, which the tour's condition waits for.
    EXPECT_EQ(qem::collectStopLinks(stop("Sculptures")), std::vector<std::string>{"On to the lamp"});
    ASSERT_NO_FATAL_FAILURE(select("Sculptures"));
    click(frame->m_buttonEditDescription);
    const std::vector<FrameHTML*> editors = descriptionEditors();
    ASSERT_EQ(editors.size(), 1u);
    wxRichTextCtrl& text = *editors[0]->m_richText;
    const long at = text.GetValue().Find("On to the lamp");
    ASSERT_NE(at, wxNOT_FOUND);
    wxRichTextAttr style;
    ASSERT_TRUE(text.GetStyle(at + 1, style));
    EXPECT_EQ(style.GetURL().utf8_string(), qem::commandLinkAddress("On to the lamp"));
    editors[0]->Close();
    qem::test::pumpEvents(100);
}

// A rename shows at once wherever the name is shown, with nothing selected again: the Tours page's stops and
// the selected one's condition, the description panel's title, and the selected stop's behaviours, which
// name items and stops; a tour's rename keeps the Tours page's selections.
TEST_F(StopsPageTest, EveryViewOfANameFollowsARenameAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    const auto title = [] { return qem::runtime().description.title->getCaption().asUTF8(); };
    // On the Tours page: the tour Main and its stop Shop, whose entry condition is to come near Hall.
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(frame->m_listTours, "Main"));
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(frame->m_listTourStops, "Shop"));
    ASSERT_NE(frame->m_textEntryCondition->GetLabel().Find("Hall"), wxNOT_FOUND);
    // Hall's behaviours name the stop Cafe and the item Vase.

    ASSERT_NO_FATAL_FAILURE(select("Gate"));
    script({DialogAnswer::text("Exit Gate").titled("Stop")});
    click(frame->m_buttonRenameStop);
    EXPECT_EQ(qem::test::entries(frame->m_listTourStops), (std::vector<std::string>{"Shop", "Exit Gate"}));
    EXPECT_EQ(frame->m_listTourStops->GetStringSelection(), "Shop");
    EXPECT_EQ(title(), "Exit Gate");

    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    script({DialogAnswer::text("Lobby").titled("Stop")});
    click(frame->m_buttonRenameStop);
    EXPECT_EQ(title(), "Lobby");
    const std::string entry = frame->m_textEntryCondition->GetLabel().utf8_string();
    EXPECT_NE(entry.find("Lobby"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("Hall"), std::string::npos) << entry;

    ASSERT_NO_FATAL_FAILURE(select("Cafe"));
    script({DialogAnswer::text("Bar").titled("Stop")});
    click(frame->m_buttonRenameStop);
    ASSERT_NO_FATAL_FAILURE(select("Lobby"));
    const auto behaviour = [this](unsigned line) {
        return frame->m_listBehaviors->GetString(line).utf8_string();
    };
    ASSERT_EQ(frame->m_listBehaviors->GetCount(), 3u);
    EXPECT_NE(behaviour(0).find("Bar"), std::string::npos) << behaviour(0);

    frame->m_notebook->SetSelection(WxQEMCMS::PageItems);
    qem::test::pumpEvents(100);
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(frame->m_listItems, "Vase"));
    script({DialogAnswer::text("Urn").titled("Item")});
    click(frame->m_buttonRenameItem);
    EXPECT_NE(behaviour(2).find("Urn"), std::string::npos) << behaviour(2);

    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    qem::test::pumpEvents(100);
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(frame->m_listTours, "Main"));
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(frame->m_listTourStops, "Shop"));
    script({DialogAnswer::text("Grand").titled("Tour")});
    click(frame->m_buttonRenameTour);
    EXPECT_EQ(frame->m_listTours->GetStringSelection(), "Grand");
    EXPECT_EQ(frame->m_listTourStops->GetStringSelection(), "Shop");
    EXPECT_NE(frame->m_textEntryCondition->GetLabel().Find("Lobby"), wxNOT_FOUND);
}

// Compute in normal mode opens the stop-viewpoint dialog; closed without a computed camera, it asks nothing.
TEST_F(StopsPageTest, ComputeOpensTheStopViewpointDialog)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    script({DialogAnswer::code(wxID_CANCEL).titled("Compute Stop Viewpoint")});
    click(frame->m_buttonCompute);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, "DialogVOI");
    EXPECT_TRUE(qem::runtime().description.descriptionShown);
}

// Set takes the view with a new thumbnail (for the entry stop also marking an automatic structure out of
// date); Go to takes the view to the stop; the markers show only on the Stops page with the box ticked, and
// unticking it takes the highlight away; two behaviour deletions remove the two behaviours selected.
TEST_F(StopsPageTest, ViewpointMarkersAndBehaviours)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Shop"));
    const std::vector<unsigned char> before = pixelsOf(frame->m_bitmapViewpoint->GetBitmap());
    const Ogre::Vector3 standing(2.0f, 1.7f, 4.0f);
    jumpToPose(standing, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    click(frame->m_buttonSet);
    EXPECT_TRUE(near(stop("Shop").getViewpoint().getPose().position, standing));
    EXPECT_TRUE(fs::exists(folder / stop("Shop").getViewpoint().getImageFile()));
    const std::vector<unsigned char> after = pixelsOf(frame->m_bitmapViewpoint->GetBitmap());
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);

    Env* environment = frame->exhibition->getEnvironment();
    environment->structureDefined = false;
    environment->structureOutdated = false;
    click(frame->m_buttonSet); // another stop: the structure stays
    EXPECT_FALSE(environment->structureOutdated);
    ASSERT_NO_FATAL_FAILURE(select(kEntryStop));
    click(frame->m_buttonSet);
    EXPECT_TRUE(environment->structureOutdated);

    ASSERT_NO_FATAL_FAILURE(select("Gate"));
    click(frame->m_buttonGoTo);
    qem::test::pumpEvents(1900);
    EXPECT_TRUE(near(getAvatarPosition(), stop("Gate").getViewpoint().getPose().position))
        << getAvatarPosition();

    // The markers.
    Stops& stops = frame->exhibition->getStops();
    tick(frame->m_checkShowCameras, true);
    EXPECT_TRUE(stops.markersShown());
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    Ogre::SceneNode* marker = stop("Hall").getViewpoint().getMarker();
    EXPECT_EQ(qem::runtime().editing.highlightedStop, &stop("Hall"));
    EXPECT_TRUE(marker->getShowBoundingBox());
    tick(frame->m_checkShowCameras, false);
    EXPECT_FALSE(stops.markersShown());
    EXPECT_EQ(qem::runtime().editing.highlightedStop, nullptr);
    EXPECT_FALSE(marker->getShowBoundingBox());
    frame->m_notebook->SetSelection(WxQEMCMS::PageItems);
    qem::test::pumpEvents(100);
    tick(frame->m_checkShowCameras, true);
    EXPECT_FALSE(stops.markersShown());
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    qem::test::pumpEvents(100);
    EXPECT_TRUE(stops.markersShown());

    // The behaviours: the first and then what was the third.
    const std::vector<std::string> lines = stop("Hall").getBehaviors().describe();
    ASSERT_EQ(lines.size(), 3u);
    frame->m_listBehaviors->SetSelection(0);
    click(frame->m_buttonDeleteBehavior);
    EXPECT_EQ(frame->m_listBehaviors->GetSelection(), wxNOT_FOUND);
    frame->m_listBehaviors->SetSelection(1);
    click(frame->m_buttonDeleteBehavior);
    EXPECT_EQ(stop("Hall").getBehaviors().describe(), std::vector<std::string>{lines[1]});
    ASSERT_EQ(frame->m_listBehaviors->GetCount(), 1u);
    EXPECT_EQ(frame->m_listBehaviors->GetString(0), lines[1]);
    // Without a selection nothing goes; Create makes nothing.
    click(frame->m_buttonDeleteBehavior);
    click(frame->m_buttonCreateBehavior);
    EXPECT_EQ(stop("Hall").getBehaviors().size(), 1u);
}

// Set where no carry can take a visitor: behind the gallery's side wall, over the vase, or closer to the
// gallery's west wall than a visitor's width. The page takes the viewpoint all the same and says in words
// why a visitor is taken there at once; where a carry reaches, it says nothing.
TEST_F(StopsPageTest, SetWhereNoCarryReachesSaysSoInWords)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Shop"));
    struct Case
    {
        const char* name;
        Ogre::Vector3 viewpoint;
        const char* said;
    };
    const Case cases[] = {
        {"behind the gallery's side wall", {10, 1.7f, 8}, "lies outside every room a visitor walks in"},
        {"over the vase", {11, 1.7f, 1.6f}, "lies inside something of the scene"},
        {"by the gallery's west wall", {6.35f, 1.7f, 1}, "lies inside something of the scene"},
        {"in the gallery", {8, 1.7f, 4}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.said)
            script({DialogAnswer::ok().titled("Stop")});
        else
            script({});
        jumpToPose(c.viewpoint, Ogre::Quaternion::IDENTITY);
        click(frame->m_buttonSet);
        EXPECT_TRUE(near(stop("Shop").getViewpoint().getPose().position, c.viewpoint));
        if (c.said) {
            ASSERT_EQ(dialogs->shown().size(), 1u);
            const std::string& text = dialogs->shown()[0].text;
            EXPECT_NE(text.find("The viewpoint of the stop 'Shop' " + std::string(c.said)), std::string::npos)
                << text;
            EXPECT_NE(text.find("A visitor cannot be carried there and is taken there at once."),
                      std::string::npos)
                << text;
        }
        script({});
    }
}

// Compute: the description panel fades out for the dialog and back after it; a camera the dialog reports
// brings the question, whose yes gives the stop the pose the view went to; no report, no question.
TEST_F(StopsPageTest, ComputeAsksToUseAComputedCamera)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    ASSERT_TRUE(qem::runtime().description.descriptionShown);
    const Ogre::Vector3 computed(9.0f, 1.7f, 2.0f);
    bool reports = true;
    std::vector<bool> shownDuring;
    frame->viewpointDialogStandIn = [&](Stop& computing) {
        EXPECT_EQ(&computing, &stop("Hall"));
        shownDuring.push_back(qem::runtime().description.descriptionShown);
        if (!reports)
            return;
        Ogre::Camera* camera = qem::runtime().engineCamera;
        ASSERT_NE(camera, nullptr);
        camera->getParentSceneNode()->setPosition(computed);
        camera->getParentSceneNode()->setOrientation(Ogre::Quaternion::IDENTITY);
        frame->cameraComputed(camera, 0.9f);
        // The view travels to the computed pose while the dialog is open.
        qem::test::pumpEvents(1900);
    };

    script({DialogAnswer::no().titled("Stop")});
    const Ogre::Vector3 kept = stop("Hall").getViewpoint().getPose().position;
    click(frame->m_buttonCompute);
    EXPECT_EQ(shownTexts(),
              std::vector<std::string>{"Stop: Do you want to use the computed camera for the 'Hall' stop?"});
    EXPECT_TRUE(near(stop("Hall").getViewpoint().getPose().position, kept));
    EXPECT_FALSE(frame->computedView);

    jumpToPose({2.0f, 1.7f, 2.0f}, Ogre::Quaternion::IDENTITY);
    script({DialogAnswer::yes().titled("Stop")});
    click(frame->m_buttonCompute);
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(near(stop("Hall").getViewpoint().getPose().position, computed))
        << stop("Hall").getViewpoint().getPose().position;

    reports = false;
    script({});
    click(frame->m_buttonCompute);
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(shownDuring, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(qem::runtime().description.descriptionShown);

    // With the panel switched off it stays off.
    tick(frame->m_checkShowDisplay, false);
    EXPECT_FALSE(qem::runtime().description.descriptionShown);
    click(frame->m_buttonCompute);
    EXPECT_FALSE(qem::runtime().description.descriptionShown);
}

/// Whether two views are the same: pose and field of view.
::testing::AssertionResult sameView(const qem::ViewPose& a, const qem::ViewPose& b)
{
    if (a.pose.position.positionEquals(b.pose.position, 1e-3f) &&
        a.pose.orientation.equals(b.pose.orientation, Ogre::Radian(1e-3f)) &&
        Ogre::Math::RealEqual(a.fovY.valueRadians(), b.fovY.valueRadians(), 1e-4f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.pose.position << " " << a.pose.orientation << " " << a.fovY << " is not " << b.pose.position
           << " " << b.pose.orientation << " " << b.fovY;
}

// Compute through the stop-viewpoint dialog. Closed with its "Close" button at once after computing, while
// the view is still travelling to the computed camera, the dialog's camera is what the stop takes on yes,
// exactly as computed, with a picture from there, and the view arrives there at once. Answered no, the view
// goes back to where it was, its field of view too, and the stop keeps its pose and picture.
TEST_F(StopsPageTest, AComputedCameraIsTakenAsComputedAndNoPutsTheViewBack)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    const qem::ViewPose start{{{2.0f, 1.7f, 2.0f}, Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y)},
                              Ogre::Radian(0.9f)};
    qem::jumpToView(start);
    ASSERT_TRUE(sameView(qem::currentView(), start));
    Ogre::Camera* engineCamera = qem::runtime().engineCamera;
    const std::vector<unsigned char> pictureBefore = pixelsOf(frame->m_bitmapViewpoint->GetBitmap());

    // Where the search puts the camera varies from run to run; where no carry reaches it, taking it brings
    // the word on that (SetWhereNoCarryReachesSaysSoInWords), which is answered here.
    const auto answerTheWordOnReach = [&] {
        const Ogre::Vector3 at = qem::viewFrom(engineCamera).pose.position;
        if (qem::viewpointReach(*frame->exhibition, at) != qem::Reach::Reached)
            dialogs->answer(DialogAnswer::ok().titled("Stop"));
    };
    script({DialogAnswer::act({DialogStep::press(">>>"), DialogStep::press("Compute Viewpoint"),
                               DialogStep::press("Close")})
                .titled("Compute Stop Viewpoint"),
            DialogAnswer::yes().titled("Stop").then(answerTheWordOnReach)});
    click(frame->m_buttonCompute);
    EXPECT_EQ(dialogs->remaining(), 0u);
    const qem::ViewPose computed = qem::viewFrom(engineCamera);
    EXPECT_FALSE(computed.pose.position.positionEquals(start.pose.position, 0.1f));
    const qem::Pose taken = stop("Hall").getViewpoint().getPose();
    EXPECT_TRUE(taken.position.positionEquals(computed.pose.position, 1e-3f)) << taken.position;
    EXPECT_TRUE(taken.orientation.equals(computed.pose.orientation, Ogre::Radian(1e-3f)));
    EXPECT_TRUE(sameView(qem::currentView(), computed));
    qem::test::pumpEvents(300);
    EXPECT_TRUE(sameView(qem::currentView(), computed)) << "no travel goes on";
    // The page shows the stop's new picture, the one from the computed camera.
    const std::vector<unsigned char> pictureTaken = pixelsOf(frame->m_bitmapViewpoint->GetBitmap());
    EXPECT_NE(pictureTaken, pictureBefore);
    EXPECT_EQ(pictureTaken, pixelsOf(qem::toBitmap(stop("Hall").getViewpoint().getImage())));

    // No: the view goes back, the stop stays; the dialog closed with its close box this time.
    qem::jumpToView(start);
    script({DialogAnswer::act({DialogStep::press("Compute Viewpoint"), DialogStep::close()}),
            DialogAnswer::no().titled("Stop")});
    click(frame->m_buttonCompute);
    EXPECT_EQ(dialogs->remaining(), 0u);
    EXPECT_TRUE(sameView(qem::currentView(), start));
    qem::test::pumpEvents(1700);
    EXPECT_TRUE(sameView(qem::currentView(), start)) << "no travel goes on";
    EXPECT_TRUE(stop("Hall").getViewpoint().getPose().position.positionEquals(taken.position, 1e-4f));
    EXPECT_EQ(pixelsOf(frame->m_bitmapViewpoint->GetBitmap()), pictureTaken);
    EXPECT_FALSE(frame->computedView);
}

// A stop's viewpoint set again shows in the tour graph with its new picture.
TEST_F(StopsPageTest, TheTourGraphShowsAStopsNewThumbnail)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    qem::test::pumpEvents(100);
    const int tour = frame->m_listTours->FindString("Main", true);
    ASSERT_NE(tour, wxNOT_FOUND);
    frame->m_listTours->SetSelection(tour);
    send(frame->m_listTours, wxEVT_LISTBOX, tour);
    const StopInstance* shop = frame->exhibition->findTour("Main")->findInstance("Shop");
    ASSERT_NE(shop, nullptr);
    // The fixture's stop has no picture yet: the graph draws nothing for it.
    const std::vector<unsigned char> before = pixelsOf(frame->tourGraph->thumbnailOf(shop));

    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    qem::test::pumpEvents(100);
    ASSERT_NO_FATAL_FAILURE(select("Shop"));
    jumpToPose({9.0f, 1.7f, 1.0f}, Ogre::Quaternion(Ogre::Degree(200), Ogre::Vector3::UNIT_Y));
    click(frame->m_buttonSet);
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    qem::test::pumpEvents(100);

    const std::vector<unsigned char> after = pixelsOf(frame->tourGraph->thumbnailOf(shop));
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);
    EXPECT_EQ(after, pixelsOf(qem::toBitmap(stop("Shop").getViewpoint().getImage())));
    qem::test::screenshot("graph", frame->tourGraph);

    // Set once more: the graph follows again.
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    qem::test::pumpEvents(100);
    ASSERT_NO_FATAL_FAILURE(select("Shop"));
    jumpToPose({2.0f, 1.7f, 3.0f}, Ogre::Quaternion::IDENTITY);
    click(frame->m_buttonSet);
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    qem::test::pumpEvents(100);
    const std::vector<unsigned char> again = pixelsOf(frame->tourGraph->thumbnailOf(shop));
    EXPECT_NE(again, after);
    EXPECT_EQ(again, pixelsOf(qem::toBitmap(stop("Shop").getViewpoint().getImage())));
}

// The display settings dialog: opened and closed untouched it changes nothing; a change of the alignment
// alone writes every field back; typed digits apply before the spin control commits them; a unit change
// converts the value with the render window's size. The dialog is kept as a screenshot.
TEST_F(StopsPageTest, DisplaySettingsApplyEveryChangeAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openFixture());
    ASSERT_NO_FATAL_FAILURE(select("Hall"));
    StopDescription& description = stop("Hall").getDescription();
    // Values that filling and applying would not give back as they are.
    description.width = 0.333f;
    description.relativeH = false;
    description.height = 240.6f;
    description.opacity = 0.504f;
    description.transparent = true;
    description.alignment = 2;
    const auto layout = [&] {
        return std::vector<float>{float(description.relativeW), description.width,
                                  float(description.relativeH), description.height,
                                  description.opacity,          float(description.transparent),
                                  float(description.alignment)};
    };
    const std::vector<float> stored = layout();

    script({DialogAnswer::run([&](wxDialog& dialog) {
        auto& settings = dynamic_cast<dOSDSettings&>(dialog);
        EXPECT_EQ(settings.GetTitle(), "Informative Display Settings");
        EXPECT_EQ(settings.m_choiceAlignment->GetSelection(), 2);
        EXPECT_EQ(settings.m_spinWidth->GetValue(), 33);
        EXPECT_EQ(settings.m_choiceWidthUnit->GetSelection(), 0);
        EXPECT_EQ(settings.m_spinHeight->GetValue(), 240);
        EXPECT_EQ(settings.m_spinHeight->GetMax(), 4096);
        EXPECT_EQ(settings.m_choiceHeightUnit->GetSelection(), 1);
        EXPECT_EQ(settings.m_spinOpacity->GetValue(), 50);
        EXPECT_TRUE(settings.m_checkTransparent->GetValue());
        qem::test::pumpEvents(300);
        takeScreenshot("display settings", &settings);
        settings.EndModal(wxID_CANCEL);
    })});
    click(frame->m_buttonSettings);
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(layout(), stored);

    const int windowWidth = static_cast<int>(frame->renderView->getRenderWindow()->getWidth());
    script({DialogAnswer::run([&](wxDialog& dialog) {
        auto& settings = dynamic_cast<dOSDSettings&>(dialog);
        choose(settings.m_choiceAlignment, 4);
        EXPECT_EQ(layout(), (std::vector<float>{1.0f, 0.33f, 0.0f, 240.0f, 0.5f, 1.0f, 4.0f}));

        // Typed into the field: the toolkit tells the text at once and the spin change only on commit.
        gtk_entry_set_text(GTK_ENTRY(settings.m_spinWidth->GetHandle()), "45");
        EXPECT_FLOAT_EQ(description.width, 0.45f);

        choose(settings.m_choiceWidthUnit, 1);
        EXPECT_FALSE(description.relativeW);
        EXPECT_EQ(settings.m_spinWidth->GetMax(), 4096);
        EXPECT_FLOAT_EQ(description.width, float(45 * windowWidth / 100));
        choose(settings.m_choiceWidthUnit, 0);
        EXPECT_TRUE(description.relativeW);
        EXPECT_EQ(settings.m_spinWidth->GetValue(), 45 * windowWidth / 100 * 100 / windowWidth);
        settings.EndModal(wxID_CANCEL);
    })});
    click(frame->m_buttonSettings);
}

} // namespace
