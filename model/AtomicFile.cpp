/*
 * Writes and copies files with POSIX calls. writeFileAtomically writes a new file beside the
 * target, syncs it and renames it over the target, and throws WriteError on failure.
 * writeFileInPlace and copyFile write straight into the target, remove it when something fails and
 * report through an optional WriteFailure. Every write goes through writeWith, which uses the
 * writer set by setFileWriter if there is one and writeAll otherwise.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qem {

namespace {

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop drops what was written and asks
        // again. EINTR retries; any other error returns false with errno still set.
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

FileWriter& installedWriter()
{
    static FileWriter writer;
    return writer;
}

/// Opens a file of a new name beside `path`; its name comes back in `temporary`. -1 with errno set when none
/// can be made.
int openBeside(const std::string& path, std::string& temporary)
{
    // The process id and a counter that grows across calls name each attempt. For path "a" in
    // process 42, the first name is "a.partial-42-0". A taken name (EEXIST) tries the next one;
    // 100 taken names give -1.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

[[noreturn]] void fail(const std::string& path, int error)
{
    throw WriteError({path, error, false});
}

bool writeWith(int descriptor, std::string_view bytes)
{
    const FileWriter& writer = installedWriter();
    return writer ? writer(descriptor, bytes) : writeAll(descriptor, bytes);
}

/// Closes the descriptor on its way out.
struct OpenFile
{
    // A value of -1 means there is nothing to close. Callers that check close put -1 in and close
    // the descriptor themselves.
    int descriptor;
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

} // namespace

void writeFileAtomically(const std::string& path, std::string_view content)
{
    std::string temporary;
    const int descriptor = openBeside(path, temporary);
    if (descriptor < 0)
        fail(path, errno);

    bool written = writeWith(descriptor, content);
    // errno is read here, before later calls can overwrite it.
    int error = written ? 0 : errno;
    struct stat old;
    // An existing regular file's permission bits are copied, so the replacement keeps them.
    if (written && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(descriptor, old.st_mode & 07777);
    // The data reaches the disk before the rename points the name at it.
    if (written && ::fsync(descriptor) != 0) {
        written = false;
        error = errno;
    }
    // Close runs even after a failure, but its error counts only when nothing failed before it.
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    // On any failure the target stays as it was. EIO is reported when no errno was kept.
    if (!written) {
        ::unlink(temporary.c_str());
        fail(path, error ? error : EIO);
    }
}

bool writeFileInPlace(const std::string& path, std::string_view content, WriteFailure* failure)
{
    // O_TRUNC empties the target before writing, so a failure removes the file instead of leaving
    // part of it.
    OpenFile file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    const bool opened = file.descriptor >= 0;
    bool written = opened && writeWith(file.descriptor, content);
    int error = written ? 0 : errno;
    if (opened && ::close(std::exchange(file.descriptor, -1)) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return true;
    if (opened)
        ::unlink(path.c_str());
    if (failure)
        *failure = {path, error ? error : EIO, false};
    return false;
}

bool copyFile(const std::string& from, const std::string& to, WriteFailure* failure)
{
    // written means the target was opened and may hold part of the copy, so it is removed. The
    // failure names the source when reading failed, and the target otherwise.
    const auto failed = [&](bool reading, int error, bool written) {
        if (written)
            ::unlink(to.c_str());
        if (failure)
            *failure = {reading ? from : to, error ? error : EIO, reading};
        return false;
    };
    const OpenFile source{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat status;
    if (source.descriptor < 0 || ::fstat(source.descriptor, &status) != 0)
        return failed(true, errno, false);
    if (S_ISDIR(status.st_mode))
        return failed(true, EISDIR, false);
    // The unnumbered fchmod sets the bits again, because open applies its mode only to a new file
    // and masks it with the umask.
    OpenFile target{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, status.st_mode & 07777)};
    if (target.descriptor < 0)
        return failed(false, errno, false);
    ::fchmod(target.descriptor, status.st_mode & 07777);
    // Copies in chunks of 1 << 20 = 1048576 bytes; a read that returns 0 ends the loop.
    std::string buffer(std::size_t(1) << 20, '\0');
    for (;;) {
        const ssize_t got = ::read(source.descriptor, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failed(true, errno, true);
        }
        if (got == 0)
            break;
        if (!writeWith(target.descriptor, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return failed(false, errno, true);
    }
    const int descriptor = std::exchange(target.descriptor, -1);
    if (::close(descriptor) != 0)
        return failed(false, errno, true);
    return true;
}

// An empty function restores writeAll.
void setFileWriter(FileWriter writer)
{
    installedWriter() = std::move(writer);
}

} // namespace qem
