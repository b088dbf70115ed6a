#pragma once

// Where the file and folder dialogs start: in the folder the author last chose something in, in any of them
// (the home folder at first), also after a restart: the folder is kept in the settings file as
// "lastFolder". Never in the program's own folder, nor in the toolkit's list of recent files, where a path
// typed in cannot be confirmed.

#include <wx/string.h>

namespace qem {

/// The folder a file or folder dialog starts in: the last one remembered that still exists, or else the home
/// folder.
wxString startFolder();

/// Remembers where the author chose `path`: its folder for a file, `path` itself for a folder (`isFolder`),
/// and writes it to the settings file when it is not the folder the file holds already. Nothing for an empty
/// path.
void rememberChoice(const wxString& path, bool isFolder);

} // namespace qem
