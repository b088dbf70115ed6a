#pragma once

// What an author is told when a model file cannot be read: one sentence that names the file once and says
// what is wrong with it, in the author's words; the loader's own text only when nothing else says what is
// wrong.

#include "MaterialScriptGate.h"

#include <string>

namespace qem {

/// What is wrong with a model file that its loader refused.
enum class ModelFault
{
    None,             ///< the file looks whole and of its kind: its loader's reason is the one to give
    Missing,          ///< there is no such file
    Empty,            ///< nothing in it (or only blanks)
    Truncated,        ///< cut short, as by an interrupted copy or download
    NotCollada,       ///< a ".dae" that is no COLLADA document
    NotZippedCollada, ///< a ".zae" that is no zip archive
    NotScene,         ///< a ".scene" or ".osm" that is no scene file
    NotPicture,       ///< a ".jpg" or ".png" that is no picture of those kinds
    Damaged,          ///< XML of its kind, whole, but not well-formed
};

/// Looks at the model file at `path` (of a type a loader reads, by qem::modelTypeOf) for what is wrong with
/// it; ModelFault::None when it looks as a file of its kind does, or is there but cannot be read (its loader
/// says why).
ModelFault modelFileFault(const std::string& path);

/// Why a script of a model is not handed to the renderer's compiler (MaterialScriptGate.h), for the author,
/// as the end of a sentence that has named the model ("The file "…" could not be loaded: its script
/// "x.material" nests objects more than 64 levels deep on line 70"): `script` as the model names it, what is
/// wrong, and the line. Translated.
std::string unsafeScriptText(const std::string& script, const ScriptFault& fault);
/// ... its script `script` cannot be read at all.
std::string unreadableScriptText(const std::string& script);
/// ... its script `script` imports on line `line` what `imported` names, which is no script that can be read
/// (a folder, say).
std::string unreadableImportText(const std::string& script, const std::string& imported, std::size_t line);
/// ... what `fault` says: one of the three above, or an import that leads back to its script ("its script
/// "a.material" imports "b.material" on line 1, which leads back to "a.material""), an import of an object
/// its script does not define ("its script "a.material" imports "B" from "lib.material" on line 1, which
/// "lib.material" does not define"), or imports that would have the renderer read scripts without end.
std::string importFaultText(const ImportFault& fault);

/// Why the model at `path` did not load, for the author, in one sentence naming it once, as `shown`: the
/// sentence of its fault ("The file "…" is cut short."), or, when the file looks whole and of its kind, "The
/// file "…" could not be loaded: " and the loader's text `why` (what follows the loader's own naming of the
/// file, the path elsewhere in it shortened to the file's name), ending with one full stop. Translated.
std::string modelFailure(const std::string& path, const std::string& shown, const std::string& why);

} // namespace qem
