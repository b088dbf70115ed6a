#pragma once

// Texts of material scripts for the tests of what the renderer's script compiler is handed.

#include <cstddef>
#include <string>

namespace qem::test {

/// `levels` objects ("material m0 {", "material m1 {", ...) nested one in another, each opening on a line of
/// its own, then the braces that close them all on one line.
inline std::string nestedScriptObjects(std::size_t levels)
{
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
        text += "material m" + std::to_string(i) + " {\n";
    return text + std::string(levels, '}') + "\n";
}

} // namespace qem::test
