/*
 * Turns places the document names relative to the exhibition folder into full paths, refusing any
 * that lie outside the folder or inside its keep folder, and runs every write, folder creation and
 * removal through those paths. When the writer has an UnsavedFiles keep, each change is bracketed:
 * keep() is called on the path before it changes and written() after, even when the change throws.
 * Without a keep, the keep() and written() calls do nothing and changes go straight to disk.
 * commit, putBack and abandon hand off to the keep when there is one; without one, commit writes
 * the document file itself.
 */
#include "FolderWriter.h"

#include "AtomicFile.h"
#include "ExhibitionPath.h"
#include "FolderOperations.h"
#include "UnsavedFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

/// Whether the regular file at `path` holds exactly `bytes`.
bool holds(const std::string& path, std::string_view bytes)
{
    // symlink_status is used so that a link to a file with the same bytes does not count, and the
    // size check avoids reading a file whose length already differs.
    std::error_code error;
    const fs::path file = fs::u8path(path);
    if (!fs::is_regular_file(fs::symlink_status(file, error)) || fs::file_size(file, error) != bytes.size())
        return false;
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error counts as a mismatch, so writeFile rewrites the file rather than skip it.
    return !in.bad() && now == bytes;
}

bool inKeep(const std::string& relative)
{
    // The keep folder itself matches, and so does anything below it; the prefix compared includes
    // the "/", so a name that only begins with the keep's name and goes on with other characters
    // is not in the keep.
    const std::string keep = qem::kUnsavedFolder;
    return relative == keep || relative.compare(0, keep.size() + 1, keep + "/") == 0;
}

} // namespace

namespace qem {

FolderWriter::FolderWriter(std::string folder) : mFolder(std::move(folder))
{
}

FolderWriter::FolderWriter(std::string folder, std::string documentFile, bool keep)
    : mFolder(std::move(folder)), mDocumentFile(std::move(documentFile))
{
    // Without `keep`, mKept stays null and the writer is a plain one.
    if (keep)
        mKept = std::make_unique<UnsavedFiles>(mFolder, mDocumentFile);
}

FolderWriter::~FolderWriter() = default;

std::optional<std::string> FolderWriter::pathOf(const std::string& relative) const
{
    const std::optional<std::string> inside = relativeInsideFolder(relative);
    // A relative path that resolves into the keep is refused, just like one outside the folder, so
    // no command can write over what is kept.
    if (!inside || inKeep(*inside))
        return std::nullopt;
    return pathInsideFolder(mFolder, relative);
}

std::optional<std::string> FolderWriter::relativeOf(const std::string& path) const
{
    // The comparison is purely lexical: links are not resolved and the disk is not read.
    const fs::path relative =
        fs::u8path(path).lexically_normal().lexically_relative(fs::u8path(mFolder).lexically_normal());
    const std::string text = relative.generic_u8string();
    // An empty result means the two paths could not be related, for example when their roots
    // differ; a leading ".." means the path is outside the folder. With folder "/a/b", the path
    // "/a/c/x" gives "../c/x" and is refused.
    if (text.empty() || relative.has_root_path() || *relative.begin() == "..")
        return std::nullopt;
    const std::optional<std::string> inside = relativeInsideFolder(text);
    if (!inside || inKeep(*inside))
        return std::nullopt;
    return inside;
}

bool FolderWriter::isFree(const std::string& relative) const
{
    const std::optional<std::string> path = pathOf(relative);
    std::error_code error;
    // A dangling link still counts as occupied, because only symlink_status is checked.
    if (!path || fs::exists(fs::symlink_status(fs::u8path(*path), error)))
        return false;
    // With a keep, a place where a folder was removed since the last save is not free, even though
    // nothing stands there now.
    return !mKept || !mKept->isRemoved(*path);
}

std::string FolderWriter::insidePath(const std::string& relative) const
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        throw std::runtime_error("The file \"" + relative +
                                 "\" does not lie inside the exhibition folder \"" + mFolder + "\".");
    return *path;
}

void FolderWriter::keep(const std::string& path, bool wholeFolder)
{
    if (!mKept)
        return;
    if (wholeFolder)
        mKept->keepFolder(path);
    else
        mKept->keepFile(path);
}

void FolderWriter::written(const std::string& path)
{
    if (mKept)
        mKept->wrote(path);
}

void FolderWriter::writeFile(const std::string& relative, std::string_view bytes)
{
    const std::string path = insidePath(relative);
    // Bytes that are already in place are neither written nor kept.
    if (holds(path, bytes))
        return;
    writeBy(relative, [bytes](const std::string& file) {
        std::error_code error;
        // A failure to create the directories is ignored here; writeFileAtomically is then left to
        // meet the missing folder.
        fs::create_directories(fs::u8path(file).parent_path(), error);
        writeFileAtomically(file, bytes);
    });
}

