/*
 * Checks names against one rule and derives names from it. offeredName applies isValidName after
 * replacing the forbidden characters, so any name it offers passes the same check, and
 * invalidNameMessage gives the text shown when that check fails.
 */
#include "NameCheck.h"

#include <wx/intl.h>
#include <wx/string.h>

namespace qem {

bool isValidName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\#") == std::string::npos;
}

std::string invalidNameMessage(const std::string& name)
{
    if (name.empty())
        return _("A name cannot be empty: please insert one.").utf8_string();
    return wxString::Format(_("\"%s\" cannot be a name: a name must not be empty, \".\" or \"..\", "
                              "and must not hold \"/\", \"\\\" or \"#\"."),
                            wxString::FromUTF8(name))
        .utf8_string();
}

std::string offeredName(const std::string& wanted, const std::function<bool(const std::string&)>& taken)
{
    std::string base = wanted;
    // Replacing keeps the length, so "." and ".." stay refused below; "a/b#c" becomes "a_b_c".
    for (char& c : base)
        if (c == '/' || c == '\\' || c == '#')
            c = '_';
    if (!isValidName(base))
        return {};
    std::string name = base;
    // If "a_b_c" is taken, the loop tries "a_b_c 2", then "a_b_c 3", and so on, and ends only when
    // taken answers false.
    for (unsigned n = 2; taken(name); ++n)
        name = base + " " + std::to_string(n);
    return name;
}

std::string fileStem(const std::string& name)
{
    std::string stem;
    stem.reserve(name.size());
    for (char c : name) {
        if (c != '/' && c != '\\')
            stem += c;
    }
    // Taking one ".." out may join two dots into another ("...." or ".-.."), hence the loop.
    for (std::size_t dots = stem.find(".."); dots != std::string::npos; dots = stem.find(".."))
        stem.erase(dots, 2);
    return stem;
}

} // namespace qem
