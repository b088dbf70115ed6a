#pragma once

// The start of a benchmark that runs the program's windows: a user data folder of its own holding the
// renderer's configuration (so that no front end asks for one), the toolkit started on X11 and the program's
// configuration opened in that folder.

#include "Configuration.h"
#include "RendererConfig.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace qem::bench {

/// A new temporary user data folder with the renderer's configuration in it; empty when none could be made.
inline std::string freshUserFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "qem-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return {};
    std::ofstream(std::filesystem::path(folder) / "ogre.cfg")
        << "Render System=OpenGL Rendering Subsystem\n\n"
           "[OpenGL Rendering Subsystem]\nFSAA=0\nFull Screen=No\nVSync=No\n";
    return folder;
}

/// Points the program at a fresh user data folder, starts the toolkit under `programName` and opens the
/// (empty) configuration there. The folder, for the caller to remove; empty when the toolkit did not start.
inline std::string startToolkit(const char* programName)
{
    const std::string userFolder = freshUserFolder();
    setenv("QEM_USER_DATA_DIR", userFolder.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    std::string name = programName;
    char* argv[] = {name.data(), nullptr};
    if (!wxEntryStart(argc, argv))
        return {};
    wxTheApp->CallOnInit();
    qem::openConfiguration();
    return userFolder;
}

} // namespace qem::bench
