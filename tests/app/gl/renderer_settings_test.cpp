// The renderer's own configuration dialog, as a user's first start of the player shows it: all of it lies in
// its window, its Accept button among it (the dialog places its parts for a small font; the program gives it
// one).

#include "GuiHarness.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include "FrontEnds.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RendererSettings, TheWholeDialogLiesInItsWindow)
{
    qem::test::startGuiTests();
    const qem::test::TempDir home; // a first start: no saved configuration, the player asks for one
    qem::test::ProgramRun program(qem::applicationDir() + "qem", home.path(),
                                  {qem::sampleExhibitionPath(qem::applicationDir())});
    const std::optional<qem::test::WindowOnScreen> dialog = program.waitForWindow("Rendering Settings", 40);
    ASSERT_TRUE(dialog) << "the dialog did not come up";
    qem::test::pumpEvents(500); // its parts laid out
    qem::test::screenshot("renderer settings");

    const std::vector<qem::test::WindowPart> parts = qem::test::windowParts(dialog->id);
    ASSERT_GT(parts.size(), 10u) << "the dialog's labels, menus and buttons";
    for (const qem::test::WindowPart& part : parts) {
        EXPECT_GE(part.x, 0);
        EXPECT_GE(part.y, 0);
        EXPECT_LE(part.x + part.width, dialog->width)
            << "a part " << part.width << " wide at " << part.x << " runs past the right edge";
        EXPECT_LE(part.y + part.height, dialog->height);
    }
}

// A configuration saved for another renderer (an option this one does not have) and an Italian interface:
// the dialog comes up all the same, instead of the program ending, and the terminal hears nothing of the X
// toolkit's fonts.
TEST(RendererSettings, ComesUpOverAConfigurationItCannotUseAndInItalianQuietly)
{
    qem::test::startGuiTests();
    const qem::test::TempDir home;
    const std::filesystem::path data = home / ".local" / "share" / "qem";
    ASSERT_TRUE(qem::test::writeFile(data / "ogre.cfg", "Render System=OpenGL Rendering Subsystem\n\n"
                                                        "[OpenGL Rendering Subsystem]\nColour Depth=24\n"
                                                        "Full Screen=No\nVideo Mode=1024 x 768\n"));
    ASSERT_TRUE(qem::test::writeFile(data / "qem.ini", "language=italiano\n"));
    qem::test::ProgramRun program(qem::applicationDir() + "qem", home.path(),
                                  {qem::sampleExhibitionPath(qem::applicationDir())}, home / "errors.txt");
    ASSERT_TRUE(program.waitForWindow("Rendering Settings", 40)) << "the dialog did not come up";
    qem::test::pumpEvents(500);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(qem::test::readFile(home / "errors.txt").find("Missing charsets"), std::string::npos)
        << qem::test::readFile(home / "errors.txt");
}

} // namespace
