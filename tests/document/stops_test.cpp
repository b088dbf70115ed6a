// The stops of an exhibition: the entry stop of a new exhibition, stop folders, names, reading and writing,
// and removing a stop with its folder, also when a document names a folder the program must not delete.

#include "DocumentScene.h"

#include "CaseNames.h"
#include "Stops.h"

#include <OgreMovableObject.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

// Fixture for one list of stops. Each test builds it through makeNewList (a new exhibition) or
// read (a document's "stops" element) before it touches stops. listener records each report as
// text in listener.calls.
class StopsTest : public qem::test::DocumentSceneTest
{
protected:
    // The list is dropped first, while the scene manager it was built with and the base fixture's
    // folders are still there.
    void TearDown() override
    {
        stops.reset();
        DocumentSceneTest::TearDown();
    }

    // A new exhibition's list: Stops gets the templates, and the entry stop is made and reported
    // to listener.
    void makeNewList() { stops = std::make_unique<Stops>(sm, templateFolder(), files(), &listener); }

    /// The list read from a "stops" element given as text.
    void read(const std::string& xml, Listener* to)
    {
        // An ASSERT here returns only from this helper, so a caller that goes on after a parse
        // error finds stops as it was before.
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        // A null `to` builds the list with no one to report to (see
        // ReadingReportsEachStopInOrderOnlyToAListener).
        stops = Stops::fromXml(sm, exhibition(), document.RootElement(), to);
    }

    // Null until a test builds it; tests reset it before building another list from the same
    // scene.
    std::unique_ptr<Stops> stops;
};

// The entry stop's page is absolute, 400 by 240, fully opaque. A later stop's is relative: half
// the width and 0.33 of the height (see FoldersOfNewStopsAreFreeAndARenamedStopKeepsItsFolder).
TEST_F(StopsTest, ANewExhibitionHasTheEntryStopWithItsOwnCentredPage)
{
    makeNewList();

    ASSERT_EQ(stops->size(), 1u);
    Stop* entry = stops->getStop(0);
    EXPECT_EQ(entry->getName(), "--- Entry ---");
    EXPECT_EQ(entry->getFolder(), "Stops/--- Entry ---");
    // Creating the list reports the entry stop once, and nothing else.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"stopAdded(--- Entry ---)"});

    const StopDescription& page = entry->getDescription();
    EXPECT_EQ(page.source, StopDescription::SourceOwn);
    EXPECT_EQ(page.url, "Stops/--- Entry ---/description.html");
    EXPECT_EQ(page.width, 400.0f);
    EXPECT_FALSE(page.relativeW);
    EXPECT_EQ(page.height, 240.0f);
    EXPECT_FALSE(page.relativeH);
    EXPECT_EQ(page.alignment, 8);
    EXPECT_EQ(page.opacity, 1.0f);
    EXPECT_FALSE(page.transparent);

    // The templates of the application folder, and the entry page started from them.
    for (const char* name : {"empty.html", "empty.xml"}) {
        SCOPED_TRACE(name);
        // Each template in the show's Stops folder must be a byte copy of the application's; an
        // empty original would make the comparison prove nothing.
        const std::string original = readFile(fs::path(templateFolder()) / name);
        ASSERT_FALSE(original.empty());
        EXPECT_EQ(readFile(showFolder() / "Stops" / name), original);
    }
    EXPECT_EQ(readFile(showFolder() / "Stops/--- Entry ---/description.html"),
              readFile(showFolder() / "Stops/empty.html"));
    EXPECT_TRUE(fs::exists(showFolder() / "Stops/--- Entry ---/description.xml"));

    // The markers start hidden.
    EXPECT_FALSE(stops->markersShown());
    // Markers made later follow the list's setting, and leave the others as they are.
    const auto visible = [](const Stop* stop) {
        // Reads the visibility of the first object attached to the stop's marker node.
        return stop->getViewpoint().getMarker()->getAttachedObject(0)->getVisible();
    };
    const Stop* hall = stops->createStop("Hall", files());
    // Hall is made while markers are hidden, so both it and the entry stay hidden.
    EXPECT_FALSE(visible(entry) || visible(hall));
    stops->showMarkers(true);
    EXPECT_TRUE(stops->markersShown());
    const Stop* porch = stops->createStop("Porch", files());
    // Showing the markers turns on the entry and Hall, and Porch, made afterwards, starts visible.
    EXPECT_TRUE(visible(entry) && visible(hall) && visible(porch));
}

