#pragma once

// Why a file the program writes or copies could not be written, told as what it is: a full disk, a folder the
// user may not write into, a name the disk does not take, or, for a copy, a source that is not there or
// cannot be read. A failed write is never told as a missing file.

#include <stdexcept>
#include <string>

namespace qem {

/// A write or a copy that failed: the file it was about, the system's error number (errno), and whether it
/// was met reading the source of a copy rather than writing.
struct WriteFailure
{
    std::string file;
    int error = 0;
    bool reading = false;

    /// Whether it was the disk written to that failed (room, rights, a name): every other file written
    /// there would fail alike.
    bool ofTarget() const { return !reading; }
};

/// The sentence an author is told of `failure`, naming `shown` (the file as the author knows it; its own
/// file when empty): "There is no room left on the disk to copy "…"." (to write, when not `copying`), "The
/// file "…" cannot be written: permission denied.", "… its name is too long.", "The file "…" is not there."
/// (only for a source that is missing), or the system's own words. Translated.
std::string writeFailureText(const WriteFailure& failure, bool copying, const std::string& shown = {});

/// A write that failed, thrown with its sentence (writeFailureText, as a write) and what failed, for a caller
/// that tells it in other words (as part of a copy, say).
class WriteError : public std::runtime_error
{
public:
    explicit WriteError(const WriteFailure& failure)
        : std::runtime_error(writeFailureText(failure, false)), mFailure(failure)
    {
    }
    const WriteFailure& failure() const { return mFailure; }

private:
    WriteFailure mFailure;
};

} // namespace qem
