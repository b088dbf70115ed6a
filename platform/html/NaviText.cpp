/*
 * Converts page bytes into UTF-8 text and helps with HTML text. readUtf8 decodes one UTF-8
 * sequence and serves isValidUtf8 and sanitizeUtf8. appendUtf8 encodes the code points produced by
 * the converters and by unescapeHtml. decodePage picks the UTF-8, UTF-16 or Windows-1252 reading
 * from a byte-order mark, then a declared charset, then whether the bytes are valid UTF-8. The
 * remaining functions escape and unescape HTML, trim blanks, lower-case ASCII and fetch
 * translations through wxWidgets.
 */
#include "NaviText.h"

#include <wx/intl.h>
#include <wx/string.h>

#include <algorithm>
#include <cctype>

namespace qem {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length and value of the UTF-8 sequence at `i`, or 0 when it is ill-formed (overlong forms, surrogates and
// values above U+10FFFF included).
std::size_t readUtf8(std::string_view bytes, std::size_t i, char32_t& codePoint)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length;
    char32_t min;
    // The lead byte's high bits give the length and the smallest value that length may encode. For
    // 0xC3 the length is 2, and its low five bits, 0x03, start the value.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes counts as ill-formed and is never read past the
    // end.
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // `min` rejects overlong forms: C0 80 decodes to 0, below 0x80, so it is refused.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Windows-1252 for 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80 to 0x9F go through the table; every other byte is its own code point, so
        // 0xE9 becomes U+00E9, two UTF-8 bytes.
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        // Each unit is two bytes in the stated order; a trailing odd byte is never reached by the
        // loop.
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. An unpaired surrogate goes on alone, and appendUtf8 makes it
        // U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

// The charset named in the first 1024 bytes ("charset=..." of a meta element), lower case; empty when none.
std::string declaredCharset(std::string_view bytes)
{
    const std::string head = asciiLower(bytes.substr(0, 1024));
    const std::size_t at = head.find("charset");
    if (at == std::string::npos)
        return {};
    std::size_t i = at + 7;
    // The first "charset" anywhere in the head counts, then spaces, '=' and quotes are skipped:
    // `content="text/html; charset=utf-8"` yields "utf-8".
    while (i < head.size() && (head[i] == ' ' || head[i] == '='))
        ++i;
    while (i < head.size() && (head[i] == '"' || head[i] == '\''))
        ++i;
    std::size_t end = i;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                 head[end] == '_' || head[end] == ':' || head[end] == '.'))
        ++end;
    return head.substr(i, end - i);
}

bool isLatinFamily(const std::string& charset)
{
    static const char* const kNames[] = {"windows-1252", "cp1252",     "iso-8859-1", "iso8859-1", "latin1",
                                         "latin-1",      "iso_8859-1", "us-ascii",   "ascii",     "l1"};
    return std::find_if(std::begin(kNames), std::end(kNames),
                        [&](const char* name) { return charset == name; }) != std::end(kNames);
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    // Invalid values are mapped before encoding, so the branches see only scalar values. U+00E9
    // takes the two-byte branch as C3 A9.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view bytes)
{
    char32_t c;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = readUtf8(bytes, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    char32_t c;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = readUtf8(bytes, i, c);
        // An ill-formed byte is replaced and skipped alone, so reading resumes on the next byte.
        // E2 82 'A' gives U+FFFD, U+FFFD, then 'A'.
        if (n == 0) {
            appendUtf8(out, kReplacement);
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string decodePage(std::string_view bytes)
{
    // A byte-order mark decides before any declaration, and its bytes are dropped from the text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return sanitizeUtf8(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return fromUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return fromUtf16(bytes.substr(2), true);

    const std::string charset = declaredCharset(bytes);
    if (charset == "utf-8" || charset == "utf8")
        return sanitizeUtf8(bytes);
    // A charset declared as neither UTF-8 nor Latin, such as "shift_jis", falls to the validity
    // check. Valid bytes come back unchanged; others are read as Windows-1252.
    if (isLatinFamily(charset) || !isValidUtf8(bytes))
        return fromWindows1252(bytes);
    return std::string(bytes);
}

std::string escapeHtml(std::string_view text, bool apostrophes)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += apostrophes ? "&#39;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeHtml(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"},
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only an '&' with a ';' at most ten characters on starts a reference, so "&amp" without
        // ';' stays as written.
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t value = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                // Decimal references accept digits only; hexadecimal ones also accept a to f in
                // either case. "&#x27;" gives 0x27 and "&#39;" gives 39.
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : hex && std::isxdigit(static_cast<unsigned char>(c))
                                      ? (std::tolower(c) - 'a' + 10)
                                      : -1;
                if (digit < 0) {
                    valid = false;
                    break;
                }
                value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            }
            // A zero value such as "&#0;" stays as written; values past U+10FFFF become U+FFFD
            // through appendUtf8.
            if (valid && value > 0) {
                appendUtf8(out, value);
                decoded = true;
            }
        } else {
            for (const auto& [entity, character] : kNamed)
                if (name == entity) {
                    out += character;
                    decoded = true;
                    break;
                }
        }
        // An undecoded reference keeps its '&', and the scan resumes on the next character.
        if (decoded)
            i = semicolon;
        else
            out += text[i];
    }
    return out;
}

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimHtmlSpace(std::string_view text)
{
    while (!text.empty() && isHtmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isHtmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string translate(const char* text)
{
    // The text goes to wxGetTranslation as UTF-8 and the result is converted back to UTF-8.
    return std::string(wxGetTranslation(wxString::FromUTF8(text)).utf8_str());
}

} // namespace qem