// An existing Stops folder is left alone: the author's empty.html is not overwritten, and a
// missing empty.xml is not added. A taken entry folder gets the suffix _0.
TEST_F(StopsTest, AnExistingStopsFolderKeepsItsTemplatesAndTheEntryFolderTakesASuffix)
{
    ASSERT_TRUE(writeFile(showFolder() / "Stops/empty.html", "the author's own"));
    fs::create_directory(showFolder() / "Stops/--- Entry ---");

    makeNewList();

    EXPECT_EQ(readFile(showFolder() / "Stops/empty.html"), "the author's own");
    EXPECT_FALSE(fs::exists(showFolder() / "Stops/empty.xml"));
    ASSERT_EQ(stops->size(), 1u);
    EXPECT_EQ(stops->getStop(0)->getFolder(), "Stops/--- Entry ---_0");
}

// Suffixes count from 0 and skip taken folders. Stops/Hall exists, so the first Hall gets Hall_0
// and the second Hall_1.
TEST_F(StopsTest, FoldersOfNewStopsAreFreeAndARenamedStopKeepsItsFolder)
{
    makeNewList();
    fs::create_directory(showFolder() / "Stops/Hall");

    Stop* hall = stops->createStop("Hall", files());
    Stop* hall1 = stops->createStop("Hall", files());
    ASSERT_TRUE(hall && hall1);
    EXPECT_EQ(hall->getFolder(), "Stops/Hall_0");
    EXPECT_EQ(hall1->getFolder(), "Stops/Hall_1");
    EXPECT_TRUE(fs::is_directory(hall1->getFolderPath(exhibition())));
    // The folder path is the exhibition folder, a slash, and the stop's relative folder.
    EXPECT_EQ(hall1->getFolderPath(exhibition()), exhibition() + "/Stops/Hall_1");

    // A later stop has no page, and is laid out top left at half the width and a third of the height.
    const StopDescription& page = hall->getDescription();
    EXPECT_EQ(page.source, StopDescription::SourceNone);
    EXPECT_EQ(page.alignment, 1);
    EXPECT_FLOAT_EQ(page.width, 0.5f);
    EXPECT_FLOAT_EQ(page.height, 0.33f);
    EXPECT_TRUE(page.relativeW && page.relativeH);

    Stop* porch = stops->createStop("Porch", files());
    // Renaming changes only the name, so Stops/Porch stays taken and a new "Porch" gets Porch_0.
    porch->setName("Garden");
    EXPECT_EQ(porch->getFolder(), "Stops/Porch");
    EXPECT_EQ(stops->createStop("Porch", files())->getFolder(), "Stops/Porch_0");

    // Names may repeat. indexOf is case-sensitive and returns the first match (1 for "Hall").
    EXPECT_EQ(stops->getNames(),
              (std::vector<std::string>{"--- Entry ---", "Hall", "Hall", "Garden", "Porch"}));
    EXPECT_EQ(stops->indexOf("Hall"), 1);
    EXPECT_EQ(stops->indexOf("hall"), -1);
    EXPECT_EQ(stops->find("Garden"), porch);
    // Five stops, so indices 0 to 4: 5 and -1 both give null.
    EXPECT_EQ(stops->getStop(5), nullptr);
    EXPECT_EQ(stops->getStop(-1), nullptr);
    EXPECT_EQ(stops->findByMarker(porch->getViewpoint().getMarker()), porch);
    EXPECT_EQ(stops->findByMarker(nullptr), nullptr);
}

