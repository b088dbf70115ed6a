#pragma once

// Process-wide values the application object sets before any 3-D front end exists.

#include <string>

/// True when the program was started to show an exhibition in the viewer frame or the player.
extern bool viewerMode;

namespace qem {

/// The application folder (the program file's folder), ending with the path separator.
std::string applicationDir();

/// The sample exhibition's document below the application folder `appFolder` (with or without its trailing
/// separator): "Samples/Sample Exhibition/Sample Exhibition.qem".
std::string sampleExhibitionPath(const std::string& appFolder);

/// The per-user data folder, made when missing, ending with the separator: the XDG data folder
/// ($XDG_DATA_HOME, else ~/.local/share) followed by the application's name (the program file's name, "qem").
/// The environment variable QEM_USER_DATA_DIR overrides it, so tests never touch the real one. A folder that
/// cannot be made is not reported here (canWriteIn tells it): the program then keeps its settings and logs
/// nowhere.
std::string userDataDir();

/// Whether the folder `folder` is there and the program may make and replace files in it.
bool canWriteIn(const std::string& folder);

/// The same folder's path, ending with the separator, without making the folder: start-up asks it first,
/// since a folder still missing marks the user's first run.
std::string userDataPath();

/// `path` as the program keeps a file or folder it is given: absolute (a relative path is taken from the
/// working folder) and canonical (links, "." and ".." resolved as far as the path exists; no trailing
/// separator). What is built from a document's path, its pages' addresses among it, then does not depend on
/// where the program was started.
std::string canonicalPath(const std::string& path);

} // namespace qem
