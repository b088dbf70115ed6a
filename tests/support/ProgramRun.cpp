/*
 * Starts the program under test as a child process with a home of its own, watches it, and finds
 * and pictures its windows through the X server. A ProgramRun owns its child. poll reaps it
 * without blocking, the wait methods poll until it ends or a deadline passes, and the destructor
 * terminates and reaps it if it is still running. Each window helper opens its own display
 * connection and closes it before returning.
 */
#include "ProgramRun.h"

#include "GuiHarness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace qem::test {

namespace {

std::optional<WindowOnScreen> findBelow(Display* display, Window window, const std::string& title)
{
    XTextProperty text;
    // A window matches only on its exact WM name and only when viewable; a matching name on an
    // unmapped window still lets the search go on into its children.
    if (XGetWMName(display, window, &text) && text.value) {
        const bool same = title == reinterpret_cast<const char*>(text.value);
        XFree(text.value);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            int x = 0, y = 0;
            Window child;
            // Translating the origin to the root window gives screen coordinates, however deeply
            // the window is nested.
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            return WindowOnScreen{x, y, attributes.width, attributes.height, window};
        }
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<WindowOnScreen> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        // Depth first: the first match in tree order wins and ends the loop.
        for (unsigned i = 0; i < count && !found; ++i)
            found = findBelow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

std::optional<WindowOnScreen> findMappedWindow(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<WindowOnScreen> found = findBelow(display, DefaultRootWindow(display), title);
    XCloseDisplay(display);
    return found;
}

namespace {

void collectParts(Display* display, Window window, int x, int y, std::vector<WindowPart>& parts)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            // Each child's position is relative to its parent, so the offsets add up to
            // coordinates relative to the window passed to windowParts; unmapped children and
            // everything below them are skipped.
            parts.push_back({x + attributes.x, y + attributes.y, attributes.width, attributes.height});
            collectParts(display, children[i], x + attributes.x, y + attributes.y, parts);
        }
    }
    if (children)
        XFree(children);
}

} // namespace

std::vector<WindowPart> windowParts(unsigned long window)
{
    std::vector<WindowPart> parts;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return parts;
    collectParts(display, Window(window), 0, 0, parts);
    XCloseDisplay(display);
    return parts;
}

std::optional<WindowPicture> paintedWindow(const std::string& title, const std::string& name, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::optional<WindowPicture> shown;
    do {
        // The wait comes before every shot, so even a deadline of zero takes one picture half a
        // second after the call.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::optional<WindowOnScreen> window = findMappedWindow(title);
        if (!window)
            return std::nullopt;
        const std::filesystem::path shot = screenshot(name);
        wxImage screen;
        if (shot.empty() || !screen.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) {
            ADD_FAILURE() << "the screenshot " << shot << " does not load";
            return std::nullopt;
        }
        // Clipped to the screen so that a window lying partly off screen does not ask GetSubImage
        // for pixels beyond the image.
        const wxRect rect = wxRect(window->x, window->y, window->width, window->height)
                                .Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
        shown = WindowPicture{*window, screen.GetSubImage(rect)};
    } while (isOneColour(shown->picture) && std::chrono::steady_clock::now() < deadline);
    return shown;
}

ProgramRun::ProgramRun(const std::string& program, const std::filesystem::path& home,
                       const std::vector<std::string>& arguments, const std::filesystem::path& errors,
                       bool fileModesHold)
{
    // The child gets `home` as HOME, with QEM_USER_DATA_DIR and every XDG_ variable removed; every
    // other inherited variable passes through.
    std::vector<std::string> environment = {"HOME=" + home.string()};
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("HOME=", 0) != 0 && variable.rfind("QEM_USER_DATA_DIR=", 0) != 0 &&
            variable.rfind("XDG_", 0) != 0)
            environment.push_back(variable);
    }
    // envp and argv point into environment and words, so those vectors must outlive the spawn
    // below.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (fileModesHold) {
        // Only what is safe between fork and exec: the capabilities that pass over file modes leave the
        // child's bounding set, so the program it becomes never has them.
        const int errorsFile =
            errors.empty() ? -1 : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The errors file is opened before the fork so the child only needs dup2; O_CLOEXEC closes
        // the original descriptor at exec, while the dup2 copy on stderr stays open.
        mChild = fork();
        if (mChild == 0) {
            prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
            if (errorsFile >= 0)
                dup2(errorsFile, STDERR_FILENO);
            execve(program.c_str(), argv.data(), envp.data());
            // Reached only when execve fails; _exit skips the atexit handlers and stdio buffers of
            // the copied parent.
            _exit(127);
        }
        if (errorsFile >= 0)
            close(errorsFile);
        if (mChild < 0) {
            ADD_FAILURE() << "cannot start " << program;
            // With mChild at 0 and mEnded set, the destructor neither signals nor waits; kill with
            // pid 0 would signal the whole process group.
            mChild = 0;
            mEnded = true;
        }
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Neither execve nor posix_spawn searches PATH, so `program` must be a path to the file.
    if (posix_spawn(&mChild, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        mChild = 0;
        mEnded = true;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ProgramRun::~ProgramRun()
{
    if (!mEnded) {
        // SIGTERM followed by a blocking waitpid, so the child is reaped before the object goes.
        kill(mChild, SIGTERM);
        waitpid(mChild, &mStatus, 0);
    }
}

bool ProgramRun::poll()
{
    // waitpid with WNOHANG returns the pid only once the child has ended, filling mStatus; after
    // that, mEnded keeps poll from waiting on a pid already reaped.
    if (!mEnded && waitpid(mChild, &mStatus, WNOHANG) == mChild)
        mEnded = true;
    return mEnded;
}

std::optional<WindowOnScreen> ProgramRun::waitForWindow(const std::string& title, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!poll() && std::chrono::steady_clock::now() < deadline) {
        if (std::optional<WindowOnScreen> window = findMappedWindow(title))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

bool ProgramRun::waitForEnd(int seconds, const std::string& watched, bool* seen)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!poll() && std::chrono::steady_clock::now() < deadline) {
        // seen is only ever set, never cleared, so a window mapped at any check stays recorded; a
        // window that appears and goes between two checks 50 ms apart can be missed.
        if (seen && !watched.empty() && findMappedWindow(watched))
            *seen = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return mEnded;
}

} // namespace qem::test
