#include "GuiHarness.h"
#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/image.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

extern char** environ;
#include <vector>

namespace {

struct WindowOnScreen
{
    int x, y, width, height;
};

// The first mapped window below `window` whose name is `name`, with its place on the screen.
std::optional<WindowOnScreen> findWindow(Display* display, Window window, const std::string& name)
{
    XTextProperty text;
    if (XGetWMName(display, window, &text) && text.value) {
        const bool same = name == reinterpret_cast<const char*>(text.value);
        XFree(text.value);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
            int x = 0, y = 0;
            Window child;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            return WindowOnScreen{x, y, attributes.width, attributes.height};
        }
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<WindowOnScreen> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findWindow(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// The built program, started with nothing but a fresh home folder, greets a new user: its start dialog
// comes up on the screen with the sample question's title, and the user's data folder is made.
TEST(BuiltProgram, GreetsANewUserWithTheStartDialog)
{
    qem::test::startGuiTests();
    const qem::test::TempDir home;
    const std::string program = qem::applicationDir() + "qem";

    // The test's own environment (the display and its authority among it), with a home of its own and
    // nothing that points the user data folder elsewhere.
    std::vector<std::string> environment = {"HOME=" + home.path().string()};
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("HOME=", 0) != 0 && variable.rfind("QEM_USER_DATA_DIR=", 0) != 0 &&
            variable.rfind("XDG_", 0) != 0)
            environment.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0) << program;

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    std::optional<WindowOnScreen> dialog;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool ended = false;
    while (!dialog && !ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = waitpid(child, &status, WNOHANG) == child;
        dialog = findWindow(display, DefaultRootWindow(display), "WELCOME TO QEM");
    }
    XCloseDisplay(display);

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
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    ASSERT_FALSE(ended) << "the program ended before its start dialog came up";
    ASSERT_TRUE(dialog) << "no window titled \"WELCOME TO QEM\" came up";
}

} // namespace
