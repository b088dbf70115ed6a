/*
 * Prepares one GUI test process and lets tests wait on it and photograph it. startGuiTests sets
 * the environment up on its first call only, with the temporary home in homeFolder marking that it
 * ran, then starts the application and the PNG handler; testHome goes through it. The event pumps
 * run the toolkit's loop by time, and both picture functions let it settle before runProgram
 * spawns ImageMagick's import.
 */
#include "GuiHarness.h"

#include "GuiApplication.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

extern char** environ;

namespace qem::test {

namespace {

// A function-local static, so the folder lives until static destruction at exit; while it is
// empty, the environment has not been set.
std::unique_ptr<TempDir>& homeFolder()
{
    static std::unique_ptr<TempDir> home;
    return home;
}

// Adds a non-fatal gtest failure at the toolkit's file and line, so the test goes on running.
void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assertion \"" << condition.utf8_string() << "\" failed in " << function.utf8_string()
        << ": " << message.utf8_string();
}

std::string testName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return "outside-a-test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised names contain '/', which would make a subfolder in the screenshot path:
    // "A/B.c/0" becomes "A_B.c_0".
    for (char& ch : name)
        if (ch == '/')
            ch = '_';
    return name;
}

/// Runs a program with arguments (no shell) and waits for it; its exit code, or -1.
int runProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp looks the program up in PATH and passes on this process's environment; failing
    // to spawn gives -1.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal also gives -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

void startGuiTests(wxApp* instance)
{
    if (!homeFolder()) {
        homeFolder() = std::make_unique<TempDir>();
        const std::string home = homeFolder()->path().string();
        // Set before the toolkit starts, so that it and the program read and write below the
        // temporary folder; the XDG variables are unset so they fall back to HOME.
        setenv("HOME", home.c_str(), 1);
        for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(xdg);
        setenv("QEM_USER_DATA_DIR", (home + "/qem-user-data").c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL and LANGUAGE would override LANG, so they are cleared.
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
        setenv("GDK_BACKEND", "x11", 1);
        // No desktop session under the virtual server: GTK keeps its settings in memory and looks for no
        // accessibility bus.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        wxSetAssertHandler(failOnAssert);
    }
    // When this throws, the environment and home stay set, so a later call goes straight to
    // another start attempt.
    startGuiApplication(instance);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

const std::filesystem::path& testHome()
{
    startGuiTests();
    return homeFolder()->path();
}

void pumpEvents(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // A do-while loop, so even a zero wait runs one pass; each pass sleeps about 5 ms.
    do {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

bool pumpEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // done is checked before the deadline, so a condition that holds at the last moment still
    // counts as true.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pumpEvents(10);
    }
    return true;
}

std::filesystem::path artefactsDir()
{
    const char* dir = std::getenv("QEM_TEST_ARTEFACTS");
    // An empty variable counts as unset.
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(QEM_TEST_ARTEFACTS_DIR);
}

std::filesystem::path screenshot(const std::string& name, const wxWindow* window)
{
    pumpEvents(200);
    std::error_code error;
    std::filesystem::create_directories(artefactsDir(), error);
    const std::filesystem::path file = artefactsDir() / (testName() + "." + name + ".png");
    std::vector<std::string> command = {"import", "-window", "root"};
    if (window) {
        const wxRect rect = window->GetScreenRect();
        command.push_back("-crop");
        // import's crop geometry is WIDTHxHEIGHT+X+Y in screen pixels, for example
        // "300x200+10+20"; +repage drops the leftover offset from the PNG.
        command.push_back(std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                          std::to_string(rect.x) + "+" + std::to_string(rect.y));
        command.push_back("+repage");
    }
    command.push_back(file.string());
    if (runProgram(command) != 0) {
        ADD_FAILURE() << "the screenshot " << file << " could not be taken (is ImageMagick installed?)";
        return {};
    }
    return file;
}

bool framedPicture(unsigned long windowId, const std::filesystem::path& file)
{
    pumpEvents(200);
    // -frame takes in the window manager's decoration.
    return runProgram({"import", "-window", std::to_string(windowId), "-frame", file.string()}) == 0;
}

bool isOneColour(const wxImage& picture)
{
    const unsigned char* pixels = picture.GetData();
    // GetData holds RGB only, with alpha kept apart, so each pixel is three bytes and alpha is
    // never compared; long keeps the count from overflowing int. Pictures of zero or one pixel
    // count as one colour.
    const long count = long(picture.GetWidth()) * picture.GetHeight();
    for (long i = 1; i < count; ++i)
        if (pixels[3 * i] != pixels[0] || pixels[3 * i + 1] != pixels[1] || pixels[3 * i + 2] != pixels[2])
            return false;
    return true;
}

} // namespace qem::test
