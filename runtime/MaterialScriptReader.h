#pragma once

// The reader of the renderer's material and program scripts: their grammar, read as the renderer's own lexer
// and parser read it, into nodes (properties and objects, with their lines), and what in a script's own text
// the renderer's compiler cannot survive (ScriptFault). The gate (MaterialScriptGate.h) follows the imports
// it reads; what the materials of a model need is read from its nodes (MaterialScriptNeeds.h).
//
// An import names a script as the renderer's compiler looks it up: by a name its resource group holds, not by
// a path. The group holds the files that lie directly in its folders (not in their sub-folders, not hidden,
// no folder), each by its file name exactly, letter case counting; so "sub/a.material" and "../b.material"
// name nothing a model's folder holds, even where such files are there, and an import of them, or of a
// folder, finds nothing: the compiler says so in its log and goes on. Both roads (MaterialScriptGate.h) read
// the name so. (The renderer looks in the other groups it holds as well, when the model's own has no such
// name; the loader's gate follows it there, which an import, made before the model is loaded, cannot.)
//
// Needs no renderer.

#include <cstdint>
#include <optional>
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

/// A script that a script imports ("import * from "x.material"" imports "x.material"), as written: a name
/// the resource group holds, not a path (see above).
struct ScriptImport
{
    std::string name;
    std::size_t line;   ///< of the import, from 1
    std::string target; ///< what it takes of that script: "*" for all of it, else the name of one object
};

/// The scripts `text` imports, wherever the import stands, in order.
std::vector<ScriptImport> scriptImports(std::string_view text);
/// The imports among `nodes` and in what they hold, wherever they stand, in order.
void collectImports(const std::vector<ScriptNode>& nodes, std::vector<ScriptImport>& imports);

/// An object's name; empty when it has none.
std::string nameOf(const ScriptNode& node);

} // namespace qem
