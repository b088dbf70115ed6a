#pragma once

// The gate before the renderer's own script compiler: whether it may be handed a script at all, with what the
// script's imports bring in. It is not safe on every text it takes: it recurses once per level an object
// nests and once per variable it puts in place of another, so a script nested some thousands of levels deep,
// or a variable whose value names a variable (itself, in the end), runs it out of stack and ends the program;
// a variable used inside an object that is never closed, or an emitter outside any particle system, sends it
// reading memory that is no object's; a name holding a NUL byte is one name to the renderer and a shorter one
// to the file system, which then opens a folder where it expects a file; and it follows an import before it
// notes the imported script as read, so imports that lead back to a script whose imports it is following (a
// script importing itself, two importing each other) have it read them again and again, deeper each time,
// until memory or stack runs out. Every script a model brings is read first (MaterialScriptReader.h), with
// the scripts its imports bring in (ScriptImportWalk), and reaches the compiler only when nothing of that
// kind is found (ModelResources.h, initialiseModelGroup).
//
// The two roads by which a model's scripts meet the renderer agree on them: its loader, which reads every
// script of its folders (ModelResources.h), and an import of the model, which copies only what the model uses
// (ModelFiles.h) but checks every script the loader would read, in the same order and with the same walk. So
// whatever one refuses, the other refuses too, in the same words, before anything is copied.
//
// An import's name is found as MaterialScriptReader.h says.
//
// Needs no renderer.

#include "MaterialScriptReader.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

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

} // namespace qem
