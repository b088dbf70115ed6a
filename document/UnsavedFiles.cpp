#include "UnsavedFiles.h"

#include "AtomicFile.h"
#include "FolderOperations.h"
#include "Process.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

/// The bytes of the regular file at `path`; none when there is no such file or it cannot be read.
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

/// The regular files (with their bytes) and the folders below `folder`, by their paths relative to it.
/// Symbolic links are neither followed nor kept.
void readTree(const fs::path& folder, std::map<std::string, std::string>& files,
              std::vector<std::string>& folders)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (fs::is_directory(status))
            folders.push_back(relative);
        else if (const std::optional<std::string> bytes =
                     fs::is_regular_file(status) ? bytesOf(it->path()) : std::nullopt)
            files.emplace(relative, *bytes);
    }
    std::sort(folders.begin(), folders.end());
}

/// Writes `bytes` as the file at `path` unless it holds them already; its folder is made when missing.
void restoreFile(const fs::path& path, const std::string& bytes)
{
    if (bytesOf(path) == bytes)
        return;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    try {
        qem::writeFileAtomically(path.string(), bytes);
    } catch (const std::runtime_error&) {
        // Left as it stands: nothing better can be done for it.
    }
}

} // namespace

namespace qem {

UnsavedFiles::UnsavedFiles(std::string folder) : mFolder(std::move(folder))
{
}

bool UnsavedFiles::inside(const std::string& path) const
{
    return !mFolder.empty() && isSameOrInside(path, mFolder) && canonicalPath(path) != canonicalPath(mFolder);
}

bool UnsavedFiles::keptAlready(const std::string& path) const
{
    return std::any_of(mKept.begin(), mKept.end(), [&](const Kept& kept) {
        return kept.path == path || (kept.folder && isSameOrInside(path, kept.path));
    });
}

UnsavedFiles::Kept UnsavedFiles::read(const std::string& path, bool folder)
{
    Kept kept;
    kept.path = path;
    kept.folder = folder;
    std::error_code error;
    if (folder) {
        kept.existed = fs::is_directory(fs::symlink_status(path, error));
        if (kept.existed)
            readTree(path, kept.files, kept.folders);
    } else if (const std::optional<std::string> bytes = bytesOf(path)) {
        kept.existed = true;
        kept.files.emplace(std::string(), *bytes);
    }
    return kept;
}

void UnsavedFiles::keepFile(const std::string& path)
{
    if (inside(path) && !keptAlready(path))
        mKept.push_back(read(path, false));
}

void UnsavedFiles::keepFolder(const std::string& path)
{
    if (inside(path) && !keptAlready(path))
        mKept.push_back(read(path, true));
}

void UnsavedFiles::made(const std::string& path)
{
    if (!inside(path) || keptAlready(path))
        return;
    Kept kept;
    kept.path = path;
    std::error_code error;
    kept.folder = fs::is_directory(fs::symlink_status(path, error));
    mKept.push_back(kept);
}

bool UnsavedFiles::changed() const
{
    return std::any_of(mKept.begin(), mKept.end(), [](const Kept& kept) {
        const Kept now = read(kept.path, kept.folder);
        return now.existed != kept.existed || now.files != kept.files || now.folders != kept.folders;
    });
}

void UnsavedFiles::commit()
{
    mKept.clear();
}

void UnsavedFiles::putBack()
{
    for (auto kept = mKept.rbegin(); kept != mKept.rend(); ++kept) {
        const fs::path path = fs::u8path(kept->path);
        std::error_code error;
        if (!kept->existed) {
            if (kept->folder)
                removeFolder(kept->path);
            else if (!fs::is_directory(fs::symlink_status(path, error)))
                fs::remove(path, error);
            continue;
        }
        if (!kept->folder) {
            restoreFile(path, kept->files.at(std::string()));
            continue;
        }
        // What was made below the folder since goes; what was there comes back as it was.
        std::map<std::string, std::string> files;
        std::vector<std::string> folders;
        readTree(path, files, folders);
        for (const auto& file : files)
            if (!kept->files.count(file.first))
                fs::remove(path / fs::u8path(file.first), error);
        const std::set<std::string> keptFolders(kept->folders.begin(), kept->folders.end());
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            if (!keptFolders.count(*folder))
                removeFolder((path / fs::u8path(*folder)).string());
        for (const std::string& folder : kept->folders)
            fs::create_directories(path / fs::u8path(folder), error);
        for (const auto& [relative, bytes] : kept->files)
            restoreFile(path / fs::u8path(relative), bytes);
    }
    mKept.clear();
}

} // namespace qem
