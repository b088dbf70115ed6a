#pragma once

// Texts of material scripts for the tests of what the renderer's script compiler is handed.

#include "TempDir.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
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

/// Writes the scripts of `text` into `folder`: the script "model.material", and after each line "//@ <name>"
/// (at the start of a line) the script <name> of the folder, up to the next such line; "sub/<name>" is a
/// script of the sub-folder "sub" (made). A name of anything but letters, digits, ".", "_" and "-" (or one
/// of whose parts starts with ".") starts no script. The renderer reads such a line as a comment, so that one
/// text serves as one script too. A name given twice gets both parts.
inline void writeScriptFolder(std::string_view text, const std::filesystem::path& folder)
{
    const auto isName = [](std::string_view name) {
        if (name.empty() || name.size() > 64 || name[0] == '.' || name.back() == '/' ||
            name.find("//") != std::string_view::npos || name.find("/.") != std::string_view::npos)
            return false;
        return std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ||
                   c == '/';
        });
    };
    std::string name = "model.material";
    std::size_t from = 0;
    const auto write = [&](std::size_t to) {
        const std::filesystem::path file = folder / name;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream(file, std::ios::binary | std::ios::app)
            .write(text.data() + from, static_cast<std::streamsize>(to - from));
    };
    for (std::size_t at = text.find("//@ "); at != std::string_view::npos; at = text.find("//@ ", at + 1)) {
        if (at > 0 && text[at - 1] != '\n')
            continue;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view next = text.substr(at + 4, end - at - 4);
        if (!isName(next))
            continue;
        write(at);
        name = std::string(next);
        from = end;
    }
    write(text.size());
}

/// What an author's model may bring in its scripts, as an addition to the material library
/// "Examples.material" of the fixture "import/example" (24 lines, so the addition starts on line 25): what
/// the program says of the model after naming its file, and what lies beside the library.
struct HostileLibrary
{
    std::string name;
    std::string tail;
    std::string says;
    std::function<void(const std::filesystem::path&)> beside = {};
};

inline void PrintTo(const HostileLibrary& library, std::ostream* out)
{
    *out << library.name;
}

/// What the program refuses every road to a model whose scripts hold it: what the renderer's compiler must
/// never be handed, or what it refuses itself.
inline const std::vector<HostileLibrary>& hostileLibraries()
{
    static const std::string nul(1, '\0');
    static const std::string tooDeep =
        "could not be loaded: its script \"Examples.material\" nests objects more "
        "than 64 levels deep on line 89.";
    static const std::string control = "could not be loaded: its script \"Examples.material\" holds a "
                                       "control character in a name on line 25.";
    static const std::string backToLibrary = "could not be loaded: its script \"Examples.material\" imports "
                                             "\"Stone.material\" on line 25, which leads back to "
                                             "\"Examples.material\".";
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
        {"an import of an object its script does not define, beside the library", "",
         "could not be loaded: its script \"a.material\" imports \"Stone\" from \"lib.material\" on line 1, "
         "which \"lib.material\" does not define.",
         [](const std::filesystem::path& folder) {
             writeFile(folder / "a.material", "import Stone from \"lib.material\"\n");
             writeFile(folder / "lib.material", "material Wood {}\n");
         }},
        // As a fuzzer found it, in 20 bytes: the import's "from" is the line's end, so the script it names is
        // read from the next line.
        {"an import of a name no script defines, its script named on the next line", "",
         "could not be loaded: its script \"b.material\" imports \"\xEF\xBF\xBD\" from \"al\" on line 1, "
         "which "
         "\"al\" does not define.",
         [](const std::filesystem::path& folder) {
             writeFile(folder / "b.material", "import \x9a\nal\n");
             writeFile(folder / "al", "x");
         }},
        {"a script importing itself", "import * from \"Examples.material\"\n",
         "could not be loaded: its script \"Examples.material\" imports itself on line 25."},
        {"two scripts importing each other, one used", "import * from \"Stone.material\"\n", backToLibrary,
         [](const std::filesystem::path& folder) {
             writeFile(folder / "Stone.material", "import * from \"Examples.material\"\nmaterial Stone {}\n");
         }},
        {"two scripts importing each other, neither used", "",
         "could not be loaded: its script \"a.material\" imports \"b.material\" on line 1, which leads back "
         "to "
         "\"a.material\".",
         [](const std::filesystem::path& folder) {
             writeFile(folder / "a.material", "import * from \"b.material\"\n");
             writeFile(folder / "b.material", "import * from \"a.material\"\n");
         }},
        {"a chain of three closing on its first", "import * from \"Stone.material\"\n", backToLibrary,
         [](const std::filesystem::path& folder) {
             writeFile(folder / "Stone.material", "import * from \"Wood.material\"\n");
             writeFile(folder / "Wood.material", "import * from \"Examples.material\"\n");
         }},
    };
    return libraries;
}

