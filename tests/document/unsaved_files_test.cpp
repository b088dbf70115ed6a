// The files an exhibition's edits write before a save, kept on disk and put back: the oldest state wins, what
// the program made goes as far as it still stands as made, a folder it removed comes back, a save keeps what
// stands, the author's own files and changes are never touched, and nothing outside the exhibition folder is
// ever kept or touched. A program that ends without closing the document leaves its keep on disk: the next
// document put back from it finds the folder as the last save left it, unless the program still runs.

#include "CaseNames.h"
#include "TempDir.h"

#include "AtomicFile.h"
#include "Env.h"
#include "FolderWriter.h"
#include "Items.h"
#include "Stops.h"
#include "UnsavedFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <type_traits>
#include <unistd.h>

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

namespace {

// Every function that writes into an exhibition folder takes its writer, never a folder's name: what the
// writer keeps cannot be passed by, and a call that tries does not compile.
using Name = const std::string&;
static_assert(
    std::is_invocable_v<decltype(&StopViewpoint::setPose), StopViewpoint&, qem::FolderWriter&,
                        const qem::Pose&> &&
    !std::is_invocable_v<decltype(&StopViewpoint::setPose), StopViewpoint&, Name, const qem::Pose&>);
static_assert(!std::is_invocable_v<decltype(&StopViewpoint::setFromCamera), StopViewpoint&, Name>);
static_assert(
    !std::is_constructible_v<StopViewpoint, Ogre::SceneNode*, Name, Name, const Ogre::AxisAlignedBox&>);
static_assert(!std::is_invocable_v<decltype(&Item::renderThumbnail), Item&, Name>);
static_assert(!std::is_invocable_v<decltype(&Element::removeFiles), Element&, Name>);
static_assert(!std::is_constructible_v<Element, Ogre::Root*, Ogre::SceneNode*, Ogre::RenderWindow*, Name,
                                       Name, Name, const qem::ImportRules&>);
static_assert(!std::is_invocable_v<decltype(&Items::remove), Items&, Name, Name>);
static_assert(!std::is_invocable_v<decltype(&Stops::remove), Stops&, Name, Name> &&
              std::is_invocable_v<decltype(&Stops::remove), Stops&, Name, qem::FolderWriter&>);
static_assert(
    !std::is_invocable_v<decltype(&Stops::createStop), Stops&, Name, Name, const Ogre::AxisAlignedBox&>);
static_assert(!std::is_constructible_v<Stop, Name, Ogre::SceneNode*, Name, const Ogre::AxisAlignedBox&>);
static_assert(!std::is_invocable_v<decltype(&Env::updateStructure), Env&, Name, const Ogre::Vector3&, float>);
static_assert(!std::is_invocable_v<decltype(&Env::getConnectivity), Env&, const Ogre::Vector3&, float>);

/// When the process `process` started, as the lock of a keep names it.
std::string startOf(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22)
            return field;
    return {};
}

class UnsavedFilesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        writeFile(document, "<scene>as saved</scene>");
        writeFile(show / "Stops" / "Hall" / "screen.bmp", "hall");
        writeFile(show / "Stops" / "Hall" / "description" / "page.html", "page");
        writeFile(show / "Stops" / "Hall" / "description" / "img" / "a.png", "a");
        writeFile(show / "Stops" / "Entry" / "description.html", "tours");
        writeFile(show / "Vase" / "vase.dae", "vase");
        writeFile(dir.path() / "outside.txt", "outside");
        unsaved = std::make_unique<qem::UnsavedFiles>(show.string(), document.string());
    }

    /// Every file and folder below the temporary folder, with the files' bytes, but for the keep.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> files = qem::test::treeOf(dir.path());
        for (auto it = files.begin(); it != files.end();)
            it = it->first.find(qem::kUnsavedFolder) != std::string::npos ? files.erase(it) : std::next(it);
        return files;
    }

    /// What the program does: keeps the file, writes it, and says so.
    void programWrites(const fs::path& file, const std::string& bytes)
    {
        unsaved->keepFile(file.string());
        writeFile(file, bytes);
        unsaved->wrote(file.string());
    }

    /// The folder replaced whole by one holding `file` with `bytes`, as a chosen description page does.
    void programReplaces(const fs::path& folder, const std::string& file, const std::string& bytes)
    {
        unsaved->keepFolder(folder.string());
        fs::remove_all(folder);
        writeFile(folder / file, bytes);
        unsaved->wrote(folder.string());
    }

    /// A new folder made with `file` in it, as a new stop's.
    void programMakes(const fs::path& folder, const std::string& file)
    {
        unsaved->keepFolder(folder.string());
        writeFile(folder / file, "made");
        unsaved->wrote(folder.string());
    }

    /// The program ends without closing the document: its keep stays on disk as it stands.
    void crash()
    {
        unsaved->abandon();
        unsaved.reset();
    }

    qem::test::TempDir dir;
    fs::path show = dir.path() / "Show";
    fs::path document = show / "Show.qem";
    std::unique_ptr<qem::UnsavedFiles> unsaved;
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
    ASSERT_TRUE(unsaved->remove((show / "Vase").string()));
    EXPECT_FALSE(fs::exists(show / "Vase"));
    EXPECT_TRUE(unsaved->isRemoved((show / "Vase").string()));
    EXPECT_TRUE(unsaved->changed());

    unsaved->putBack();
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(unsaved->changed());
    EXPECT_FALSE(unsaved->isRemoved((show / "Vase").string()));
    // Nothing is kept any more: a second putting back changes nothing.
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "later");
    unsaved->putBack();
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "later");
}

// What the author put in the folder, or changed outside the program, after the program wrote there stays as
// the author left it; a folder the program made stays as long as it holds something of the author's, also
// when the program removed it meanwhile.
TEST_F(UnsavedFilesTest, TheAuthorsFilesAndChangesAreNeverTouched)
{
    programWrites(show / "Stops" / "Entry" / "description.html", "one tour");
    programReplaces(show / "Stops" / "Hall" / "description", "chosen.html", "chosen");
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
    programMakes(show / "Stops" / "Attic", "screen.bmp");
    // The author, meanwhile, with a file manager and another editor.
    writeFile(show / "Stops" / "Hall" / "photo.jpg", "photo");
    writeFile(show / "Stops" / "Hall" / "description" / "notes.txt", "notes");
    writeFile(show / "Stops" / "Cellar" / "plan.png", "plan");
    writeFile(show / "Stops" / "Attic" / "beam.png", "beam");
    writeFile(show / "Stops" / "Entry" / "description.html", "the author's menu");
    writeFile(show / "Stops" / "Porch" / "description.html", "the author's porch");
    ASSERT_TRUE(unsaved->remove((show / "Stops" / "Attic").string()));
    EXPECT_FALSE(fs::exists(show / "Stops" / "Attic"));

    unsaved->putBack();
    const auto now = everything();
    EXPECT_EQ(now.at("Show/Stops/Hall/photo.jpg"), "photo");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/notes.txt"), "notes");
    EXPECT_EQ(now.at("Show/Stops/Cellar/plan.png"), "plan");
    EXPECT_EQ(now.at("Show/Stops/Attic/beam.png"), "beam");
    EXPECT_EQ(now.at("Show/Stops/Entry/description.html"), "the author's menu");
    EXPECT_EQ(now.at("Show/Stops/Porch/description.html"), "the author's porch");
    // What the program wrote and the author left alone is as it was kept.
    EXPECT_EQ(now.at("Show/Stops/Hall/screen.bmp"), "hall");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/page.html"), "page");
    EXPECT_EQ(now.at("Show/Stops/Hall/description/img/a.png"), "a");
    EXPECT_EQ(now.count("Show/Stops/Hall/description/chosen.html"), 0u);
    EXPECT_EQ(now.count("Show/Stops/Cellar/screen.bmp"), 0u);
    EXPECT_EQ(now.count("Show/Stops/Attic/screen.bmp"), 0u);
}

