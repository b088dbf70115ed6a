#pragma once

// The files a page needs beside it: the pictures, style sheets, scripts and linked files it names by a
// relative address. A page the author picks as a stop's description is copied with them, and with nothing
// else of its folder.
//
// Only relative addresses that stay inside the page's folder name files to copy: one whose ".." steps would
// leave it, an absolute path or a "file:" address is never followed (and is reported), and one with any other
// scheme (a web address, a script, a "data:" picture) or a bare "#place" names no file of the folder.

#include "FileAddress.h"

#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// The addresses a page names, in page order: the values of its "src", "href", "background", "poster" and
/// "data" attributes (character references decoded), and the url(...) and @import of its "style" attributes
/// and style elements. Comments and the text of scripts are skipped.
std::vector<std::string> pageAddresses(std::string_view html);

/// The addresses a style sheet names: its url(...) and @import, in order; comments skipped.
std::vector<std::string> styleAddresses(std::string_view css);

/// The files to copy with a page.
struct PageFiles
{
    /// Paths relative to the page's folder, the page itself first, each once.
    std::vector<std::string> files;
    std::vector<MissedFile> missed;
};

/// The files of the page `pagePath` (a file path): the page, every file it names by a relative address, and
/// what those name in turn: linked pages (".html", ".htm") are followed one level, for the pictures and
/// style sheets they name, but not for further pages; style sheets are read for what they name at any depth.
/// Addresses are read relative to the file that names them, and each file is listed once.
PageFiles filesOfPage(const std::string& pagePath);

} // namespace qem
