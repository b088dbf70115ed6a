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

#include <chrono>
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
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // let it paint
        const std::filesystem::path shot = qem::test::screenshot("start dialog");
        wxImage screen;
        ASSERT_TRUE(screen.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
        const wxImage window =
            screen.GetSubImage(wxRect(dialog->x, dialog->y, dialog->width, dialog->height));
        EXPECT_FALSE(qem::test::isOneColour(window));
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
    /// Nothing but the program's own words came on standard error, and no box of the toolkit.
    void expectNoToolkitBox(qem::test::ProgramRun& program)
    {
        EXPECT_FALSE(qem::test::findMappedWindow("Qem Error"));
        const std::string said = qem::test::readFile(errors / "errors.txt");
        EXPECT_EQ(said.find("couldn't be created"), std::string::npos) << said;
        EXPECT_EQ(said.find("Unhandled"), std::string::npos) << said;
        EXPECT_FALSE(program.ended()) << said;
    }

    qem::test::TempDir home;
    qem::test::TempDir errors;
};

// A home folder that cannot be written and no data folder yet: the player opens the sample.
TEST_F(UnwritableDataFolder, ThePlayerOpensTheSampleWithAHomeThatCannotBeWritten)
{
    readOnly(home.path());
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
    qem::test::pumpEvents(1500);
    wxImage screen;
    ASSERT_TRUE(screen.LoadFile(qem::test::screenshot("player with a home that cannot be written").string(),
                                wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(qem::test::isOneColour(
        screen.GetSubImage(wxRect(player->x, player->y, player->width, player->height))));
    expectNoToolkitBox(*program);
    EXPECT_FALSE(fs::exists(home / ".local"));
}

// A data folder with the user's settings and the renderer's configuration, read-only: the viewer reads them
// ("browser", the saved configuration) and opens the sample; the files stay as they were.
TEST_F(UnwritableDataFolder, TheViewerOpensTheSampleWithAReadOnlyDataFolder)
{
    fs::create_directories(data());
    fs::copy_file(qem::test::fixturesDir() / "editor" / "ogre.cfg", data() / "ogre.cfg");
    ASSERT_TRUE(qem::test::writeFile(data() / "qem.ini", "browser=1\n"));
    readOnly(data());
    auto program = run({qem::sampleExhibitionPath(qem::applicationDir())});
    ASSERT_NO_FATAL_FAILURE(answerTheMessage(*program));
    const std::optional<qem::test::WindowOnScreen> viewer = waitForWide(*program, "QEM", 700, 40);
    ASSERT_TRUE(viewer) << (program->ended() ? "the program ended" : "the viewer did not come up");
    qem::test::pumpEvents(1500);
    qem::test::screenshot("viewer with a read-only data folder");
    expectNoToolkitBox(*program);
    EXPECT_EQ(qem::test::readFile(data() / "qem.ini"), "browser=1\n");
    EXPECT_FALSE(fs::exists(data() / "Ogre.log"));
}

// The start dialog comes up for the editor as for anything else, with no box before it.
TEST_F(UnwritableDataFolder, TheStartDialogComesUpWithAHomeThatCannotBeWritten)
{
    readOnly(home.path());
    auto program = run({});
    ASSERT_TRUE(program->waitForWindow("WELCOME TO QEM", 40))
        << (program->ended() ? "the program ended" : "the start dialog did not come up");
    qem::test::pumpEvents(500);
    expectNoToolkitBox(*program);
    EXPECT_FALSE(qem::test::findMappedWindow("QEM")) << "said once the language is chosen";
}

} // namespace