// Whether putting back would change anything: not once the author has changed back what the program wrote,
// nor for a write that left a file as it was; a folder removed would come back.
TEST_F(UnsavedFilesTest, ChangedSaysWhetherPuttingBackWouldChangeAnything)
{
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "hall");
    EXPECT_FALSE(unsaved->changed()) << "written as it was";
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    EXPECT_TRUE(unsaved->changed());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "the author's");
    EXPECT_FALSE(unsaved->changed()) << "the author's change is not put back";
    ASSERT_TRUE(unsaved->remove((show / "Vase").string()));
    EXPECT_TRUE(unsaved->changed()) << "a removed folder comes back";
}

// A save writes the document and lets go of what is kept: a folder removed since the previous save goes
// then. A save that cannot write the document keeps everything, and a discard then puts it all back.
TEST_F(UnsavedFilesTest, ASaveKeepsWhatStandsAndDeletesWhatWasRemoved)
{
    programReplaces(show / "Stops" / "Hall" / "description", "chosen.html", "chosen");
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
    ASSERT_TRUE(unsaved->remove((show / "Vase").string()));
    const auto before = everything();

    // A full disk: the save fails, and nothing is let go.
    qem::setFileWriter([](int, std::string_view) {
        errno = ENOSPC;
        return false;
    });
    EXPECT_THROW(unsaved->commit("<scene>saved</scene>"), std::runtime_error);
    qem::setFileWriter({});
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(unsaved->isRemoved((show / "Vase").string()));
    EXPECT_TRUE(unsaved->changed());

    unsaved->commit("<scene>saved</scene>");
    const auto saved = everything();
    EXPECT_EQ(readFile(document), "<scene>saved</scene>");
    EXPECT_EQ(saved.count("Show/Vase/vase.dae"), 0u);
    EXPECT_FALSE(unsaved->changed());
    unsaved->putBack();
    EXPECT_EQ(everything(), saved);
    EXPECT_EQ(qem::test::treeOf(show / qem::kUnsavedFolder).count("removed/0"), 0u) << "deleted by the save";
}

// A folder the program made since the save and that holds only what it wrote there goes at once when it is
// removed, and its name is free again; one holding a file of the author's waits in the keep.
TEST_F(UnsavedFilesTest, AFolderMadeAndRemovedBeforeASaveGoesAtOnce)
{
    programMakes(show / "Stops" / "Cellar", "screen.bmp");
    ASSERT_TRUE(unsaved->remove((show / "Stops" / "Cellar").string()));
    EXPECT_FALSE(fs::exists(show / "Stops" / "Cellar"));
    EXPECT_FALSE(unsaved->isRemoved((show / "Stops" / "Cellar").string()));
    EXPECT_FALSE(unsaved->changed());
}

// A path that a document names may lead anywhere: outside the exhibition folder, the folder itself, or its
// keep. Nothing there is kept, and putting back leaves it alone.
TEST_F(UnsavedFilesTest, NothingOutsideTheExhibitionFolderIsKeptOrTouched)
{
    unsaved->keepFolder((dir.path() / "outside.txt").string());
    unsaved->keepFolder((show / ".." / "outside.txt").string());
    unsaved->keepFolder(dir.path().string());
    unsaved->keepFolder(show.string());
    unsaved->keepFile((show / ".." / "outside.txt").string());
    unsaved->keepFile((show / qem::kUnsavedFolder / "lock").string());
    EXPECT_FALSE(unsaved->remove(show.string()));
    EXPECT_FALSE(unsaved->remove((show / qem::kUnsavedFolder).string()));
    writeFile(dir.path() / "outside.txt", "changed outside");
    unsaved->wrote((show / ".." / "outside.txt").string());
    unsaved->wrote(show.string());
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "changed inside");
    EXPECT_FALSE(unsaved->changed());
    unsaved->putBack();
    EXPECT_EQ(readFile(dir.path() / "outside.txt"), "changed outside");
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "changed inside");
    EXPECT_TRUE(fs::exists(show / qem::kUnsavedFolder / "lock"));
}

