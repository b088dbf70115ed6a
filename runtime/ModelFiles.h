#pragma once

// The files a model needs beside it. Importing a model copies these and nothing else of the folder it was
// picked from: a model picked in a folder of downloads, or of many models, or beside a library of materials
// most of which it does not use, brings its own files only.

#include "FileAddress.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;

namespace qem {

/// A model file as read once by an import: what its files are listed from, its copy is written from and its
/// loader reads, so that the file is read one time.
struct ModelRead
{
    /// Whether the file could be read whole.
    bool read = false;
    std::string bytes;
    /// The parse of a COLLADA document (not zipped) whose bytes are XML; null for any other file.
    std::shared_ptr<const TiXmlDocument> document;
};

/// Reads the model file at `path` for an import.
ModelRead readModel(const std::string& path);

/// The files of one model and what it names that is not there.
struct ModelFiles
{
    /// Paths relative to the model's folder ("/" between their parts), the model itself first, each once.
    std::vector<std::string> files;
    /// What the model (or a file of it) names but is not found inside its folder, in the order met; `from`
    /// is the file that names it, relative to the model's folder.
    std::vector<MissedFile> missed;
    /// Why a script the model's loader would read must not be handed to the renderer's compiler (its fault,
    /// an import of what cannot be read, imports that lead back to their script, an import of an object its
    /// script does not define), in the author's words and as the loader would say it (qem::importFaultText);
    /// empty when every one may be. The model is then not to be imported at all, whether it uses that script
    /// or not.
    std::string unsafe;
};

/// The folder the model at `modelPath` is read from, and its files with it: the path's folder, "." for a
/// bare file name.
std::string modelFolder(const std::string& modelPath);

/// The files the model at `modelPath` needs, by its type (qem::modelTypeOf):
/// - a picture, a zipped COLLADA document (whose archive holds its pictures), or a file no loader reads:
///   the file alone;
/// - a COLLADA document: the document and the pictures its images name by a relative address inside its
///   folder;
/// - a dotScene document or an oFusion scene: the document, the meshes its entities name with the skeletons
///   those name; and of the material and program scripts the renderer reads in the model's folder (an oFusion
///   scene's "locations" too) and those a dotScene document's "externals" name, what the materials it uses
///   need (ScriptLibrary::needs): the materials its meshes, entities, planes and sky name, and what those
///   name in turn, with the scripts that define them, the scripts those import, the pictures they show, the
///   programs' sources and the files those include. A mesh that cannot be read leaves its materials unknown:
///   every material of the scripts then counts as used.
/// A file is looked up where the renderer looks it up (the folder, and an oFusion scene's locations), each
/// name once; an animated texture's frames are found among the files present, so that a count of any size
/// costs no more than the frames that are there. Nothing is refused: a model that cannot be read lists
/// itself alone, and a file it needs that is missing or lies outside its folder is listed in `missed`. Every
/// script that the model's loader would read from its folders (a dotScene document's folder; an oFusion
/// scene's folder and locations, outside the model's folder too), used or not, is checked as the loader's
/// gate checks it (qem::ScriptImportWalk, in the same order, an import's name found as the renderer finds it
/// among those folders: MaterialScriptReader.h); the first that fails says why in `unsafe`. No
/// name holding a control character is looked up on disk, and no error of the file system is raised.
/// `read` is the model as read already (readModel); without it the file is read here.
ModelFiles modelFiles(const std::string& modelPath, const ModelRead& read);
ModelFiles modelFiles(const std::string& modelPath);

} // namespace qem