/// What the renderer's compiler tells as an error and goes on from, leaving out what it could not read (the
/// last kStoppingTakenLibraries, an object without a name and one defined twice, end the reading of the
/// model's scripts, which the loaders go on from): every road loads the model, and says nothing of it but in
/// the renderer's log, what `says`. An import names a script
/// by a name the model's resource group holds (a file directly in its folder), so an import of a path (into a
/// sub-folder, or out of the folder) finds nothing, even where it would lead back to its script.
inline const std::vector<HostileLibrary>& takenLibraries()
{
    static const std::vector<HostileLibrary> libraries = {
        {"a circle through a sub-folder", "import * from \"sub/a.material\"\n",
         "holds on line 25 what the renderer left out: reference to a non existing object (sub/a.material).",
         [](const std::filesystem::path& folder) {
             writeFile(folder / "sub" / "a.material",
                       "import * from \"Examples.material\"\nmaterial Sub {}\n");
         }},
        {"a circle through the folder above", "import * from \"../outside/b.material\"\n",
         "holds on line 25 what the renderer left out: reference to a non existing object "
         "(../outside/b.material).",
         [](const std::filesystem::path& folder) {
             writeFile(folder.parent_path() / "outside" / "b.material",
                       "import * from \"Examples.material\"\nmaterial Outside {}\n");
         }},
        {"an import of a folder", "import * from \"sub\"\n",
         "holds on line 25 what the renderer left out: reference to a non existing object (sub).",
         [](const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "sub"); }},
        {"an import of a script that is not there", "import * from \"gone.material\"\n",
         "holds on line 25 what the renderer left out: reference to a non existing object (gone.material)."},
        {"an object of a kind the renderer does not know", "marble Examples/Statue\n{\n}\n",
         "holds on line 25 what the renderer left out: unexpected token ('marble'."},
        {"an object whose base is not there", "material Examples/Heir : Examples/Nowhere\n{\n}\n",
         "holds on line 25 what the renderer left out: base object not found (Examples/Nowhere)."},
        {"an import of one object from a script that is not there", "import Stone from \"gone.material\"\n",
         "holds on line 25 what the renderer left out: reference to a non existing object (gone.material)."},
        {"an object without a name", "material\n{\n}\n",
         "holds on line 25 what the renderer left out: object name expected."},
        {"an object defined twice", "material Examples/Rockwall\n{\n}\n",
         "Material with the name Examples/Rockwall already exists."},
    };
    return libraries;
}

/// How many of takenLibraries, at their end, stop the compiler: what follows one of them is not read.
constexpr std::size_t kStoppingTakenLibraries = 2;

/// `libraries` in one library, in their order.
inline HostileLibrary oneLibrary(const std::vector<HostileLibrary>& libraries)
{
    HostileLibrary all{"all at once", "", ""};
    std::vector<std::function<void(const std::filesystem::path&)>> beside;
    for (const HostileLibrary& library : libraries) {
        all.tail += library.tail;
        if (library.beside)
            beside.push_back(library.beside);
    }
    all.beside = [beside](const std::filesystem::path& folder) {
        for (const auto& write : beside)
            write(folder);
    };
    return all;
}

/// takenLibraries as few models can hold them, each of which the compiler reads whole: every one that does
/// not stop it with the first that does at their end, then each other one that does alone.
inline std::vector<std::vector<HostileLibrary>> takenLibrariesAtOnce()
{
    const std::vector<HostileLibrary>& all = takenLibraries();
    const auto firstStopping = all.end() - static_cast<std::ptrdiff_t>(kStoppingTakenLibraries);
    std::vector<std::vector<HostileLibrary>> models{{all.begin(), firstStopping + 1}};
    for (auto stopping = firstStopping + 1; stopping != all.end(); ++stopping)
        models.push_back({*stopping});
    return models;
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
