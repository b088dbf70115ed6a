#pragma once

// The renderer's material and program scripts, read as the renderer reads them, for two ends:
//
// - What the materials a model uses need beside them: the pictures they show, the sources of their programs,
//   the scripts that define them and the scripts those import. Nothing else of a library of materials is
//   needed by a model that uses a few of them.
// - Whether the renderer's own script compiler may be handed a script at all. It is not safe on every text it
//   takes: it recurses once per level an object nests and once per variable it puts in place of another, so a
//   script nested some thousands of levels deep, or a variable whose value names a variable (itself, in the
//   end), runs it out of stack and ends the program; a variable used inside an object that is never closed,
//   or an emitter outside any particle system, sends it reading memory that is no object's; a name holding a
//   NUL byte is one name to the renderer and a shorter one to the file system, which then opens a folder
//   where it expects a file; and it follows an import before it notes the imported script as read, so imports
//   that lead back to a script whose imports it is following (a script importing itself, two importing each
//   other) have it read them again and again, deeper each time, until memory or stack runs out. Every script
//   a model brings is read here first, with the scripts its imports bring in (ScriptImportWalk), and reaches
//   the compiler only when nothing of that kind is found (ModelResources.h, initialiseModelGroup).
//
// The two roads by which a model's scripts meet the renderer agree on them: its loader, which reads every
// script of its folders (ModelResources.h), and an import of the model, which copies only what the model uses
// (ModelFiles.h) but checks every script the loader would read, in the same order and with the same walk. So
// whatever one refuses, the other refuses too, in the same words, before anything is copied.
//
// An import names a script as the renderer's compiler looks it up: by a name its resource group holds, not by
// a path. The group holds the files that lie directly in its folders (not in their sub-folders, not hidden,
// no folder), each by its file name exactly, letter case counting; so "sub/a.material" and "../b.material"
// name nothing a model's folder holds, even where such files are there, and an import of them, or of a
// folder, finds nothing: the compiler says so in its log and goes on. Both roads read the name so. (The
// renderer looks in the other groups it holds as well, when the model's own has no such name; the loader's
// gate follows it there, which an import, made before the model is loaded, cannot.)
//
// Needs no renderer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// A property or an object of a script: its words (the keyword first, quoted names without their quotes,
/// variables as "$name"), and for an object the names after its ":" and what it holds.
struct ScriptNode
{
    std::vector<std::string> words;
    std::vector<std::string> parents;
    std::vector<ScriptNode> children;
    bool object = false;
    std::size_t line = 0; ///< of its first word, from 1
};

/// The nodes of a script's text by the renderer's grammar: words end at blanks, line ends, "{", "}" and ":";
/// "//" and "/* */" start comments where a word may start; a quoted name holds blanks. A property runs to the
/// end of its line or to the "}" that closes its object, so "texture_unit { texture a.png }" holds the
/// property "texture"; a word followed by "{" (on its line or a later one) opens an object. "import" and
/// "set" lines come as nodes of those keywords. A text the renderer would refuse (unbalanced braces, an
/// unclosed quote), or one nesting its objects deeper than any script does (kDeepestScript levels), is read
/// as far as it goes.
std::vector<ScriptNode> parseScript(std::string_view text);

/// How deep the objects of a script may nest: deeper than any script nests its material, technique, pass,
/// texture unit and the objects in those, and far shallower than where the renderer's compiler runs out of
/// stack.
constexpr std::size_t kDeepestScript = 64;

/// What makes a script unsafe to hand to the renderer's own compiler, and where.
struct ScriptFault
{
    enum Kind
    {
        TooDeep,          ///< an object opens more than kDeepestScript levels deep
        ControlCharacter, ///< a name (a word, a quoted name, a variable) holds a NUL or another control byte
        VariableInValue,  ///< a "set" line's value names a variable
        Unclosed,         ///< an object is still open where the script ends (its "{" is on `line`)
        OutsideItsObject, ///< a particle system's emitter or affector stands outside any object
    };
    Kind kind;
    std::size_t line; ///< from 1, as the renderer counts lines ("\r\n", "\r" and "\n" each end one)
};

