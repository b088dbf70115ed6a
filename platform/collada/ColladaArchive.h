#pragma once

// Zipped COLLADA (".zae"): one archive holding the document with the pictures it shows, and usually a
// "manifest.xml" whose "dae_root" names the document. Assimp reads such an archive itself; the import reads
// the document out of it too, to check it as it checks a plain one.

#include <string>

namespace qem::collada {

/// Whether the path ends with `extension` (".zae"), in any letter case.
bool hasExtension(const std::string& path, const std::string& extension);

/// Whether the file is a zip archive (it starts with a zip entry's signature), whatever its name says.
bool isArchive(const std::string& path);

/// The COLLADA document an archive holds.
struct ArchivedDocument
{
    /// Its path inside the archive ("models/hall.dae").
    std::string name;
    std::string text;
};

/// The COLLADA document the archive at `path` holds: the one its manifest's "dae_root" names (a path inside
/// the archive, escaped as a url may be), or else its one ".dae" file. Throws std::runtime_error saying why
/// when the archive cannot be read, holds no such document, or more than one without a manifest to choose.
ArchivedDocument archivedDocument(const std::string& path);

/// The path inside the archive of the file `reference` names relative to the document `document` (a path
/// inside the archive): "models/hall.dae" and "./pictures/wall.png" give "models/pictures/wall.png".
std::string pathInArchive(const std::string& document, const std::string& reference);

} // namespace qem::collada
