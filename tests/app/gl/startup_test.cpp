#include "AppGuiTest.h"
#include "CaseNames.h"
#include "ScriptedDialogs.h"

#include <wx/config.h>
#include <wx/intl.h>

#include <cstdio>
#include <optional>

namespace {

using qem::test::AppGuiTest;
using qem::test::DialogAnswer;
using qem::test::FrontEndCall;
using qem::test::ScriptedDialogs;

// What the viewer's file dialog gets: a file that exists, no file (cancelled), or a file that exists when it
// is chosen and is gone when start-up looks at it.
enum class Chosen
{
    None,
    File,
    Cancelled,
    Deleted
};

struct BranchCase
{
    const char* name;
    std::vector<std::string> arguments; // after the program's own path
    int endCode;                        // of the start dialog, without arguments
    Chosen chosen;
    bool browser;
    std::optional<FrontEndCall> expected; // the argument "<file>" stands for the chosen or given file
    bool result;
    bool viewerMode;
    bool endedByChoice = false; ///< the program ends quietly, with code 0, as after any cancel
};

std::ostream& operator<<(std::ostream& out, const BranchCase& c)
{
    return out << c.name;
}

const BranchCase branchCases[] = {
    {"viewer button, file, player", {}, 0, Chosen::File, false, FrontEndCall{"player", "<file>"}, true, true},
    {"viewer button, file, browser", {}, 0, Chosen::File, true, FrontEndCall{"viewer", "<file>"}, true, true},
    {"viewer button, file dialog cancelled (Esc), player",
     {},
     0,
     Chosen::Cancelled,
     false,
     std::nullopt,
     false,
     false,
     true},
    {"viewer button, file dialog cancelled (Esc), browser",
     {},
     0,
     Chosen::Cancelled,
     true,
     std::nullopt,
     false,
     false,
     true},
    {"viewer button, file deleted meanwhile, player",
     {},
     0,
     Chosen::Deleted,
     false,
     std::nullopt,
     false,
     false},
    {"viewer button, file deleted meanwhile, browser",
     {},
     0,
     Chosen::Deleted,
     true,
     std::nullopt,
     false,
     false},
    {"editor button, player", {}, 1, Chosen::None, false, FrontEndCall{"editor", "no sample"}, true, false},
    {"editor button, browser", {}, 1, Chosen::None, true, FrontEndCall{"editor", "no sample"}, true, false},
    {"sample, player", {}, 2, Chosen::None, false, FrontEndCall{"editor", "sample"}, true, false},
    {"sample, browser", {}, 2, Chosen::None, true, FrontEndCall{"editor", "sample"}, true, false},
    {"dialog closed, player", {}, -1, Chosen::None, false, std::nullopt, false, false, true},
    {"dialog closed, browser", {}, -1, Chosen::None, true, std::nullopt, false, false, true},
    {"one argument, player",
     {"/no/such/Show.qem"},
     0,
     Chosen::None,
     false,
     FrontEndCall{"player", "/no/such/Show.qem"},
     true,
     true},
    {"one argument, browser",
     {"/no/such/Show.qem"},
     0,
     Chosen::None,
     true,
     FrontEndCall{"viewer", "/no/such/Show.qem"},
     true,
     true},
    {"two arguments, player",
     {"first.qem", "second.qem"},
     0,
     Chosen::None,
     false,
     FrontEndCall{"player", "first.qem"},
     true,
     true},
    {"two arguments, browser",
     {"first.qem", "second.qem"},
     0,
     Chosen::None,
     true,
     FrontEndCall{"viewer", "first.qem"},
     true,
     true},
};

class StartUpBranches : public AppGuiTest, public ::testing::WithParamInterface<BranchCase>
{
};

TEST_P(StartUpBranches, OpenTheFrontEndTheStartAsksFor)
{
    const BranchCase& c = GetParam();
    qem::test::writeFile(userFolder / "qem.ini", c.browser ? "browser=1\n" : "browser=0\n");
    const std::filesystem::path file = home / "Show Room.qem";
    qem::test::writeFile(file, "<scene/>");

    ScriptedDialogs dialogs;
    if (c.arguments.empty()) {
        dialogs.answer(DialogAnswer::code(c.endCode));
        if (c.chosen == Chosen::File)
            dialogs.answer(DialogAnswer::file(file).titled("Load Exhibition"));
        else if (c.chosen == Chosen::Cancelled)
            dialogs.answer(DialogAnswer::cancel().titled("Load Exhibition"));
        else if (c.chosen == Chosen::Deleted)
            dialogs.answer(DialogAnswer::file(file).then([&] { std::filesystem::remove(file); }));
    }
    std::vector<std::string> arguments = {qem::applicationDir() + "qem"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

    const bool result = app().start(arguments);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(viewerMode, c.viewerMode);
    EXPECT_EQ(app().endedByChoice(), c.endedByChoice);
    std::vector<FrontEndCall> expected;
    if (c.expected) {
        FrontEndCall call = *c.expected;
        if (call.argument == "<file>")
            call.argument = file.string();
        expected.push_back(call);
    }
    EXPECT_EQ(calls, expected);
    if (c.expected && c.expected->kind == "editor") {
        EXPECT_EQ(app().GetTopWindow(), frames.front());
    }
    if (c.arguments.empty()) {
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown()[0].kind, "FrameApplication");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StartUpBranches, ::testing::ValuesIn(branchCases), qem::test::CaseName());

struct SpellingCase
{
    const char* name;
    const char* value;
    std::optional<bool> read; ///< none: the value cannot be read, and the default (false) holds
};

std::ostream& operator<<(std::ostream& out, const SpellingCase& c)
{
    return out << c.name;
}

const SpellingCase spellingCases[] = {
    {"true", "true", true},    {"TRUE", "TRUE", true},
    {"yes", "yes", true},      {"one", "1", true},
    {"false", "false", false}, {"no", "no", false},
    {"zero", "0", false},      {"none of these", "maybe", std::nullopt},
};

class BooleanSpellings : public AppGuiTest, public ::testing::WithParamInterface<SpellingCase>
{
};

// The yes-or-no settings as a user writes them: "browser" chooses the viewer or the player, a value the
// program cannot read is reported once on standard error, and a start and a clean exit leave the file as the
// user wrote it.
TEST_P(BooleanSpellings, ReadAsWrittenAndLeftAsWritten)
{
    const SpellingCase& c = GetParam();
    std::string ini;
    for (const char* key : {"browser", "log", "expertMode"})
        ini += std::string(key) + "=" + c.value + "\n";
    qem::test::writeFile(userFolder / "qem.ini", ini);

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app().start({"qem", "/no/such/Show.qem"}));
    const std::string said = ::testing::internal::GetCapturedStderr();

    const bool browser = c.read.value_or(false);
    EXPECT_EQ(calls, (std::vector<FrontEndCall>{{browser ? "viewer" : "player", "/no/such/Show.qem"}}));
    for (const char* key : {"browser", "log", "expertMode"}) {
        const std::string named = std::string(key) + "=" + c.value + " cannot be read";
        const std::size_t at = said.find(named);
        EXPECT_EQ(at != std::string::npos, !c.read) << said;
        if (at != std::string::npos) {
            EXPECT_EQ(said.find(named, at + 1), std::string::npos) << "reported twice: " << said;
        }
    }
    if (c.read) {
        EXPECT_EQ(said, "") << "nothing to say";
    }

    // The program's own exit deletes the configuration, which writes what changed.
    delete wxConfigBase::Set(nullptr);
    EXPECT_EQ(qem::test::readFile(userFolder / "qem.ini"), ini);
}

INSTANTIATE_TEST_SUITE_P(Table, BooleanSpellings, ::testing::ValuesIn(spellingCases), qem::test::CaseName());

// The user data folder is asked for before it is made: a missing one is the first run, and the start dialog
// then opens with the sample question.
TEST_F(AppGuiTest, AFreshUserFolderIsMadeAndMarksTheFirstRun)
{
    ASSERT_FALSE(std::filesystem::exists(userFolder));
    {
        ScriptedDialogs dialogs{DialogAnswer::code(-1)};
        EXPECT_FALSE(app().start({"qem"}));
        EXPECT_TRUE(app().firstRun());
        EXPECT_TRUE(std::filesystem::is_directory(userFolder));
        EXPECT_EQ(app().userDataFolder(), userFolder.string() + "/");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "WELCOME TO QEM");
    }
    ScriptedDialogs again{DialogAnswer::code(-1)};
    EXPECT_FALSE(app().start({"qem"}));
    EXPECT_FALSE(app().firstRun());
    ASSERT_EQ(again.shown().size(), 1u);
    EXPECT_EQ(again.shown()[0].title, "SELECT THE APPLICATION");
    EXPECT_EQ(storedLanguage(), "") << "closing the start dialog stores nothing";
}