/// The first fault in `text` (the one on the earliest line) that makes the renderer's compiler unsafe on it;
/// none when the text may be handed to it. Only what the renderer reads counts: comments, and what follows a
/// "}" that closes nothing, are not read.
std::optional<ScriptFault> scriptFault(std::string_view text);

/// A script that a script imports ("import * from "x.material"" imports "x.material"), as written.
struct ScriptImport
{
    std::string name;
    std::size_t line;   ///< of the import, from 1
    std::string target; ///< what it takes of that script: "*" for all of it, else the name of one object
};

/// The scripts `text` imports, wherever the import stands, in order.
std::vector<ScriptImport> scriptImports(std::string_view text);

/// A script an import names, as the renderer's compiler finds it (in the resource group it compiles for, by
/// the name as written).
struct ImportedScript
{
    enum Kind
    {
        Found,      ///< `text` is what it holds
        Missing,    ///< there is none: the compiler says so in its log and goes on
        Unreadable, ///< the name finds something that is no script to read (a folder, say)
    };
    Kind kind = Missing;
    std::string text;
};

/// How many scripts the imports of one script may have the compiler read: far more than any model's library
/// needs, and far fewer than would keep the program busy.
constexpr std::size_t kMostImportReads = 1024;

/// Why the renderer's compiler must not be handed a script, with what its imports bring in.
struct ImportFault
{
    enum Kind
    {
        Unsafe,     ///< `script` holds `fault` (ScriptFault)
        Unreadable, ///< `script` imports `imported` on `line`, which is no script that can be read
        Circular,   ///< `script` imports `imported` on `line`, which leads back to `script` (or is `script`)
        Endless,    ///< the imports have the compiler read more than kMostImportReads scripts; the last read
                    ///< is `imported`, which `script` imports on `line`
        Undefined,  ///< `script` imports the object `target` from `imported` on `line`, and `imported` (there
                    ///< to be read) defines no object of that name
    };
    Kind kind;
    std::string script;
    std::string imported;
    std::size_t line = 0;
    ScriptFault fault{};
    std::string target = {};
};

/// The imports of scripts followed as the renderer's compiler follows them when it is handed a script: each
/// import read where `open` finds it and followed in turn before the next, a script that defines something
/// read once, one that only imports read again at every import of it. (The compiler follows the imports at
/// the top of a script; one inside an object is followed here too, lest one it follows after all be missed.)
/// An import that leads back to a script whose imports are still being followed would have the compiler
/// follow them for ever, deeper each time, until it runs out of memory or stack: it is refused, as is a chain
/// of imports that would have it read more than kMostImportReads scripts. So is an import of one object
/// ("import B from "lib.material"") that the script it names, found there, does not define at its top: the
/// compiler tells that error with the place of the first object of the script it is reading, and reads it
/// from an empty list (no memory of any object) where that script holds nothing but imports. The loader's
/// gate
/// (ModelResources.h) and an import's list of files (ModelFiles.h) both check a model's scripts with it, so
/// that they refuse the same scripts in the same words.
class ScriptImportWalk
{
public:
    using Opener = std::function<ImportedScript(const std::string& name)>;

    explicit ScriptImportWalk(Opener open);
    ~ScriptImportWalk();
    ScriptImportWalk(const ScriptImportWalk&) = delete;
    ScriptImportWalk& operator=(const ScriptImportWalk&) = delete;

    /// The first reason why the compiler must not be handed the script `name` holding `text`: a fault of its
    /// own (scriptFault), then the first met while its imports are followed; none when it may be. Each
    /// script an import finds is opened once per walk, however many scripts are checked.
    std::optional<ImportFault> check(const std::string& name, std::string_view text);

private:
    struct Script;
    const Script& read(const std::string& name);

    Opener mOpen;
    std::map<std::string, std::unique_ptr<Script>> mRead;
};

/// The endings of the files the renderer reads as scripts from a resource location when their group is
/// initialised (as it matches them: letter case counts), in the order it reads their kinds.
const std::vector<std::string>& scriptFileEndings();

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
