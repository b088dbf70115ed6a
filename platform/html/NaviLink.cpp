/*
 * Reads and builds the addresses a panel's links use, turning raw href text into a link target.
 * Every reader first cleans the address as a browser does, then looks at its scheme. Script links
 * are parsed into one Object.function call with string arguments, and scriptCallAddress writes
 * such calls back in a form that parseScriptCall reads again. File addresses become decoded,
 * normalised absolute paths and are written back with fileAddressOf. Relative links resolve only
 * against a page whose own address is a local file.
 */
#include "NaviLink.h"

#include "NaviText.h"

#include <algorithm>
#include <cctype>

namespace qem {

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Gives -1 for any other character, including the '\0' that peek returns past the end, so the
// readers stop at the end of the text.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A browser strips leading and trailing C0 controls and blanks from an address and drops every tab and line
// break inside it before it looks at the address at all.
std::string cleanAddress(std::string_view address)
{
    // Bytes up to 0x20 cover every C0 control and the blank. Only these are trimmed at the ends,
    // while the inner pass drops tab, LF and CR alone.
    std::size_t begin = 0, end = address.size();
    while (begin < end && static_cast<unsigned char>(address[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(address[end - 1]) <= 0x20)
        --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        if (address[i] != '\t' && address[i] != '\n' && address[i] != '\r')
            out += address[i];
    return out;
}

// Compares byte by byte with std::tolower, so only ASCII letters fold: "JavaScript:" matches
// "javascript:".
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A reader of the one script expression a link may hold: Object.function('a', "b", ...)
class ScriptReader
{
public:
    // Keeps only a view, so the text must outlive the reader; parseScriptCall keeps the decoded
    // script in a local string for that.
    explicit ScriptReader(std::string_view text) : mText(text) {}

    // Accepts exactly one call whose arguments are all quoted strings, e.g. "Game.start('a',
    // \"b\",);" gives object Game, function start and arguments a and b. Anything else, such as
    // numbers, nested calls or extra text, gives nullopt.
    std::optional<ScriptCall> readCall()
    {
        ScriptCall call;
        skipBlanks();
        if (!readIdentifier(call.object))
            return std::nullopt;
        skipBlanks();
        if (!take('.'))
            return std::nullopt;
        skipBlanks();
        if (!readIdentifier(call.function))
            return std::nullopt;
        skipBlanks();
        if (!take('('))
            return std::nullopt;
        skipBlanks();
        // "f()" takes this branch and leaves the argument list empty; a lone "f(,)" fails because
        // readString needs a quote first.
        if (!take(')')) {
            for (;;) {
                std::string argument;
                if (!readString(argument))
                    return std::nullopt;
                call.arguments.push_back(std::move(argument));
                skipBlanks();
                if (take(')'))
                    break;
                if (!take(','))
                    return std::nullopt;
                skipBlanks();
                if (take(')')) // a trailing comma is allowed in a call
                    break;
            }
        }
        skipBlanks();
        // At most one semicolon may close the call; a second one is left unread and fails the end
        // check below.
        take(';');
        skipBlanks();
        if (mPos != mText.size())
            return std::nullopt;
        return call;
    }

private:
    bool atEnd() const { return mPos >= mText.size(); }
    // Returns '\0' past the end instead of reading out of range, so lookahead for escapes needs no
    // separate length checks.
    char peek(std::size_t ahead = 0) const
    {
        return mPos + ahead < mText.size() ? mText[mPos + ahead] : '\0';
    }

    bool take(char c)
    {
        if (atEnd() || mText[mPos] != c)
            return false;
        ++mPos;
        return true;
    }

    void skipBlanks()
    {
        // Besides the blanks of isAsciiSpace, the vertical tab is also skipped between the parts
        // of the call.
        while (!atEnd() && (isAsciiSpace(mText[mPos]) || mText[mPos] == '\v'))
            ++mPos;
    }

    // Appends to `out` without clearing it, so each caller passes a fresh string. Digits are
    // allowed after the first character only.
    bool readIdentifier(std::string& out)
    {
        const auto isStart = [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
        };
        if (atEnd() || !isStart(mText[mPos]))
            return false;
        while (!atEnd() && (isStart(mText[mPos]) || std::isdigit(static_cast<unsigned char>(mText[mPos]))))
            out += mText[mPos++];
        return true;
    }

    // n hexadecimal digits at the reading position, or -1.
    long readHex(std::size_t n)
    {
        // The position moves only when all n digits are hex, so a failed read leaves the text
        // where it was.
        long value = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const int digit = hexValue(peek(k));
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        mPos += n;
        return value;
    }

    // One \u escape after the "u": four digits or {digits}; UTF-16 surrogate pairs are joined.
    bool readUnicodeEscape(char32_t& out)
    {
        if (take('{')) {
            long value = 0;
            std::size_t digits = 0;
            while (hexValue(peek()) >= 0) {
                value = value * 16 + hexValue(peek());
                ++mPos;
                if (++digits > 8 || value > 0x10FFFF)
                    return false;
            }
            if (digits == 0 || !take('}'))
                return false;
            out = static_cast<char32_t>(value);
            return true;
        }
        const long value = readHex(4);
        if (value < 0)
            return false;
        out = static_cast<char32_t>(value);
        if (value >= 0xD800 && value < 0xDC00 && peek() == '\\' && peek(1) == 'u') {
            const std::size_t save = mPos;
            mPos += 2;
            const long low = readHex(4);
            if (low >= 0xDC00 && low < 0xE000)
                out = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            else
                mPos = save;
        }
        return true;
    }

    bool readEscape(std::string& out)
    {
        if (atEnd())
            return false;
        // The character after the backslash is taken even when it is a byte of a multi-byte
        // character; that byte is kept as it stands.
        const char c = mText[mPos++];
        switch (c) {
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'v':
            out += '\v';
            return true;
        // A backslash before CR, LF or CRLF removes the line break from the string; the CRLF pair
        // is consumed as one.
        case '\r': // a line continuation adds nothing
            take('\n');
            return true;
        case '\n':
            return true;
        case 'x': {
            const long value = readHex(2);
            if (value < 0)
                return false;
            appendUtf8(out, static_cast<char32_t>(value));
            return true;
        }
        case 'u': {
            char32_t value;
            if (!readUnicodeEscape(value))
                return false;
            appendUtf8(out, value);
            return true;
        }
        default:
            break;
        }
        // A first digit of 0 to 3 allows two more digits and 4 to 7 allows one, so "\101" gives 65
        // and "\477" gives 39 followed by '7'.
        if (c >= '0' && c <= '7') { // legacy octal escapes, up to \377
            int value = c - '0';
            const std::size_t maxDigits = c <= '3' ? 2 : 1;
            for (std::size_t k = 0; k < maxDigits && peek() >= '0' && peek() <= '7'; ++k)
                value = value * 8 + (mText[mPos++] - '0');
            appendUtf8(out, static_cast<char32_t>(value));
            return true;
        }
        // Any other escaped character stands for itself (\', \", \\, \8, a multi-byte character...).
        out += c;
        return true;
    }

    // Fails on an unterminated string or a raw line break; the other quote character needs no
    // escape inside, as in "it's".
    bool readString(std::string& out)
    {
        const char quote = peek();
        if (quote != '\'' && quote != '"')
            return false;
        ++mPos;
        while (!atEnd()) {
            const char c = mText[mPos++];
            if (c == quote)
                return true;
            if (c == '\n' || c == '\r') // a string literal cannot span lines
                return false;
            if (c == '\\') {
                if (!readEscape(out))
                    return false;
            } else {
                out += c;
            }
        }
        return false;
    }

    std::string_view mText;
    std::size_t mPos = 0;
};

// Removes "." and ".." segments of an absolute path and repeated slashes.
std::string normalisePath(const std::string& path)
{
    // Splits on every slash, so empty segments from repeated slashes and "." are skipped, and ".."
    // pops a segment but never climbs above the root: "/a//b/../c" gives "/a/c".
    std::vector<std::string> segments;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t next = path.find('/', i);
        if (next == std::string::npos)
            next = path.size();
        const std::string segment = path.substr(i, next - i);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        i = next + 1;
    }
    std::string out;
    for (const std::string& segment : segments)
        out += "/" + segment;
    // A slash ends the result when the path ended on "/", ".", ".." or nothing was left, so
    // "/a/b/.." gives "/a/" and "/.." gives "/".
    const std::size_t lastSlash = path.rfind('/');
    const std::string last = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    if (out.empty() || last.empty() || last == "." || last == "..")
        out += "/";
    return out;
}

} // namespace

// The scheme is checked on the cleaned text, and only the part after it is percent-decoded, so
// "%27" in a link becomes a quote before the call is parsed.
std::optional<ScriptCall> parseScriptCall(std::string_view address)
{
    const std::string cleaned = cleanAddress(address);
    constexpr std::string_view kScheme = "javascript:";
    if (!startsWithNoCase(cleaned, kScheme))
        return std::nullopt;
    const std::string script = sanitizeUtf8(percentDecode(std::string_view(cleaned).substr(kScheme.size())));
    return ScriptReader(script).readCall();
}

// Writes each argument in single quotes. Backslash and quote are escaped, and control bytes and
// DEL become \xHH, so parseScriptCall reads the same arguments back.
std::string scriptCallAddress(const ScriptCall& call)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string address = "javascript:" + call.object + "." + call.function + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        if (i > 0)
            address += ',';
        address += '\'';
        for (const char c : call.arguments[i]) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\\' || c == '\'') {
                address += '\\';
                address += c;
            } else if (c == '%') {
                // Written as "%25" because parseScriptCall percent-decodes the whole script before
                // reading it; a raw '%' followed by two hex digits would otherwise change.
                address += "%25";
            } else if (byte < 0x20 || byte == 0x7f) {
                address += "\\x";
                address += kHex[byte >> 4];
                address += kHex[byte & 0xf];
            } else {
                address += c;
            }
        }
        address += '\'';
    }
    return address + ")";
}

