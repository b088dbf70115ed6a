#include "NumberFormat.h"

#include <OgreStringConverter.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace scopelet {

namespace {

/// Whole-word parts of `text` between blanks, tabs and line ends.
std::vector<std::string> parts(const std::string& text)
{
    std::vector<std::string> found;
    const char* const blanks = " \t\r\n";
    std::string::size_type start = text.find_first_not_of(blanks);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(blanks, start);
        found.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(blanks, end);
    }
    return found;
}

/// Reads each of `count` parts into `values`; false when the count differs or a part is not a number.
bool parseParts(const std::string& text, float* values, std::size_t count)
{
    const std::vector<std::string> found = parts(text);
    if (found.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        double value = 0;
        if (!Ogre::StringConverter::parse(found[i], value))
            return false;
        values[i] = toFloat(value);
    }
    return true;
}

// to_chars gives printf's output in the C locale and never consults the current locale. The fixed form of a
// large number, or one with many digits, outgrows any small buffer: the text grows until it fits, since a
// failed to_chars leaves nothing usable behind.
std::string toChars(double value, std::chars_format format, int precision)
{
    std::string text(64, '\0');
    for (;;) {
        const auto result = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (result.ec == std::errc()) {
            text.resize(std::size_t(result.ptr - text.data()));
            return text;
        }
        text.resize(2 * text.size());
    }
}

} // namespace

std::string formatReal(double value, int significant)
{
    return toChars(value, std::chars_format::general, significant);
}

std::string formatFixed(double value, int decimals)
{
    return toChars(value, std::chars_format::fixed, decimals);
}

std::string formatVector(const Ogre::Vector3& value)
{
    return formatReal(value.x) + " " + formatReal(value.y) + " " + formatReal(value.z);
}

std::string formatVector(const Ogre::Vector2& value)
{
    return formatReal(value.x) + " " + formatReal(value.y);
}

double parseReal(const std::string& text)
{
    // The renderer's conversion reads in the C locale and tells whether the text began with a number.
    double value = 0;
    return Ogre::StringConverter::parse(text, value) ? value : 0.0;
}

float toFloat(double value)
{
    // Rounded to the nearest float, as the processor rounds: from halfway past the largest float on, the
    // nearest is infinity. Converting a value beyond that is left undefined by the language.
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kHalfwayPastMax = 0x1.ffffffp127;
    if (value >= kHalfwayPastMax)
        return std::numeric_limits<float>::infinity();
    if (value <= -kHalfwayPastMax)
        return -std::numeric_limits<float>::infinity();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

Ogre::Vector3 parseVector3(const std::string& text)
{
    float values[3];
    return parseParts(text, values, 3) ? Ogre::Vector3(values[0], values[1], values[2]) : Ogre::Vector3::ZERO;
}

Ogre::Vector2 parseVector2(const std::string& text)
{
    float values[2];
    return parseParts(text, values, 2) ? Ogre::Vector2(values[0], values[1]) : Ogre::Vector2::ZERO;
}

} // namespace scopelet
