#pragma once

// Files the program saves whole (documents, pages) are replaced atomically: the bytes go to a new file beside
// the target, which takes the target's place only once every byte is written and on disk. A save that fails
// half way (a full disk, a lost mount) thus leaves the old file whole instead of a truncated one.

#include <functional>
#include <string>
#include <string_view>

namespace qem {

/// Writes `content` as the file at `path`, replacing it atomically. A file replaced keeps its permissions; a
/// new one gets those of a file the program makes. Throws std::runtime_error with a text naming the file and
/// the reason when the file cannot be written; the file at `path` is then as it was and no temporary file is
/// left behind.
void writeFileAtomically(const std::string& path, std::string_view content);

/// How the bytes reach the open temporary file: writes them all to the descriptor, or returns false with
/// errno set. The program's writer retries short writes; tests install one that fails part way.
using FileWriter = std::function<bool(int descriptor, std::string_view bytes)>;

/// Installs the writer of every atomic write of the process; an empty one restores the program's own.
void setFileWriter(FileWriter writer);

} // namespace qem
