#pragma once

// The files a model needs beside it. Importing a model copies these and nothing else of the folder it was
// picked from: a model picked in a folder of downloads, or of many models, brings its own files only.

#include "FileAddress.h"

#include <string>
#include <vector>

namespace qem {

/// The files of one model and what it names that is not there.
struct ModelFiles
{
    /// Paths relative to the model's folder ("/" between their parts), the model itself first, each once.
    std::vector<std::string> files;
    /// What the model (or a script of it) names but is not found inside its folder, in the order met; `from`
    /// is the file that names it, relative to the model's folder.
    std::vector<MissedFile> missed;
};

/// The folder the model at `modelPath` is read from, and its files with it: the path's folder, "." for a
/// bare file name.
std::string modelFolder(const std::string& modelPath);

/// The files the model at `modelPath` needs, by its type (qem::modelTypeOf):
/// - a picture, a zipped COLLADA document (whose archive holds its pictures), or a file no loader reads:
///   the file alone;
/// - a COLLADA document: the document and the pictures its images name by a relative address inside its
///   folder;
/// - a dotScene document: the document, the meshes its entities name and the files its "externals" name;
///   the material scripts, GPU programs, skeletons and pictures lying in its own folder (not in its
///   sub-folders); and the files those scripts name (textures, program sources, imported scripts), wherever
///   inside the folder they lie;
/// - an oFusion scene: as a dotScene document, its meshes and the files its scripts name looked up in its
///   folder and in the folders its "locations" name, each of which brings its own scripts, programs,
///   skeletons and pictures.
/// Nothing is refused: a model that cannot be read lists itself alone, and a file it names that is missing
/// or lies outside its folder is listed in `missed`.
ModelFiles modelFiles(const std::string& modelPath);

} // namespace qem
