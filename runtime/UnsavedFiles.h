#pragma once

// What the edits of an open exhibition write into its folder before the document is saved: the entry stop's
// page of tours, a stop's thumbnail and description, the folder of a new stop or item, a stop or item
// removed, the structure's images. They are written at once, so that whatever reads them while the document
// is open (the description panel and editor, a preview, the publication) sees the document as it stands.
//
// Before the program changes anything there, what it is about to replace or remove is kept on disk, in the
// hidden folder ".qem-unsaved" of the exhibition folder ("the keep"), with a journal that lists what was kept
// and what the program wrote (by the digest of its bytes), so that the folder can be put back as the last
// save left it even when the program does not close properly:
// - a save drops the keep (a folder removed since the previous save goes with it);
// - leaving the document without saving puts back what the program wrote, and only while it stands as the
//   program wrote it: a file the author put in the folder meanwhile, or changed outside the program, is never
//   removed or reverted, nor is a folder that holds one;
// - a load that finds a keep left by a program that ended without closing the document puts the folder back
//   the same way (recoverLeftKeep) before it reads anything.
// The keep holds a lock naming the process that keeps it: while that process runs, no other one takes the
// keep, nor puts anything back from it.

#include <memory>
#include <optional>
#include <string>

namespace qem {

/// The name of the keep, a hidden folder directly inside the exhibition folder. Nothing the document names
/// may lie there.
extern const char* const kUnsavedFolder;

/// What stands in an exhibition folder's keep.
struct LeftKeep
{
    enum State
    {
        None,     ///< no keep
        Held,     ///< kept by a program that still runs (`process` names it)
        Abandoned ///< left by a program that ended without closing the document
    };
    State state = None;
    long process = 0;
};

class UnsavedFiles
{
public:
    /// The keep of the exhibition folder `folder` (without a trailing separator) whose document is
    /// `documentFile`, taken for this document: its lock names this process. A keep abandoned there is put
    /// back first (recoverLeftKeep; recovered() tells whether that undid anything). Throws std::runtime_error
    /// when a running program holds the keep: nothing is then changed. When the keep cannot be made (a
    /// folder that cannot be written), every keeping is refused, so that nothing is written that could not
    /// be put back.
    UnsavedFiles(std::string folder, std::string documentFile);
    /// Puts back what is kept (putBack) and lets the keep go, its lock with it.
    ~UnsavedFiles();
    UnsavedFiles(const UnsavedFiles&) = delete;
    UnsavedFiles& operator=(const UnsavedFiles&) = delete;

    /// What stands in the keep of `folder`.
    static LeftKeep inspect(const std::string& folder);
    /// When the keep of `folder` was abandoned: the folder is put back as the last save of the document
    /// `documentFile` left it (or, when the document was saved after the keep last changed, what was kept is
    /// let go), and the keep is removed. True when that undid changes made after the last save; false when
    /// there was nothing to undo, or the keep is held or missing (which is then left as it is). Writes
    /// nothing else, and never the document file.
    static bool recoverLeftKeep(const std::string& folder, const std::string& documentFile);

    /// Whether taking the keep undid changes an abandoned keep held.
    bool recovered() const { return mRecovered; }

    /// The program is about to write or remove the file at `path`: its bytes (or that there is none) are
    /// kept, unless they are kept already since the last save. Throws std::runtime_error, keeping nothing,
    /// when the keep cannot be written: the file must then not be written either.
    void keepFile(const std::string& path);
    /// The program is about to replace the folder at `path` whole, or to make it: each file below it is kept
    /// as keepFile keeps it, and which folders there are below it. Throws as keepFile does.
    void keepFolder(const std::string& path);
    /// The program has written the file, or the folder with everything below it, at `path` (or tried to):
    /// what stands there now is what it wrote. A file below the folder that was not kept is one the program
    /// made. Throws as keepFile does, once the journal cannot be written.
    void wrote(const std::string& path);
    /// Moves the folder at `path` (or the link to one, as a link) into the keep, where it stays until the
    /// next save deletes it or putting back moves it back. A folder the program made since the last save,
    /// holding only what the program wrote there, is deleted at once. False, with nothing changed, when it
    /// cannot be moved.
    bool remove(const std::string& path);
    /// Whether a folder removed since the last save waits in the keep to come back to `path`.
    bool isRemoved(const std::string& path) const;

    /// Whether putting back would change anything: a file or folder written stands as the program wrote it
    /// and differs from what was kept, or a removed folder would come back. Reads every file written.
    bool changed() const;
    /// Writes the document file with `bytes` (atomically), then lets go of what is kept: the folder is as the
    /// document names it, and a folder removed since the previous save is deleted. Throws
    /// std::runtime_error, naming the file and why, when the document cannot be written: the old document is
    /// then whole and everything stays kept.
    void commit(const std::string& bytes);
    /// The document is left without saving: every folder removed since the last save comes back, every
    /// file the program wrote that still stands as it wrote it is put back as it was kept (written again, or
    /// removed when there was none); every folder it made that is empty then is removed, and every folder it
    /// removed is made again. Anything else stands as it is, and nothing is kept afterwards. What cannot be
    /// put back is left as it stands.
    void putBack();
    /// Lets the keep go as a program that ends without closing the document leaves it: on disk, for the
    /// next load to put back. The document's destruction then does nothing more. (A test's stand-in for a
    /// crash; the program never calls it.)
    void abandon();

    /// What the keep holds (its journal, in memory).
    struct Journal;

private:
    /// The key of `path` (relative to the exhibition folder, "/" between its parts); none for a path not
    /// strictly inside it, or in the keep.
    std::optional<std::string> keyOf(const std::string& path) const;
    /// Changes the journal by `change` and writes it: when it cannot be written, the journal stays as it was
    /// and the failure goes on to the caller.
    template <class Change> void update(Change change);
    /// Lets go of what is kept: the journal, the kept copies and the removed folders.
    void drop();
    /// Lets go of the keep itself, its lock with it.
    void release();
    /// The keep cannot be made: every keeping is refused from now on.
    void refuseWrites();

    std::string mFolder;
    std::string mDocumentFile;
    std::string mKeep;
    std::unique_ptr<Journal> mJournal;
    bool mRecovered = false;
    bool mHeld = false;
    /// Why the keep could not be made; empty when it was. Every write is then refused.
    std::string mUnwritable;
};

} // namespace qem
