/*
 * Recovers page and link styling from a page's style sheets. readPageStyle gathers every style
 * element's text through styleSheets, splits it into rules at braces, and sends each declaration
 * to declarePage or declareLinks through eachDeclaration. A rule reaches them only when a selector
 * in its list is "body", "html", "a" or "a:link". Each declaration overwrites its field in the
 * single PageStyle, so a later rule wins. styleColour stands apart, widening short hex colours for
 * the toolkit.
 */
#include "NaviStyle.h"

#include "NaviText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace qem {

namespace {

/// The text of every "style" element, one after the other, its comments blanked out.
std::string styleSheets(std::string_view html)
{
    // The search runs on a lower-case copy of the same length, so positions found in it also index
    // `html`, whose own case is kept in the sheets.
    const std::string folded = asciiLower(html);
    std::string sheets;
    for (std::size_t at = folded.find("<style"); at != std::string::npos; at = folded.find("<style", at)) {
        const std::size_t open = folded.find('>', at);
        if (open == std::string::npos)
            break;
        std::size_t close = folded.find("</style", open);
        if (close == std::string::npos)
            close = folded.size();
        // A newline follows each sheet so the text of two elements never runs together.
        sheets.append(html.substr(open + 1, close - open - 1));
        sheets += '\n';
        at = close;
    }
    // A comment is overwritten with spaces rather than removed, and an unterminated one blanks
    // everything to the end. The next search starts on the blanked text, so it moves past it.
    for (std::size_t at = sheets.find("/*"); at != std::string::npos; at = sheets.find("/*", at)) {
        const std::size_t end = sheets.find("*/", at + 2);
        const std::size_t stop = end == std::string::npos ? sheets.size() : end + 2;
        std::fill(sheets.begin() + static_cast<std::ptrdiff_t>(at),
                  sheets.begin() + static_cast<std::ptrdiff_t>(stop), ' ');
    }
    return sheets;
}

/// A length in whole pixels ("25px", or "0" without a unit); -1 for anything else.
int pixels(std::string_view value)
{
    const std::string text(trimHtmlSpace(value));
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    const std::string unit = asciiLower(end ? std::string_view(end) : std::string_view());
    // strtod leaves `end` at the start when no number is read; the range check also rejects
    // negatives, NaN and huge values. For example, "12.6px" gives 13, while "1em" and "5" give -1
    // and "0" gives 0.
    if (end == text.c_str() || !(number >= 0.0 && number < 100000.0))
        return -1;
    if (unit == "px" || (unit.empty() && number == 0.0))
        return static_cast<int>(number + 0.5);
    return -1;
}

// Splits at HTML blanks and drops empty pieces: "  1px   2px " gives "1px" and "2px".
std::vector<std::string_view> words(std::string_view value)
{
    std::vector<std::string_view> list;
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && isHtmlSpace(value[at]))
            ++at;
        std::size_t end = at;
        while (end < value.size() && !isHtmlSpace(value[end]))
            ++end;
        if (end > at)
            list.push_back(value.substr(at, end - at));
        at = end;
    }
    return list;
}

