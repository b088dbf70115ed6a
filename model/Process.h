#pragma once

// Process-wide values the application object sets before any 3-D front end exists.

#include <string>

/// True when the program was started to show an exhibition in the viewer frame or the player.
extern bool viewerMode;

namespace qem {

/// The application folder (the program file's folder), ending with the path separator.
std::string applicationDir();

/// The per-user data folder (the toolkit's user data folder, made when missing), ending with the separator.
/// The environment variable QEM_USER_DATA_DIR overrides it, so tests never touch the real one.
std::string userDataDir();

} // namespace qem
