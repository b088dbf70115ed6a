#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Start-up tells a user's first run by the user data folder still missing, so asking for its path must not
// make it; asking for the folder itself does, deeper levels included (a fresh home has no ~/.local/share).
TEST(UserDataFolder, PathLeavesTheFolderAloneAndTheFolderIsMadeWhenAskedFor)
{
    qem::test::TempDir home;
    const std::filesystem::path folder = home / "deeper/qem";
    setenv("QEM_USER_DATA_DIR", folder.c_str(), 1);

    const std::string path = qem::userDataPath();
    EXPECT_EQ(path, folder.string() + "/");
    EXPECT_FALSE(std::filesystem::exists(folder));

    EXPECT_EQ(qem::userDataDir(), path);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(qem::userDataPath(), path);

    unsetenv("QEM_USER_DATA_DIR");
}

// Without the override the folder is the XDG data folder, named after the program; a relative XDG_DATA_HOME
// is ignored, as the XDG rules say.
TEST(UserDataFolder, IsTheXdgDataFolderOfTheProgram)
{
    wxInitializer toolkit; // as the application object provides
    qem::test::TempDir home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("QEM_USER_DATA_DIR");
    const std::string name = "model_test"; // the program file's name, which the toolkit takes

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(qem::userDataPath(), (home / ".local/share" / name).string() + "/");
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(qem::userDataPath(), (home / ".local/share" / name).string() + "/");
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    EXPECT_EQ(qem::userDataPath(), (home / "data" / name).string() + "/");

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

// A file the program is given by a path relative to where it was started is kept by its absolute, canonical
// path: links, "." and ".." resolved as far as the path exists, and a path none of whose parts exists still
// absolute.
TEST(CanonicalPath, IsAbsoluteAndResolvedWhateverTheWorkingFolder)
{
    namespace fs = std::filesystem;
    qem::test::TempDir folder;
    const fs::path base = fs::canonical(folder.path());
    ASSERT_TRUE(qem::test::writeFile(base / "Samples/Show/Show.qem", "<exhibition />"));
    fs::create_directory_symlink(base / "Samples", base / "link");
    const fs::path document = base / "Samples/Show/Show.qem";

    const fs::path before = fs::current_path();
    fs::current_path(base);
    const struct
    {
        const char* given;
        fs::path expected;
    } cases[] = {
        {"Samples/Show/Show.qem", document},
        {"./Samples/../Samples/Show/Show.qem", document},
        {"link/Show/Show.qem", document},
        {"Samples/Show/", base / "Samples/Show"},
        {"missing/deeper/Show.qem", base / "missing/deeper/Show.qem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(qem::canonicalPath(c.given), c.expected.string());
    }
    EXPECT_EQ(qem::canonicalPath(document.string()), document.string());
    fs::current_path(before);
}

} // namespace
