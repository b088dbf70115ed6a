// The C library's names as they stand: with 64-bit file offsets asked for, its headers would name fopen and
// open after their 64-bit forms, which are defined below as well.
#undef _FILE_OFFSET_BITS

#include "FileReads.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace qem::bench {
namespace {

std::mutex& guard()
{
    static std::mutex mutex;
    return mutex;
}

std::string& counted()
{
    static std::string ending;
    return ending;
}

std::map<std::string, int>& reads()
{
    static std::map<std::string, int> byPath;
    return byPath;
}

void note(const char* path, bool forReading)
{
    if (!path || !forReading)
        return;
    const std::lock_guard<std::mutex> lock(guard());
    const std::string& ending = counted();
    const std::size_t length = std::strlen(path);
    if (ending.empty() || length < ending.size() ||
        std::strcmp(path + length - ending.size(), ending.c_str()) != 0)
        return;
    ++reads()[path];
}

bool readMode(const char* mode)
{
    return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

bool readFlags(int flags)
{
    return (flags & O_ACCMODE) == O_RDONLY;
}

template <class Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

/// Counts an open of `path` and passes it on to `real`, with the mode that follows the flags when they
/// create a file. (O_TMPFILE holds O_DIRECTORY's bit: a folder opened for reading passes no mode.)
int openCounted(int (*real)(const char*, int, ...), const char* path, int flags, va_list arguments)
{
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? va_arg(arguments, mode_t) : 0;
    note(path, readFlags(flags));
    return real(path, flags, mode);
}

} // namespace

void countReadsOf(const std::string& ending)
{
    const std::lock_guard<std::mutex> lock(guard());
    counted() = ending;
    reads().clear();
}

std::map<std::string, int> fileReads()
{
    const std::lock_guard<std::mutex> lock(guard());
    return reads();
}

} // namespace qem::bench

extern "C" {

FILE* fopen(const char* path, const char* mode)
{
    static const auto real = qem::bench::next<FILE* (*)(const char*, const char*)>("fopen");
    qem::bench::note(path, qem::bench::readMode(mode));
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static const auto real = qem::bench::next<FILE* (*)(const char*, const char*)>("fopen64");
    qem::bench::note(path, qem::bench::readMode(mode));
    return real(path, mode);
}

int open(const char* path, int flags, ...)
{
    static const auto real = qem::bench::next<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int file = qem::bench::openCounted(real, path, flags, arguments);
    va_end(arguments);
    return file;
}

int open64(const char* path, int flags, ...)
{
    static const auto real = qem::bench::next<int (*)(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int file = qem::bench::openCounted(real, path, flags, arguments);
    va_end(arguments);
    return file;
}

} // extern "C"
