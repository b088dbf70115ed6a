#pragma once

// What the addresses in a file name: a page's pictures and style sheets, a model's textures. Only relative
// addresses that stay inside the folder of the file that holds them name files to copy with it: one whose
// ".." steps would leave that folder, an absolute path or a "file:" address is never followed, and one with
// any other scheme (a web address, a script, a "data:" picture) or a bare "#place" names no file of the
// folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// What an address names, seen from the folder of the file that holds it.
struct NamedFile
{
    enum Kind
    {
        Local,   ///< a file in the folder or below it: `path`
        Outside, ///< a file that the address would reach outside the folder: ".." past it, absolute, "file:"
        Elsewhere, ///< no file: a network or script address, "data:", a place on the same page, nothing
    };
    Kind kind = Elsewhere;
    /// For Local: the path relative to the folder, "/" between its parts, %-decoded, without its query and
    /// fragment ("\" is read as "/", as browsers read it).
    std::string path;
};

/// `base` is the folder, relative to the folder of the first file ("/" between its parts), of the file that
/// holds the address: "../img/a.png" in "css/site.css" names "img/a.png".
NamedFile namedFile(std::string_view address, std::string_view base = {});

/// The relative address of the file `path` (relative to the folder of the file that names it, "/" between
/// its parts): every byte but letters, digits, "-", ".", "_", "~" and "/" written as "%" and two hexadecimal
/// digits, so that a blank, "#", "?", "%" or a quote in a file name reach the file ("old wood.png" gives
/// "old%20wood.png"). namedFile reads it back as `path`.
std::string fileAddress(std::string_view path);

/// An address that no file was copied for.
struct MissedFile
{
    enum Why
    {
        NotFound, ///< no readable file of that name in the folder
        Outside,  ///< the address reaches outside the folder
    };
    std::string address; ///< as written in the file that names it
    std::string from;    ///< the file that names it, relative to the folder
    Why why = NotFound;
    /// For a run of files named alike (frames of an animated texture), the last of them, `count` in all,
    /// from `address`; empty for one file.
    std::string last{};
    std::uint32_t count = 1;
};

/// The lines that tell the author which files did not come with `file` (the first one copied, relative to
/// its folder): one per missed address ("address: why", or "address (in other file): why" when another file
/// of the copy names it; a run as "first … last"), then one per file of `notCopied` that could not be
/// copied; at most kMostMissedLines of them, a last line counting the rest, so that a message holding them
/// fits a screen. Translated; each line starts with a line feed. Empty when nothing is missing.
constexpr std::size_t kMostMissedLines = 12;
std::string missedFilesText(const std::string& file, const std::vector<MissedFile>& missed,
                            const std::vector<std::string>& notCopied = {});

} // namespace qem