// A user data folder that cannot be made (or written): start-up goes on, says once in its own words that
// settings and logs will not be kept and where, on either branch once the language is settled, and the
// settings the program changes stay in memory: nothing is written and the toolkit shows no box of its own.
TEST_F(AppGuiTest, AUserFolderThatCannotBeMadeIsToldOnceAndNothingIsWritten)
{
    qem::test::writeFile(home / "file", "a file where the folder would be made");
    userFolder = home / "file" / "qem";
    setenv("QEM_USER_DATA_DIR", userFolder.c_str(), 1);
    const std::string told =
        "QEM cannot write in the folder \"" + userFolder.string() + "\": settings and logs will not be kept.";
    struct Road
    {
        const char* name;
        std::vector<std::string> arguments;
        FrontEndCall made;
    };
    const Road roads[] = {
        {"a file to show", {"qem", "/no/such/Show.qem"}, {"player", "/no/such/Show.qem"}},
        {"the start dialog's editor button", {"qem"}, {"editor", "no sample"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        calls.clear();
        ScriptedDialogs dialogs;
        if (road.arguments.size() == 1)
            dialogs.answer(DialogAnswer::code(1));
        dialogs.answer(DialogAnswer::ok().titled("QEM"));
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(app().start(road.arguments));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls, std::vector<FrontEndCall>{road.made});
        ASSERT_EQ(dialogs.shown().size(), road.arguments.size() == 1 ? 2u : 1u);
        EXPECT_EQ(dialogs.shown().back().text, told);
        EXPECT_NE(said.find(told), std::string::npos) << said;

        // A setting changed, flushed, and the configuration gone as at the program's exit: nothing is
        // written, quietly.
        wxConfigBase::Get()->Write("width", 800);
        EXPECT_FALSE(wxConfigBase::Get()->Flush());
        EXPECT_EQ(wxConfigBase::Get()->ReadLong("width", 0), 800) << "kept in memory";
        delete wxConfigBase::Set(nullptr);
        qem::test::pumpEvents(50);
        EXPECT_EQ(dialogs.shown().size(), road.arguments.size() == 1 ? 2u : 1u);
        EXPECT_FALSE(std::filesystem::exists(userFolder));
        for (wxFrame* frame : frames)
            frame->Destroy();
        frames.clear();
    }
}

struct LocaleCase
{
    const char* name;
    const char* stored; // null: no "language" entry
    bool italian;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c)
{
    return out << c.name;
}

const LocaleCase localeCases[] = {
    {"italiano", "italiano", true}, {"english", "english", false},
    {"French", "French", false},    {"Italiano with a capital", "Italiano", false},
    {"no entry", nullptr, false},
};

class CommandLineLanguage : public AppGuiTest, public ::testing::WithParamInterface<LocaleCase>
{
};

// On the command-line branch the stored language picks the locale; the C library's numbers keep the point
// whatever the language, since data files and number fields are written with printf.
TEST_P(CommandLineLanguage, FollowsTheStoredLanguage)
{
    const LocaleCase& c = GetParam();
    if (c.stored)
        qem::test::writeFile(userFolder / "qem.ini", std::string("language=") + c.stored + "\n");
    const wxLocale* before = wxGetLocale();

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app().start({"qem", "/no/such/Show.qem"}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (!c.italian) {
        // A value the program does not know is named once, as other unreadable settings are; English itself
        // needs no word on the C library's locale.
        if (c.stored && std::string(c.stored) != "english") {
            const std::string word = std::string("The setting language=") + c.stored + " cannot be read";
            EXPECT_NE(said.find(word), std::string::npos) << said;
            EXPECT_EQ(said.find("cannot be read"), said.rfind("cannot be read")) << "said once: " << said;
        } else {
            EXPECT_EQ(said, "") << "English needs no word on the C library's locale";
        }
    }

    if (c.stored) {
        ASSERT_NE(wxGetLocale(), before) << "a locale is made";
        EXPECT_EQ(wxGetLocale()->GetLanguage() == wxLANGUAGE_ITALIAN, c.italian);
    } else {
        EXPECT_EQ(wxGetLocale(), before) << "no locale is made";
        EXPECT_FALSE(wxConfigBase::Get()->Exists("language"));
        EXPECT_EQ(storedLanguage(), "");
    }
    const wxString translated = wxGetTranslation("Load Exhibition");
    if (c.italian) {
        EXPECT_EQ(translated.utf8_string(), "Carica un'esposizione");
    } else if (c.stored) {
        EXPECT_EQ(translated.utf8_string(), "Load Exhibition");
    }
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", 1.5);
    EXPECT_STREQ(number, "1.50");
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineLanguage, ::testing::ValuesIn(localeCases), qem::test::CaseName());

// The player ends the process through the application: its top window goes, and the exit code is 0.
TEST_F(AppGuiTest, CloseApplicationEndsTheProcessWithExitCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* top = new wxFrame(nullptr, wxID_ANY, "player");
            new wxFrame(top, wxID_ANY, "child");
            top->Show();
            app().SetTopWindow(top);
            app().closeApplication();
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