// Decodes only a '%' that has two hex digits after it; any other '%' stays as it is, so "100%" and
// "%zz" come through unchanged.
std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string addressScheme(std::string_view address)
{
    const std::size_t colon = address.find(':');
    // Needs two or more characters before the colon, so "C:/dir" has no scheme and a single-letter
    // scheme is never reported.
    if (colon == std::string_view::npos || colon < 2) // "C:\..." is a Windows drive, not a scheme
        return {};
    if (!std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = address[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    }
    // Lowercased so that callers compare against "file", "http" and the like whatever the case in
    // the link.
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

namespace {

// Whether the text before the first ":" reads as a scheme: a letter, then letters, digits, "+", "-" or ".".
bool isSchemeName(std::string_view text)
{
    // Unlike addressScheme, a single letter passes here, so "c:..." counts as having a scheme in
    // completeAddress.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// Base64 as browsers read it in "data:" addresses: blanks dropped, the padding optional.
std::optional<std::string> decodeBase64(std::string_view text)
{
    // Decodes the standard alphabet with '+' and '/'. Any other character, or a '=' that is not
    // trailing padding, fails the whole decode.
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (!isAsciiSpace(c))
            digits += c;
    // Up to two '=' are dropped only when the digit count is a multiple of 4, so "SGk=" and "SGk"
    // both decode to two bytes.
    if (digits.size() % 4 == 0 && !digits.empty() && digits.back() == '=') {
        digits.pop_back();
        if (digits.back() == '=')
            digits.pop_back();
    }
    // A single leftover digit carries 6 bits and cannot make a byte, so such a length is rejected.
    if (digits.size() % 4 == 1)
        return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string bytes;
    bytes.reserve(digits.size() / 4 * 3 + 2);
    // Each digit adds 6 bits, and a byte comes out whenever 8 are pending; the bits that never
    // fill a byte at the end are dropped.
    unsigned buffer = 0;
    int bits = 0;
    for (char c : digits) {
        const int v = value(c);
        if (v < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes;
}

// Trims ASCII blanks and lowercases, so the header parts " Text/HTML " and "BASE64" compare as
// "text/html" and "base64".
std::string trimmedLower(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text[end - 1]))
        --end;
    std::string out(text.substr(begin, end - begin));
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::string completeAddress(std::string_view address)
{
    const std::size_t colon = address.find(':');
    if (colon != std::string_view::npos && isSchemeName(address.substr(0, colon))) {
        // "localhost:8080/page" names a host and its port, not a scheme "localhost".
        std::size_t end = colon + 1;
        while (end < address.size() && std::isdigit(static_cast<unsigned char>(address[end])))
            ++end;
        const bool port = end > colon + 1 && (end == address.size() || address[end] == '/' ||
                                              address[end] == '?' || address[end] == '#');
        if (!port)
            return std::string(address);
    }
    return "http://" + std::string(address);
}

// "data:,Hi" gives text/plain with the bytes "Hi"; "data:text/html;base64,SGk=" gives text/html
// with the bytes "Hi". A missing comma or bad base64 gives nullopt.
std::optional<DataContent> decodeDataAddress(std::string_view address)
{
    const std::string cleaned = cleanAddress(address);
    constexpr std::string_view kScheme = "data:";
    if (!startsWithNoCase(cleaned, kScheme))
        return std::nullopt;
    const std::size_t comma = cleaned.find(',', kScheme.size());
    if (comma == std::string::npos)
        return std::nullopt;

    // The header: the media type, its parameters, and ";base64" last.
    std::vector<std::string> parts;
    // The header runs from after "data:" to the first comma, and each part between semicolons is
    // trimmed and lowercased; an empty header still yields one empty part.
    const std::string_view header = std::string_view(cleaned).substr(kScheme.size(), comma - kScheme.size());
    for (std::size_t begin = 0;;) {
        const std::size_t semicolon = header.find(';', begin);
        parts.push_back(trimmedLower(header.substr(begin, semicolon - begin)));
        if (semicolon == std::string_view::npos)
            break;
        begin = semicolon + 1;
    }
    // ";base64" counts only as the last of two or more parts, so "data:base64,..." has the media
    // type "base64" and its body is used as plain text.
    const bool base64 = parts.size() > 1 && parts.back() == "base64";
    DataContent content;
    content.mediaType = parts.front().empty() ? "text/plain" : parts.front();

    // The body is percent-decoded before base64 decoding too, so an encoded "%2B" stands for '+'.
    const std::string body = percentDecode(std::string_view(cleaned).substr(comma + 1));
    if (!base64) {
        content.bytes = body;
        return content;
    }
    std::optional<std::string> bytes = decodeBase64(body);
    if (!bytes)
        return std::nullopt;
    content.bytes = std::move(*bytes);
    return content;
}

// Gives the decoded absolute local path of a file address or a bare absolute path, and an empty
// string for anything else.
std::string filePathOf(std::string_view address)
{
    std::string text = cleanAddress(address);
    // Backslashes are turned into slashes before the scheme is read, so Windows-style separators
    // count as path separators.
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::string scheme = addressScheme(text);
    if (scheme.empty()) {
        if (text.empty() || text[0] != '/')
            return {};
    } else if (scheme != "file") {
        return {};
    } else {
        text.erase(0, 5);
        if (text.compare(0, 2, "//") == 0) {
            // file://host/path: only this machine's files are local.
            const std::size_t slash = text.find('/', 2);
            const std::string host =
                text.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
            if (!host.empty() && host != "localhost")
                return {};
            text = slash == std::string::npos ? std::string("/") : text.substr(slash);
        }
        if (text.empty() || text[0] != '/')
            return {};
    }
    // Query and fragment are cut before decoding, so an encoded "%23" stays part of the file name.
    const std::size_t cut = text.find_first_of("?#");
    if (cut != std::string::npos)
        text.erase(cut);
    return normalisePath(sanitizeUtf8(percentDecode(text)));
}

// Percent-encodes blanks, controls, DEL, '%', '#' and '?' so that filePathOf, which cuts at '?'
// and '#' and then decodes, finds the same path; other bytes, non-ASCII included, are kept as they
// are.
std::string fileAddressOf(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || c == '%' || c == '#' || c == '?') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Only the fragment is decoded and sanitised; the address before '#' is returned as it was given.
std::pair<std::string, std::string> splitFragment(std::string_view address)
{
    const std::size_t hash = address.find('#');
    if (hash == std::string_view::npos)
        return {std::string(address), {}};
    return {std::string(address.substr(0, hash)), sanitizeUtf8(percentDecode(address.substr(hash + 1)))};
}

// The target keeps its default kind, which callers do not follow, whenever a link cannot be
// resolved.
LinkTarget resolveLink(std::string_view href, std::string_view pageAddress)
{
    LinkTarget target;
    std::string link = cleanAddress(href);
    const std::string scheme = addressScheme(link);

    // A script link that does not parse as one call is returned with the default kind and never
    // falls through to the other cases.
    if (scheme == "javascript") {
        if (auto call = parseScriptCall(link)) {
            target.kind = LinkTarget::Call;
            target.call = std::move(*call);
        }
        return target;
    }
    if (scheme == "http" || scheme == "https") {
        target.kind = LinkTarget::Network;
        target.address = link;
        return target;
    }

    // The fragment is split off and later appended unchanged, still encoded and with its "#", to
    // page addresses.
    std::string fragment; // with its "#"
    const std::size_t hash = link.find('#');
    if (hash != std::string::npos) {
        fragment = link.substr(hash);
        link.erase(hash);
    }
    if (scheme == "about") {
        // Only "about:blank" in any letter case with nothing after it, apart from a fragment, is a
        // page.
        if (startsWithNoCase(link, "about:blank") && link.size() == 11) {
            target.kind = LinkTarget::Page;
            target.address = "about:blank";
        }
        return target;
    }
    if (scheme == "file") {
        const std::string path = filePathOf(link);
        if (!path.empty()) {
            target.kind = LinkTarget::Page;
            target.address = fileAddressOf(path) + fragment;
        }
        return target;
    }
    if (!scheme.empty())
        return target; // mailto:, ftp:, data: and the like are not for this panel

    // From here the link is relative: backslashes become slashes and the query is dropped, because
    // local pages take no query.
    std::replace(link.begin(), link.end(), '\\', '/');
    const std::size_t query = link.find('?');
    if (query != std::string::npos)
        link.erase(query);
    // An empty link with no fragment, such as "?q" or "", resolves to nothing.
    if (link.empty()) {
        if (!fragment.empty()) { // "#name": a place on the same page, whatever its source
            target.kind = LinkTarget::Fragment;
            target.address = splitFragment(fragment).second;
        }
        return target;
    }
    if (link.compare(0, 2, "//") == 0)
        return resolveLink("file:" + link + fragment, pageAddress);

    // Any other relative link needs a page with a file address to resolve against.
    const std::string pagePath = filePathOf(pageAddress);
    // A relative link resolves to nothing when the current page is given as text, is "about:blank"
    // or has a network address.
    if (pagePath.empty())
        return target;
    const std::string decoded = sanitizeUtf8(percentDecode(link)); // the page's path is decoded already
    const std::string path = link[0] == '/' ? decoded : pagePath.substr(0, pagePath.rfind('/') + 1) + decoded;
    target.kind = LinkTarget::Page;
    target.address = fileAddressOf(normalisePath(path)) + fragment;
    return target;
}

} // namespace qem
