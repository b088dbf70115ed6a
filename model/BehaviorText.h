#pragma once

// The pieces shared by the three text forms of conditions and actions: the stored text ("3#Vase#2.5"), the
// display text ("closeToItem(Vase, 2.5)") and the VRML97/X3D string-field form ("\"3\" \"Vase\" \"2.5\"").

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class wxString;

namespace qem::behavior {

/// Cuts the stored text at every "#", keeping empty fields; a "#" in the first place is not a separator.
std::vector<std::string> splitFields(std::string_view text);

/// Field `index`, or empty text when the text has fewer fields.
std::string field(const std::vector<std::string>& fields, std::size_t index);

/// A distance or a number of seconds in the stored text and the string field: one decimal, C locale.
std::string dataNumber(float value);

/// The stored text: the type and the parameters joined by "#".
std::string storedText(int type, std::initializer_list<std::string> parameters);

/// The string-field form: each value quoted and escaped, joined by `separator`.
std::string fieldText(int type, std::initializer_list<std::string> values, std::string_view separator = " ");

/// The display text: the translated prefix, the parameters separated by ", ", then `closing` (not
/// translated). Numbers are shown in the interface's locale, as the author reads them.
std::string displayText(const wxString& translatedPrefix, std::initializer_list<std::string> parameters,
                        std::string_view closing = ")");

/// A number as it is shown to the author: one decimal, in the interface's locale.
std::string displayNumber(float value);

} // namespace qem::behavior
