#include "GuiHarness.h"
#include "Process.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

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

} // namespace
