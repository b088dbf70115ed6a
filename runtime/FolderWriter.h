#pragma once

// How commands write into an exhibition folder: every file or folder they write, make or remove there goes
// through one writer, which takes the places the document names relative to the folder and refuses any that
// lies outside it (or in the keep, below). Every function that writes into an exhibition folder takes the
// writer, never a folder's name.
//
// A plain writer writes and removes at once and keeps nothing (a new exhibition's first files, tools, tests,
// a viewer that only reads). The open document's writer keeps, before it changes anything, what it is about
// to replace or remove (qem::UnsavedFiles, on disk in the exhibition's hidden folder ".qem-unsaved"): a save
// lets it go, leaving the document without saving puts back exactly what its commands wrote, and so does the
// next load after a program that ended without closing the document. A folder it removes waits in the keep
// until the next save.

#include "WriteFailure.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

class UnsavedFiles;

class FolderWriter
{
public:
    /// A plain writer into `folder` (the exhibition folder, without a trailing separator).
    explicit FolderWriter(std::string folder);
    /// The writer of the document `documentFile`, in `folder`. With `keep` it keeps what it changes until
    /// the document is saved (UnsavedFiles: a keep a program that ended without closing the document left
    /// there is put back first, and recovered() tells whether that undid anything); without, it is a plain
    /// writer. Throws std::runtime_error when a running program holds the keep.
    FolderWriter(std::string folder, std::string documentFile, bool keep);
    /// Puts back what is kept (putBack) and lets the keep go.
    virtual ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    /// The folder written into, without a trailing separator: the exhibition folder, to which every
    /// relative path its document stores is relative.
    const std::string& getFolder() const { return mFolder; }
    /// The full path of `relative` (as pathInsideFolder reads it); none when it names no place strictly
    /// inside the folder, or a place in its keep.
    std::optional<std::string> pathOf(const std::string& relative) const;
    /// The place of the full path `path` relative to the folder ("/" between its parts), as pathOf takes
    /// it; none when it lies outside the folder, or in its keep.
    std::optional<std::string> relativeOf(const std::string& path) const;
    /// Whether `relative` names a place inside the folder where nothing stands (nor a link), and where no
    /// folder removed since the last save waits to come back: a new folder may be made there.
    bool isFree(const std::string& relative) const;

    /// Writes `bytes` as the file `relative`, replacing it atomically and making its folder when missing; a
    /// file that holds those bytes already is left as it is. Throws std::runtime_error, naming the file and
    /// why, when `relative` names no place inside the folder or the file cannot be written (or what it
    /// replaces cannot be kept): the file is then as it was.
    void writeFile(const std::string& relative, std::string_view bytes);
    /// writeFile where there is no file (nor a link) of that name yet; false, writing nothing, where there
    /// is.
    bool writeNewFile(const std::string& relative, std::string_view bytes);
    /// Runs `write`, which writes the file `relative` by its own means (a renderer's picture writer), as
    /// writeFile would be run; what it throws goes on to the caller. Throws std::runtime_error, running
    /// nothing, when `relative` names no place inside the folder, or what it replaces cannot be kept.
    void writeBy(const std::string& relative, const std::function<void(const std::string& path)>& write);
    /// The same for `write` writing, making or removing the files `relatives` (the structure's images);
    /// places outside the folder are left out of the keeping.
    void writeBy(const std::vector<std::string>& relatives, const std::function<void()>& write);
    /// Makes the folder `relative` hold copies of `files` of the folder `source`, and nothing else
    /// (replaceFolderByFiles, whose outcome it returns, with why a copy failed in `failure`; `firstContent`
    /// as it takes it); none, with nothing changed, when `relative` names no place inside the folder, or what
    /// it replaces cannot be kept.
    std::optional<std::vector<std::string>> replaceFolder(const std::string& relative,
                                                          const std::string& source,
                                                          const std::vector<std::string>& files,
                                                          const std::string* firstContent = nullptr,
                                                          WriteFailure* failure = nullptr);
    /// Makes the folder `relative`, with the folders above it that are missing; true when it stands
    /// afterwards. Nothing is made outside the folder, or when what it makes cannot be kept.
    bool makeFolder(const std::string& relative);
    /// Removes the folder `relative` (or the link to one, as a link) with everything below it. The document's
    /// writer moves it into its keep, where it waits for the next save, which deletes it (a folder made
    /// since the last save, holding only what the program wrote there, goes at once). False, with nothing
    /// removed, when it names no place inside the folder or cannot be moved.
    bool removeFolder(const std::string& relative);
    /// Removes the file `relative`, when there is one; kept as writeFile keeps what it replaces.
    void removeFile(const std::string& relative);

    /// Whether taking the keep put back what a program that ended without closing the document had left.
    bool recovered() const;
    /// Whether putting back would change anything now (UnsavedFiles::changed).
    bool changed() const;
    /// Writes the document file with `bytes`, atomically, then lets go of what is kept: the folder is as the
    /// document names it (a folder removed since the previous save is deleted). Throws std::runtime_error,
    /// naming the file and why, when the document cannot be written: the old document is then whole and
    /// everything stays kept.
    void commit(const std::string& bytes);
    /// Puts back what the commands wrote since the last save (UnsavedFiles::putBack); nothing kept
    /// afterwards.
    void putBack();
    /// Lets the keep go as a program that ends without closing the document leaves it, on disk for the next
    /// load; the writer keeps nothing more and its end puts nothing back. A test's stand-in for a crash.
    void abandon();

private:
    /// The full path of `relative`; throws when it lies outside.
    std::string insidePath(const std::string& relative) const;
    /// Keeps the file (or, with `wholeFolder`, the folder) at `path` before it is written; `written` after.
    void keep(const std::string& path, bool wholeFolder);
    void written(const std::string& path);

    std::string mFolder;
    std::string mDocumentFile;
    std::unique_ptr<UnsavedFiles> mKept;
};

} // namespace qem
