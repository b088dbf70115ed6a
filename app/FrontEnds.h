#pragma once

// How start-up makes the program's front ends. The application object calls only these entries, so tests
// give it recording ones and start no renderer; the program's own are programFrontEnds().

// The sample exhibition's path, which start-up's sample question opens, is the model's
// (qem::sampleExhibitionPath, Process.h), where the player and the viewer reach it too.
#include "Process.h"

#include <functional>
#include <string>

class ListenerClose;
class wxWindow;

namespace qem {

struct FrontEnds
{
    /// The editor frame (application folder, load the sample exhibition): returns the frame, which becomes
    /// the top window, or null when none was made.
    using Editor = std::function<wxWindow*(const std::string& appFolder, bool sample)>;
    /// The viewer frame (application folder, file to show): returns the frame, or null when none was made.
    using Viewer = std::function<wxWindow*(const std::string& appFolder, const std::string& file)>;
    /// The full-screen player (the application as its close listener, application folder, file to show). It
    /// ends the process through `owner` and comes back only when a test's listener returns.
    using Player =
        std::function<void(ListenerClose& owner, const std::string& appFolder, const std::string& file)>;

    Editor editor;
    Viewer viewer;
    Player player;
};

/// The program's front ends; `owner` is the application object.
FrontEnds programFrontEnds(ListenerClose& owner);

} // namespace qem
