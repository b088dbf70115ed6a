#pragma once

// Text helpers of the HTML panel: every text inside is UTF-8.

#include <string>
#include <string_view>

namespace qem {

/// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

/// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// The bytes with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

/// The text of a page file as UTF-8, decoded the way a browser reads a local file: a byte-order mark decides
/// first (UTF-8, UTF-16), then a charset declared in the first 1024 bytes (UTF-8, or the Latin-1 family, read
/// as Windows-1252 as browsers do); with neither, the bytes are UTF-8 when they are well-formed, else
/// Windows-1252.
std::string decodePage(std::string_view bytes);

/// The text with &, <, >, " and (unless `apostrophes` is false) ' written as character references, for HTML
/// text and attribute values. Text and attributes in double quotes may keep their apostrophes.
std::string escapeHtml(std::string_view text, bool apostrophes = true);

/// The text of an HTML attribute value or text as a browser reads it: the character references (named ones of
/// the escapes above and "&nbsp;", decimal "&#39;" and hexadecimal "&#x27;") decoded; anything else, an
/// unknown or unterminated reference included, stays as it is.
std::string unescapeHtml(std::string_view text);

/// Whether the byte is one of the blanks that HTML and style sheets skip: space, tab, line feed, carriage
/// return or form feed.
bool isHtmlSpace(char c);
/// The text without those blanks at either end.
std::string_view trimHtmlSpace(std::string_view text);
/// The text with its ASCII letters in lower case, as names of tags, attributes, properties and charsets are
/// compared.
std::string asciiLower(std::string_view text);

/// The user-visible text from the toolkit's message catalogue (the text itself when there is no translation).
std::string translate(const char* text);

} // namespace qem
