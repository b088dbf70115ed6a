/*
 * Tests that read a renderer resource list and add its locations to Ogre's ResourceGroupManager
 * singleton. The ResourceList tests only parse the file. The fixture tests change the singleton,
 * which outlives each test, so they undo what they add. The error tests check the
 * RendererStartError text and that no location or group is left behind.
 */
#include "HeadlessOgre.h"
#include "RenderPanel.h"
#include "TempDir.h"

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using qem::ResourceLocation;

std::string separatorsFolder()
{
    // The trailing "/" matters because callers append "resources.cfg" or an entry's path straight
    // onto this folder.
    return (qem::test::fixturesDir() / "runtime" / "separators").string() + "/";
}

// Keeps the list order of one group's paths, and fails the test for any entry in that group whose
// type is not FileSystem.
std::vector<std::string> pathsOf(const std::vector<ResourceLocation>& locations, const std::string& group)
{
    std::vector<std::string> paths;
    for (const ResourceLocation& location : locations)
        if (location.group == group) {
            EXPECT_EQ(location.type, "FileSystem");
            paths.push_back(location.path);
        }
    return paths;
}

TEST(ResourceList, SeparatorsAreInterchangeableAndSectionsAreGroups)
{
    const std::vector<ResourceLocation> locations =
        qem::readResourceLocations(separatorsFolder() + "resources.cfg");
    // Five entries are three in General and two in Exhibits, so none is dropped or doubled; "Two
    // Words" shows that a space inside a value is kept.
    EXPECT_EQ(locations.size(), 5u);
    // Entries before the first section belong to the default group.
    EXPECT_EQ(pathsOf(locations, "General"),
              (std::vector<std::string>{"loose", "media/materials", "media/meshes"}));
    EXPECT_EQ(pathsOf(locations, "Exhibits"),
              (std::vector<std::string>{"Exhibits/Vase", "Exhibits/Two Words"}));
}

TEST(ResourceList, MissingFileIsAClearError)
{
    qem::test::TempDir empty;
    const std::string file = (empty / "resources.cfg").string();
    try {
        qem::readResourceLocations(file);
        FAIL() << "no error";
    } catch (const qem::RendererStartError& e) {
        // The message must contain the full path of the file that is missing.
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
}

class ResourceLocationsTest : public qem::test::HeadlessOgreTest
{
};

TEST_F(ResourceLocationsTest, PathsAreRelativeToTheApplicationFolder)
{
    const std::string app = separatorsFolder();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::vector<ResourceLocation> added = qem::addResourceLocations(app);
    // Five here matches what readResourceLocations returns for the same file, so every parsed
    // entry was added.
    ASSERT_EQ(added.size(), 5u);

    std::vector<std::string> archives;
    // The archive names show that each relative path was joined onto the application folder, kept
    // in list order.
    for (const auto& location : groups.getResourceLocationList("Exhibits")) {
        archives.push_back(location.archive->getName());
        EXPECT_FALSE(location.recursive);
    }
    EXPECT_EQ(archives, (std::vector<std::string>{app + "Exhibits/Vase", app + "Exhibits/Two Words"}));
    EXPECT_TRUE(groups.resourceLocationExists(app + "media/meshes", "General"));
    EXPECT_TRUE(groups.resourceLocationExists(app + "loose", "General"));

    // Exhibits can be destroyed whole, but General is the default group, so only the locations
    // added here are removed from it.
    groups.destroyResourceGroup("Exhibits");
    for (const ResourceLocation& location : added)
        if (location.group == "General")
            groups.removeResourceLocation(location.path, location.group);
}

// An entry the renderer cannot use is the start-up error, naming the list, the entry and the renderer's
// reason; nothing the list's earlier entries added is left behind.
TEST_F(ResourceLocationsTest, AnEntryTheRendererRefusesIsAStartErrorAndAddsNothing)
{
    struct Case
    {
        const char* name;
        const char* entry; ///< the last entry of the list, in the group "Later"
        const char* says;  ///< part of the renderer's reason
    };
    const Case cases[] = {
        {"unknown location type", "Folder=other", "only FileSystem and Zip locations can"},
        {"zip that is no zip", "Zip=broken.zip", "broken.zip"},
        {"missing zip", "Zip=missing.zip", "missing.zip"},
    };
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qem::test::TempDir app;
        for (const char* folder : {"media", "other"})
            std::filesystem::create_directories(app / folder);
        // The file is named broken.zip but its contents are no archive, unlike missing.zip, which
        // is never written.
        qem::test::writeFile(app / "broken.zip", "PK\x03\x04 not a zip archive");
        // Lines count as 1 FileSystem, 2 [Early], 3 FileSystem, 4 [Later], 5 FileSystem, 6 the
        // case's entry.
        qem::test::writeFile(app / "resources.cfg",
                             std::string("FileSystem=media\n[Early]\nFileSystem=media\n"
                                         "[Later]\nFileSystem=media\n") +
                                 c.entry + "\n");
        const std::string folder = app.path().string() + "/";
        const std::size_t generalLocations = groups.getResourceLocationList(Ogre::RGN_DEFAULT).size();
        try {
            qem::addResourceLocations(folder);
            ADD_FAILURE() << "added";
        } catch (const qem::RendererStartError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(folder + "resources.cfg"), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("\"") + c.entry + "\" in [Later] on line 6"), std::string::npos)
                << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_EQ(text.back(), '.') << text;
        }
        EXPECT_EQ(groups.getResourceLocationList(Ogre::RGN_DEFAULT).size(), generalLocations);
        // A leftover group is reported and then destroyed, so the next case starts from the same
        // state.
        for (const char* group : {"Early", "Later"})
            if (groups.resourceGroupExists(group)) {
                ADD_FAILURE() << "the group " << group << " was left";
                groups.destroyResourceGroup(group);
            }
    }
}

// Location types the renderer opens by other means than a path (archives compiled into a program) would end
// the program when handed one: the start-up error, one sentence, names each with its line, before anything is
// added.
TEST_F(ResourceLocationsTest, OnlyFolderAndZipLocationsAreHandedToTheRenderer)
{
    qem::test::TempDir app;
    std::filesystem::create_directories(app / "media");
    // Lines are 1 [General], 2 FileSystem, 3 EmbeddedZip with a tab, 4 a comment that still
    // counts, 5 [Other], 6 EmbeddedFileSystem with spaces, 7 FileSystem. The expected text writes
    // the tab and the spaced " = " both as "=".
    qem::test::writeFile(app / "resources.cfg", "[General]\nFileSystem=media\nEmbeddedZip\tx\n# a comment\n"
                                                "[Other]\nEmbeddedFileSystem = y\nFileSystem=media\n");
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::size_t generalLocations = groups.getResourceLocationList(Ogre::RGN_DEFAULT).size();
    try {
        qem::addResourceLocations(app.path().string() + "/");
        ADD_FAILURE() << "added";
    } catch (const qem::RendererStartError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "The renderer's resource list \"" + app.path().string() +
                "/resources.cfg\" names locations that cannot be used (only FileSystem and Zip locations "
                "can): \"EmbeddedZip=x\" in [General] on line 3; \"EmbeddedFileSystem=y\" in [Other] on "
                "line 6.");
    }
    EXPECT_EQ(groups.getResourceLocationList(Ogre::RGN_DEFAULT).size(), generalLocations);
    EXPECT_FALSE(groups.resourceGroupExists("Other"));
}

} // namespace
