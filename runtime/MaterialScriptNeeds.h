#pragma once

// What the materials a model uses need beside them, read from its material and program scripts
// (MaterialScriptReader.h): the pictures they show, the sources of their programs, the scripts that define
// them and the scripts those import. Nothing else of a library of materials is needed by a model that uses a
// few of them.
//
// Needs no renderer.

#include "MaterialScriptReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// A file that what a model uses names in a script, as written there.
struct ScriptFile
{
    std::string name;   ///< as the script writes it (a picture, a program's source)
    std::string script; ///< the script that names it
    /// For the short form of an animated texture, "anim_texture base.png n duration": n frames, named
    /// "base_0.png" to "base_<n-1>.png"; 0 for a file named as it stands.
    std::uint32_t frames = 0;
    /// Whether it is a program's source, which may include other files.
    bool source = false;
};

/// What the materials a model uses need of the scripts.
struct ScriptNeeds
{
    /// The scripts that define what is used (the materials, what they inherit, the programs they run), and
    /// the scripts those import, each once, in the order first needed.
    std::vector<std::string> scripts;
    /// The files named by what is used, each named once per script, in the order met.
    std::vector<ScriptFile> files;
};

/// The scripts of one model, indexed by what they define.
class ScriptLibrary
{
public:
    ScriptLibrary();
    ~ScriptLibrary();
    ScriptLibrary(const ScriptLibrary&) = delete;
    ScriptLibrary& operator=(const ScriptLibrary&) = delete;

    /// Adds the script `file` (the key the other calls name it by) with its text; a file added before stays
    /// as it was. Returns what the script imports, as written ("import * from "x.material"" gives
    /// "x.material").
    std::vector<std::string> add(const std::string& file, std::string_view text);
    /// Tells that the script `file` imports the script `imported` (both added): whoever needs the first needs
    /// the second.
    void addImport(const std::string& file, const std::string& imported);
    bool has(const std::string& file) const;

    /// What `materials` need: the materials of those names that the scripts define, and what they name in
    /// turn (the materials and passes they inherit, their shadow materials, the programs they run, the
    /// programs those attach), with every file those name ("texture", "anim_texture", "cubic_texture" with
    /// its six faces, a program's "source", a normal map of the shader system, a variable's value set for a
    /// file). A material that no script defines needs nothing.
    ScriptNeeds needs(const std::vector<std::string>& materials) const;
    /// What every material of every script needs.
    ScriptNeeds needsOfEverything() const;

private:
    struct Definitions;
    ScriptNeeds resolve(const std::vector<std::string>& materials, bool everything) const;

    std::map<std::string, std::vector<ScriptNode>> mScripts;
    std::map<std::string, std::vector<std::string>> mImports;
    std::unique_ptr<Definitions> mDefinitions;
};

} // namespace qem
