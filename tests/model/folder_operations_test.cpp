#include "AtomicFile.h"
#include "FolderOperations.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::TempDir;
using qem::test::writeFile;

namespace {

// Every file below `root` with its content, and every folder (marked by a trailing "/").
std::map<std::string, std::string> treeOf(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Lexically: resolving would name a link after what it leads to.
        const std::string relative = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            tree[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = readFile(entry.path());
    }
    return tree;
}

// A model folder as authors hand them in: sub-folders, hidden entries, a name beyond ASCII.
void makeModel(const fs::path& root)
{
    writeFile(root / "vase.scene", "scene");
    writeFile(root / "textures" / "marble.png", "marble");
    writeFile(root / "textures" / "old" / "marble.jpg", "old marble");
    writeFile(root / ".settings", "hidden file");
    writeFile(root / ".cache" / "index", "hidden folder");
    writeFile(root / "Caffè.txt", "accented");
    fs::create_directories(root / "empty");
}

// An exhibition with a folder of pages of its own and the folder of the stop Hall.
fs::path exhibitionWithPages(const TempDir& dir)
{
    const fs::path exhibition = dir / "exhibition";
    writeFile(exhibition / "show.qem", "document");
    writeFile(exhibition / "pages" / "page.html", "new page");
    writeFile(exhibition / "pages" / "img" / "a.png", "picture");
    writeFile(exhibition / "Stops" / "Hall" / "screen.bmp", "thumbnail");
    return exhibition;
}

ino_t inodeOf(const fs::path& path)
{
    struct stat info
    {
    };
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

} // namespace

TEST(FolderOperationsTest, CopiesTheWholeTreeAndKeepsWhatTheTargetAlreadyHas)
{
    TempDir dir;
    makeModel(dir / "model");
    writeFile(dir / "show" / "vase.scene", "older scene");
    writeFile(dir / "show" / "notes.txt", "the author's notes");

    ASSERT_TRUE(copyFolder((dir / "model").string(), (dir / "show").string() + "/", false));

    std::map<std::string, std::string> expected = treeOf(dir / "model");
    expected["notes.txt"] = "the author's notes";
    EXPECT_EQ(treeOf(dir / "show"), expected);
}

TEST(FolderOperationsTest, ClearingEmptiesTheTargetButKeepsTheFolderItself)
{
    TempDir dir;
    makeModel(dir / "model");
    writeFile(dir / "show" / "notes.txt", "stale");
    writeFile(dir / "show" / "deep" / "er" / "file", "stale");
    writeFile(dir / "show" / ".hidden", "stale");
    const ino_t before = inodeOf(dir / "show");

    ASSERT_TRUE(copyFolder((dir / "model").string(), (dir / "show").string(), true));

    EXPECT_EQ(treeOf(dir / "show"), treeOf(dir / "model"));
    EXPECT_EQ(inodeOf(dir / "show"), before);
}

TEST(FolderOperationsTest, CopyNeedsAnExistingSourceAndTarget)
{
    TempDir dir;
    makeModel(dir / "model");
    writeFile(dir / "show" / "keep", "keep");

    EXPECT_FALSE(copyFolder((dir / "missing").string(), (dir / "show").string(), true));
    EXPECT_EQ(readFile(dir / "show" / "keep"), "keep"); // nothing to copy: nothing cleared either
    EXPECT_FALSE(copyFolder((dir / "model").string(), (dir / "nowhere").string(), false));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(FolderOperationsTest, RefusesACopyThatWouldFeedOnItselfOrDeleteItsSource)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* target;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"IntoItsOwnSubFolder", "exhibition", "exhibition/Vase", false},
        {"IntoADeeperSubFolder", "exhibition", "exhibition/Vase/textures", false},
        {"OntoItself", "exhibition", "exhibition", false},
        {"OntoItselfClearing", "exhibition", "exhibition/.", true},
        {"ThroughALinkIntoItself", "exhibition", "link-to-vase", false},
        {"ClearingTheFolderThatHoldsTheSource", "exhibition/Vase", "exhibition", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeModel(dir / "exhibition" / "Vase");
        writeFile(dir / "exhibition" / "show.qem", "document");
        fs::create_directory_symlink(dir / "exhibition" / "Vase", dir / "link-to-vase");
        const auto before = treeOf(dir.path());

        EXPECT_FALSE(copyFolder((dir / c.source).string(), (dir / c.target).string(), c.clear));
        EXPECT_EQ(treeOf(dir.path()), before);
    }
}

