#pragma once

// The built program run as a user would run it, in a child process with a home folder of its own, and
// its windows as the X server shows them.

#include <wx/image.h>

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qem::test {

/// A mapped window on the screen.
struct WindowOnScreen
{
    int x, y, width, height;
    unsigned long id; ///< the X window
};

/// The first mapped window titled `title`, with its place on the screen; none when there is none.
std::optional<WindowOnScreen> findMappedWindow(const std::string& title);

/// A mapped window inside another, with its place there.
struct WindowPart
{
    int x, y, width, height;
};

/// Every mapped window below the X11 window `window`, parents before their children, each with its
/// rectangle in `window`'s pixels: the parts of a dialog whose controls are windows of their own.
std::vector<WindowPart> windowParts(unsigned long window);

/// A mapped window and what it shows.
struct WindowPicture
{
    WindowOnScreen window;
    wxImage picture; ///< cut from a screenshot of the whole screen
};

/// The first mapped window titled `title` and its picture, from a screenshot kept as the artefact `name`. A
/// window paints, and may still move, a while after it maps, later when the machine is busy: the window is
/// looked for and photographed again, half a second apart, until its picture shows more than one colour or
/// `seconds` have passed (the last picture then). None when no such window is mapped.
std::optional<WindowPicture> paintedWindow(const std::string& title, const std::string& name,
                                           int seconds = 15);

class ProgramRun
{
public:
    /// Starts `program` with `arguments`, in this process's environment (the display among it) but with
    /// HOME set to `home` and nothing pointing the user's data folder elsewhere, so that its configuration
    /// lies in `home`/.local/share/qem; its standard error goes to the file `errors` when one is given. Fails
    /// the test when it cannot start.
    ///
    /// With `fileModesHold`, the program's files are guarded by their modes as a user's are: a test run as
    /// root starts it without root's power to write and read past them, so that a folder without write
    /// permission cannot be written.
    ProgramRun(const std::string& program, const std::filesystem::path& home,
               const std::vector<std::string>& arguments = {}, const std::filesystem::path& errors = {},
               bool fileModesHold = false);
    /// Ends the program (SIGTERM) when it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    /// Waits up to `seconds` for a mapped window titled `title`; none when the program ended first or the
    /// time ran out.
    std::optional<WindowOnScreen> waitForWindow(const std::string& title, int seconds);
    /// Waits up to `seconds` for the program to end; whether it did. While it runs, a mapped window titled
    /// `watched` (when given) is remembered in `seen`.
    bool waitForEnd(int seconds, const std::string& watched = {}, bool* seen = nullptr);
    bool ended() const { return mEnded; }
    /// The wait status of the ended program.
    int status() const { return mStatus; }

private:
    bool poll();

    pid_t mChild = 0;
    bool mEnded = false;
    int mStatus = 0;
};

} // namespace qem::test
