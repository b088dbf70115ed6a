#pragma once

// The files of an exhibition folder that edits write before the document is saved: the entry stop's page of
// tours, a stop's thumbnail and description, the folder of a new stop or item. They are written at once, so
// that whatever reads them while the document is open (the description panel and editor, a preview, the
// publication) sees the document as it stands. What the program is about to change is kept as the last save
// left it, and what it wrote is remembered by its digest, so that a document left without saving puts back
// exactly what its edits wrote, and only while it stands as they wrote it: a file the author put in the
// folder meanwhile, or changed outside the program, is never removed or reverted, nor is a folder that holds
// one.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qem {

class UnsavedFiles
{
public:
    /// Keeps files strictly inside `folder` (the exhibition folder) only.
    explicit UnsavedFiles(std::string folder);

    /// The program is about to write or remove the file at `path`: its bytes (or that there is none) are
    /// kept, unless they are kept already since the last save.
    void keepFile(const std::string& path);
    /// The program is about to replace the folder at `path` whole: each file below it is kept as keepFile
    /// keeps it, and which folders there are below it.
    void keepFolder(const std::string& path);
    /// The program has written the file, or the folder with everything below it, at `path` (or tried to):
    /// what stands there now is what it wrote. A file below the folder that was not kept is one the program
    /// made.
    void wrote(const std::string& path);
    /// The program has just made the folder at `path` with what it holds: putting back removes what it made
    /// there, as far as it still stands as made.
    void made(const std::string& path);

    /// Whether putting back would change anything: a file or folder written stands as the program wrote it
    /// and differs from what was kept. Reads every file written.
    bool changed() const;
    /// The document has been saved: the folder is as its file names it, and nothing is kept any more.
    void commit();
    /// The document is left without saving: every file the program wrote that still stands as it wrote it is
    /// put back as it was kept (written again, or removed when there was none); every folder it made that is
    /// empty then is removed, and every folder it removed is made again. Anything else stands as it is, and
    /// nothing is kept afterwards. What cannot be put back is left as it stands.
    void putBack();

private:
    /// What a file amounts to, without its bytes: none, or its size with a hash of its bytes.
    struct Digest
    {
        bool exists = false;
        std::uintmax_t size = 0;
        std::size_t hash = 0;
        bool operator==(const Digest& other) const
        {
            return exists == other.exists && size == other.size && hash == other.hash;
        }
        bool operator!=(const Digest& other) const { return !(*this == other); }
    };
    struct KeptFile
    {
        std::optional<std::string> before; ///< the bytes as kept; none when there was no file
        Digest kept;                       ///< the digest of `before`
        Digest written;                    ///< the file as the program last wrote it
    };
    struct KeptFolder
    {
        bool before = false;  ///< the folder stood when it was first kept
        bool written = false; ///< it stood when the program had last written below it
    };

    static Digest digestOf(const std::optional<std::string>& bytes);
    static Digest digestNow(const std::string& path);
    bool inside(const std::string& path) const;
    /// Notes the folders from the exhibition folder down to `path` (itself included when `self`), each as it
    /// stands now unless noted already.
    void keepFolders(const std::string& path, bool self);
    /// Whether putting back would restore the file.
    static bool toRestore(const std::string& path, const KeptFile& file);
    /// Whether putting back would make the folder again (one the program removed) or remove it (one it made,
    /// empty now).
    static bool folderToChange(const std::string& path, const KeptFolder& folder);

    std::string mFolder;
    std::map<std::string, KeptFile> mFiles;
    std::map<std::string, KeptFolder> mFolders;
};

} // namespace qem
