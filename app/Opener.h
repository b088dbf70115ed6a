#pragma once

// Opening a document with the program the desktop associates with its type (the manuals, the license, the
// renderer's log).

#include <wx/intl.h>
#include <wx/string.h>

#include <functional>
#include <string>

class wxWindow;

namespace qem {

/// Opens `path` with its associated program and does not wait for it; false when the desktop has no program
/// for the file's type (nothing is shown then). No shell runs: the path cannot change the command.
bool openWithAssociatedProgram(const wxString& path);

/// Opens `path` as openWithAssociatedProgram does; when the desktop has no program for it, says so in a
/// message box titled `title` over `parent` (`noProgram`, or the catalogue's text when empty, followed by
/// the file's path), so that the user can open the file another way. Whether a program took the file.
bool openOrShowWhere(wxWindow* parent, const wxString& path, const wxString& title,
                     const wxString& noProgram = wxEmptyString);

/// What openWithAssociatedProgram hands paths to.
using FileOpener = std::function<bool(const wxString& path)>;

/// Replaces the desktop opener (tests record the paths instead); an empty one puts the desktop's back.
/// Returns the one replaced.
FileOpener setFileOpener(FileOpener opener);

/// The user manual in a language: the application folder `appDir` + "it/manual.pdf" for Italian, else
/// "en/manual.pdf".
wxString manualPath(const std::string& appDir, wxLanguage language);

} // namespace qem
