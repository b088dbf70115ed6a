// Opening the sample exhibition in the editor beside the player. The editor's time runs from the start of its
// frame to the end of its first frame rendered with the sample loaded (the frame's construction with the
// sample asked for, as "Yes" in the start dialog does); the player's from its start to the end of its first
// rendered frame of the same sample. Each opening runs in a process of its own, since a process holds one
// renderer; editor and player alternate, and the medians count. Target: the editor at most 1.3 times the
// player.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bin/editor_open [runs]

#include "BenchTiming.h"
#include "BenchToolkit.h"

#include "Configuration.h"
#include "FrontEnds.h"
#include "InputEvents.h"
#include "PlayerInput.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderOgre.h"
#include "RendererConfig.h"

#include <wx/app.h>
#include <wx/init.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::Samples;

constexpr int kDefaultRuns = 7;
constexpr double kTargetRatio = 1.3;

/// The player's owner: its closing comes back here instead of ending the process.
struct ReturningClose : ListenerClose
{
    void closeApplication() override {}
};

/// The editor's opening of the sample, in milliseconds; negative when it failed.
double openInEditor()
{
    viewerMode = false;
    const Clock::time_point start = Clock::now();
    auto* frame = new QEMCMS(qem::applicationDir(), true);
    const double ms = qem::bench::msSince(start);
    const bool opened = frame->exhibition != nullptr;
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return opened ? ms : -1.0;
}

/// The player's opening of the sample to the end of its first frame, in milliseconds; Escape then closes it.
double openInPlayer()
{
    viewerMode = true;
    ReturningClose owner;
    qem::PlayerOptions options;
    auto input = std::make_shared<qem::ScriptedInput>();
    input->at(1, [](qem::ScriptedInput& keys) { keys.press(qem::Key::Escape); });
    options.input = input;
    double ms = -1.0;
    const Clock::time_point start = Clock::now();
    options.afterFrame = [&](RenderOgre& player) {
        if (player.framesRendered() == 1 && player.getDocument())
            ms = qem::bench::msSince(start);
    };
    RenderOgre player(owner, qem::applicationDir(), qem::sampleExhibitionPath(qem::applicationDir()),
                      std::move(options));
    return ms;
}

/// One opening in this process: prints its milliseconds on standard output.
int child(const std::string& frontEnd)
{
    // The settings of the fresh user folder: none yet, so the editor takes its default size.
    const std::string userFolder = qem::bench::startToolkit("editor_open");
    if (userFolder.empty())
        return 1;
    const double ms = frontEnd == "editor" ? openInEditor() : openInPlayer();
    std::printf("%.1f\n", ms);
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(userFolder, ignored);
    // The renderer and the toolkit are torn down by the process's end: the figure is out.
    std::_Exit(ms < 0 ? 1 : 0);
}

/// Runs this program on one front end in a process of its own; its milliseconds, or negative.
double runChild(const std::string& self, const std::string& frontEnd)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(frontEnd.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::atof(output.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "editor") == 0 || std::strcmp(argv[1], "player") == 0))
        return child(argv[1]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    // This very program, for the openings; the toolkit, which knows the program's folder, runs only in them.
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    Samples editor, player;
    for (int run = 0; run < runs; ++run) {
        // Each front end goes first in every other round, so that a change in the machine's load falls on
        // both alike.
        const bool editorFirst = run % 2 == 0;
        for (const char* frontEnd : editorFirst ? std::vector<const char*>{"editor", "player"}
                                                : std::vector<const char*>{"player", "editor"}) {
            const double ms = runChild(self, frontEnd);
            if (ms < 0) {
                std::fprintf(stderr, "editor_open: the %s could not open the sample\n", frontEnd);
                return 1;
            }
            (std::strcmp(frontEnd, "editor") == 0 ? editor : player).add(ms);
        }
    }
    const double ratio = editor.median() / player.median();
    std::printf("Opening the sample exhibition to its first rendered frame, median of %d runs each\n", runs);
    std::printf("  editor: %8.1f ms\n", editor.median());
    std::printf("  player: %8.1f ms\n", player.median());
    std::printf("  editor / player: %.2f (target at most %.1f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");
    return 0;
}
