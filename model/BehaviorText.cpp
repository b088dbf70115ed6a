/*
 * Builds and takes apart the text forms of conditions and actions. splitFields and field read the
 * stored text. storedText, fieldText and displayText write each form from a type and parameters
 * that dataNumber or displayNumber have already formatted.
 */
#include "BehaviorText.h"

#include "NumberText.h"
#include "VrmlString.h"

#include <wx/string.h>

#include <cstdio>

namespace qem::behavior {

std::vector<std::string> splitFields(std::string_view text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The search starts at index 1, so a leading "#" stays in the first field. "3#Vase#2.5" gives
    // {"3", "Vase", "2.5"}, "3##" gives {"3", "", ""}, and empty text gives one empty field, so
    // fields[0] always exists.
    std::size_t separator = text.empty() ? std::string_view::npos : text.find('#', 1);
    while (separator != std::string_view::npos) {
        fields.emplace_back(text.substr(start, separator - start));
        start = separator + 1;
        separator = text.find('#', start);
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string field(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

std::string dataNumber(float value)
{
    return formatFixed(value, 1);
}

std::string storedText(int type, std::initializer_list<std::string> parameters)
{
    std::string text = std::to_string(type);
    for (const std::string& parameter : parameters)
        text += '#' + parameter;
    return text;
}

std::string fieldText(int type, std::initializer_list<std::string> values, std::string_view separator)
{
    std::string text = vrmlString(std::to_string(type));
    for (const std::string& value : values) {
        text += separator;
        text += vrmlString(value);
    }
    return text;
}

std::string displayText(const wxString& translatedPrefix, std::initializer_list<std::string> parameters,
                        std::string_view closing)
{
    std::string text = translatedPrefix.utf8_string();
    // The separator is empty before the first parameter and ", " after it. So "closeToItem(" with
    // {"Vase", "2.5"} gives "closeToItem(Vase, 2.5)", and no parameters give the prefix and the
    // closing alone.
    const char* separator = "";
    for (const std::string& parameter : parameters) {
        text += separator;
        text += parameter;
        separator = ", ";
    }
    text += closing;
    return text;
}

std::string displayNumber(float value)
{
    char buffer[64];
    // "%.1f" follows the process's numeric locale. The buffer holds even the largest float written
    // out in full.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

} // namespace qem::behavior
