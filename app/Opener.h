#pragma once

// Opening a document with the program the desktop associates with its type (the manuals, the license, the
// renderer's log).

#include <wx/intl.h>
#include <wx/string.h>

#include <functional>
#include <string>

namespace qem {

/// Opens `path` with its associated program and does not wait for it; false when the desktop has no program
/// for the file's type (nothing is shown then). No shell runs: the path cannot change the command.
bool openWithAssociatedProgram(const wxString& path);

/// What openWithAssociatedProgram hands paths to.
using FileOpener = std::function<bool(const wxString& path)>;

/// Replaces the desktop opener (tests record the paths instead); an empty one puts the desktop's back.
/// Returns the one replaced.
FileOpener setFileOpener(FileOpener opener);

/// The user manual in a language: the application folder `appDir` + "it/manual.pdf" for Italian, else
/// "en/manual.pdf".
wxString manualPath(const std::string& appDir, wxLanguage language);

} // namespace qem
