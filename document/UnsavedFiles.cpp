#include "UnsavedFiles.h"

#include "AtomicFile.h"
#include "FolderOperations.h"
#include "Process.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The key of a path: "/" between its parts, "." and ".." resolved as written, no trailing separator.
std::string keyOf(const fs::path& path)
{
    std::string key = path.lexically_normal().generic_u8string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

/// The bytes of the regular file at `path`; none when there is no such file (a link is none) or it cannot be
/// read.
std::optional<std::string> bytesOf(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

/// Calls `file` with the key of each regular file and `folder` with the key of each folder below `root`
/// (links neither followed nor reported).
void walk(const fs::path& root, const std::function<void(const std::string&)>& file,
          const std::function<void(const std::string&)>& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_directory(status))
            folder(keyOf(it->path()));
        else if (fs::is_regular_file(status))
            file(keyOf(it->path()));
    }
}

/// Whether `key` names `folder` or a place below it.
bool below(const std::string& key, const std::string& folder)
{
    return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
           key[folder.size()] == '/';
}

/// The entries of `map` whose keys lie below `folder`, in key order.
template <class Map, class Visit> void forEachBelow(Map& map, const std::string& folder, Visit visit)
{
    for (auto it = map.upper_bound(folder);
         it != map.end() && it->first.compare(0, folder.size(), folder) == 0; ++it)
        if (below(it->first, folder))
            visit(*it);
}

} // namespace

namespace qem {

UnsavedFiles::UnsavedFiles(std::string folder) : mFolder(keyOf(fs::u8path(folder)))
{
}

UnsavedFiles::Digest UnsavedFiles::digestOf(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return {};
    return {true, bytes->size(), std::hash<std::string_view>()(*bytes)};
}

UnsavedFiles::Digest UnsavedFiles::digestNow(const std::string& path)
{
    return digestOf(bytesOf(fs::u8path(path)));
}

bool UnsavedFiles::inside(const std::string& path) const
{
    return !mFolder.empty() && isSameOrInside(path, mFolder) && canonicalPath(path) != canonicalPath(mFolder);
}

void UnsavedFiles::keepFolders(const std::string& path, bool self)
{
    std::vector<std::string> folders;
    for (fs::path folder = self ? fs::u8path(path) : fs::u8path(path).parent_path();
         below(keyOf(folder), mFolder); folder = folder.parent_path())
        folders.push_back(keyOf(folder));
    for (const std::string& folder : folders)
        if (!mFolders.count(folder)) {
            const bool stands = isFolder(fs::u8path(folder));
            mFolders[folder] = {stands, stands};
        }
}

void UnsavedFiles::keepFile(const std::string& path)
{
    if (!inside(path))
        return;
    const std::string key = keyOf(fs::u8path(path));
    keepFolders(key, false);
    if (mFiles.count(key))
        return;
    KeptFile kept;
    kept.before = bytesOf(fs::u8path(key));
    kept.kept = digestOf(kept.before);
    kept.written = kept.kept;
    mFiles.emplace(key, std::move(kept));
}

void UnsavedFiles::keepFolder(const std::string& path)
{
    if (!inside(path))
        return;
    const std::string key = keyOf(fs::u8path(path));
    keepFolders(key, true);
    walk(
        fs::u8path(key), [this](const std::string& file) { keepFile(file); },
        [this](const std::string& folder) {
            if (!mFolders.count(folder))
                mFolders[folder] = {true, true};
        });
}

void UnsavedFiles::wrote(const std::string& path)
{
    if (!inside(path))
        return;
    const std::string key = keyOf(fs::u8path(path));
    keepFolders(key, false);
    for (auto& [folder, kept] : mFolders)
        if (folder == key || below(key, folder))
            kept.written = isFolder(fs::u8path(folder));
    if (!isFolder(fs::u8path(key)) && !mFolders.count(key)) {
        // A file: what stands there is the program's.
        mFiles[key].written = digestNow(key);
        return;
    }
    // A folder: every file below it is the program's, those it removed included.
    forEachBelow(mFiles, key, [](auto& entry) { entry.second.written = Digest(); });
    forEachBelow(mFolders, key, [](auto& entry) { entry.second.written = false; });
    walk(
        fs::u8path(key), [this](const std::string& file) { mFiles[file].written = digestNow(file); },
        [this](const std::string& folder) { mFolders[folder].written = true; });
}

void UnsavedFiles::made(const std::string& path)
{
    if (!inside(path))
        return;
    const std::string key = keyOf(fs::u8path(path));
    if (!mFolders.count(key))
        mFolders[key] = {false, true};
    wrote(key);
}

bool UnsavedFiles::toRestore(const std::string& path, const KeptFile& file)
{
    return file.written != file.kept && digestNow(path) == file.written;
}

bool UnsavedFiles::folderToChange(const std::string& path, const KeptFolder& folder)
{
    const fs::path place = fs::u8path(path);
    std::error_code error;
    if (folder.before)
        return !folder.written && !isFolder(place);
    return folder.written && isFolder(place) && fs::is_empty(place, error);
}

bool UnsavedFiles::changed() const
{
    for (const auto& [path, file] : mFiles)
        if (toRestore(path, file))
            return true;
    for (const auto& [path, folder] : mFolders)
        if (folderToChange(path, folder))
            return true;
    return false;
}

void UnsavedFiles::commit()
{
    mFiles.clear();
    mFolders.clear();
}

void UnsavedFiles::putBack()
{
    std::error_code error;
    // Which files go back is decided before any is touched: each as it stands now.
    std::vector<const std::pair<const std::string, KeptFile>*> restored;
    for (const auto& entry : mFiles)
        if (toRestore(entry.first, entry.second))
            restored.push_back(&entry);
    // Folders the program removed come back first, parents before their children (key order).
    for (const auto& [path, folder] : mFolders)
        if (folder.before && folderToChange(path, folder))
            fs::create_directories(fs::u8path(path), error);
    for (const auto* entry : restored) {
        const fs::path path = fs::u8path(entry->first);
        if (!entry->second.before) {
            fs::remove(path, error);
            continue;
        }
        fs::create_directories(path.parent_path(), error);
        try {
            writeFileAtomically(entry->first, *entry->second.before);
        } catch (const std::runtime_error&) {
            // Left as it stands: nothing better can be done for it.
        }
    }
    // Folders the program made go when nothing is left in them, children before their parents.
    for (auto it = mFolders.rbegin(); it != mFolders.rend(); ++it)
        if (!it->second.before && folderToChange(it->first, it->second))
            fs::remove(fs::u8path(it->first), error);
    commit();
}

} // namespace qem