// A document whose folder has lost its (empty) "Stops" folder, or was written by hand without one, still
// gets a folder for each new stop: its thumbnail and page are written there.
TEST_F(StopsTest, ANewStopOfADocumentWithoutAStopsFolderGetsItsFolder)
{
    // An empty list read with a listener makes no folder, yet createStop still makes Stops and
    // Stops/Nook.
    read("<stops />", &listener);
    ASSERT_FALSE(fs::exists(showFolder() / "Stops"));

    Stop* nook = stops->createStop("Nook", files());
    ASSERT_NE(nook, nullptr);
    EXPECT_EQ(nook->getFolder(), "Stops/Nook");
    EXPECT_TRUE(fs::is_directory(nook->getFolderPath(exhibition())));
}

TEST_F(StopsTest, RemovingAStopDeletesItsFolderAndThenReportsIt)
{
    makeNewList();
    Stop* hall = stops->createStop("Hall", files());
    ASSERT_TRUE(writeFile(showFolder() / "Stops/Hall/description.html", "<html/>"));
    // The marker's name is kept now because remove destroys the node, and the callback checks by
    // name.
    Ogre::SceneNode* marker = hall->getViewpoint().getMarker();
    const std::string markerName = marker->getName();
    listener.calls.clear();
    // The callback runs when the listener is told, so these checks fix the order: stop, folder and
    // marker go first, and the report comes after.
    listener.onCall = [&](const std::string&) {
        // The listener hears of it once the stop and its folder are gone.
        EXPECT_EQ(stops->find("Hall"), nullptr);
        EXPECT_FALSE(fs::exists(showFolder() / "Stops/Hall"));
        EXPECT_FALSE(sm->hasSceneNode(markerName));
    };

    EXPECT_TRUE(stops->remove("Hall", files()));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"stopRemoved(Hall)"});

    listener.calls.clear();
    // A second remove finds no stop: it returns false, reports nothing and leaves the Stops
    // folder.
    EXPECT_FALSE(stops->remove("Hall", files()));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(fs::exists(showFolder() / "Stops"));
}

TEST_F(StopsTest, ReadingReportsEachStopInOrderOnlyToAListener)
{
    const std::string xml = "<stops><stop name=\"Hall\" folder=\"Stops/Hall\"/>"
                            "<stop name=\"Porch\" folder=\"Stops/Porch\"/></stops>";
    // Without a listener the list is still read in document order.
    read(xml, nullptr);
    EXPECT_EQ(stops->getNames(), (std::vector<std::string>{"Hall", "Porch"}));
    EXPECT_TRUE(listener.calls.empty());

    stops.reset();
    read(xml, &listener);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"stopAdded(Hall)", "stopAdded(Porch)"}));
    // Reading makes no folder.
    EXPECT_FALSE(fs::exists(showFolder() / "Stops"));

    stops.reset();
    // A null element gives an empty list.
    stops = Stops::fromXml(sm, exhibition(), nullptr, &listener);
    EXPECT_EQ(stops->size(), 0u);
}