// The program ends at any moment without closing the document: after its commands, while it writes a file or
// makes or replaces a folder, after a save, after a save wrote the document but before it let go of the keep.
// The next document taking the keep finds the folder as the last save left it, byte for byte, with the
// author's files as the author left them, and says whether it undid anything; the keep then holds nothing of
// the crash, and goes when the document is closed.
struct Crash
{
    const char* name;
    std::function<void(UnsavedFilesTest&)> commands; ///< what the program did before it ended
    bool undone;                                     ///< whether taking the keep undoes anything
    const char* document;                            ///< the document after the crash
};

std::ostream& operator<<(std::ostream& out, const Crash& c)
{
    return out << c.name;
}

class LeftKeepTest : public UnsavedFilesTest, public ::testing::WithParamInterface<Crash>
{
};

TEST_P(LeftKeepTest, IsPutBackAsTheLastSaveLeftTheFolder)
{
    const Crash& c = GetParam();
    const auto saved = everything();
    c.commands(*this);
    ASSERT_FALSE(HasFatalFailure());
    std::map<std::string, std::string> expected = c.undone ? saved : everything();
    // The author adds a photo after the crash, and a page the program never wrote.
    writeFile(show / "Stops" / "Hall" / "photo.jpg", "a photo");
    writeFile(show / "Stops" / "Porch" / "description.html", "the author's porch");
    expected["Show/Stops/Hall/photo.jpg"] = "a photo";
    expected["Show/Stops/Porch"] = "/";
    expected["Show/Stops/Porch/description.html"] = "the author's porch";
    crash();
    EXPECT_EQ(qem::UnsavedFiles::inspect(show.string()).state, qem::LeftKeep::Abandoned);

    unsaved = std::make_unique<qem::UnsavedFiles>(show.string(), document.string());
    EXPECT_EQ(unsaved->recovered(), c.undone);
    EXPECT_EQ(readFile(document), c.document);
    EXPECT_EQ(everything(), expected);
    EXPECT_EQ(qem::test::treeOf(show / qem::kUnsavedFolder).size(), 1u) << "the lock alone";
    unsaved.reset();
    EXPECT_FALSE(fs::exists(show / qem::kUnsavedFolder)) << "closed, the keep goes";
}

/// The program's commands of every kind: pages written, a folder replaced, a file written, a folder made
/// and one removed.
void commands(UnsavedFilesTest& t)
{
    t.programWrites(t.show / "Stops" / "Entry" / "description.html", "one tour");
    t.programReplaces(t.show / "Stops" / "Hall" / "description", "chosen.html", "chosen");
    t.programWrites(t.show / "Stops" / "Hall" / "screen.bmp", "new view");
    t.programMakes(t.show / "Stops" / "Cellar", "screen.bmp");
    ASSERT_TRUE(t.unsaved->remove((t.show / "Vase").string()));
}

const Crash kCrashes[] = {
    {"after its commands", commands, true, "<scene>as saved</scene>"},
    {"while it wrote a file",
     [](UnsavedFilesTest& t) {
         t.unsaved->keepFile((t.show / "Stops" / "Hall" / "screen.bmp").string());
         writeFile(t.show / "Stops" / "Hall" / "screen.bmp", "half a pic");
     },
     true, "<scene>as saved</scene>"},
    {"while it made a folder",
     [](UnsavedFilesTest& t) {
         t.unsaved->keepFolder((t.show / "Lamp").string());
         writeFile(t.show / "Lamp" / "lamp.dae", "lamp");
         writeFile(t.show / "Lamp" / "textures" / "glass.png", "gla");
     },
     true, "<scene>as saved</scene>"},
    {"while it replaced a folder",
     [](UnsavedFilesTest& t) {
         t.unsaved->keepFolder((t.show / "Stops" / "Hall" / "description").string());
         fs::remove_all(t.show / "Stops" / "Hall" / "description");
         writeFile(t.show / "Stops" / "Hall" / "description" / "chosen.html", "cho");
     },
     true, "<scene>as saved</scene>"},
    {"after a save",
     [](UnsavedFilesTest& t) {
         commands(t);
         t.unsaved->commit("<scene>saved</scene>");
     },
     false, "<scene>saved</scene>"},
    {"after a save wrote the document, before it let go of the keep",
     [](UnsavedFilesTest& t) {
         commands(t);
         const fs::path keep = t.show / qem::kUnsavedFolder;
         const fs::path aside = t.dir.path() / "keep as it stood";
         fs::copy(keep, aside, fs::copy_options::recursive);
         t.unsaved->commit("<scene>saved</scene>");
         fs::remove_all(keep);
         fs::rename(aside, keep);
     },
     false, "<scene>saved</scene>"},
    {"without a change since the last save", [](UnsavedFilesTest&) {}, false, "<scene>as saved</scene>"},
};
INSTANTIATE_TEST_SUITE_P(Table, LeftKeepTest, ::testing::ValuesIn(kCrashes), qem::test::CaseName());

