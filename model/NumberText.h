#pragma once

// Numbers in the text of data files (documents, behaviour text, published scenes). These always use the C
// locale's form, whatever language the interface runs in: a document written under an Italian interface must
// read back the same under an English one.

#include <cstdint>
#include <string>
#include <string_view>

namespace qem {

/// `value` with `significant` significant digits in the general form of printf's "%g" ("1.5", "1.23457e+06").
std::string formatGeneral(double value, int significant = 6);

/// `value` with `decimals` digits after the point, as printf's "%.1f" gives for one ("2.5", "2.0").
std::string formatFixed(double value, int decimals = 1);

/// The real number at the start of `text` (leading blanks skipped, "nan" and "inf" read as such) rounded to
/// the nearest float, as the engine reads its XML; 0 when the text does not begin with one.
float parseReal(std::string_view text);

/// The decimal whole number at the start of `text` (leading blanks and a "+" skipped); 0 when the text does
/// not begin with digits. A negative number, or one beyond 32 bits, gives UINT32_MAX, so that it lies outside
/// any range of type numbers instead of wrapping into one.
std::uint32_t parseUnsigned(std::string_view text);

} // namespace qem
