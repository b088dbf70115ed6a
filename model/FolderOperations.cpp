#include "FolderOperations.h"

#include "AtomicFile.h"
#include "Process.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A folder path without trailing separators (the root stays "/"), as the toolkit's traversal writes it.
wxString withoutTrailingSeparator(wxString path)
{
    while (path.length() > 1 && wxFileName::IsPathSeparator(path.Last()))
        path.RemoveLast();
    return path;
}

fs::path resolved(const std::string& path)
{
    return fs::path(qem::canonicalPath(path));
}

// Whether the resolved path `inner` is `outer` or lies inside it.
bool contains(const fs::path& outer, const fs::path& inner)
{
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

bool isSymbolicLink(const std::string& path)
{
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(fs::path(path), ignored));
}

} // namespace

namespace qem {

bool isSameOrInside(const std::string& inner, const std::string& outer)
{
    return contains(resolved(outer), resolved(inner));
}

} // namespace qem

CopyFolder::CopyFolder(std::vector<std::string>& copied, const std::string& source, const std::string& target)
    : mCopied(copied), mSource(withoutTrailingSeparator(wxString::FromUTF8(source))),
      mTarget(withoutTrailingSeparator(wxString::FromUTF8(target))), mRealTarget(resolved(target).string()),
      mSourceInTarget(qem::isSameOrInside(source, target))
{
}

wxString CopyFolder::targetOf(const wxString& path) const
{
    return mTarget + path.Mid(mSource.length());
}

// The file is copied with its permissions (the toolkit's copy goes through a small buffer); a file of that
// name in the target is replaced.
wxDirTraverseResult CopyFolder::OnFile(const wxString& file)
{
    if (qem::copyFile(file.utf8_string(), targetOf(file).utf8_string()))
        mCopied.push_back(file.Mid(mSource.length()).utf8_string());
    else
        mFailed = true;
    return wxDIR_CONTINUE;
}

void CopyFolder::leaveOut(const std::string& folder)
{
    mLeftOut.push_back(resolved(folder).string());
}

// Without links neither can happen: copyFolder refuses a target inside the source, and a source inside the
// target is walked only within itself.
bool CopyFolder::leadsBack(const wxString& folder) const
{
    const fs::path real = resolved(folder.utf8_string());
    if (!mSourceInTarget && contains(mRealTarget, real))
        return true;
    // Only the folder itself: when the source lies inside a folder left out, all it holds lies there too.
    if (std::find(mLeftOut.begin(), mLeftOut.end(), real.string()) != mLeftOut.end())
        return true;
    // The folders the walk is inside: the source, then down to this folder's parent.
    const wxString below = folder.Mid(mSource.length()); // "/a/b/c" for the folder c
    for (std::size_t end = 0; end != wxString::npos; end = below.find(wxFILE_SEP_PATH, end + 1)) {
        if (contains(real, resolved((mSource + below.Left(end)).utf8_string())))
            return true;
    }
    return false;
}

wxDirTraverseResult CopyFolder::OnDir(const wxString& folder)
{
    if (leadsBack(folder))
        return wxDIR_IGNORE;
    const wxString target = targetOf(folder);
    if (!wxDir::Exists(target) && !wxFileName::Mkdir(target))
        mFailed = true;
    return wxDIR_CONTINUE;
}

DeleteFiles::DeleteFiles(std::vector<std::string>& folders) : mFolders(folders)
{
}

