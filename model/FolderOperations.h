#pragma once

// The folder operations that importing, removing, exporting and publishing share: copy a folder tree, empty
// or remove one, and find a file by name in a tree and copy it. They walk trees with the toolkit's traversal:
// in each folder first its sub-folders (each reported, then walked), then its own files; hidden files and
// folders included. Paths are UTF-8. A file that cannot be copied or removed does not stop them: the walk
// goes on with the next one (only replaceFolderByFiles names the files it could not copy).

#include "WriteFailure.h"

#include <wx/dir.h>

#include <optional>
#include <string>
#include <vector>

namespace qem {

/// Whether `inner` is the folder `outer` or lies inside it, once links, "." and ".." are resolved as far as
/// the paths exist.
bool isSameOrInside(const std::string& inner, const std::string& outer);

} // namespace qem

/// Copies the files and folders of `source` to the same places below `target`. Links are followed, except a
/// link to a folder that holds the folder being walked, or into the copy being made: the walk would copy
/// that folder again and again without end, so it is left out.
class CopyFolder : public wxDirTraverser
{
public:
    /// `copied` receives the path of each copied file relative to `source` (starting with the separator), in
    /// copy order.
    CopyFolder(std::vector<std::string>& copied, const std::string& source, const std::string& target);

    /// Copies the file, replacing one of that name in the target.
    wxDirTraverseResult OnFile(const wxString& file) override;
    /// Makes the folder in the target when it is not there (its parent was visited before it).
    wxDirTraverseResult OnDir(const wxString& folder) override;

    /// The walk leaves out the folder `folder` (reached as it is or through a link) with what it holds.
    void leaveOut(const std::string& folder);
    /// Whether a file or a folder met on the walk could not be copied or made.
    bool failed() const { return mFailed; }

private:
    wxString targetOf(const wxString& path) const;
    bool leadsBack(const wxString& folder) const;

    std::vector<std::string>& mCopied;
    wxString mSource;
    wxString mTarget;
    std::string mRealTarget; // with links and "." and ".." resolved
    bool mSourceInTarget;
    std::vector<std::string> mLeftOut; // resolved
    bool mFailed = false;
};

/// Removes every file it visits and lists every folder, in visiting order, for removal after the walk.
class DeleteFiles : public wxDirTraverser
{
public:
    explicit DeleteFiles(std::vector<std::string>& folders);

    wxDirTraverseResult OnFile(const wxString& file) override;
    wxDirTraverseResult OnDir(const wxString& folder) override;

private:
    std::vector<std::string>& mFolders;
};

/// Looks for a file of exactly the wanted name (with extension, letter case counting).
class FindFile : public wxDirTraverser
{
public:
    explicit FindFile(std::string wanted);

    wxDirTraverseResult OnFile(const wxString& file) override;
    wxDirTraverseResult OnDir(const wxString& folder) override;

    bool found() const { return mFound; }
    /// The full path of the file found; empty until one is.
    const std::string& foundPath() const { return mFoundPath; }

private:
    wxString mWanted;
    std::string mFoundPath;
    bool mFound = false;
};

/// Copies the tree of `source` into the folder `target`, which must exist, replacing files of the same names;
/// with `clear`, first empties `target` (the folder itself stays). Refused, with nothing changed, when
/// `target` is `source` or lies inside it (the copy would feed on itself without end) and, with `clear`, when
/// `source` lies inside `target` (emptying the target would delete it). Returns false when refused or when
/// `source` or `target` is not a folder that can be opened; true when the walk ran, even if some files could
/// not be copied.
bool copyFolder(const std::string& source, const std::string& target, bool clear);

/// Makes the folder `target` a copy of the folder `source`, whatever the two hold of each other: the tree of
/// `source` is copied into a new temporary folder beside `target`, leaving out `target` and that temporary
/// folder where `source` holds them; then the copy takes the place of `target` (made when missing), whose
/// old content goes. A file that lies in `target` is thus copied before the old content goes, and a
/// `source` that holds `target` is copied once. False, with `target` as it was and no temporary folder left,
/// when `source` is not a folder that can be read, any of its files cannot be copied, or the copy cannot take
/// the place of `target`.
bool replaceFolderByCopy(const std::string& source, const std::string& target);

/// Makes the folder `target` hold copies of `files` (paths relative to the folder `source`, "/" between their
/// parts) at the same relative places, and nothing else. As replaceFolderByCopy, the copies are made in a new
/// temporary folder beside `target`, which then takes its place: a file that lies in `target` is copied
/// before the old content goes. A path that would lead out of either folder (absolute, or with "..") is not
/// copied. Returns the files that could not be copied (their source missing or unreadable); nothing, with
/// `target` as it was and no temporary folder left, when the first file (the one the others serve) cannot be
/// copied, any copy cannot be written (the disk full, the folder not the user's to write, a name the disk
/// does not take: every other would fail alike), or the copy cannot take the place of `target`; `failure`
/// (when given) then tells why. `firstContent`, when given, is what the first file holds as its caller read
/// it: the copy is written from it, and the file is not read again.
std::optional<std::vector<std::string>> replaceFolderByFiles(const std::string& source,
                                                             const std::vector<std::string>& files,
                                                             const std::string& target,
                                                             const std::string* firstContent = nullptr,
                                                             qem::WriteFailure* failure = nullptr);

/// Empties an opened folder: removes every file below it, then every folder below it, deepest first; the
/// folder itself stays. A symbolic link below it is removed as a link: what it points to is never touched.
void deleteFolder(wxDir& folder);
void deleteFolder(const std::string& folder);

/// Empties the folder as deleteFolder does, then removes the folder itself. When the path is a symbolic link,
/// only the link is removed.
void removeFolder(wxDir& folder);
void removeFolder(const std::string& folder);

namespace qem {

/// A folder replaced only once what takes its place stands. Made for a path, it moves the folder standing
/// there (or the link to one, as a link) aside to a new hidden folder beside it, leaving the path free; keep
/// then removes what was moved aside. Without keep, its end removes whatever has been made at the path since
/// and moves the old folder back, so that a replacement that failed leaves the place as it was.
class FolderReplacement
{
public:
    explicit FolderReplacement(std::string path);
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    /// Whether the path is free for the replacement: no folder stood there, or it has been moved aside. When
    /// not (it could not be moved), nothing has been changed and nothing will be.
    bool ready() const { return mReady; }
    /// What stands at the path now is the replacement: the old folder goes.
    void keep();

private:
    std::string mPath;
    std::string mAside; ///< where the old folder is while the replacement is made; empty when there was none
    bool mReady = false;
    bool mKept = false;
};

} // namespace qem

/// Finds a file named `name` in the tree of `searchFolder` and copies it into `targetFolder`, as `targetName`
/// or, when that is empty, as `name`, replacing a file there. The first file the walk meets wins. Returns
/// whether a file was found and copied.
bool findAndCopy(const std::string& searchFolder, const std::string& targetFolder, const std::string& name,
                 const std::string& targetName);
