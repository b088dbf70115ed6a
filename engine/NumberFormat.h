#pragma once

// Numbers in the text of engine XML. They are always written and read in the C locale's form, whatever the
// global C and C++ locales are: a problem written under an Italian interface must read back the same under an
// English one ("2.5", never "2,5").

#include "ScopeletExport.h"

#include <OgreVector.h>

#include <string>

namespace scopelet {

/// A blank as the C locale counts one, whatever the global locale: a space, tab, line feed, carriage return,
/// form feed or vertical tab. Blanks may stand before and between the numbers of a text.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// `value` with `significant` significant digits in the general form of printf's "%g": with six, "0.5", "1",
/// "300", "3.14159", "1.23457e+06".
SCOPELET_EXPORT std::string formatReal(double value, int significant = 6);
/// `value` with `decimals` digits after the point, as printf's "%.1f" gives for one: "2.5", "2.0".
SCOPELET_EXPORT std::string formatFixed(double value, int decimals);
/// The components in that form, separated by single blanks: "1.5 2 -3".
SCOPELET_EXPORT std::string formatVector(const Ogre::Vector3& value);
SCOPELET_EXPORT std::string formatVector(const Ogre::Vector2& value);

/// The real number at the start of `text` (leading blanks skipped, "nan" and "inf" read as such); 0 when the
/// text does not begin with one.
SCOPELET_EXPORT double parseReal(const std::string& text);
/// `value` rounded to the nearest float; values beyond the float range round to the largest float or to
/// infinity, as the processor rounds them, rather than being undefined.
SCOPELET_EXPORT float toFloat(double value);
/// Exactly three (two) numbers separated by blanks; the zero vector when there are more or fewer parts or a
/// part is not a number.
SCOPELET_EXPORT Ogre::Vector3 parseVector3(const std::string& text);
SCOPELET_EXPORT Ogre::Vector2 parseVector2(const std::string& text);

} // namespace scopelet
