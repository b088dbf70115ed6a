// test_screen: runs one command on a virtual X screen of its own, and ends the screen with it.
//
//     test_screen <command> [<argument>...]
//
// CTest starts every display test through it, so that tests that click on the screen or take pictures of it
// can run side by side: no other test's windows cover theirs, and each window manager a test starts has a
// screen to itself. The screen is an Xvfb of the size and depth the tests are written for, on a display
// number the server finds free itself (several of these run at once, beside other servers on the machine).
// The command sees it in DISPLAY; the screen ends when the command ends, and with it when the command is
// stopped, crashes or this launcher is killed; the command is stopped when whoever started the launcher
// ends. The command's exit status (or the signal that ended it) is passed on, so CTest reports a crash as a
// crash.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* kScreen = "1280x1024x24";
constexpr int kServerStartSeconds = 30;
constexpr int kServerEndSeconds = 5;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "test_screen: %s\n", message.c_str());
    std::exit(1);
}

/// In a child just forked from `parent`: the child gets `ending` when the parent ends, however it ends.
void endWithParent(pid_t parent, int ending)
{
    prctl(PR_SET_PDEATHSIG, ending);
    if (getppid() != parent) // the parent ended before the request took hold
        _exit(127);
}

/// A file for the server's messages, gone from the folder at once: read back only when the server fails.
int messageFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/test_screen.XXXXXX";
    const int file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0)
        fail("cannot make a file for the X server's messages in " + name + ": " + std::strerror(errno));
    unlink(name.c_str());
    return file;
}

std::string messagesOf(int file)
{
    std::string text;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t got; (got = pread(file, buffer, sizeof buffer, at)) > 0; at += got)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

/// Starts Xvfb on a free display, with the signal mask `signals`; returns its process and writes the
/// display's number to `display`.
pid_t startServer(int messages, const sigset_t& signals, std::string& display)
{
    int numbers[2];
    if (pipe(numbers) != 0)
        fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    fcntl(numbers[0], F_SETFD, FD_CLOEXEC);
    const pid_t self = getpid();
    const pid_t server = fork();
    if (server < 0)
        fail(std::string("cannot start the X server: ") + std::strerror(errno));
    if (server == 0) {
        endWithParent(self, SIGTERM);
        sigprocmask(SIG_SETMASK, &signals, nullptr);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, STDIN_FILENO);
        dup2(none, STDOUT_FILENO);
        dup2(messages, STDERR_FILENO);
        const std::string fd = std::to_string(numbers[1]);
        // -noreset: the server would otherwise reset whenever its last client leaves, and a client that
        // connects during the reset (the test's screenshot tool, the program it starts) fails to open it.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", kScreen, "-noreset", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        std::fprintf(stderr, "cannot run Xvfb: %s (scripts/setup.sh installs it)\n", std::strerror(errno));
        _exit(127);
    }
    close(numbers[1]);
    // The server writes the number once it accepts clients; it closes the pipe unwritten when it fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kServerStartSeconds);
    std::string written;
    while (written.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{numbers[0], POLLIN, 0};
        const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[32];
        const ssize_t got = polled > 0 ? read(numbers[0], buffer, sizeof buffer) : 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
            fail(std::string(polled == 0 ? "the virtual X server did not start within " +
                                               std::to_string(kServerStartSeconds) + " s"
                                         : "the virtual X server did not start") +
                 "; its messages:\n" + messagesOf(messages));
        }
        written.append(buffer, static_cast<size_t>(got));
    }
    close(numbers[0]);
    display = ":" + written.substr(0, written.find('\n'));
    return server;
}

/// Ends the server and waits until it has gone (it removes its lock and socket on the way).
void endServer(pid_t server)
{
    kill(server, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kServerEndSeconds);
    while (waitpid(server, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Ends this process the way the command ended: with its exit status, or by the signal that ended it.
[[noreturn]] void endAs(int status)
{
    if (WIFEXITED(status))
        std::exit(WEXITSTATUS(status));
    const int ending = WTERMSIG(status);
    // The command's crash is reported, not this process's: no core file of the launcher.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    ::signal(ending, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, ending);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(ending);
    std::exit(128 + ending);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr,
                     "usage: test_screen <command> [<argument>...]\n"
                     "Runs the command on a virtual X screen (Xvfb, %s) of its own, ended with it.\n",
                     kScreen);
        return argc < 2 ? 2 : 0;
    }

    // Signals that end the run are taken in turn below and passed on to the command, so that the screen
    // always outlives it and is ended after it.
    sigset_t handled, previous;
    sigemptyset(&handled);
    for (const int taken : {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&handled, taken);
    sigprocmask(SIG_BLOCK, &handled, &previous);
    // CTest stopped or killed on its own (a cancelled job, a run timed out as a whole) leaves the tests it
    // started running: the run is stopped with it, as on Ctrl+C, rather than holding a screen until the test
    // ends, or for ever when the test hangs.
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != starter)
        fail("whoever started the run has ended");

    const int messages = messageFile();
    std::string display;
    const pid_t server = startServer(messages, previous, display);

    const pid_t self = getpid();
    const pid_t command = fork();
    if (command < 0) {
        endServer(server);
        fail(std::string("cannot start the command: ") + std::strerror(errno));
    }
    if (command == 0) {
        endWithParent(self, SIGTERM);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        setenv("DISPLAY", display.c_str(), 1);
        // The toolkit on this screen, never on a desktop session the caller may have.
        setenv("GDK_BACKEND", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        // Mesa's software renderer draws small targets fastest in the calling thread, and several tests
        // render at once: one thread each unless the caller says otherwise.
        setenv("LP_NUM_THREADS", "0", 0);
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "test_screen: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    int status = 0;
    bool serverRunning = true;
    for (bool running = true; running;) {
        siginfo_t info;
        const int taken = sigwaitinfo(&handled, &info);
        if (taken < 0)
            continue;
        if (taken != SIGCHLD) {
            kill(command, taken);
            continue;
        }
        // Reaps whatever ended: the command, or the server before it (the command then fails by itself).
        int ending = 0;
        for (pid_t ended; (ended = waitpid(-1, &ending, WNOHANG)) > 0;) {
            if (ended == command) {
                status = ending;
                running = false;
            } else if (ended == server) {
                serverRunning = false;
            }
        }
    }
    if (serverRunning)
        endServer(server);
    else
        std::fprintf(stderr, "test_screen: the virtual X server ended before the command; its messages:\n%s",
                     messagesOf(messages).c_str());
    endAs(status);
}
