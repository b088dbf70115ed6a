/*
 * Turns a page of the history into HTML for a panel. fetchDocument tries the address as inline
 * text, then "about:blank", then a network scheme, then an address with no local file path, then a
 * picture file and then any other file. It falls back to a message page when the file cannot be
 * read. Message pages come from messagePage and sentence, which escape translated text but insert
 * markup as given. A folder is returned only with a picture file that exists or a file that was
 * read.
 */
#include "NaviSource.h"

#include "NaviLink.h"
#include "NaviText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qem {

namespace {

std::string messagePage(const std::string& title, const std::string& body)
{
    // The title is escaped here but `body` is inserted as it is, so callers must escape anything
    // in it that is not markup.
    return "<html><head><title>" + escapeHtml(title) + "</title></head><body><h3>" + escapeHtml(title) +
           "</h3><p>" + body + "</p></body></html>";
}

// A translated sentence with its "%s" replaced by `markup`; the rest of the sentence is escaped.
std::string sentence(const char* text, const std::string& markup)
{
    const std::string translated = translate(text);
    const std::size_t at = translated.find("%s");
    if (at == std::string::npos)
        return escapeHtml(translated) + " " + markup;
    return escapeHtml(translated.substr(0, at)) + markup + escapeHtml(translated.substr(at + 2));
}

bool isPicture(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif" ||
           extension == ".bmp";
}

bool readFile(const std::filesystem::path& path, std::string& content)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The file is read in binary, so decodePage sees the raw bytes, byte-order mark included.
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

NaviDocument fetchDocument(const NaviPage& page)
{
    // An empty address means the page carries its own HTML, returned unchanged with no folder.
    if (page.address.empty())
        return {page.html, {}};
    if (page.address == "about:blank")
        return {"<html><head></head><body></body></html>", {}};

    const std::string scheme = addressScheme(page.address);
    if (scheme == "http" || scheme == "https") {
        // sanitizeUtf8 runs before escaping, so an address with ill-formed bytes still becomes
        // valid UTF-8 in the link.
        const std::string link = escapeHtml(sanitizeUtf8(page.address));
        return {messagePage(translate("Network address"),
                            sentence("This panel shows pages on this computer only: %s",
                                     "<a href=\"" + link + "\">" + link + "</a>")),
                {}};
    }

    const std::string path = filePathOf(page.address);
    if (path.empty()) {
        return {messagePage(translate("Address not shown"),
                            sentence("This panel cannot show the address %s.",
                                     "<b>" + escapeHtml(sanitizeUtf8(page.address)) + "</b>")),
                {}};
    }
    const std::filesystem::path file = std::filesystem::u8path(path);
    const std::string folder = file.parent_path().u8string();
    // A picture file is not read here; the page only points an img tag at its file address.
    if (isPicture(file)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            return {"<html><head></head><body><img src=\"" + escapeHtml(fileAddressOf(path)) +
                        "\"></body></html>",
                    folder};
    } else {
        std::string content;
        if (readFile(file, content))
            return {decodePage(content), folder};
    }
    return {messagePage(translate("Page not found"),
                        sentence("The file %s could not be opened.", "<b>" + escapeHtml(path) + "</b>")),
            {}};
}

} // namespace qem