TEST(FolderOperationsTest, FollowsLinksInTheSourceButNeverRoundIntoItselfOrIntoTheCopy)
{
    struct Case
    {
        const char* name;
        const char* link;    // below the source "model"
        const char* leadsTo; // relative to the link's folder
    };
    // Each of these would have the walk copy a folder it is inside of, or the copy it is making, again and
    // again until the paths grow too long or the disk is full.
    const std::vector<Case> cases = {
        {"ToItself", "self", "."},
        {"ToAFolderAboveIt", "sub/up", ".."},
        {"ToTheFolderHoldingTheSourceAndTheCopy", "outer", ".."},
        {"IntoTheCopy", "out", "../show"},
        {"IntoAFolderOfTheCopy", "sub/deep", "../../show/sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeModel(dir / "model");
        writeFile(dir / "model" / "sub" / "file", "in sub");
        fs::create_directories(dir / "show");
        fs::create_directory_symlink(c.leadsTo, dir / "model" / c.link);

        ASSERT_TRUE(copyFolder((dir / "model").string(), (dir / "show").string(), false));
        std::map<std::string, std::string> expected = treeOf(dir / "model");
        expected.erase(c.link);
        EXPECT_EQ(treeOf(dir / "show"), expected);
    }

    // A link that leads elsewhere is copied as the folder it leads to.
    TempDir dir;
    writeFile(dir / "shared" / "marble.png", "marble");
    writeFile(dir / "model" / "vase.scene", "scene");
    fs::create_directory_symlink("../shared", dir / "model" / "textures");
    fs::create_directories(dir / "show");
    ASSERT_TRUE(copyFolder((dir / "model").string(), (dir / "show").string(), false));
    EXPECT_EQ(treeOf(dir / "show"),
              (std::map<std::string, std::string>{
                  {"textures/", ""}, {"textures/marble.png", "marble"}, {"vase.scene", "scene"}}));
}

TEST(FolderOperationsTest, CopiesIntoASiblingWhoseNameStartsLikeTheSource)
{
    TempDir dir;
    makeModel(dir / "Vase");
    fs::create_directories(dir / "Vase_0");
    EXPECT_TRUE(copyFolder((dir / "Vase").string(), (dir / "Vase_0").string(), false));
    EXPECT_EQ(treeOf(dir / "Vase_0"), treeOf(dir / "Vase"));
}

TEST(FolderOperationsTest, EmptyingRemovesEveryFileAndFolderBelowDeepestFirst)
{
    TempDir dir;
    makeModel(dir / "show");
    writeFile(dir / "show" / "a" / "b" / "c" / "leaf", "leaf");
    fs::create_directories(dir / "show" / "x" / "y" / "z");

    deleteFolder((dir / "show").string());
    EXPECT_TRUE(fs::is_directory(dir / "show"));
    EXPECT_TRUE(fs::is_empty(dir / "show"));

    makeModel(dir / "show");
    wxDir opened(wxString::FromUTF8((dir / "show").string()));
    removeFolder(opened);
    EXPECT_FALSE(opened.IsOpened());
    EXPECT_FALSE(fs::exists(dir / "show"));
}

TEST(FolderOperationsTest, DeletingNeverFollowsASymbolicLink)
{
    TempDir dir;
    writeFile(dir / "outside" / "precious" / "file", "precious");
    writeFile(dir / "outside" / "single", "single");
    writeFile(dir / "show" / "own", "own");
    fs::create_directory_symlink(dir / "outside" / "precious", dir / "show" / "folder-link");
    fs::create_symlink(dir / "outside" / "single", dir / "show" / "file-link");
    fs::create_directories(dir / "show" / "sub");
    fs::create_directory_symlink(dir / "outside", dir / "show" / "sub" / "up");
    fs::create_symlink(dir / "nothing-here", dir / "show" / "dangling");
    const auto outside = treeOf(dir / "outside");

    deleteFolder((dir / "show").string());
    EXPECT_TRUE(fs::is_empty(dir / "show"));
    EXPECT_EQ(treeOf(dir / "outside"), outside);

    // Removing a folder that is itself a link removes the link alone.
    fs::create_directory_symlink(dir / "outside", dir / "show" / "linked");
    removeFolder((dir / "show" / "linked").string() + "/");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "show" / "linked")));
    EXPECT_EQ(treeOf(dir / "outside"), outside);
}

