#include "Configuration.h"
#include "ItalianLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

TEST(Configuration, LivesInTheUserFolderAndWritesNumbersInTheCLocale)
{
    wxInitializer toolkit; // as the application object provides
    qem::test::TempDir user;
    setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1);
    const qem::test::ItalianLocale locale;
    const bool italian = locale.active();

    wxConfigBase* config = qem::openConfiguration();
    EXPECT_EQ(wxConfigBase::Get(false), config);
    EXPECT_FALSE(config->Exists("sampleRate"));
    config->Write("sampleRate", 1.5);
    config->Write("log", true);
    ASSERT_TRUE(config->Flush());

    const std::string ini = qem::test::readFile(user / "qem.ini");
    EXPECT_NE(ini.find("sampleRate=1.5"), std::string::npos)
        << ini << (italian ? "" : " (no Italian locale here)");
    EXPECT_NE(ini.find("log=1"), std::string::npos) << ini;

    // Opened again, it reads what was written, and what older files hold in the interface's locale.
    qem::test::writeFile(user / "qem.ini", ini + (italian ? "older=2,25\n" : "older=2.25\n"));
    config = qem::openConfiguration();
    EXPECT_DOUBLE_EQ(config->ReadDouble("sampleRate", 0.0), 1.5);
    EXPECT_DOUBLE_EQ(config->ReadDouble("older", 0.0), 2.25);

    delete wxConfigBase::Set(nullptr);
    unsetenv("QEM_USER_DATA_DIR");
}

} // namespace
