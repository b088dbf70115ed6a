#pragma once

// The program's configuration: the toolkit's file configuration on "qem.ini" in the user data folder, keys at
// the root, installed as the toolkit's global configuration so that every module reads it through
// wxConfigBase::Get(). Numbers are written in the C locale whatever the interface language.

class wxConfigBase;

namespace qem {

/// Opens "qem.ini" in the user data folder (an empty configuration when the file does not exist yet) and
/// installs it as the global configuration, deleting the one installed before. The application object calls
/// it once at start; the configuration lives until the process ends. Returns it.
wxConfigBase* openConfiguration();

} // namespace qem
