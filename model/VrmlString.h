#pragma once

#include <string>
#include <string_view>

namespace qem {

/// `text` as one VRML97 string value (also an X3D MFString value): in double quotes, with every backslash and
/// double quote escaped by a backslash, so a name can neither end the string early nor add nodes to the
/// scene.
std::string vrmlString(std::string_view text);

} // namespace qem
