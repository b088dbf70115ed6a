// The files an exhibition's edits write before a save, kept and put back: the oldest state wins, what the
// program made goes as far as it still stands as made, a save keeps what stands, the author's own files and
// changes are never touched, and nothing outside the exhibition folder is ever kept or touched.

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
        writeFile(show / "Stops" / "Hall" / "description" / "img" / "a.png", "a");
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

    /// What the program does: keeps the file, writes it, and says so.
    void programWrites(const fs::path& file, const std::string& bytes)
    {
        unsaved.keepFile(file.string());
        writeFile(file, bytes);
        unsaved.wrote(file.string());
    }

    /// The folder replaced whole by one holding `file` with `bytes`, as a chosen description page does.
    void programReplaces(const fs::path& folder, const std::string& file, const std::string& bytes)
    {
        unsaved.keepFolder(folder.string());
        fs::remove_all(folder);
        writeFile(folder / file, bytes);
        unsaved.wrote(folder.string());
    }

    /// A new folder made with `file` in it, as a new stop's.
    void programMakes(const fs::path& folder, const std::string& file)
    {
        writeFile(folder / file, "made");
        unsaved.made(folder.string());
    }

    qem::test::TempDir dir;
    fs::path show = dir.path() / "Show";
    qem::UnsavedFiles unsaved{show.string()};
};

TEST_F(UnsavedFilesTest, PuttingBackRestoresWhatTheProgramWroteAndRemovesWhatItMade)
{
    const auto before = everything();
    programWrites(show / "Stops" / "Entry" / "description.html", "one tour");
    programReplaces(show / "Stops" / "Hall" / "description", "other/chosen.html", "chosen");
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    // Written again after a change: the state kept first is the one put back.
    programWrites(show / "Stops" / "Entry" / "description.html", "two tours");
    programReplaces(show / "Stops" / "Hall" / "description", "page.html", "chosen again");
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
    programWrites(show / "Stops" / "Cellar" / "description.html", "cellar page");
    EXPECT_TRUE(unsaved.changed());

    unsaved.putBack();
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(unsaved.changed());
    // Nothing is kept any more: a second putting back changes nothing.
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "later");
    unsaved.putBack();
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "later");
}

// What the author put in the folder, or changed outside the program, after the program wrote there stays as
// the author left it; a folder the program made stays as long as it holds something of the author's.
TEST_F(UnsavedFilesTest, TheAuthorsFilesAndChangesAreNeverTouched)
{
    programWrites(show / "Stops" / "Entry" / "description.html", "one tour");
    programReplaces(show / "Stops" / "Hall" / "description", "chosen.html", "chosen");
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
    // The author, meanwhile, with a file manager and another editor.
    writeFile(show / "Stops" / "Hall" / "photo.jpg", "photo");
    writeFile(show / "Stops" / "Hall" / "description" / "notes.txt", "notes");
    writeFile(show / "Stops" / "Cellar" / "plan.png", "plan");
    writeFile(show / "Stops" / "Entry" / "description.html", "the author's menu");
    writeFile(show / "Stops" / "Porch" / "description.html", "the author's porch");

    unsaved.putBack();
    const auto now = everything();
    EXPECT_EQ(now.at("Show/Stops/Hall/photo.jpg"), "photo");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/notes.txt"), "notes");
    EXPECT_EQ(now.at("Show/Stops/Cellar/plan.png"), "plan");
    EXPECT_EQ(now.at("Show/Stops/Entry/description.html"), "the author's menu");
    EXPECT_EQ(now.at("Show/Stops/Porch/description.html"), "the author's porch");
    // What the program wrote and the author left alone is as it was kept.
    EXPECT_EQ(now.at("Show/Stops/Hall/screen.bmp"), "hall");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/page.html"), "page");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/img/a.png"), "a");
    EXPECT_EQ(now.count("Show/Stops/Hall/description/chosen.html"), 0u);
    EXPECT_EQ(now.count("Show/Stops/Cellar/screen.bmp"), 0u);
}

// Whether putting back would change anything: not once the author has changed back what the program wrote,
// nor for a write that left a file as it was.
TEST_F(UnsavedFilesTest, ChangedSaysWhetherPuttingBackWouldChangeAnything)
{
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "hall");
    EXPECT_FALSE(unsaved.changed()) << "written as it was";
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    EXPECT_TRUE(unsaved.changed());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "the author's");
    EXPECT_FALSE(unsaved.changed()) << "the author's change is not put back";
}

TEST_F(UnsavedFilesTest, ASaveKeepsWhatStands)
{
    programReplaces(show / "Stops" / "Hall" / "description", "chosen.html", "chosen");
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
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
    unsaved.keepFile((show / ".." / "outside.txt").string());
    writeFile(dir.path() / "outside.txt", "changed outside");
    unsaved.wrote((show / ".." / "outside.txt").string());
    unsaved.wrote(show.string());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "changed inside");
    EXPECT_FALSE(unsaved.changed());
    unsaved.putBack();
    EXPECT_EQ(readFile(dir.path() / "outside.txt"), "changed outside");
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "changed inside");
    EXPECT_TRUE(fs::exists(show));
}

} // namespace
