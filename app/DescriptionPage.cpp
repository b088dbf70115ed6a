#include "DescriptionPage.h"

#include "NaviLink.h"
#include "NaviText.h"

#include <optional>

namespace qem {

namespace {

constexpr std::string_view kLinkPrefix = "javascript:Client.linkSelected('";
constexpr std::string_view kAddressPrefix = "javascript:Client.linkSelected('open','";
constexpr std::string_view kCommandEnd = "','0')";

constexpr std::string_view kPlainTable = "<table border=0 cellpadding=0 cellspacing=0>";
constexpr std::string_view kFramedTable = "<table border=1 cellpadding=5 cellspacing=0 width=\"100%\">";

std::string linkAddress(const std::string& first, const std::string& second)
{
    return scriptCallAddress(ScriptCall{"Client", "linkSelected", {first, second}});
}

/// The end of the line that starts at `begin`: the position after its line end ("\n", "\r\n" or "\r"), and
/// where its text ends.
std::size_t lineEnd(std::string_view text, std::size_t begin, std::size_t& textEnd)
{
    const std::size_t brk = text.find_first_of("\r\n", begin);
    if (brk == std::string_view::npos) {
        textEnd = text.size();
        return text.size();
    }
    textEnd = brk;
    if (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n')
        return brk + 2;
    return brk + 1;
}

/// The name a command link's escaped text stands for: the link read as the panel reads it (the attribute's
/// references decoded, then the script call); a link the panel could not read keeps its text as written.
std::string linkName(std::string_view escaped)
{
    const std::string link =
        unescapeHtml(std::string(kLinkPrefix) + std::string(escaped) + std::string(kCommandEnd));
    const std::optional<ScriptCall> call = parseScriptCall(link);
    if (call && call->arguments.size() == 2 && call->arguments[1] == "0")
        return call->arguments[0];
    return unescapeHtml(escaped);
}

} // namespace

std::string commandLinkAddress(const std::string& text)
{
    return linkAddress(text, "0");
}

std::string addressLinkAddress(const std::string& address)
{
    return linkAddress("open", address);
}

std::string frameFirstParagraph(std::string_view page)
{
    std::size_t firstText = 0;
    const std::size_t second = lineEnd(page, 0, firstText);
    if (second >= page.size())
        return std::string(page); // one line, or none
    std::size_t secondText = 0;
    const std::size_t third = lineEnd(page, second, secondText);

    std::string line(page.substr(second, secondText - second));
    const std::size_t table = line.find(kPlainTable);
    if (table != std::string::npos)
        line.replace(table, kPlainTable.size(), kFramedTable);
    return std::string(page.substr(0, second)) + line + "\n" + std::string(page.substr(third));
}

std::vector<std::string> commandLinkNames(std::string_view page)
{
    std::string text;
    text.reserve(page.size());
    for (char c : page)
        if (c != '\r' && c != '\n')
            text += c;

    std::vector<std::string> names;
    std::size_t from = 0;
    std::size_t link = text.find(kLinkPrefix, from);
    std::size_t address = text.find(kAddressPrefix, from);
    while (link != std::string::npos) {
        if (link != address) {
            const std::size_t nameStart = link + kLinkPrefix.size();
            const std::size_t end = text.find(kCommandEnd, nameStart);
            if (end == std::string::npos)
                break;
            const std::string_view name = std::string_view(text).substr(nameStart, end - nameStart);
            if (name.find('"') == std::string_view::npos) {
                names.push_back(linkName(name));
                from = end + 1;
            } else {
                // The link's attribute ends before that end: a link of another kind (one that runs an
                // action, as the tours page's do), which names nothing. The escaped name of a command link
                // never holds a double quote.
                from = link + 1;
            }
        } else {
            from = link + 1;
        }
        link = text.find(kLinkPrefix, from);
        address = text.find(kAddressPrefix, from);
    }
    return names;
}

} // namespace qem
