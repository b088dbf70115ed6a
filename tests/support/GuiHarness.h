#pragma once

// The GUI test harness: a real toolkit application on the test's own virtual X screen, with every
// toolkit assertion a test failure, its log on standard error, a home folder of its own, and screenshots
// kept as test artefacts. Modal dialogs are answered through ScriptedDialogs (ScriptedDialogs.h).

#include <filesystem>
#include <functional>
#include <string>

class wxApp;
class wxImage;
class wxWindow;

namespace qem::test {

/// Starts the GUI application once per process (later calls do nothing): HOME is a fresh temporary folder
/// (removed at exit), the XDG folders follow it, QEM_USER_DATA_DIR points below it, LANG is C.UTF-8 and GDK
/// draws through X11. Toolkit assertions become test failures. `instance` replaces the plain application
/// object (its OnInit is not called). Throws std::runtime_error when there is no display.
void startGuiTests(wxApp* instance = nullptr);

/// The temporary home folder of this test process.
const std::filesystem::path& testHome();

/// Lets the toolkit handle what is pending, windows paint included, for about `milliseconds`.
void pumpEvents(int milliseconds = 100);

/// Processes events until `done` holds or `milliseconds` have passed; whether it holds. For what a slow or
/// busy machine may take longer to show than a fixed wait allows.
bool pumpEventsUntil(const std::function<bool()>& done, int milliseconds = 3000);

/// Where screenshots go: $QEM_TEST_ARTEFACTS, else "test-artefacts" in the build folder.
std::filesystem::path artefactsDir();

/// Takes a screenshot of the whole screen, or of `window`'s rectangle on it, into the artefacts folder as
/// "<suite>.<test>.<name>.png" (ImageMagick's import). Returns the file; a failure to take it fails the test
/// and returns an empty path.
std::filesystem::path screenshot(const std::string& name, const wxWindow* window = nullptr);

/// Takes a picture of the X window `windowId` (a top-level window) with the window manager's frame around it,
/// when a window manager draws one, into `file` (ImageMagick's import). False when it could not be taken.
bool framedPicture(unsigned long windowId, const std::filesystem::path& file);

/// True when every pixel of the picture has the same colour (a window that drew nothing).
bool isOneColour(const wxImage& picture);

} // namespace qem::test
