// Where the file and folder dialogs start: the home folder at first, then the folder of what the author last
// chose in any of them, while that folder is there.

#include "StartFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

wxString wx(const fs::path& path)
{
    return wxString::FromUTF8(path.string());
}

TEST(StartFolder, TheHomeFolderAtFirstThenWhereTheAuthorLastChose)
{
    EXPECT_EQ(qem::startFolder(), wxGetHomeDir());

    qem::test::TempDir dir;
    ASSERT_TRUE(qem::test::writeFile(dir / "downloads" / "duck.dae", "a model"));
    fs::create_directories(dir / "out");
    qem::rememberChoice(wx(dir / "downloads" / "duck.dae"), false);
    EXPECT_EQ(qem::startFolder(), wx(dir / "downloads"));
    qem::rememberChoice(wx(dir / "out"), true);
    EXPECT_EQ(qem::startFolder(), wx(dir / "out"));
    qem::rememberChoice(wxString(), false);
    EXPECT_EQ(qem::startFolder(), wx(dir / "out")) << "a cancelled dialog chose nothing";

    fs::remove(dir / "out");
    EXPECT_EQ(qem::startFolder(), wxGetHomeDir()) << "a folder that is gone is no place to start";
}

} // namespace
