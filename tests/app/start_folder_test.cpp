// Where the file and folder dialogs start: the home folder at first, then the folder of what the author last
// chose in any of them, while that folder is there.

#include "StartFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/utils.h>

#include <filesystem>
#include <memory>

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

/// The settings file "qem.ini" of `folder`, installed as the program's settings while it lives, as a start of
/// the program installs it.
class Settings
{
public:
    explicit Settings(const fs::path& folder)
        : mConfig(new wxFileConfig(wxEmptyString, wxEmptyString, wx(folder / "qem.ini"), wxEmptyString,
                                   wxCONFIG_USE_LOCAL_FILE))
    {
        wxConfigBase::Set(mConfig);
    }
    ~Settings()
    {
        wxConfigBase::Set(nullptr);
        delete mConfig;
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    wxFileConfig* mConfig;
};

TEST(StartFolder, IsKeptInTheSettingsFileForTheNextStartWhichIsWrittenOnlyWhenItChanges)
{
    qem::test::TempDir dir;
    fs::create_directories(dir / "models");
    const fs::path file = dir / "qem.ini";
    {
        Settings run(dir.path());
        qem::rememberChoice(wx(dir / "models" / "duck.dae"), false);
    }
    EXPECT_EQ(qem::test::readFile(file), "lastFolder=" + (dir / "models").string() + "\n");
    {
        Settings nextRun(dir.path());
        EXPECT_EQ(qem::startFolder(), wx(dir / "models"));
        // The author's own lines stay as written when the folder chosen is the one kept.
        qem::test::writeFile(file, "# mine\nlastFolder=" + (dir / "models").string() + "\n");
        Settings again(dir.path());
        qem::rememberChoice(wx(dir / "models" / "chair.dae"), false);
        EXPECT_EQ(qem::test::readFile(file), "# mine\nlastFolder=" + (dir / "models").string() + "\n");
    }
}

} // namespace
