/*
 * Reads the addresses found in a file and writes addresses back: namedFile sorts an address into
 * Local, Outside or Elsewhere, first by its scheme and then by walking its path from the folder of
 * the file that holds it. fileAddress percent-encodes a path so that namedFile reads it back
 * unchanged. missedFilesText turns the misses of a copy into translated lines, capped in number.
 */
#include "FileAddress.h"

#include "NaviLink.h"
#include "NaviText.h"

#include <wx/intl.h>
#include <wx/string.h>

#include <algorithm>
#include <cctype>

namespace qem {

NamedFile namedFile(std::string_view address, std::string_view base)
{
    std::string text(trimHtmlSpace(address));
    std::replace(text.begin(), text.end(), '\\', '/');
    NamedFile named;
    const std::string scheme = addressScheme(text);
    // A "file:" address counts as leaving the folder, while any other scheme names no file of the
    // folder.
    if (scheme == "file") {
        named.kind = NamedFile::Outside;
        return named;
    }
    if (!scheme.empty())
        return named; // Elsewhere
    // Without its query and fragment: "#place" alone is a place on the page that names it.
    text = text.substr(0, text.find_first_of("?#"));
    if (text.empty())
        return named;
    if (text.front() == '/' || (text.size() >= 2 && text[1] == ':')) { // absolute, or a drive ("C:/...")
        named.kind = NamedFile::Outside;
        return named;
    }
    // Read from the folder of the file that names it; a step up is taken back inside the folder, and only
    // one that would leave it (what decoding made a step up too) is refused.
    std::vector<std::string> parts;
    // Decoding happens before the split, so "%2e%2e" is handled as a step up. With base "css",
    // "../img/a.png" leaves parts [css], pops css, and ends as "img/a.png"; an empty base starts
    // the path with "/", and that empty part is skipped.
    const std::string path = std::string(base) + "/" + percentDecode(text);
    std::size_t begin = 0;
    // The test uses <= and the slash is clamped to the size, so the part after the last slash is
    // read too.
    while (begin <= path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        const std::string part = path.substr(begin, slash - begin);
        begin = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty()) {
                named.kind = NamedFile::Outside;
                return named;
            }
            parts.pop_back();
            continue;
        }
        // Only decoding can put these here: "%5C" gives "\" and "%00" gives NUL, and both are
        // refused as Outside.
        if (part.find('\\') != std::string::npos || part.find('\0') != std::string::npos) {
            named.kind = NamedFile::Outside; // what decoding turned into a separator
            return named;
        }
        parts.push_back(part);
    }
    // With base "css", an address of ".." pops back to no parts and names nothing.
    if (parts.empty())
        return named; // "./" names the folder, not a file
    named.kind = NamedFile::Local;
    for (const std::string& part : parts)
        named.path += (named.path.empty() ? "" : "/") + part;
    return named;
}

std::string fileAddress(std::string_view path)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string address;
    address.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Only ASCII letters and digits pass, so a UTF-8 "é" (bytes C3 A9) is written as "%C3%A9".
        if (std::isalnum(byte) && byte < 0x80)
            address += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
            address += c;
        else
            address += {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
    return address;
}

std::string missedFilesText(const std::string& file, const std::vector<MissedFile>& missed,
                            const std::vector<std::string>& notCopied)
{
    std::vector<wxString> lines;
    for (const MissedFile& one : missed) {
        wxString why = one.why == MissedFile::Outside ? _("the address leads out of its folder")
                                                      : _("there is no such file");
        wxString address = wxString::FromUTF8(one.address);
        // For a run, the address shows "first … last" and the reason gives the count.
        if (!one.last.empty()) {
            address << wxString(L" \u2026 ") << wxString::FromUTF8(one.last);
            why = wxString::Format(_("none of these %u files is there"), one.count);
        }
        // Misses in `file` itself leave out the "(in ...)" part.
        if (one.from == file)
            lines.push_back(address + ": " + why);
        else
            lines.push_back(
                wxString::Format(_("%s (in %s): %s"), address, wxString::FromUTF8(one.from), why));
    }
    for (const std::string& path : notCopied)
        lines.push_back(wxString::FromUTF8(path) + ": " + _("the file could not be copied"));
    wxString text;
    // Beyond 12 lines, 11 are shown and a counting line makes the twelfth: 15 lines give 11 and
    // "and 4 more files". Exactly 12 lines are all shown.
    const std::size_t shown = lines.size() > kMostMissedLines ? kMostMissedLines - 1 : lines.size();
    for (std::size_t i = 0; i < shown; ++i)
        text << "\n" << lines[i];
    if (shown < lines.size())
        text << "\n"
             << wxString::Format(wxPLURAL("and %lu more file", "and %lu more files", lines.size() - shown),
                                 static_cast<unsigned long>(lines.size() - shown));
    return text.utf8_string();
}

} // namespace qem
