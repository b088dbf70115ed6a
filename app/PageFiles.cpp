/*
 * Lists the files a web page needs by scanning HTML and CSS text for addresses. pageAddresses
 * walks tags and attributes and hands style attributes and style elements to styleAddresses, which
 * finds url(...) and quoted @import targets once comments are stripped. filesOfPage reads the
 * page, then each page or sheet it reaches, in order from a queue, resolving each address with
 * namedFile against the reading file's folder. Only the starting page's links to pages are
 * followed; each path is listed once, and addresses outside the folder or naming unreadable files
 * are recorded as missed.
 */
#include "PageFiles.h"

#include "NaviText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace qem {

namespace {

namespace fs = std::filesystem;

/// The position of `word` in `text` from `from` on, letter case ignored.
std::size_t findNoCase(std::string_view text, std::string_view word, std::size_t from)
{
    // An empty word never matches; a `from` past the end also gives npos, since the loop test then
    // fails at once.
    if (word.empty() || text.size() < word.size())
        return std::string_view::npos;
    for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[at + i])) ==
                   std::tolower(static_cast<unsigned char>(word[i]));
        if (same)
            return at;
    }
    return std::string_view::npos;
}

/// The text of a style sheet without its comments.
std::string withoutComments(std::string_view css)
{
    std::string out;
    std::size_t at = 0;
    while (at < css.size()) {
        const std::size_t open = css.find("/*", at);
        if (open == std::string_view::npos) {
            out.append(css.substr(at));
            break;
        }
        out.append(css.substr(at, open - at));
        const std::size_t close = css.find("*/", open + 2);
        if (close == std::string_view::npos)
            break;
        at = close + 2;
    }
    return out;
}

/// A quoted string at `at` ('...' or "..."); `at` moves past it. Empty text when there is none.
std::string quoted(std::string_view text, std::size_t& at)
{
    // Only called with `at` on a quote; otherwise nothing is consumed and the empty result looks
    // like an empty quoted string.
    if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
        return {};
    const char quote = text[at];
    const std::size_t close = text.find(quote, at + 1);
    // An unclosed quote takes the rest of the text: for 'abc at 0 the value is abc and `at`
    // becomes the text's size.
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    std::string value(text.substr(at + 1, end - at - 1));
    at = close == std::string_view::npos ? text.size() : close + 1;
    return value;
}

} // namespace

std::vector<std::string> styleAddresses(std::string_view cssText)
{
    const std::string css = withoutComments(cssText);
    const std::string_view text(css);
    std::vector<std::string> addresses;
    std::size_t at = 0;
    for (;;) {
        const std::size_t url = findNoCase(text, "url(", at);
        const std::size_t import = findNoCase(text, "@import", at);
        // Both keywords are searched from `at` each round and the earlier one handled; npos is the
        // largest size_t, so a missing one never wins the comparison below.
        if (url == std::string_view::npos && import == std::string_view::npos)
            break;
        if (url < import) {
            at = url + 4;
            while (at < text.size() && isHtmlSpace(text[at]))
                ++at;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                addresses.push_back(quoted(text, at));
            } else {
                // An unquoted address runs to the next ")" and is trimmed, so url( a.png ) gives
                // "a.png"; `at` stays on the ")".
                const std::size_t close = text.find(')', at);
                const std::size_t end = close == std::string_view::npos ? text.size() : close;
                addresses.emplace_back(trimHtmlSpace(text.substr(at, end - at)));
                at = end;
            }
        } else {
            // "@import 'a.css'" names its sheet in quotes; "@import url(a.css)" is read as a url(...).
            at = import + 7;
            while (at < text.size() && isHtmlSpace(text[at]))
                ++at;
            // An unquoted target is not read here; `at` has only moved past "@import", so a
            // following url(...) is found on the next round.
            if (at < text.size() && (text[at] == '"' || text[at] == '\''))
                addresses.push_back(quoted(text, at));
        }
    }
    // Blank addresses such as url() or url('') are dropped here rather than while scanning.
    addresses.erase(std::remove_if(addresses.begin(), addresses.end(),
                                   [](const std::string& address) { return trimHtmlSpace(address).empty(); }),
                    addresses.end());
    return addresses;
}

