// The renderer's own configuration dialog, as a user's first start of the player shows it: all of it lies in
// its window, its Accept button among it (the dialog places its parts for a small font; the program gives it
// one).

#include "GuiHarness.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include "FrontEnds.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace {

/// Every window below `window`, with its rectangle in `window`'s pixels.
void collectBelow(Display* display, Window window, int x, int y, std::vector<XRectangle>& found)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            found.push_back({short(x + attributes.x), short(y + attributes.y),
                             (unsigned short)attributes.width, (unsigned short)attributes.height});
            collectBelow(display, children[i], x + attributes.x, y + attributes.y, found);
        }
    }
    if (children)
        XFree(children);
}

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

    Display* display = XOpenDisplay(nullptr);
    std::vector<XRectangle> parts;
    collectBelow(display, Window(dialog->id), 0, 0, parts);
    XCloseDisplay(display);
    ASSERT_GT(parts.size(), 10u) << "the dialog's labels, menus and buttons";
    for (const XRectangle& part : parts) {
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
