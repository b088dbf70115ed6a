#include "FolderWriter.h"

#include "AtomicFile.h"
#include "ExhibitionPath.h"
#include "FolderOperations.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

/// Whether the regular file at `path` holds exactly `bytes`.
bool holds(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    const fs::path file = fs::u8path(path);
    if (!fs::is_regular_file(fs::symlink_status(file, error)) || fs::file_size(file, error) != bytes.size())
        return false;
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && now == bytes;
}

} // namespace

namespace qem {

FolderWriter::FolderWriter(std::string folder) : mFolder(std::move(folder))
{
}

FolderWriter::~FolderWriter() = default;

std::optional<std::string> FolderWriter::pathOf(const std::string& relative) const
{
    return pathInsideFolder(mFolder, relative);
}

std::string FolderWriter::insidePath(const std::string& relative) const
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        throw std::runtime_error("The file \"" + relative +
                                 "\" does not lie inside the exhibition folder \"" + mFolder + "\".");
    return *path;
}

void FolderWriter::writeFile(const std::string& relative, std::string_view bytes)
{
    const std::string path = insidePath(relative);
    if (holds(path, bytes))
        return;
    writeBy(relative, [bytes](const std::string& file) {
        std::error_code error;
        fs::create_directories(fs::u8path(file).parent_path(), error);
        writeFileAtomically(file, bytes);
    });
}

bool FolderWriter::writeNewFile(const std::string& relative, std::string_view bytes)
{
    std::error_code error;
    if (fs::symlink_status(fs::u8path(insidePath(relative)), error).type() != fs::file_type::not_found)
        return false;
    writeFile(relative, bytes);
    return true;
}

void FolderWriter::writeBy(const std::string& relative,
                           const std::function<void(const std::string& path)>& write)
{
    const std::string path = insidePath(relative);
    willWrite(path, false);
    try {
        write(path);
    } catch (...) {
        haveWritten(path);
        throw;
    }
    haveWritten(path);
}

std::optional<std::vector<std::string>> FolderWriter::replaceFolder(const std::string& relative,
                                                                    const std::string& source,
                                                                    const std::vector<std::string>& files,
                                                                    WriteFailure* failure)
{
    const std::optional<std::string> path = pathOf(relative);
    if (!path)
        return std::nullopt;
    willWrite(*path, true);
    std::optional<std::vector<std::string>> notCopied =
        replaceFolderByFiles(source, files, *path, nullptr, failure);
    haveWritten(*path);
    return notCopied;
}

void FolderWriter::willWrite(const std::string&, bool)
{
}

void FolderWriter::haveWritten(const std::string&)
{
}

} // namespace qem