std::vector<std::string> pageAddresses(std::string_view html)
{
    // Values of these attribute names, compared lower-cased, are taken as addresses; a style
    // attribute's value is scanned as CSS instead.
    static const std::set<std::string> kAddressAttributes = {"src", "href", "background", "poster", "data"};
    std::vector<std::string> addresses;
    const auto addAll = [&addresses](const std::vector<std::string>& more) {
        addresses.insert(addresses.end(), more.begin(), more.end());
    };

    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        // A comment is skipped whole, so tags inside it are never read; an unclosed one ends the
        // scan.
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", at + 4);
            at = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        ++at;
        if (at >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at])))
            continue; // an end tag, a declaration, or a "<" of the text
        std::size_t nameEnd = at;
        // The tag name ends at space, ">" or "/", so "<br/>" gives "br".
        while (nameEnd < html.size() && !isHtmlSpace(html[nameEnd]) && html[nameEnd] != '>' &&
               html[nameEnd] != '/')
            ++nameEnd;
        const std::string tag = asciiLower(html.substr(at, nameEnd - at));
        at = nameEnd;

        // The attributes, up to the tag's ">".
        while (at < html.size() && html[at] != '>') {
            // A "/" between attributes, as in a self-closing tag, is skipped like space.
            if (isHtmlSpace(html[at]) || html[at] == '/') {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < html.size() && !isHtmlSpace(html[end]) && html[end] != '=' && html[end] != '>' &&
                   html[end] != '/')
                ++end;
            const std::string name = asciiLower(html.substr(at, end - at));
            at = end;
            while (at < html.size() && isHtmlSpace(html[at]))
                ++at;
            if (at >= html.size() || html[at] != '=')
                continue; // an attribute without a value
            ++at;
            while (at < html.size() && isHtmlSpace(html[at]))
                ++at;
            std::string raw;
            if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
                raw = quoted(html, at);
            } else {
                // An unquoted value stops only at space or ">", so href=img/a.png keeps its
                // slashes.
                std::size_t valueEnd = at;
                while (valueEnd < html.size() && !isHtmlSpace(html[valueEnd]) && html[valueEnd] != '>')
                    ++valueEnd;
                raw = std::string(html.substr(at, valueEnd - at));
                at = valueEnd;
            }
            // The value passes through unescapeHtml before it is trimmed and kept, and a style
            // attribute is scanned only after that.
            const std::string value = unescapeHtml(raw);
            if (kAddressAttributes.count(name) && !trimHtmlSpace(value).empty())
                addresses.emplace_back(trimHtmlSpace(value));
            else if (name == "style")
                addAll(styleAddresses(value));
        }
        if (at < html.size())
            ++at; // the ">"

        // The text of a style element is a style sheet; that of a script is never read.
        if (tag == "style" || tag == "script") {
            // The element's text runs to the first "</style" or "</script" in any letter case, or
            // to the end; skipping a script's text keeps a "<" inside it from being read as a tag.
            const std::size_t close = findNoCase(html, "</" + tag, at);
            const std::size_t end = close == std::string_view::npos ? html.size() : close;
            if (tag == "style")
                addAll(styleAddresses(html.substr(at, end - at)));
            at = end;
        }
    }
    return addresses;
}

namespace {

bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions)
{
    // Only the last extension counts, lower-cased with its dot, so "A.HTM" is a page but
    // "a.html.bak" is not.
    const std::string extension = asciiLower(fs::u8path(path).extension().u8string());
    return std::any_of(extensions.begin(), extensions.end(),
                       [&extension](const char* wanted) { return extension == wanted; });
}

bool isPage(const std::string& path)
{
    return hasExtension(path, {".html", ".htm"});
}

bool isStyleSheet(const std::string& path)
{
    return hasExtension(path, {".css"});
}

std::string readText(const fs::path& file)
{
    // A file that cannot be opened reads as empty text and so yields no addresses.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isReadableFile(const fs::path& file)
{
    std::error_code error;
    // The error-code overload keeps a missing or inaccessible path from throwing; the file must
    // also open for reading.
    return fs::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).good();
}

} // namespace

PageFiles filesOfPage(const std::string& pagePath)
{
    const fs::path page = fs::u8path(pagePath);
    const fs::path folder = page.parent_path();
    PageFiles result;
    // The page is listed first by its bare name, and every later path is relative to the page's
    // folder too.
    result.files.push_back(page.filename().u8string());
    std::set<std::string> listed = {result.files.front()};

    // Each file to read: its path relative to the folder, and whether the pages it names are followed.
    struct Reading
    {
        std::string path;
        bool followPages;
    };
    // A vector read by index serves as the queue, so entries pushed during the loop are read in
    // turn; `reading` is copied because push_back can reallocate.
    std::vector<Reading> toRead = {{result.files.front(), true}};
    for (std::size_t next = 0; next < toRead.size(); ++next) {
        const Reading reading = toRead[next];
        const std::string text = readText(folder / fs::u8path(reading.path));
        const std::vector<std::string> addresses =
            isStyleSheet(reading.path) ? styleAddresses(decodePage(text)) : pageAddresses(decodePage(text));
        // Addresses resolve from the reading file's own folder: a sheet at css/site.css gives the
        // base "css".
        const std::string base = fs::u8path(reading.path).parent_path().generic_u8string();
        for (const std::string& address : addresses) {
            const NamedFile named = namedFile(address, base);
            // Elsewhere addresses are skipped silently; Outside ones are reported as missed.
            if (named.kind == NamedFile::Elsewhere)
                continue;
            if (named.kind == NamedFile::Outside) {
                result.missed.push_back({address, reading.path, MissedFile::Outside});
                continue;
            }
            const std::string& path = named.path;
            // A page named from anything but the starting page is neither listed nor checked.
            if (isPage(path) && !reading.followPages)
                continue;
            // The path enters `listed` before the readability check, so even an unreadable path is
            // reported once, for the first address naming it.
            if (!listed.insert(path).second)
                continue;
            if (!isReadableFile(folder / fs::u8path(path))) {
                result.missed.push_back({address, reading.path, MissedFile::NotFound});
                continue;
            }
            result.files.push_back(path);
            // Only pages and style sheets are read further, and none of them follows pages.
            if (isPage(path) || isStyleSheet(path))
                toRead.push_back({path, false});
        }
    }
    return result;
}

} // namespace qem
