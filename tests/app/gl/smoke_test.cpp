#include "GuiHarness.h"
#include "Process.h"
#include "ProgramRun.h"
#include "ServerInput.h"
#include "TempDir.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/image.h>

#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The built program, started with nothing but a fresh home folder, greets a new user: its start dialog
// comes up on the screen with the sample question's title, and the user's data folder is made.
TEST(BuiltProgram, GreetsANewUserWithTheStartDialog)
{
    qem::test::startGuiTests();
    const qem::test::TempDir home;
    qem::test::ProgramRun program(qem::applicationDir() + "qem", home.path());
    const std::optional<qem::test::WindowOnScreen> dialog = program.waitForWindow("WELCOME TO QEM", 20);

    if (dialog) {
        const std::optional<qem::test::WindowPicture> shown =
            qem::test::paintedWindow("WELCOME TO QEM", "start dialog");
        ASSERT_TRUE(shown) << "the start dialog went away";
        EXPECT_FALSE(qem::test::isOneColour(shown->picture));
        EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/qem"));
    }
    ASSERT_FALSE(program.ended()) << "the program ended before its start dialog came up";
    ASSERT_TRUE(dialog) << "no window titled \"WELCOME TO QEM\" came up";
}

// Under a window manager, which places a new window by its own rule unless the program moves it, the start
// dialog stands in the middle of the screen, on the first run and on later ones.
TEST(BuiltProgram, OpensItsStartDialogInTheMiddleOfTheScreen)
{
    qem::test::startGuiTests();
    const qem::test::WindowManager manager;
    const qem::test::TempDir home;
    for (const char* title : {"WELCOME TO QEM", "SELECT THE APPLICATION"}) {
        SCOPED_TRACE(title);
        qem::test::ProgramRun program(qem::applicationDir() + "qem", home.path());
        std::optional<qem::test::WindowOnScreen> dialog = program.waitForWindow(title, 20);
        ASSERT_TRUE(dialog) << "no window titled " << title << " came up";
        std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // let it settle where it goes
        dialog = qem::test::findMappedWindow(title);
        ASSERT_TRUE(dialog);
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_NEAR(dialog->x + dialog->width / 2, screen.x + screen.width / 2, 30);
        EXPECT_NEAR(dialog->y + dialog->height / 2, screen.y + screen.height / 2, 30);
    }
}

