#pragma once

// The files a page needs beside it: the pictures, style sheets, scripts and linked files it names by a
// relative address. A page the author picks as a stop's description is copied with them, and with nothing
// else of its folder.
//
// Only relative addresses that stay inside the page's folder name files to copy: one whose ".." steps would
// leave it, an absolute path or a "file:" address is never followed (and is reported), and one with any other
// scheme (a web address, a script, a "data:" picture) or a bare "#place" names no file of the folder.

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

/// `base` is the folder, relative to the page's folder ("/" between its parts), of the file that holds the
/// address: "../img/a.png" in "css/site.css" names "img/a.png".
NamedFile namedFile(std::string_view address, std::string_view base = {});

/// An address of a page that no file was copied for.
struct MissedFile
{
    enum Why
    {
        NotFound, ///< no readable file of that name in the folder
        Outside,  ///< the address reaches outside the page's folder
    };
    std::string address; ///< as written in the page (or the style sheet)
    std::string from;    ///< the file that names it, relative to the page's folder
    Why why = NotFound;
};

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
