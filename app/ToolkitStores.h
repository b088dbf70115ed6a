#pragma once

// Where the program keeps nothing (its user data folder cannot be written, which start-up tells the user),
// the toolkit and the browser engine would still keep what is theirs in the user's folders, or say on
// standard error, again and again, that they cannot: the file dialog its settings through the desktop's
// settings service, GTK its list of recent files, the browser engine its cache and its sites' data. They keep
// them in stores that go with the process instead.

#include <string>

namespace qem {

/// Whether the program can keep anything in its user data folder `folder`: the folder can be written, or is
/// still to be made where it can be made. Makes nothing.
bool canKeepIn(const std::string& folder);

/// Called before the toolkit starts. When the user data folder cannot be kept in (canKeepIn): the toolkit's
/// settings stay in memory, and the caches and data of the toolkit and of the browser engine go to a folder
/// of the process's own in the system's temporary folder, removed when the process ends; the program's user
/// data folder stays the one it was. Nothing otherwise.
void keepToolkitStoresWithTheProcess();

} // namespace qem
