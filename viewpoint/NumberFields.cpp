/*
 * Formats numbers for the expert panels' fields and parses a field's text back, narrowing the
 * parsed double or long and refusing any value that does not fit.
 */
#include "NumberFields.h"

#include <wx/string.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace qem {

wxString realText(double value)
{
    char text[64];
    // Two decimals, so 3.14159 shows as "3.14"; unchanged compares a field against this exact
    // text.
    std::snprintf(text, sizeof text, "%.2f", value);
    return wxString::FromAscii(text);
}

wxString intText(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%i", value);
    return wxString::FromAscii(text);
}

void setTextReal(wxTextCtrl* field, double value)
{
    field->SetValue(realText(value));
}

void setTextInt(wxTextCtrl* field, int value)
{
    field->SetValue(intText(value));
}

bool unchanged(const wxTextCtrl* field, const wxString& shown)
{
    return field->GetValue() == shown;
}

bool parseReal(const wxString& text, double& value)
{
    double parsed = 0.0;
    if (!text.ToCDouble(&parsed))
        return false;
    value = parsed;
    return true;
}

bool parseFloat(const wxString& text, float& value)
{
    double parsed = 0.0;
    if (!parseReal(text, parsed))
        return false;
    const float narrowed = static_cast<float>(parsed);
    // A double beyond float's range, such as 1e40, narrows to infinity and is refused here.
    if (!std::isfinite(narrowed))
        return false;
    value = narrowed;
    return true;
}

bool parseInt(const wxString& text, int& value)
{
    long parsed = 0;
    if (!text.ToCLong(&parsed, 10))
        return false;
    // Where long is 64 bits, "3000000000" parses but lies beyond int, so it is refused.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace qem