bool FolderWriter::writeNewFile(const std::string& relative, std::string_view bytes)
{
    std::error_code error;
    // Anything at all at that name (a file, a folder or a link) makes this return false;
    // insidePath still throws for a place outside the folder.
    if (fs::symlink_status(fs::u8path(insidePath(relative)), error).type() != fs::file_type::not_found)
        return false;
    writeFile(relative, bytes);
    return true;
}

void FolderWriter::writeBy(const std::string& relative,
                           const std::function<void(const std::string& path)>& write)
{
    const std::string path = insidePath(relative);
    // If keeping fails, the exception leaves before `write` runs, so nothing is changed.
    keep(path, false);
    try {
        write(path);
    } catch (...) {
        // written() is also called when the write throws, so the keep records whatever state a
        // partial write left, before the exception is rethrown.
        written(path);
        throw;
    }
    written(path);
}

void FolderWriter::writeBy(const std::vector<std::string>& relatives, const std::function<void()>& write)
{
    std::vector<std::string> paths;
    // Relatives outside the folder are dropped silently here rather than thrown on; `write` still
    // runs and may touch them unkept.
    for (const std::string& relative : relatives)
        if (const std::optional<std::string> path = pathOf(relative))
            paths.push_back(*path);
    for (const std::string& path : paths)
        keep(path, false);
    const auto done = [&] {
        for (const std::string& path : paths)
            written(path);
    };
    try {
        write();
    } catch (...) {
        done();
        throw;
    }
    done();
}

std::optional<std::vector<std::string>> FolderWriter::replaceFolder(const std::string& relative,
                                                                    const std::string& source,
                                                                    const std::vector<std::string>& files,
                                                                    const std::string* firstContent,
                                                                    WriteFailure* failure)
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        return std::nullopt;
    try {
        // The whole folder is kept, because replaceFolderByFiles may change anything below it.
        keep(*path, true);
    } catch (const std::runtime_error& e) {
        // What it would replace could not be kept. The keep lies on the target's disk: the copy would have
        // failed alike, and is told so, naming the file the copy begins with.
        if (failure) {
            // A WriteError passes on its own errno; any other runtime_error is reported as EIO.
            // With no files, the target path itself is named in the failure.
            const WriteError* written = dynamic_cast<const WriteError*>(&e);
            *failure = WriteFailure{files.empty() ? *path : joinPath(source, files.front()),
                                    written ? written->failure().error : EIO, false};
        }
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> notCopied =
        replaceFolderByFiles(source, files, *path, firstContent, failure);
    written(*path);
    return notCopied;
}

bool FolderWriter::makeFolder(const std::string& relative)
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        return false;
    std::error_code error;
    const fs::path folder = fs::u8path(*path);
    // A folder that already stands returns true at once, without keeping anything.
    if (fs::is_directory(fs::symlink_status(folder, error)))
        return true;
    try {
        keep(*path, true);
    } catch (const std::runtime_error&) {
        return false;
    }
    // Errors are ignored here; success is judged by the check on the last line instead.
    fs::create_directories(folder, error);
    written(*path);
    return fs::is_directory(fs::symlink_status(folder, error));
}

bool FolderWriter::removeFolder(const std::string& relative)
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        return false;
    // With a keep, the keep moves the folder away itself, and its result is returned as is.
    if (mKept)
        return mKept->remove(*path);
    ::removeFolder(*path);
    std::error_code error;
    // Success means nothing is left at the path, not even a link.
    return !fs::exists(fs::symlink_status(fs::u8path(*path), error));
}

void FolderWriter::removeFile(const std::string& relative)
{
    const std::optional<std::string> path = pathOf(relative);
    std::error_code error;
    // Only a regular file is removed; a folder, a link or a missing name leaves nothing to do.
    if (!path || !fs::is_regular_file(fs::symlink_status(fs::u8path(*path), error)))
        return;
    writeBy(relative, [](const std::string& file) {
        std::error_code ignored;
        fs::remove(fs::u8path(file), ignored);
    });
}

bool FolderWriter::recovered() const
{
    return mKept && mKept->recovered();
}

bool FolderWriter::changed() const
{
    return mKept && mKept->changed();
}

void FolderWriter::commit(const std::string& bytes)
{
    if (mKept)
        mKept->commit(bytes);
    else
        writeFileAtomically(mDocumentFile, bytes);
}

void FolderWriter::putBack()
{
    if (mKept)
        mKept->putBack();
}

void FolderWriter::abandon()
{
    if (mKept)
        mKept->abandon();
    // mKept is null afterwards, so later writes are plain and commit writes the document file
    // directly.
    mKept.reset();
}

} // namespace qem
