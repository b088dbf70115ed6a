// test_screen, the launcher every display test runs through: the command gets a virtual X screen of its own
// (its own display, of the size and depth the tests are written for, apart from any other run's), the run
// ends the way the command ended, and the screen never outlives the run, however it ends.

#include "CaseNames.h"
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// A run of test_screen with a shell script as its command; the script's standard input and output are
/// ours. The script says first where it runs ("<display> <its process id>") and then waits for a line.
/// `throughStarter`: test_screen is started by a shell of its own, as CTest starts it, and that shell is
/// the process signalled and waited for.
class ScreenRun
{
public:
    explicit ScreenRun(const std::string& then, bool throughStarter = false)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        for (const int end : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, end);
        const std::string script = "echo \"$DISPLAY $$\"; read go; " + then;
        // A command put in the background reads from nothing unless told: it is given the starter's input.
        const char* starter[] = {"/bin/sh",       "-c",      "exec 3<&0; \"$0\" \"$@\" <&3 & wait",
                                 QEM_TEST_SCREEN, "/bin/sh", "-c",
                                 script.c_str(),  nullptr};
        const char* direct[] = {QEM_TEST_SCREEN, "/bin/sh", "-c", script.c_str(), nullptr};
        const char** argv = throughStarter ? starter : direct;
        if (posix_spawn(&mLauncher, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            mLauncher = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        mIn = in[1];
        mOut = out[0];
        if (!mLauncher)
            return;
        std::istringstream words(readLine(std::chrono::seconds(30)));
        words >> display >> command;
    }

    ~ScreenRun()
    {
        if (mLauncher && !mEnded) {
            kill(mLauncher, SIGKILL);
            waitpid(mLauncher, nullptr, 0);
        }
        close(mIn);
        close(mOut);
    }

    /// Lets the script go on past its wait.
    void go()
    {
        // A command that ended already has closed its end: no SIGPIPE for the test.
        const auto previous = ::signal(SIGPIPE, SIG_IGN);
        (void)!write(mIn, "go\n", 3);
        ::signal(SIGPIPE, previous);
    }

    void send(int number) { kill(mLauncher, number); }

    /// The launcher's status once it has ended.
    int status()
    {
        int status = 0;
        waitpid(mLauncher, &status, 0);
        mEnded = true;
        return status;
    }

    std::string display; ///< the command's DISPLAY
    pid_t command = 0;   ///< the command's process

private:
    std::string readLine(std::chrono::seconds wait)
    {
        std::string line;
        const auto deadline = Clock::now() + wait;
        char c = 0;
        while (Clock::now() < deadline) {
            pollfd ready{mOut, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                if (read(mOut, &c, 1) != 1 || c == '\n')
                    break;
                line += c;
            }
        }
        return line;
    }

    pid_t mLauncher = 0;
    bool mEnded = false;
    int mIn = -1;
    int mOut = -1;
};

struct Screen
{
    bool opened = false;
    int width = 0;
    int height = 0;
    int depth = 0;
};

Screen screenOf(const std::string& display)
{
    Screen screen;
    if (Display* shown = XOpenDisplay(display.c_str())) {
        screen = {true, DisplayWidth(shown, DefaultScreen(shown)), DisplayHeight(shown, DefaultScreen(shown)),
                  DefaultDepth(shown, DefaultScreen(shown))};
        XCloseDisplay(shown);
    }
    return screen;
}

/// What /proc says of a process: its name, its state and its parent.
struct ProcessStat
{
    std::string name;
    char state = 0;
    pid_t parent = 0;
};

ProcessStat statOf(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(file, line);
    ProcessStat stat;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return stat;
    stat.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    rest >> stat.state >> stat.parent;
    return stat;
}

/// The X server started for `command`: the Xvfb its launcher (its parent) started beside it; 0 when none.
pid_t serverBeside(pid_t command)
{
    const pid_t launcher = statOf(command).parent;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t process = std::stoi(name);
        const ProcessStat stat = statOf(process);
        if (launcher > 0 && stat.parent == launcher && stat.name == "Xvfb")
            return process;
    }
    return 0;
}

