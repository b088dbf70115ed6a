#pragma once

// What an author is told when a model file cannot be read: one sentence that names the file and says what is
// wrong with it, in the author's words, the loader's own text only as a detail below it.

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

/// Why the model at `path` did not load, for the author: the sentence of its fault naming it as `shown`
/// ("The file "…" is cut short."), or without a fault "The file "…" could not be loaded."; then,
/// on a line of its own, the loader's text `why` as a detail, the path in it shortened to the file's name,
/// ending with one full stop (none for a missing file, which the sentence says all of). Translated.
std::string modelFailure(const std::string& path, const std::string& shown, const std::string& why);

} // namespace qem
