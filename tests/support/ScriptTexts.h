#pragma once

// Texts of material scripts for the tests of what the renderer's script compiler is handed.

#include "TempDir.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

/// What an author's model may bring that the renderer's compiler must never be handed, as an addition to the
/// material library "Examples.material" of the fixture "import/example" (24 lines, so the addition starts on
/// line 25): what the program says of the model after naming its file, and what lies beside the library.
struct HostileLibrary
{
    std::string name;
    std::string tail;
    std::string says;
    std::function<void(const std::filesystem::path&)> beside = {};
};

inline const std::vector<HostileLibrary>& hostileLibraries()
{
    static const std::string nul(1, '\0');
    static const std::string tooDeep =
        "could not be loaded: its script \"Examples.material\" nests objects more "
        "than 64 levels deep on line 89.";
    static const std::string control = "could not be loaded: its script \"Examples.material\" holds a "
                                       "control character in a name on line 25.";
    static const std::vector<HostileLibrary> libraries = {
        {"20000 nested named objects", nestedScriptObjects(20000), tooDeep},
        {"65 nested levels", nestedScriptObjects(65), tooDeep},
        {"a NUL in an import's name", "import * from \"sub" + nul + "/x.material\"\n", control,
         [](const std::filesystem::path& folder) {
             writeFile(folder / "sub" / "x.material", "material X {}\n");
         }},
        {"a NUL in a texture's name",
         "material Painted { technique { pass { texture_unit { texture \"sub" + nul + "/x.png\" } } } }\n",
         control,
         [](const std::filesystem::path& folder) { writeFile(folder / "sub" / "x.png", "a picture"); }},
        {"an import of a folder", "import * from \"sub\"\n",
         "could not be loaded: its script \"Examples.material\" imports \"sub\", which cannot be read, on "
         "line "
         "25.",
         [](const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "sub"); }},
    };
    return libraries;
}

/// The fixture "import/example" copied to `folder` (made) with `library`'s addition and what lies beside it;
/// the scene file an author would choose. Its "robot.mesh" is the caller's to write.
inline std::filesystem::path writeHostileExample(const std::filesystem::path& folder,
                                                 const HostileLibrary& library)
{
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::copy(fixturesDir() / "import" / "example", folder,
                          std::filesystem::copy_options::recursive);
    writeFile(folder / "Examples.material", readFile(folder / "Examples.material") + library.tail);
    if (library.beside)
        library.beside(folder);
    return folder / "example.scene";
}

} // namespace qem::test