/// "padding": one to four lengths, as CSS spreads them over top, right, bottom and left.
void setPadding(PageStyle& style, std::string_view value)
{
    const std::vector<std::string_view> lengths = words(value);
    // No lengths or more than four leave the padding as it was.
    if (lengths.empty() || lengths.size() > 4)
        return;
    // Row n - 1 says which given length each side takes. With "5px 10px", top and bottom take 5
    // and right and left take 10; with three lengths, left repeats the second.
    static const std::size_t kSource[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (std::size_t side = 0; side < 4; ++side)
        style.padding[side] = pixels(lengths[kSource[lengths.size() - 1][side]]);
}

void declarePage(PageStyle& style, const std::string& property, std::string_view value)
{
    static const char* const kSides[] = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
    // A "background" is taken only when it is a single word.
    if (property == "background-color")
        style.background = std::string(value);
    else if (property == "background" && words(value).size() == 1)
        style.background = std::string(value);
    else if (property == "color")
        style.color = std::string(value);
    else if (property == "text-align")
        style.textAlign = asciiLower(value);
    else if (property == "padding")
        setPadding(style, value);
    // The side properties are matched apart from the chain above. A side given in anything but
    // pixels resets it to -1.
    for (std::size_t side = 0; side < 4; ++side)
        if (property == kSides[side])
            style.padding[side] = pixels(value);
}

void declareLinks(PageStyle& style, const std::string& property, std::string_view value)
{
    if (property == "color")
        style.linkColor = std::string(value);
    else if (property == "text-decoration" || property == "text-decoration-line")
        style.linkDecoration = asciiLower(value);
}

/// Runs `declare` on each "property: value" of a rule's block.
template <typename Declare> void eachDeclaration(std::string_view block, Declare declare)
{
    std::size_t at = 0;
    while (at < block.size()) {
        std::size_t end = block.find(';', at);
        if (end == std::string_view::npos)
            end = block.size();
        const std::string_view declaration = block.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string property = asciiLower(trimHtmlSpace(declaration.substr(0, colon)));
        std::string_view value = trimHtmlSpace(declaration.substr(colon + 1));
        const std::string folded = asciiLower(value);
        // "!important" is stripped only when it ends the value (10 being its length): "red
        // !important" becomes "red".
        const std::size_t important = folded.rfind("!important");
        if (important != std::string::npos && important + 10 == folded.size())
            value = trimHtmlSpace(value.substr(0, important));
        // Declarations with no property or no value, such as "color:", are dropped.
        if (!property.empty() && !value.empty())
            declare(property, value);
    }
}

} // namespace

PageStyle readPageStyle(std::string_view html)
{
    PageStyle style;
    const std::string sheets = styleSheets(html);
    const std::string_view text(sheets);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos)
            break;
        const std::string_view selectors = trimHtmlSpace(text.substr(at, open - at));
        // An at-rule's block may hold whole rules: it is skipped to its matching brace.
        std::size_t close = open + 1;
        int depth = 1;
        for (; close < text.size() && depth > 0; ++close)
            depth += text[close] == '{' ? 1 : text[close] == '}' ? -1 : 0;
        // Without its closing brace a block runs to the end of the sheets.
        const std::size_t blockEnd = depth == 0 ? close - 1 : close;
        const std::string_view block = text.substr(open + 1, blockEnd - open - 1);
        at = close;
        // `at` has already moved past the whole block, so rules nested inside an at-rule such as
        // "@media" never reach the selectors below.
        if (!selectors.empty() && selectors.front() == '@')
            continue;
        std::size_t from = 0;
        // `<=` lets the text after the last comma, or a list with no comma, be read. For "body, p"
        // the block is applied once, for "body"; whole selectors only, so "body p" or "a:hover"
        // match nothing.
        while (from <= selectors.size()) {
            std::size_t comma = selectors.find(',', from);
            if (comma == std::string_view::npos)
                comma = selectors.size();
            const std::string selector = asciiLower(trimHtmlSpace(selectors.substr(from, comma - from)));
            from = comma + 1;
            if (selector == "body" || selector == "html")
                eachDeclaration(block, [&style](const std::string& property, std::string_view value) {
                    declarePage(style, property, value);
                });
            else if (selector == "a" || selector == "a:link")
                eachDeclaration(block, [&style](const std::string& property, std::string_view value) {
                    declareLinks(style, property, value);
                });
        }
    }
    return style;
}

std::string styleColour(std::string_view value)
{
    const std::string_view colour = trimHtmlSpace(value);
    // Only the four-character form is widened: "#abc" becomes "#aabbcc", while "#abcd" or a name
    // comes back trimmed but unchanged.
    if (colour.size() == 4 && colour[0] == '#' &&
        std::all_of(colour.begin() + 1, colour.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        std::string wide = "#";
        for (std::size_t i = 1; i < 4; ++i)
            wide.append(2, colour[i]);
        return wide;
    }
    return std::string(colour);
}

} // namespace qem