// A keep is another program's while that program runs: the lock names it by its number and its start, so that
// a number used again by another program does not hold it. A keep held is never taken nor put back; one whose
// program has ended is.
TEST_F(UnsavedFilesTest, AKeepIsLeftAloneWhileItsProgramRuns)
{
    programWrites(show / "Stops" / "Hall" / "screen.bmp", "new view");
    EXPECT_EQ(qem::UnsavedFiles::inspect(show.string()).state, qem::LeftKeep::Held) << "this very document";
    EXPECT_THROW(qem::UnsavedFiles(show.string(), document.string()), std::runtime_error);
    crash();

    const fs::path lock = show / qem::kUnsavedFolder / "lock";
    const long parent = static_cast<long>(::getppid());
    struct Lock
    {
        const char* name;
        std::string text;
        qem::LeftKeep::State state;
    };
    const std::string here = fs::canonical(show).string() + "\n";
    const std::string running = std::to_string(parent) + " " + startOf(parent) + "\n";
    const Lock locks[] = {
        {"a program that runs", running + here, qem::LeftKeep::Held},
        {"its number used again", std::to_string(parent) + " 1\n" + here, qem::LeftKeep::Abandoned},
        {"a program that has ended", "2147483646 1\n" + here, qem::LeftKeep::Abandoned},
        {"a running program's keep copied from another folder", running + "/elsewhere/Show\n",
         qem::LeftKeep::Abandoned},
        {"no lock that reads", "", qem::LeftKeep::Abandoned},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.name);
        writeFile(lock, l.text);
        const qem::LeftKeep left = qem::UnsavedFiles::inspect(show.string());
        EXPECT_EQ(left.state, l.state);
        if (l.state == qem::LeftKeep::Held) {
            EXPECT_EQ(left.process, parent);
            EXPECT_FALSE(qem::UnsavedFiles::recoverLeftKeep(show.string(), document.string()));
            EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "new view") << "left alone";
        }
    }
    EXPECT_TRUE(qem::UnsavedFiles::recoverLeftKeep(show.string(), document.string()));
    EXPECT_EQ(readFile(show / "Stops" / "Hall" / "screen.bmp"), "hall");
    EXPECT_FALSE(fs::exists(show / qem::kUnsavedFolder));
}

// A journal that does not read puts nothing back, and loses nothing it keeps: the keep is moved aside. Among
// them a name leading out of the folder, and one holding a NUL (the system would read it only up to the NUL:
// "Stops/", which always stands, so that a fresh name beside it was sought for ever).
class UnreadableJournal : public UnsavedFilesTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(UnreadableJournal, PutsNothingBack)
{
    ASSERT_TRUE(unsaved->remove((show / "Vase").string()));
    crash();
    writeFile(show / qem::kUnsavedFolder / "journal", GetParam());
    EXPECT_FALSE(qem::UnsavedFiles::recoverLeftKeep(show.string(), document.string()));
    EXPECT_FALSE(fs::exists(show / qem::kUnsavedFolder));
    EXPECT_TRUE(
        fs::exists(show / (std::string(qem::kUnsavedFolder) + ".unreadable") / "removed" / "0" / "vase.dae"));
}

INSTANTIATE_TEST_SUITE_P(Journals, UnreadableJournal,
                         ::testing::Values("qem-unsaved 1\nremoved ../../etc 0\n",
                                           "qem-unsaved 1\ndocument -\nremoved Stops/%00Shed 0\n"));

} // namespace
