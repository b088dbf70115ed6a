#pragma once

// What the display tests of the 3-D front ends share: the program's folder for a run, a close listener that
// comes back, the renderer's configuration accepted at once, and the window's picture.

#include "Listener.h"
#include "RenderOgre.h"
#include "TempDir.h"

#include <OgreImage.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Ogre {
class RenderWindow;
}

namespace qem::test {

/// An application folder of its own for one run: the build's plug-in and resource lists, media and stop
/// templates linked in, and a copy of the sample exhibition, so that screenshots and logs land here.
class PlayerFolder
{
public:
    PlayerFolder();

    /// The application folder, ending with "/".
    std::string app() const { return mDir.path().string() + "/"; }
    /// The copied sample exhibition's document.
    std::filesystem::path sample() const;
    const std::filesystem::path& path() const { return mDir.path(); }

private:
    TempDir mDir;
};

/// The application as the player's owner, except that closing the application comes back.
class ReturningOwner : public ListenerClose
{
public:
    void closeApplication() override { ++closed; }
    int closed = 0;
};

/// Test fixture of a renderer run: the GUI application started (temporary home and user data folder), the
/// program's configuration open, viewer mode on, the renderer's configuration accepted at once (a window of
/// `kWindowWidth` x `kWindowHeight`, no vertical sync). A process has one renderer: a test that finds one
/// made already is skipped (CTest runs each test in a process of its own).
class RendererRunTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The user data folder, ending with "/".
    std::string userFolder() const;
};

/// A short run: a scripted input that holds Esc in the third frame, frames of 1/64 s, and the close question
/// answered yes, so that the player ends after its first few frames.
qem::PlayerOptions shortRunOptions();

constexpr unsigned kWindowWidth = 800;
constexpr unsigned kWindowHeight = 600;

/// The renderer's configuration accepted at once from now on: a window of `width` x `height`, no vertical
/// sync.
void acceptRendererConfiguration(unsigned width, unsigned height);

/// Renders the window's viewports and reads them back (RGB, top row first).
Ogre::Image grabWindow(Ogre::RenderWindow* window);
/// Whether every pixel of the image has one colour.
bool isFlat(const Ogre::Image& image);

/// Where on the window (pixels) the description panel shows a link whose address `wanted` takes (any link
/// without it): the first point of the panel, row by row, that a click would follow the link from; none
/// without such a link or without a shown panel. Links are found as the panel lays its page out, whatever
/// their colours.
std::optional<std::pair<int, int>> linkOnPanel(const std::function<bool(const std::string&)>& wanted = {});

/// Local time is UTC while it lives.
class UtcZone
{
public:
    UtcZone();
    ~UtcZone();
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    std::optional<std::string> mOld;
};

/// 14:05:09 on 3 March 2012, UTC.
inline const std::chrono::system_clock::time_point kMarch3 =
    std::chrono::system_clock::from_time_t(1330783509);

} // namespace qem::test