TEST_F(StopsTest, WrittenStopsReadBackTheSame)
{
    makeNewList();
    Stop* hall = stops->createStop("Hall", files());
    hall->getDescription().setUrl("https://example.org/hall");
    hall->getBehaviors().add(
        std::make_unique<Behavior>(Condition::fromString("5#Porch#2.5"), Action::fromString("7#Porch")));

    TiXmlDocument document;
    document.LinkEndChild(stops->toXml());
    TiXmlPrinter first;
    // first holds the printed text of the first write. The read-back list must print the same
    // bytes.
    document.Accept(&first);

    const TiXmlElement* stop = document.RootElement()->FirstChildElement("stop");
    ASSERT_TRUE(stop);
    std::vector<std::string> children;
    for (const TiXmlElement* child = stop->FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(child->Value());
    // Each stop writes its children in this order: viewpoint, description, behaviors. The first
    // stop is the entry.
    EXPECT_EQ(children, (std::vector<std::string>{"viewpoint", "description", "behaviors"}));
    EXPECT_STREQ(stop->Attribute("name"), "--- Entry ---");
    EXPECT_STREQ(stop->Attribute("folder"), "Stops/--- Entry ---");

    stops.reset();
    stops = Stops::fromXml(sm, exhibition(), document.RootElement(), nullptr);
    TiXmlDocument again;
    again.LinkEndChild(stops->toXml());
    TiXmlPrinter second;
    again.Accept(&second);
    EXPECT_EQ(std::string(second.CStr()), std::string(first.CStr()));
    // The behavior's action survives the round trip with the same encoding.
    EXPECT_EQ(stops->find("Hall")->getBehaviors().at(0).action->encode(), "7#Porch");
}

// Removing a stop read from a document deletes only a folder below "Stops" inside the exhibition folder.
struct FolderCase
{
    std::string name;
    std::string folder; ///< the "folder" attribute; "<outside>" stands for the outside folder's absolute path
    bool deleted;       ///< whether Stops/Hall goes with the stop
};

// StopsTest run once for each FolderCase row.
class StopFolderTest : public StopsTest, public ::testing::WithParamInterface<FolderCase>
{
};

TEST_P(StopFolderTest, RemoveDeletesOnlyAFolderBelowStops)
{
    const FolderCase& c = GetParam();
    const fs::path outside = dir / "x";
    // Sentinels sit in every folder a wrong delete could reach: outside the exhibition, its root,
    // Stops itself and another folder. Only Stops/Hall may go.
    ASSERT_TRUE(writeFile(outside / "sentinel", "outside"));
    ASSERT_TRUE(writeFile(showFolder() / "sentinel", "exhibition"));
    ASSERT_TRUE(writeFile(showFolder() / "Stops/sentinel", "stops"));
    ASSERT_TRUE(writeFile(showFolder() / "Other/x/sentinel", "other"));
    ASSERT_TRUE(writeFile(showFolder() / "Stops/Hall/description.html", "hall"));
    // The absolute path depends on the test's temporary folder, so the table can only name it by a
    // marker.
    const std::string attribute = c.folder == "<outside>" ? outside.string() : c.folder;
    read("<stops><stop name=\"Hall\" folder=\"" + attribute + "\"/></stops>", &listener);
    listener.calls.clear();

    // Remove succeeds and reports even when it keeps the folder. It logs "not its folder" exactly
    // when the folder stays.
    EXPECT_TRUE(stops->remove("Hall", files()));
    EXPECT_EQ(stops->size(), 0u);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"stopRemoved(Hall)"});
    EXPECT_EQ(readFile(outside / "sentinel"), "outside");
    EXPECT_EQ(readFile(showFolder() / "sentinel"), "exhibition");
    EXPECT_EQ(readFile(showFolder() / "Stops/sentinel"), "stops");
    EXPECT_EQ(readFile(showFolder() / "Other/x/sentinel"), "other");
    EXPECT_EQ(fs::exists(showFolder() / "Stops/Hall"), !c.deleted);
    EXPECT_EQ(logged("not its folder"), !c.deleted);
}

// Only "Stops/Hall" and its backslash form delete the folder. "Stops/../Stops/Hall" is refused
// even though it names the same folder, so the written path is judged as it stands.
INSTANTIATE_TEST_SUITE_P(Table, StopFolderTest,
                         ::testing::ValuesIn(std::vector<FolderCase>{
                             {"its own", "Stops/Hall", true},
                             {"written on Windows", "Stops\\Hall", true},
                             {"empty", "", false},
                             {"parent", "..", false},
                             {"the stops folder", "Stops", false},
                             {"the stops folder again", "Stops/.", false},
                             {"out and back", "Stops/../Stops/Hall", false},
                             {"outside", "../x", false},
                             {"another folder", "Other/x", false},
                             {"absolute", "<outside>", false},
                         }),
                         qem::test::CaseName());

} // namespace
