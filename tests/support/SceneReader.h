#pragma once

// The independent VRML97 and X3D reader "tovrmlx3d" (package view3dscene) over what the program exports and
// publishes, and the urls such scenes name.

#include <filesystem>
#include <string>
#include <vector>

namespace qem::test {

/// The names in every url of a VRML97 or X3D text ("url \"...\"" and "url=\"&quot;...&quot;\"").
std::vector<std::string> urlsIn(const std::string& text);
/// The file a relative url names: the url up to a "#" (a prototype's name in the file), its "%" escapes
/// decoded.
std::string fileOfUrl(const std::string& url);

/// Whether the independent VRML97 and X3D reader "tovrmlx3d" (package view3dscene) is installed.
bool haveReader();
/// What the independent reader says about `file` on its standard error: every problem it finds, and the
/// external prototypes and inlined scenes the file names are read too (its exit code is 0 either way). A
/// clean read is empty text.
std::string readerErrors(const std::filesystem::path& file);

/// Runs the independent reader on every ".wrl" and ".x3d" file in `folder`: each must read cleanly, and
/// every relative url in it must name a file in the folder.
void expectReaderAccepts(const std::filesystem::path& folder);

} // namespace qem::test