/// Whether the process has ended (an ended process not yet reaped by whoever took it over counts as ended).
bool ended(pid_t process)
{
    if (kill(process, 0) != 0)
        return errno == ESRCH;
    return statOf(process).state == 'Z';
}

/// Waits up to ten seconds for `gone` to hold.
template <typename Gone> bool within(Gone gone)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!gone()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(TestScreen, EachRunHasAScreenOfItsOwnAsTheTestsExpect)
{
    ScreenRun first("exit 0");
    ScreenRun second("exit 0");
    ASSERT_FALSE(first.display.empty()) << "the first command did not start on a screen";
    ASSERT_FALSE(second.display.empty()) << "the second command did not start on a screen";
    EXPECT_NE(first.display, second.display) << "two runs at once share a screen";
    const char* outer = std::getenv("DISPLAY");
    EXPECT_NE(first.display, outer ? outer : "") << "the command runs on the caller's screen";
    for (const ScreenRun* run : {&first, &second}) {
        const Screen screen = screenOf(run->display);
        ASSERT_TRUE(screen.opened) << run->display;
        EXPECT_EQ(screen.width, 1280);
        EXPECT_EQ(screen.height, 1024);
        EXPECT_EQ(screen.depth, 24);
    }
    first.go();
    second.go();
    EXPECT_EQ(first.status(), 0);
    EXPECT_EQ(second.status(), 0);
}

struct Ending
{
    const char* name;
    const char* then;    ///< what the command does once told to go on
    int launcherSignal;  ///< what the launcher is sent instead (0: nothing)
    bool exits;          ///< whether the launcher exits (else it ends by a signal)
    int code;            ///< its exit status or the signal that ends it
    bool throughStarter; ///< the signal goes to the process that started the launcher, not to the launcher
};

void PrintTo(const Ending& c, std::ostream* out)
{
    *out << c.name;
}

// CTest ends a test that runs too long by killing it; Ctrl+C and a stopped run send SIGINT or SIGTERM; CTest
// itself may be killed alone (a cancelled job), its tests left running. The launcher, or whoever started it,
// is signalled while the command still waits.
const Ending kEndings[] = {
    {"CommandExits", "exit 3", 0, true, 3, false},
    {"CommandCrashes", "kill -SEGV $$", 0, false, SIGSEGV, false},
    {"LauncherStopped", "exit 0", SIGTERM, false, SIGTERM, false},
    {"LauncherKilled", "exit 0", SIGKILL, false, SIGKILL, false},
    {"StarterKilled", "exit 0", SIGKILL, false, SIGKILL, true},
};

class TestScreenEnding : public ::testing::TestWithParam<Ending>
{
};

TEST_P(TestScreenEnding, EndsAsTheCommandEndedAndTakesTheScreenWithIt)
{
    const Ending& c = GetParam();
    ScreenRun run(c.then, c.throughStarter);
    ASSERT_FALSE(run.display.empty()) << "the command did not start on a screen";
    ASSERT_TRUE(screenOf(run.display).opened);
    // The screen is watched through its server's process, not by opening it: a server that goes while the
    // test speaks to it ends the test (the X library's way), and once gone another run may take its number.
    const pid_t server = serverBeside(run.command);
    ASSERT_GT(server, 0) << "no server beside the command";
    if (c.launcherSignal)
        run.send(c.launcherSignal);
    else
        run.go();
    const int status = run.status();
    if (c.exits) {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.code);
    }
    EXPECT_TRUE(within([&] { return ended(run.command); })) << "the command outlived the run";
    EXPECT_TRUE(within([&] { return ended(server); })) << "the screen outlived the run";
}

INSTANTIATE_TEST_SUITE_P(Table, TestScreenEnding, ::testing::ValuesIn(kEndings), qem::test::CaseName());

TEST(TestScreen, SaysSoWhenTheServerCannotStart)
{
    const qem::test::CommandOutcome outcome =
        qem::test::runShell(std::string("PATH=/nonexistent ") + QEM_TEST_SCREEN + " /bin/true");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("Xvfb"), std::string::npos) << outcome.output;
}

} // namespace
