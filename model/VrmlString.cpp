/*
 * Wraps the text in double quotes, putting a backslash before each double quote and backslash.
 */
#include "VrmlString.h"

namespace qem {

std::string vrmlString(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace qem
