#include "NaviPictures.h"

#include "NaviText.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace qem {

namespace {

/// Whether `html` holds `word` (lower case) at `at`, in any letter case.
bool startsWithCaseless(std::string_view html, std::size_t at, std::string_view word)
{
    return asciiLower(html.substr(at, word.size())) == word;
}

/// The attributes of a picture tag that size it.
struct PictureTag
{
    std::optional<std::string> src;
    std::optional<std::string> width;
    std::optional<std::string> height;
    std::size_t end = std::string_view::npos; ///< the position of the tag's ">"
};

/// Reads the attributes of the tag whose name ends before `at`, as browsers read them: a name, then
/// optionally "=" and a value in double or single quotes or up to a blank or ">"; the first of a repeated
/// name counts. The tag's end stays npos when no ">" closes it.
PictureTag readTag(std::string_view html, std::size_t at)
{
    PictureTag tag;
    std::size_t i = at;
    const auto skipBlanks = [&] {
        while (i < html.size() && isHtmlSpace(html[i]))
            ++i;
    };
    for (;;) {
        while (i < html.size() && (isHtmlSpace(html[i]) || html[i] == '/'))
            ++i;
        if (i >= html.size())
            return tag;
        if (html[i] == '>') {
            tag.end = i;
            return tag;
        }
        const std::size_t nameStart = i;
        while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=')
            ++i;
        const std::string name = asciiLower(html.substr(nameStart, i - nameStart));
        skipBlanks();
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            skipBlanks();
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const std::size_t close = html.find(quote, i);
                if (close == std::string_view::npos)
                    return tag;
                value = html.substr(i, close - i);
                i = close + 1;
            } else {
                while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '>')
                    value += html[i++];
            }
        }
        std::optional<std::string>* field = name == "src"      ? &tag.src
                                            : name == "width"  ? &tag.width
                                            : name == "height" ? &tag.height
                                                               : nullptr;
        if (field && !*field)
            *field = unescapeHtml(value);
    }
}

/// A dimension in pixels as the renderer reads one: its leading digits, blanks before them allowed (anything
/// after the digits but "%" is ignored, as "120px" is 120). Nothing for a percentage, no digits, or a number
/// too large for a picture.
std::optional<int> pixels(const std::string& value)
{
    std::size_t i = 0;
    while (i < value.size() && isHtmlSpace(value[i]))
        ++i;
    std::int64_t number = 0;
    const std::size_t first = i;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > 100000)
            return std::nullopt;
    }
    if (i == first || (i < value.size() && value[i] == '%'))
        return std::nullopt;
    return static_cast<int>(number);
}

/// The attribute to add to the tag, or nothing when it stays as it is.
std::optional<std::string> missingDimension(const PictureTag& tag, const PictureSizeOf& sizeOf)
{
    if (!tag.src || tag.width.has_value() == tag.height.has_value())
        return std::nullopt;
    const std::optional<int> given = pixels(tag.width ? *tag.width : *tag.height);
    if (!given)
        return std::nullopt;
    const std::optional<PictureSize> own = sizeOf(*tag.src);
    if (!own || own->width <= 0 || own->height <= 0)
        return std::nullopt;
    const double scale = double(*given) / (tag.width ? own->width : own->height);
    const long other = std::lround(scale * (tag.width ? own->height : own->width));
    return std::string(tag.width ? " height=\"" : " width=\"") + std::to_string(other) + "\"";
}

} // namespace

std::string withPictureProportions(std::string_view html, const PictureSizeOf& sizeOf)
{
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (startsWithCaseless(html, at, "<!--")) {
            const std::size_t close = html.find("-->", at + 4);
            if (close == std::string_view::npos)
                break;
            at = close + 2;
            continue;
        }
        const std::size_t nameEnd = at + 4;
        if (!startsWithCaseless(html, at, "<img") || nameEnd >= html.size() ||
            !(isHtmlSpace(html[nameEnd]) || html[nameEnd] == '/' || html[nameEnd] == '>'))
            continue;
        const PictureTag tag = readTag(html, nameEnd);
        if (tag.end == std::string_view::npos)
            break;
        if (const std::optional<std::string> added = missingDimension(tag, sizeOf)) {
            out.append(html.substr(copied, nameEnd - copied));
            out += *added;
            copied = nameEnd;
        }
        at = tag.end;
    }
    out.append(html.substr(copied));
    return out;
}

} // namespace qem
