#pragma once

// The files of an exhibition folder that edits write before the document is saved: the entry stop's page of
// tours, a stop's thumbnail and description, the folder of a new stop or item. They are written at once, so
// that whatever reads them while the document is open (the description panel and editor, a preview, the
// publication) sees the document as it stands; each is kept as the last save left it, the first time an edit
// touches it, so that a document left without saving puts the folder back as its file names it.

#include <map>
#include <string>
#include <vector>

namespace qem {

class UnsavedFiles
{
public:
    /// Keeps files strictly inside `folder` (the exhibition folder) only.
    explicit UnsavedFiles(std::string folder);

    /// Keeps the file at `path` as it stands now (its bytes, or that there is none), unless it is kept
    /// already, or a folder above it is, since the last save.
    void keepFile(const std::string& path);
    /// Keeps the folder at `path` with every file and folder below it, or that there is none, in the same
    /// way.
    void keepFolder(const std::string& path);
    /// The folder or file at `path` has just been made by an edit: putting back removes it.
    void made(const std::string& path);

    /// Whether a file or folder kept stands otherwise now than it was kept. Reads every kept file.
    bool changed() const;
    /// The document has been saved: the folder is as its file names it, and nothing is kept any more.
    void commit();
    /// The document is left without saving: every file and folder kept is put back as it was kept, in the
    /// reverse order of keeping (the oldest state wins), and what was made since is removed. Nothing is kept
    /// afterwards. What cannot be put back is left as it stands.
    void putBack();

private:
    struct Kept
    {
        std::string path;
        bool folder = false;
        bool existed = false;
        /// For a file: its bytes under the empty name. For a folder: each file below it, by its path relative
        /// to the folder.
        std::map<std::string, std::string> files;
        /// The folders below a folder, relative to it.
        std::vector<std::string> folders;
    };

    bool inside(const std::string& path) const;
    bool keptAlready(const std::string& path) const;
    static Kept read(const std::string& path, bool folder);

    std::string mFolder;
    std::vector<Kept> mKept;
};

} // namespace qem
