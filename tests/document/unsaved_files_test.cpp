// The files an exhibition's edits write before a save, kept and put back: the oldest state wins, what was
// made goes, a save keeps what stands, and nothing outside the exhibition folder is ever kept or touched.

#include "TempDir.h"

#include "UnsavedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

namespace {

class UnsavedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(show / "Stops" / "Hall" / "screen.bmp", "hall");
        writeFile(show / "Stops" / "Hall" / "description" / "page.html", "page");
        writeFile(show / "Stops" / "Entry" / "description.html", "tours");
        writeFile(dir.path() / "outside.txt", "outside");
    }

    /// Every file and folder below the temporary folder, with the files' bytes.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            files[entry.path().lexically_relative(dir.path()).generic_string()] =
                entry.is_regular_file() ? readFile(entry.path()) : "/";
        return files;
    }

    qem::test::TempDir dir;
    fs::path show = dir.path() / "Show";
    qem::UnsavedFiles unsaved{show.string()};
};

TEST_F(UnsavedFilesTest, PuttingBackRestoresTheOldestStateAndRemovesWhatWasMade)
{
    const auto before = everything();
    unsaved.keepFile((show / "Stops" / "Entry" / "description.html").string());
    writeFile(show / "Stops" / "Entry" / "description.html", "one tour");
    unsaved.keepFolder((show / "Stops" / "Hall").string());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "new view");
    fs::remove_all(show / "Stops" / "Hall" / "description");
    writeFile(show / "Stops" / "Hall" / "description" / "other" / "chosen.html", "chosen");
    // Kept again after a change: the state kept first is the one put back.
    unsaved.keepFile((show / "Stops" / "Entry" / "description.html").string());
    unsaved.keepFile((show / "Stops" / "Hall" / "screen.bmp").string());
    writeFile(show / "Stops" / "Entry" / "description.html", "two tours");
    fs::create_directories(show / "Stops" / "Cellar");
    writeFile(show / "Stops" / "Cellar" / "screen.bmp", "cellar");
    unsaved.made((show / "Stops" / "Cellar").string());
    unsaved.keepFile((show / "Stops" / "Cellar" / "description.html").string());
    writeFile(show / "Stops" / "Cellar" / "description.html", "cellar page");
    EXPECT_TRUE(unsaved.changed());

    unsaved.putBack();
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(unsaved.changed());
    // Nothing is kept any more: a second putting back changes nothing.
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "later");
    unsaved.putBack();
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "later");
}

TEST_F(UnsavedFilesTest, ASaveKeepsWhatStands)
{
    unsaved.keepFolder((show / "Stops" / "Hall").string());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "new view");
    fs::create_directories(show / "Stops" / "Cellar");
    unsaved.made((show / "Stops" / "Cellar").string());
    unsaved.commit();
    const auto saved = everything();
    EXPECT_FALSE(unsaved.changed());
    unsaved.putBack();
    EXPECT_EQ(everything(), saved);
}

// A path that a document names may lead anywhere: outside the exhibition folder, or the folder itself.
// Nothing there is kept, and putting back leaves it alone.
TEST_F(UnsavedFilesTest, NothingOutsideTheExhibitionFolderIsKeptOrTouched)
{
    unsaved.made((dir.path() / "outside.txt").string());
    unsaved.made((show / ".." / "outside.txt").string());
    unsaved.keepFolder(dir.path().string());
    unsaved.made(show.string());
    unsaved.keepFolder(show.string());
    writeFile(dir.path() / "outside.txt", "changed outside");
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "changed inside");
    EXPECT_FALSE(unsaved.changed());
    unsaved.putBack();
    EXPECT_EQ(readFile(dir.path() / "outside.txt"), "changed outside");
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "changed inside");
    EXPECT_TRUE(fs::exists(show));
}

} // namespace
