#include "Configuration.h"
#include "ItalianLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

/// A user data folder of its own with "qem.ini" holding `ini`, opened as the program opens it.
class ConfigurationFile : public ::testing::Test
{
protected:
    void open(const std::string& ini)
    {
        setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1);
        qem::test::writeFile(user / "qem.ini", ini);
        config = qem::openConfiguration();
    }

    void TearDown() override
    {
        delete wxConfigBase::Set(nullptr);
        unsetenv("QEM_USER_DATA_DIR");
    }

    std::string written() const { return qem::test::readFile(user / "qem.ini"); }

    wxInitializer toolkit;
    qem::test::TempDir user;
    wxConfigBase* config = nullptr;
};

struct YesNoCase
{
    const char* text;
    std::optional<bool> read; ///< none: the value cannot be read
};

const YesNoCase yesNoCases[] = {
    {"true", true},          {"TRUE", true},      {"True", true},     {"yes", true},
    {"YES", true},           {"1", true},         {" yes ", true},    {"false", false},
    {"FALSE", false},        {"no", false},       {"No", false},      {"0", false},
    {"maybe", std::nullopt}, {"2", std::nullopt}, {"", std::nullopt}, {"yes please", std::nullopt},
};

// A yes-or-no setting reads as people write it; a reader asking for one gets its default for anything else.
TEST_F(ConfigurationFile, ReadsYesAndNoInEveryUsualSpelling)
{
    std::string ini;
    for (std::size_t i = 0; i < std::size(yesNoCases); ++i)
        ini += "key" + std::to_string(i) + "=" + yesNoCases[i].text + "\n";
    open(ini);
    for (std::size_t i = 0; i < std::size(yesNoCases); ++i) {
        const YesNoCase& c = yesNoCases[i];
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(qem::readYesNo(c.text), c.read);
        const wxString key = "key" + std::to_string(i);
        EXPECT_EQ(config->ReadBool(key, false), c.read.value_or(false));
        EXPECT_EQ(config->ReadBool(key, true), c.read.value_or(true));
    }
}

// What the program cannot read is named once, with the value as written, in the order of the program's
// settings; writing back leaves alone every setting whose value the program did not change.
TEST_F(ConfigurationFile, NamesWhatItCannotReadAndWritesBackOnlyChanges)
{
    const std::string ini = "# the user's notes\nlanguage=klingon\nsampleRate=fast\nbrowser=maybe\n"
                            "log=TRUE\nwidth=wide\nheight=700\nFSAA=4\nexpertMode=0\n";
    open(ini);
    std::vector<std::string> keys;
    for (const qem::UnreadableSetting& setting : qem::unreadableSettings(*config)) {
        keys.push_back(setting.key);
        EXPECT_NE(setting.message.find(setting.key + "=" + setting.value), std::string::npos)
            << setting.message;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"browser", "width", "sampleRate", "language"}));

    // Unchanged: the default stands in for what cannot be read, and a value reads as it is written.
    EXPECT_FALSE(qem::writeChangedSetting(*config, "width", 1024L, 1024L));
    EXPECT_FALSE(qem::writeChangedSetting(*config, "height", 700L, 768L));
    EXPECT_FALSE(qem::writeChangedSetting(*config, "browser", false, false));
    EXPECT_FALSE(qem::writeChangedSetting(*config, "log", true, false));
    EXPECT_FALSE(qem::writeChangedSetting(*config, "expertMode", false, false));
    ASSERT_TRUE(config->Flush());
    EXPECT_EQ(written(), ini);

    // Changed: only that line is written again.
    EXPECT_TRUE(qem::writeChangedSetting(*config, "height", 650L, 768L));
    EXPECT_TRUE(qem::writeChangedSetting(*config, "expertMode", true, false));
    ASSERT_TRUE(config->Flush());
    std::string expected = ini;
    expected.replace(expected.find("height=700"), 10, "height=650");
    expected.replace(expected.find("expertMode=0"), 12, "expertMode=1");
    EXPECT_EQ(written(), expected);
}

// The interface language takes the two values the program writes; any other (a language spelt in English,
// another letter case) is named as the other settings are, with what the program does instead.
TEST_F(ConfigurationFile, ALanguageItDoesNotKnowIsNamed)
{
    const std::pair<const char*, bool> cases[] = {
        {"italiano", true}, {"english", true}, {"italian", false}, {"Italiano", false}, {"", false}};
    for (const auto& [value, known] : cases) {
        SCOPED_TRACE(std::string("language=") + value);
        open(std::string("language=") + value + "\n");
        const std::vector<qem::UnreadableSetting> named = qem::unreadableSettings(*config);
        EXPECT_EQ(named.empty(), known);
        if (!named.empty()) {
            EXPECT_EQ(named.front().message,
                      "The setting language=" + std::string(value) +
                          " cannot be read: it takes english or italiano. QEM shows its "
                          "texts in English and leaves the file as it is.");
        }
    }
}

/// Records what the toolkit logs while it lives (a warning would otherwise reach the user in a bare box).
class RecordedLog : public wxLog
{
public:
    RecordedLog() : mOld(wxLog::SetActiveTarget(this)) {}
    ~RecordedLog() override { wxLog::SetActiveTarget(mOld); }

    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { messages.push_back(message); }

private:
    wxLog* mOld;
};

// A key the file sets twice, in another letter case or the same, is named once, with the lines that set it,
// and its first value is used; the toolkit says nothing of its own. Written by the program, every line of
// the key takes the new value, so that the file reads back as written.
TEST_F(ConfigurationFile, AKeyWrittenTwiceIsNamedOnceAndItsFirstValueUsed)
{
    const std::string ini = "Browser=1\nwidth=800\nbrowser=0\nlog=1\nWIDTH=900\nwidth=950\n";
    {
        RecordedLog log;
        open(ini);
        wxLog::FlushActive();
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
    EXPECT_TRUE(config->ReadBool("browser", false));
    EXPECT_EQ(config->ReadLong("width", 0), 800);
    EXPECT_TRUE(config->ReadBool("log", false));

    const std::vector<qem::DuplicatedSetting> duplicated = qem::duplicatedSettings(*config);
    ASSERT_EQ(duplicated.size(), 2u);
    EXPECT_EQ(duplicated[0].key, "Browser");
    EXPECT_EQ(duplicated[0].value, "1");
    EXPECT_EQ(duplicated[0].lines, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(duplicated[1].key, "width");
    EXPECT_EQ(duplicated[1].lines, (std::vector<std::size_t>{2, 5, 6}));
    EXPECT_EQ(duplicated[1].message,
              "The setting width is written more than once, on lines 2, 5 and 6: QEM uses the first one, "
              "width=800.");
    EXPECT_TRUE(qem::unreadableSettings(*config).empty());

    // Unchanged, nothing is written; changed, every line of the key says the new value.
    EXPECT_FALSE(qem::writeChangedSetting(*config, "width", 800L, 1024L));
    ASSERT_TRUE(config->Flush());
    EXPECT_EQ(written(), ini);
    EXPECT_TRUE(qem::writeChangedSetting(*config, "width", 1000L, 1024L));
    ASSERT_TRUE(config->Flush());
    EXPECT_EQ(written(), "Browser=1\nwidth=1000\nbrowser=0\nlog=1\nWIDTH=1000\nwidth=1000\n");
    EXPECT_EQ(config->ReadLong("width", 0), 1000);
    config = qem::openConfiguration();
    EXPECT_EQ(config->ReadLong("width", 0), 1000);
}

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
