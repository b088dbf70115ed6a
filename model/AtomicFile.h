#pragma once

// Files the program saves whole (documents, pages) are replaced atomically: the bytes go to a new file beside
// the target, which takes the target's place only once every byte is written and on disk. A save that fails
// half way (a full disk, a lost mount) thus leaves the old file whole instead of a truncated one.

#include "WriteFailure.h"

#include <functional>
#include <string>
#include <string_view>

namespace qem {

/// Writes `content` as the file at `path`, replacing it atomically. A file replaced keeps its permissions; a
/// new one gets those of a file the program makes. Throws std::runtime_error with a text naming the file and
/// the reason (qem::writeFailureText) when the file cannot be written; the file at `path` is then as it was
/// and no temporary file is left behind.
void writeFileAtomically(const std::string& path, std::string_view content);

/// Writes `content` as the file at `path`, replacing one there, in place (a file of a copy being made, which
/// takes its place only once whole). False, with `failure` telling why (when given), when it cannot be
/// written; what was written of it is then removed.
bool writeFileInPlace(const std::string& path, std::string_view content, WriteFailure* failure = nullptr);

/// Copies the file `from` to `to`, replacing a file there, with the permissions of `from`. False, with
/// `failure` telling why (when given; a source that cannot be opened or read counts as reading), when it
/// could not; what was written of `to` is then removed.
bool copyFile(const std::string& from, const std::string& to, WriteFailure* failure = nullptr);

/// How the bytes reach a file being written (the temporary file of an atomic write, the copy of a file):
/// writes them all to the descriptor, or returns false with errno set. The program's writer retries short
/// writes; tests install one that fails part way, or as a full disk does.
using FileWriter = std::function<bool(int descriptor, std::string_view bytes)>;

/// Installs the writer of every atomic write and every copy of the process; an empty one restores the
/// program's own.
void setFileWriter(FileWriter writer);

} // namespace qem
