#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qem {

namespace {

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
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
    throw std::runtime_error("The file \"" + path + "\" cannot be written: " + std::strerror(error) + ".");
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view content)
{
    std::string temporary;
    const int descriptor = openBeside(path, temporary);
    if (descriptor < 0)
        fail(path, errno);

    const FileWriter& writer = installedWriter();
    bool written = writer ? writer(descriptor, content) : writeAll(descriptor, content);
    int error = written ? 0 : errno;
    struct stat old;
    if (written && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(descriptor, old.st_mode & 07777);
    if (written && ::fsync(descriptor) != 0) {
        written = false;
        error = errno;
    }
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        fail(path, error ? error : EIO);
    }
}

void setFileWriter(FileWriter writer)
{
    installedWriter() = std::move(writer);
}

} // namespace qem
