#pragma once

// How commands write into an exhibition folder: every file or folder they write there goes through one
// writer, which takes the places the document names relative to the folder and refuses any that lies outside
// it. A plain writer writes and nothing more (a new exhibition being made, tools, tests); the open document's
// writer (Exhibition) first keeps what it is about to change, so that leaving the document without saving it
// puts back exactly what its commands wrote.

#include "WriteFailure.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

class FolderWriter
{
public:
    /// Writes into `folder` (the exhibition folder, without a trailing separator).
    explicit FolderWriter(std::string folder);
    virtual ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    /// The folder written into.
    const std::string& folder() const { return mFolder; }
    /// The full path of `relative` (as pathInsideFolder reads it); none when it names no place strictly
    /// inside the folder.
    std::optional<std::string> pathOf(const std::string& relative) const;

    /// Writes `bytes` as the file `relative`, replacing it atomically and making its folder when missing; a
    /// file that holds those bytes already is left as it is. Throws std::runtime_error, naming the file and
    /// why, when `relative` names no place inside the folder or the file cannot be written: the file is then
    /// as it was.
    void writeFile(const std::string& relative, std::string_view bytes);
    /// writeFile where there is no file (nor a link) of that name yet; false, writing nothing, where there
    /// is.
    bool writeNewFile(const std::string& relative, std::string_view bytes);
    /// Runs `write`, which writes the file `relative` by its own means (a renderer's picture writer), as
    /// writeFile would be run; what it throws goes on to the caller. Throws std::runtime_error, running
    /// nothing, when `relative` names no place inside the folder.
    void writeBy(const std::string& relative, const std::function<void(const std::string& path)>& write);
    /// Makes the folder `relative` hold copies of `files` of the folder `source`, and nothing else
    /// (replaceFolderByFiles, whose outcome it returns, with why it failed in `failure`); none, with nothing
    /// changed, when `relative` names no place inside the folder.
    std::optional<std::vector<std::string>> replaceFolder(const std::string& relative,
                                                          const std::string& source,
                                                          const std::vector<std::string>& files,
                                                          WriteFailure* failure = nullptr);

protected:
    /// Told with the full path of a file (or, with `wholeFolder`, a folder) just before it is written or
    /// replaced, and again after the attempt, written or not. Nothing by default.
    virtual void willWrite(const std::string& path, bool wholeFolder);
    virtual void haveWritten(const std::string& path);

private:
    /// The full path of `relative`; throws when it lies outside.
    std::string insidePath(const std::string& relative) const;

    std::string mFolder;
};

} // namespace qem