/// Waits up to `seconds` for a mapped window titled `title` at least `width` pixels wide.
std::optional<qem::test::WindowOnScreen> waitForWide(qem::test::ProgramRun& program, const std::string& title,
                                                     int width, int seconds)
{
    for (int tenth = 0; tenth < seconds * 10 && !program.ended(); ++tenth) {
        if (std::optional<qem::test::WindowOnScreen> window = program.waitForWindow(title, 1);
            window && window->width >= width)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

/// Clicks the middle of the lowest, then rightmost, button-sized window inside the window `dialog`: the
/// Accept of the renderer's configuration dialog, whose every part is a window of its own.
void clickLastButton(const qem::test::WindowOnScreen& dialog)
{
    std::optional<qem::test::WindowPart> last;
    for (const qem::test::WindowPart& part : qem::test::windowParts(dialog.id))
        if (part.height < 60 && part.width < dialog.width &&
            (!last || part.y > last->y || (part.y == last->y && part.x > last->x)))
            last = part;
    ASSERT_TRUE(last) << "the dialog has no parts";
    qem::test::ServerInput input;
    input.moveTo(dialog.x + last->x + last->width / 2, dialog.y + last->y + last->height / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    input.click();
}

/// Answers the message box `box` as a person at the keyboard would: the pointer over it, then Return.
void answerMessage(const qem::test::WindowOnScreen& box)
{
    qem::test::ServerInput input;
    input.moveTo(box.x + box.width / 2, box.y + box.height / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    input.tap(XK_Return);
}

/// Which folder a user cannot write: the home folder, with no data folder of the program yet; or the
/// program's data folder, which holds the user's settings and the renderer's configuration.
enum class Unwritable
{
    Home,
    DataFolder
};

void PrintTo(Unwritable folder, std::ostream* out)
{
    *out << (folder == Unwritable::Home ? "Home" : "DataFolder");
}

/// What a user whose home folder, or the program's data folder in it, cannot be written meets: the program
/// says once, in its words, that settings and logs will not be kept and which folder could not be written;
/// the toolkit shows no box of its own and the program does not end.
class UnwritableDataFolder : public ::testing::Test
{
protected:
    void SetUp() override { qem::test::startGuiTests(); }
    void TearDown() override
    {
        // The test's folders go again.
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(home.path(), fs::perms::owner_all, fs::perm_options::add);
    }

    fs::path data() const { return home / ".local" / "share" / "qem"; }
    static void readOnly(const fs::path& folder)
    {
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    /// Makes `folder` unwritable; a data folder holds `settings` as "qem.ini" and a saved renderer
    /// configuration first.
    void makeUnwritable(Unwritable folder, const std::string& settings)
    {
        mUnwritable = folder;
        mSettings = settings;
        if (folder == Unwritable::Home) {
            readOnly(home.path());
            return;
        }
        fs::create_directories(data());
        fs::copy_file(qem::test::fixturesDir() / "editor" / "ogre.cfg", data() / "ogre.cfg");
        ASSERT_TRUE(qem::test::writeFile(data() / "qem.ini", settings));
        readOnly(data());
    }

    std::unique_ptr<qem::test::ProgramRun> run(const std::vector<std::string>& arguments)
    {
        return std::make_unique<qem::test::ProgramRun>(qem::applicationDir() + "qem", home.path(), arguments,
                                                       errors.path() / "errors.txt", true);
    }
    /// The program's one message about the data folder comes up, says why on standard error too, and is
    /// answered.
    void answerTheMessage(qem::test::ProgramRun& program)
    {
        const std::optional<qem::test::WindowOnScreen> box = program.waitForWindow("QEM", 40);
        ASSERT_TRUE(box) << (program.ended() ? "the program ended" : "no message came up");
        const std::string told =
            "QEM cannot write in the folder \"" + data().string() + "\": settings and logs will not be kept.";
        EXPECT_NE(qem::test::readFile(errors / "errors.txt").find(told), std::string::npos)
            << qem::test::readFile(errors / "errors.txt");
        answerMessage(*box);
    }
    /// Nothing but the program's own words came on standard error, no box of the toolkit, and nothing was
    /// written: no data folder made, the settings as they were and no log; nor did the toolkit, the renderer
    /// or the browser engine keep their caches or data in the home folder.
    void expectNoToolkitBoxAndNothingWritten(qem::test::ProgramRun& program)
    {
        EXPECT_FALSE(qem::test::findMappedWindow("Qem Error"));
        const std::string said = qem::test::readFile(errors / "errors.txt");
        EXPECT_EQ(said.find("couldn't be created"), std::string::npos) << said;
        EXPECT_EQ(said.find("Unhandled"), std::string::npos) << said;
        EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
        EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
        EXPECT_FALSE(program.ended()) << said;
        if (mUnwritable == Unwritable::Home) {
            EXPECT_FALSE(fs::exists(home / ".local"));
        } else {
            EXPECT_EQ(qem::test::readFile(data() / "qem.ini"), mSettings);
            EXPECT_FALSE(fs::exists(data() / "Ogre.log"));
            EXPECT_FALSE(fs::exists(home / ".cache")) << "caches kept in the home folder";
            EXPECT_EQ(
                std::distance(fs::directory_iterator(home / ".local" / "share"), fs::directory_iterator()), 1)
                << "data kept beside the program's";
        }
    }

    qem::test::TempDir home;
    qem::test::TempDir errors;
    /// The toolkit keeps its settings as it does on a desktop, where the harness keeps them in memory for the
    /// tests' own process: the program decides.
    struct DesktopSettings
    {
        DesktopSettings() { unsetenv("GSETTINGS_BACKEND"); }
        ~DesktopSettings() { setenv("GSETTINGS_BACKEND", "memory", 1); }
    } desktopSettings;

private:
    Unwritable mUnwritable = Unwritable::Home;
    std::string mSettings;
};

class EitherUnwritableFolder : public UnwritableDataFolder, public ::testing::WithParamInterface<Unwritable>
{
};

// The player opens the sample once its renderer's configuration is accepted, and shows it.
TEST_P(EitherUnwritableFolder, ThePlayerOpensTheSample)
{
    ASSERT_NO_FATAL_FAILURE(makeUnwritable(GetParam(), "browser=0\n"));
    auto program = run({qem::sampleExhibitionPath(qem::applicationDir())});
    ASSERT_NO_FATAL_FAILURE(answerTheMessage(*program));
    const std::optional<qem::test::WindowOnScreen> settings =
        program->waitForWindow("Rendering Settings", 40);
    ASSERT_TRUE(settings) << (program->ended() ? "the program ended"
                                               : "the renderer's dialog did not come up");
    qem::test::pumpEvents(500);
    clickLastButton(*settings);
    const std::optional<qem::test::WindowOnScreen> player = waitForWide(*program, "QEM", 640, 40);
    ASSERT_TRUE(player) << (program->ended() ? "the program ended" : "the player did not come up");
    // Its first frames take their time on a busy machine: the sample shows within 20 seconds.
    bool shown = false;
    for (int second = 0; second < 20 && !shown; ++second) {
        qem::test::pumpEvents(1000);
        wxImage screen;
        ASSERT_TRUE(screen.LoadFile(
            qem::test::screenshot("player with an unwritable " + ::testing::PrintToString(GetParam()))
                .string(),
            wxBITMAP_TYPE_PNG));
        shown = !qem::test::isOneColour(
            screen.GetSubImage(wxRect(player->x, player->y, player->width, player->height)));
    }
    EXPECT_TRUE(shown) << "the player's window stayed one colour";
    expectNoToolkitBoxAndNothingWritten(*program);
}

// The start dialog comes up for the editor as for anything else, with no box before it: the program tells of
// the folder once the language is chosen.
TEST_P(EitherUnwritableFolder, TheStartDialogComesUp)
{
    ASSERT_NO_FATAL_FAILURE(makeUnwritable(GetParam(), "language=english\n"));
    auto program = run({});
    // A data folder that is there, written by an earlier run, is no first run: the dialog does not greet.
    const std::string title = GetParam() == Unwritable::Home ? "WELCOME TO QEM" : "SELECT THE APPLICATION";
    ASSERT_TRUE(program->waitForWindow(title, 40))
        << (program->ended() ? "the program ended" : "the start dialog did not come up");
    qem::test::pumpEvents(500);
    expectNoToolkitBoxAndNothingWritten(*program);
    EXPECT_FALSE(qem::test::findMappedWindow("QEM")) << "said once the language is chosen";
}

INSTANTIATE_TEST_SUITE_P(Folders, EitherUnwritableFolder,
                         ::testing::Values(Unwritable::Home, Unwritable::DataFolder),
                         ::testing::PrintToStringParamName());

// The viewer is chosen by a stored setting, so only a data folder that holds one can start it: read-only, the
// viewer reads it ("browser", the saved configuration) and opens the sample; the files stay as they were.
TEST_F(UnwritableDataFolder, TheViewerOpensTheSampleWithAReadOnlyDataFolder)
{
    ASSERT_NO_FATAL_FAILURE(makeUnwritable(Unwritable::DataFolder, "browser=1\n"));
    auto program = run({qem::sampleExhibitionPath(qem::applicationDir())});
    ASSERT_NO_FATAL_FAILURE(answerTheMessage(*program));
    const std::optional<qem::test::WindowOnScreen> viewer = waitForWide(*program, "QEM", 700, 40);
    ASSERT_TRUE(viewer) << (program->ended() ? "the program ended" : "the viewer did not come up");
    qem::test::pumpEvents(1500);
    qem::test::screenshot("viewer with a read-only data folder");
    expectNoToolkitBoxAndNothingWritten(*program);
}

// The start dialog's file dialog with a read-only data folder, where the toolkit would keep its settings
// through the desktop's settings service and its list of recent files: it keeps them with the process and
// says nothing on standard error. Esc in it ends the program quietly, with code 0.
TEST_F(UnwritableDataFolder, TheStartsFileDialogKeepsNothingAndEscEndsQuietly)
{
    ASSERT_NO_FATAL_FAILURE(makeUnwritable(Unwritable::DataFolder, "language=english\n"));
    auto program = run({});
    const std::optional<qem::test::WindowOnScreen> start =
        program->waitForWindow("SELECT THE APPLICATION", 40);
    ASSERT_TRUE(start) << (program->ended() ? "the program ended" : "the start dialog did not come up");
    qem::test::ServerInput person;
    person.focus(start->id);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    person.tap(XK_space); // the viewer's button, which has the focus
    ASSERT_NO_FATAL_FAILURE(answerTheMessage(*program));
    const std::optional<qem::test::WindowOnScreen> files = program->waitForWindow("Load Exhibition", 40);
    ASSERT_TRUE(files) << (program->ended() ? "the program ended" : "the file dialog did not come up");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    person.focus(files->id);
    person.tap(XK_Escape);
    ASSERT_TRUE(program->waitForEnd(20)) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(program->status()) && WEXITSTATUS(program->status()) == 0) << program->status();
    const std::string said = qem::test::readFile(errors / "errors.txt");
    EXPECT_EQ(said, "qem: QEM cannot write in the folder \"" + data().string() +
                        "\": settings and logs will not be kept.\n");
    EXPECT_EQ(qem::test::readFile(data() / "qem.ini"), "language=english\n");
    EXPECT_FALSE(fs::exists(home / ".cache"));
    EXPECT_EQ(std::distance(fs::directory_iterator(home / ".local" / "share"), fs::directory_iterator()), 1);
}

} // namespace