wxDirTraverseResult DeleteFiles::OnFile(const wxString& file)
{
    wxRemoveFile(file);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult DeleteFiles::OnDir(const wxString& folder)
{
    mFolders.push_back(folder.utf8_string());
    return wxDIR_CONTINUE;
}

FindFile::FindFile(std::string wanted) : mWanted(wxString::FromUTF8(wanted))
{
}

wxDirTraverseResult FindFile::OnFile(const wxString& file)
{
    if (mFound)
        return wxDIR_STOP;
    if (wxFileName(file).GetFullName() != mWanted)
        return wxDIR_CONTINUE;
    mFoundPath = file.utf8_string();
    mFound = true;
    return wxDIR_STOP;
}

// Once a file is found the rest of the walk is cut short, so the first match stays the one copied.
wxDirTraverseResult FindFile::OnDir(const wxString& folder)
{
    return mFound ? wxDIR_STOP : wxDIR_CONTINUE;
}

bool copyFolder(const std::string& source, const std::string& target, bool clear)
{
    wxLogNull quiet; // failures are not reported, and a GUI program must not pop up the toolkit's log
    if (!wxDir::Exists(wxString::FromUTF8(source)) || !wxDir::Exists(wxString::FromUTF8(target)))
        return false;
    if (qem::isSameOrInside(target, source) || (clear && qem::isSameOrInside(source, target)))
        return false;
    wxDir from(wxString::FromUTF8(source));
    if (!from.IsOpened())
        return false;
    if (clear)
        deleteFolder(target);
    std::vector<std::string> copied;
    CopyFolder copier(copied, from.GetName().utf8_string(), target);
    from.Traverse(copier);
    return true;
}

namespace {

/// `path` with `suffix` and, when that is taken, "-1", "-2", ...: a name beside it that nothing has yet.
fs::path freshSibling(const fs::path& path, const std::string& suffix)
{
    std::error_code ignored;
    fs::path fresh = path.string() + suffix;
    for (int n = 1; fs::exists(fs::symlink_status(fresh, ignored)); ++n)
        fresh = path.string() + suffix + "-" + std::to_string(n);
    return fresh;
}

/// Puts the folder `copy` in the place of `target` (made when missing), whose old content goes. The old
/// content steps aside first, so that it can come back when the copy cannot take its place; then `copy` is
/// removed and false returned.
bool swapIn(const fs::path& copy, const fs::path& to, qem::WriteFailure* failure = nullptr)
{
    std::error_code error;
    const bool hadTarget = fs::exists(fs::symlink_status(to, error));
    const fs::path old = freshSibling(to, ".old");
    const auto failed = [&] {
        if (failure)
            *failure = {to.string(), error.value(), false};
        removeFolder(copy.string());
        return false;
    };
    if (hadTarget) {
        fs::rename(to, old, error);
        if (error)
            return failed();
    }
    fs::rename(copy, to, error);
    if (error) {
        std::error_code ignored;
        if (hadTarget)
            fs::rename(old, to, ignored);
        return failed();
    }
    if (hadTarget)
        removeFolder(old.string());
    return true;
}

/// Whether a relative path stays below the folder it is relative to: not empty, not absolute, no "..".
bool staysBelow(const fs::path& relative)
{
    if (relative.empty() || relative.has_root_path())
        return false;
    return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

} // namespace

bool replaceFolderByCopy(const std::string& source, const std::string& target)
{
    wxLogNull quiet;
    const wxString from = withoutTrailingSeparator(wxString::FromUTF8(source));
    const fs::path to(withoutTrailingSeparator(wxString::FromUTF8(target)).utf8_string());
    if (!wxDir::Exists(from))
        return false;
    const fs::path copy = freshSibling(to, ".copy");
    std::error_code error;
    if (!fs::create_directory(copy, error))
        return false;
    wxDir dir(from);
    bool copied = dir.IsOpened();
    if (copied) {
        std::vector<std::string> files;
        CopyFolder copier(files, dir.GetName().utf8_string(), copy.string());
        copier.leaveOut(to.string());
        copier.leaveOut(copy.string());
        copied = dir.Traverse(copier) != static_cast<size_t>(-1) && !copier.failed();
    }
    if (!copied) {
        removeFolder(copy.string());
        return false;
    }
    return swapIn(copy, to);
}

std::optional<std::vector<std::string>>
replaceFolderByFiles(const std::string& source, const std::vector<std::string>& files,
                     const std::string& target, const std::string* firstContent, qem::WriteFailure* failure)
{
    wxLogNull quiet;
    const fs::path from = fs::u8path(source);
    const fs::path to(withoutTrailingSeparator(wxString::FromUTF8(target)).utf8_string());
    if (files.empty())
        return std::nullopt;
    qem::WriteFailure met;
    const auto fail = [&](const fs::path& copy) -> std::optional<std::vector<std::string>> {
        if (!copy.empty())
            removeFolder(copy.string());
        if (failure)
            *failure = met;
        return std::nullopt;
    };
    const fs::path copy = freshSibling(to, ".copy");
    std::error_code error;
    if (!fs::create_directory(copy, error)) {
        met = {copy.string(), error.value(), false};
        return fail({});
    }
    std::vector<std::string> failed;
    for (const std::string& file : files) {
        const fs::path relative = fs::u8path(file).lexically_normal();
        if (!staysBelow(relative)) {
            failed.push_back(file);
            continue;
        }
        const fs::path made = copy / relative;
        bool copied = fs::create_directories(made.parent_path(), error) || !error;
        if (!copied)
            met = {made.parent_path().string(), error.value(), false};
        else if (firstContent && &file == &files.front())
            copied = qem::writeFileInPlace(made.string(), *firstContent, &met);
        else
            copied = qem::copyFile((from / relative).string(), made.string(), &met);
        if (copied)
            continue;
        met.file = (from / relative).string(); // the file as the caller knows it
        // The source's own failure is that file's alone; the copy's is the disk's.
        if (&file == &files.front() || met.ofTarget())
            return fail(copy);
        failed.push_back(file);
    }
    if (!swapIn(copy, to, &met))
        return fail({});
    return failed;
}

void deleteFolder(wxDir& folder)
{
    if (!folder.IsOpened())
        return;
    wxLogNull quiet;
    std::vector<std::string> folders;
    DeleteFiles deleter(folders);
    // A link to a folder is reported as a file and removed as a link; its target is never walked.
    folder.Traverse(deleter, wxEmptyString, wxDIR_DEFAULT | wxDIR_NO_FOLLOW);
    // Folders were listed parents first; removing them from the end takes every folder after its children.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        wxFileName::Rmdir(wxString::FromUTF8(*it));
}

void deleteFolder(const std::string& folder)
{
    wxLogNull quiet;
    if (!wxDir::Exists(wxString::FromUTF8(folder)))
        return;
    wxDir dir(wxString::FromUTF8(folder));
    deleteFolder(dir);
}

void removeFolder(wxDir& folder)
{
    if (!folder.IsOpened())
        return;
    wxLogNull quiet;
    const wxString name = folder.GetName();
    if (isSymbolicLink(name.utf8_string())) {
        folder.Close();
        wxRemoveFile(name);
        return;
    }
    deleteFolder(folder);
    folder.Close();
    wxFileName::Rmdir(name);
}

void removeFolder(const std::string& folder)
{
    wxLogNull quiet;
    // Without the trailing separator, so that a link to a folder is seen as the link it is.
    const wxString name = withoutTrailingSeparator(wxString::FromUTF8(folder));
    if (isSymbolicLink(name.utf8_string())) {
        wxRemoveFile(name);
        return;
    }
    if (!wxDir::Exists(name))
        return;
    wxDir dir(name);
    removeFolder(dir);
}

bool findAndCopy(const std::string& searchFolder, const std::string& targetFolder, const std::string& name,
                 const std::string& targetName)
{
    wxLogNull quiet;
    if (!wxDir::Exists(wxString::FromUTF8(searchFolder)))
        return false;
    wxDir dir(wxString::FromUTF8(searchFolder));
    if (!dir.IsOpened())
        return false;
    FindFile finder(name);
    dir.Traverse(finder);
    if (!finder.found())
        return false;
    const wxString target = withoutTrailingSeparator(wxString::FromUTF8(targetFolder)) +
                            wxFileName::GetPathSeparator() +
                            wxString::FromUTF8(targetName.empty() ? name : targetName);
    return wxCopyFile(wxString::FromUTF8(finder.foundPath()), target, true);
}

namespace qem {

FolderReplacement::FolderReplacement(std::string path) : mPath(std::move(path))
{
    std::error_code error;
    const fs::path place = fs::u8path(mPath);
    if (!fs::is_directory(fs::status(place, error))) {
        mReady = !fs::exists(fs::symlink_status(place, error));
        return;
    }
    // Beside it, so that moving it is a rename within one file system; hidden, as no exhibition of the
    // author's.
    const fs::path aside =
        freshSibling(place.parent_path() / ("." + place.filename().u8string()), ".replaced");
    fs::rename(place, aside, error);
    mReady = !error;
    if (mReady)
        mAside = aside.u8string();
}

FolderReplacement::~FolderReplacement()
{
    if (!mReady || mKept)
        return;
    // Whatever stands at the path was made since it was free: it goes, and the old folder comes back.
    std::error_code error;
    const fs::file_status made = fs::symlink_status(fs::u8path(mPath), error);
    if (fs::is_directory(made))
        removeFolder(mPath);
    else if (fs::exists(made))
        fs::remove(fs::u8path(mPath), error);
    if (!mAside.empty())
        fs::rename(fs::u8path(mAside), fs::u8path(mPath), error);
}

void FolderReplacement::keep()
{
    if (!mReady || mKept)
        return;
    mKept = true;
    if (!mAside.empty())
        removeFolder(mAside);
}

} // namespace qem
