#include "GuiHarness.h"
#include "Process.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/image.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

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

} // namespace