TEST(FolderOperationsTest, FindsAFileByItsExactNameAndCopiesItUnderTheNameAsked)
{
    struct Case
    {
        const char* name;
        const char* wanted;
        const char* targetName;
        bool found;
        const char* arrives; // file name in the target
        const char* content;
    };
    const std::vector<Case> cases = {
        {"SameName", "protoQEM.wrl", "", true, "protoQEM.wrl", "proto"},
        {"NewName", "index_vrml.html", "index.html", true, "index.html", "vrml page"},
        {"HiddenFolder", "secret.txt", "", true, "secret.txt", "secret"},
        {"ExactCase", "Logo.JPG", "", true, "Logo.JPG", "upper logo"},
        {"OtherCaseIsNotFound", "logo.jpg", "", false, "logo.jpg", ""},
        {"NoSuchFile", "missing.html", "index.html", false, "index.html", "old index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir / "templates" / "vrml" / "index_vrml.html", "vrml page");
        writeFile(dir / "templates" / "vrml" / "proto" / "protoQEM.wrl", "proto");
        writeFile(dir / "templates" / "pictures" / "Logo.JPG", "upper logo");
        writeFile(dir / "templates" / ".private" / "secret.txt", "secret");
        writeFile(dir / "site" / "index.html", "old index");

        EXPECT_EQ(findAndCopy((dir / "templates").string(), (dir / "site").string(), c.wanted, c.targetName),
                  c.found);
        EXPECT_EQ(readFile(dir / "site" / c.arrives), c.content);
    }
}

TEST(FolderOperationsTest, FindFileKeepsTheFirstMatchTheWalkMeets)
{
    TempDir dir;
    writeFile(dir / "a" / "deep" / "logo.jpg", "deep");
    writeFile(dir / "a" / "logo.jpg", "shallow");

    // Sub-folders are walked before a folder's own files, so the deeper file comes first.
    EXPECT_TRUE(findAndCopy((dir / "a").string(), dir.path().string(), "logo.jpg", ""));
    EXPECT_EQ(readFile(dir / "logo.jpg"), "deep");
    EXPECT_FALSE(findAndCopy((dir / "missing").string(), dir.path().string(), "logo.jpg", ""));
}

TEST(FolderOperationsTest, CopyFolderListsTheFilesItCopied)
{
    TempDir dir;
    writeFile(dir / "model" / "sub" / "b.txt", "b");
    writeFile(dir / "model" / "a.txt", "a");
    fs::create_directories(dir / "show");

    std::vector<std::string> copied;
    CopyFolder copier(copied, (dir / "model").string(), (dir / "show").string());
    wxDir(wxString::FromUTF8((dir / "model").string())).Traverse(copier);
    EXPECT_EQ(copied, (std::vector<std::string>{"/sub/b.txt", "/a.txt"}));
}

// A description folder made from the folder of a page the author picks: the copy goes through a folder beside
// the target, so the page survives when it lies in the target, and a folder holding the target is copied
// once.
TEST(FolderOperationsTest, ReplacesAFolderByACopyOfWhereverThePageLies)
{
    struct Case
    {
        const char* name;
        const char* source;                               // relative to the exhibition
        std::map<std::string, std::string> expectedFiles; // below the target, folders left out
    };
    const std::string target = "Stops/Hall/description";
    const std::vector<Case> cases = {
        {"PlainFolder", "pages", {{"page.html", "new page"}, {"img/a.png", "picture"}}},
        {"TheTargetItself", target.c_str(), {{"page.html", "old page"}, {"sub/inner.html", "inner"}}},
        {"AFolderBelowTheTarget", "Stops/Hall/description/sub", {{"inner.html", "inner"}}},
        {"TheStopFolder", "Stops/Hall", {{"screen.bmp", "thumbnail"}, {"hall.html", "stop page"}}},
        {"TheExhibitionFolder",
         "",
         {{"show.qem", "document"},
          {"pages/page.html", "new page"},
          {"pages/img/a.png", "picture"},
          {"Stops/Hall/screen.bmp", "thumbnail"},
          {"Stops/Hall/hall.html", "stop page"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path exhibition = exhibitionWithPages(dir);
        writeFile(exhibition / "Stops" / "Hall" / "hall.html", "stop page");
        writeFile(exhibition / target / "page.html", "old page");
        writeFile(exhibition / target / "sub" / "inner.html", "inner");

        ASSERT_TRUE(replaceFolderByCopy((exhibition / c.source).string(), (exhibition / target).string()));

        std::map<std::string, std::string> files;
        for (const auto& [path, content] : treeOf(exhibition / target))
            if (path.back() != '/')
                files[path] = content;
        EXPECT_EQ(files, c.expectedFiles);
        // Nothing is left beside the target.
        std::vector<std::string> besides;
        for (const auto& entry : fs::directory_iterator(exhibition / "Stops" / "Hall"))
            besides.push_back(entry.path().filename().string());
        std::sort(besides.begin(), besides.end());
        EXPECT_EQ(besides, (std::vector<std::string>{"description", "hall.html", "screen.bmp"}));
    }
}

TEST(FolderOperationsTest, ASecondCopyReplacesTheFirstAndAFailedOneLeavesItWhole)
{
    TempDir dir;
    writeFile(dir / "first" / "one.html", "first");
    writeFile(dir / "first" / "img" / "one.png", "first picture");
    writeFile(dir / "second" / "two.html", "second");
    const fs::path target = dir / "stop" / "description";
    fs::create_directory(dir / "stop");

    // A missing target is made.
    ASSERT_TRUE(replaceFolderByCopy((dir / "first").string(), target.string()));
    EXPECT_EQ(treeOf(target), treeOf(dir / "first"));
    ASSERT_TRUE(replaceFolderByCopy((dir / "second").string(), target.string() + "/"));
    EXPECT_EQ(treeOf(target), treeOf(dir / "second"));

    // A source that vanished, and one with a file that cannot be read.
    EXPECT_FALSE(replaceFolderByCopy((dir / "gone").string(), target.string()));
    writeFile(dir / "third" / "three.html", "third");
    writeFile(dir / "third" / "secret.html", "unreadable");
    fs::permissions(dir / "third" / "secret.html", fs::perms::none);
    if (!std::ifstream(dir / "third" / "secret.html")) { // root reads whatever the permissions say
        EXPECT_FALSE(replaceFolderByCopy((dir / "third").string(), target.string()));
    }
    EXPECT_EQ(treeOf(target), treeOf(dir / "second"));
    std::vector<std::string> besides;
    for (const auto& entry : fs::directory_iterator(dir / "stop"))
        besides.push_back(entry.path().filename().string());
    EXPECT_EQ(besides, std::vector<std::string>{"description"});
}

namespace {

/// The files below `root` with their contents, folders left out.
std::map<std::string, std::string> filesOf(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& [path, content] : treeOf(root))
        if (path.back() != '/')
            files[path] = content;
    return files;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A page picked as a stop's description comes with the files it names and nothing else of its folder; what
// cannot be copied is named, what would lead out of the folders is never copied, and the page itself missing
// leaves the target as it was.
TEST(FolderOperationsTest, ReplacesAFolderByTheListedFilesOnly)
{
    struct Case
    {
        const char* name;
        const char* source; // relative to the exhibition
        std::vector<std::string> files;
        bool replaced;
        std::vector<std::string> failed;
        std::map<std::string, std::string> expectedFiles; // below the target
    };
    const std::string target = "Stops/Hall/description";
    const std::map<std::string, std::string> old = {{"page.html", "old page"}, {"sub/inner.html", "inner"}};
    const std::vector<Case> cases = {
        {"ThePageAndWhatItNames",
         "pages",
         {"page.html", "img/a.png"},
         true,
         {},
         {{"page.html", "new page"}, {"img/a.png", "picture"}}},
        {"MissingAndUnsafeNamesAreNotCopied",
         "pages",
         {"page.html", "img/gone.png", "../show.qem", "/etc/passwd", "img/../../show.qem"},
         true,
         {"img/gone.png", "../show.qem", "/etc/passwd", "img/../../show.qem"},
         {{"page.html", "new page"}}},
        {"ThePageInUseChosenAgain", target.c_str(), {"page.html", "sub/inner.html"}, true, {}, old},
        {"APageNamingAFileOfTheTarget",
         "",
         {"show.qem", "Stops/Hall/description/sub/inner.html"},
         true,
         {},
         {{"show.qem", "document"}, {"Stops/Hall/description/sub/inner.html", "inner"}}},
        {"ThePageMissing", "pages", {"gone.html", "img/a.png"}, false, {}, old},
        {"NoFiles", "pages", {}, false, {}, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path exhibition = exhibitionWithPages(dir);
        writeFile(exhibition / "pages" / "big.bin", "not named");
        for (const auto& [path, content] : old)
            writeFile(exhibition / target / path, content);

        const std::optional<std::vector<std::string>> failed =
            replaceFolderByFiles((exhibition / c.source).string(), c.files, (exhibition / target).string());

        ASSERT_EQ(failed.has_value(), c.replaced);
        if (failed) {
            EXPECT_EQ(*failed, c.failed);
        }
        EXPECT_EQ(filesOf(exhibition / target), c.expectedFiles);
        EXPECT_EQ(namesIn(exhibition / "Stops" / "Hall"),
                  (std::vector<std::string>{"description", "screen.bmp"}))
            << "nothing is left beside the target";
        EXPECT_EQ(readFile(exhibition / "show.qem"), "document");
    }
}

// A copy that cannot be made whole says why, naming the source file as its caller knows it, and leaves the
// target as it was: the first file missing (its source), or any file that cannot be written (the disk's want
// of room, which every file after it would meet too). A file missing after the first is only listed.
TEST(FolderOperationsTest, ACopyThatFailsSaysWhyAndLeavesTheTargetAsItWas)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        bool full; ///< the disk is full once the first file is written
        std::optional<std::vector<std::string>> failed;
        std::string file; ///< named by the failure, below "pages"
        int error;
        bool reading;
    };
    const std::vector<Case> cases = {
        {"TheFirstFileMissing", {"gone.html", "img/a.png"}, false, std::nullopt, "gone.html", ENOENT, true},
        {"AFullDiskAtTheSecondFile",
         {"page.html", "img/a.png"},
         true,
         std::nullopt,
         "img/a.png",
         ENOSPC,
         false},
        {"ALaterFileMissing",
         {"page.html", "img/gone.png"},
         false,
         std::vector<std::string>{"img/gone.png"},
         "",
         0,
         false},
    };
    const std::string target = "Stops/Hall/description";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path exhibition = exhibitionWithPages(dir);
        writeFile(exhibition / target / "page.html", "old page");
        const auto before = treeOf(exhibition);
        int writes = 0;
        if (c.full)
            qem::setFileWriter([&writes](int descriptor, std::string_view bytes) {
                if (writes++ > 0) {
                    errno = ENOSPC;
                    return false;
                }
                return ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            });

        qem::WriteFailure failure;
        const std::optional<std::vector<std::string>> failed = replaceFolderByFiles(
            (exhibition / "pages").string(), c.files, (exhibition / target).string(), nullptr, &failure);
        qem::setFileWriter({});

        EXPECT_EQ(failed, c.failed);
        if (!failed) {
            EXPECT_EQ(failure.file, (exhibition / "pages" / c.file).string());
            EXPECT_EQ(failure.error, c.error);
            EXPECT_EQ(failure.reading, c.reading);
            EXPECT_EQ(treeOf(exhibition), before);
        }
    }
}

// A folder replaced only once its replacement stands: kept, the new folder stays alone beside what was there
// before; given up, whatever was made goes and the old folder comes back whole. A link in the folder's place
// is moved as the link it is, and what it points to is never touched.
TEST(FolderReplacementTest, ReplacesOnlyWhatStandsAndPutsTheOldFolderBackOtherwise)
{
    struct Case
    {
        const char* name;
        bool existed;
        bool linked; ///< the folder's place holds a link to a folder elsewhere
        bool kept;
    };
    const Case cases[] = {
        {"ANewFolderKept", false, false, true},
        {"ANewFolderGivenUp", false, false, false},
        {"AnOldFolderReplaced", true, false, true},
        {"AnOldFolderKeptWhenTheReplacementFails", true, false, false},
        {"ALinkReplaced", true, true, true},
        {"ALinkKeptWhenTheReplacementFails", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path chosen = dir / "chosen";
        const fs::path expo = chosen / "Expo";
        writeFile(chosen / "beside.txt", "beside");
        writeFile(dir / "elsewhere" / "precious.txt", "precious");
        if (c.linked)
            fs::create_directory_symlink(dir / "elsewhere", expo);
        else if (c.existed)
            writeFile(expo / "Expo.qem", "old");
        const auto before = treeOf(dir.path());
        {
            qem::FolderReplacement replacement(expo.string());
            ASSERT_TRUE(replacement.ready());
            EXPECT_FALSE(fs::exists(fs::symlink_status(expo))) << "the place is free";
            writeFile(expo / "Expo.qem", "new");
            if (c.kept)
                replacement.keep();
        }
        EXPECT_EQ(readFile(dir / "elsewhere" / "precious.txt"), "precious");
        EXPECT_EQ(readFile(chosen / "beside.txt"), "beside");
        if (!c.kept) {
            EXPECT_EQ(treeOf(dir.path()), before);
            continue;
        }
        EXPECT_EQ(treeOf(chosen), (std::map<std::string, std::string>{
                                      {"Expo/", ""}, {"Expo/Expo.qem", "new"}, {"beside.txt", "beside"}}));
    }
}

// A place that cannot be made free (a file stands there) is not ready, and nothing is touched.
TEST(FolderReplacementTest, AFileInThePlaceIsNeverTouched)
{
    TempDir dir;
    writeFile(dir / "Expo", "a file of the author's");
    {
        qem::FolderReplacement replacement((dir / "Expo").string());
        EXPECT_FALSE(replacement.ready());
    }
    EXPECT_EQ(readFile(dir / "Expo"), "a file of the author's");
    EXPECT_EQ(treeOf(dir.path()).size(), 1u);
}
