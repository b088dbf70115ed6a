/*
 * Writes numbers, vectors, colours, rotations and triangle meshes as VRML97 and X3D text by
 * appending to a string that grows. Every number passes through appendReal. The vector, colour,
 * axis-angle and point-list forms are built on it, while index lists use a digit writer of their
 * own. The VRML97 and X3D list forms share the same point and triangle loops and differ only in
 * framing and separators: VRML97 wraps points in "point [ ]" with one per line, and X3D writes
 * bare values separated by blanks. The functions outside qem each run the matching append form on
 * a fresh string through qem::textOf, so both forms give the same characters.
 */
#include "SceneText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace qem {

void appendReal(std::string& text, double value)
{
    // The form of scopelet::formatReal, written straight onto the text: a scene holds millions of numbers,
    // and a string made for each would cost more than its digits. Six significant digits in the general form
    // take at most 13 characters ("-1.23457e-308").
    char digits[32];
    // A value that is not finite is swapped for 0 before formatting. The general form with
    // precision 6 writes like "%g": 2.0 gives "2", 0.5 gives "0.5", and 1234567 gives
    // "1.23457e+06". written.ptr marks the end of the digits, because to_chars writes no
    // terminating zero.
    const auto written = std::to_chars(digits, digits + sizeof digits, std::isfinite(value) ? value : 0.0,
                                       std::chars_format::general, 6);
    text.append(digits, written.ptr);
}

void appendVector(std::string& text, const Ogre::Vector3& value)
{
    appendReal(text, value.x);
    text += ' ';
    appendReal(text, value.y);
    text += ' ';
    appendReal(text, value.z);
}

void appendColour(std::string& text, const Ogre::ColourValue& colour)
{
    appendVector(text, Ogre::Vector3(colour.r, colour.g, colour.b));
}

void appendAxisAngle(std::string& text, const Ogre::Quaternion& rotation)
{
    const double x = rotation.x, y = rotation.y, z = rotation.z;
    const double squared = x * x + y * y + z * z;
    // The negated test also catches a NaN component. A zero x, y, z part (w = 1 or w = -1) has no
    // axis to divide by its length, so a fixed axis with angle 0 is written instead.
    if (!(squared > 0)) {
        text += "1 0 0 0";
        return;
    }
    const double length = std::sqrt(squared);
    appendReal(text, x / length);
    text += ' ';
    appendReal(text, y / length);
    text += ' ';
    appendReal(text, z / length);
    text += ' ';
    // The clamp keeps acos inside its domain when rounding pushes w just past ±1. For example, w
    // 0.7071, x 0, y 0.7071, z 0 gives the axis "0 1 0" and the angle 2·acos(0.7071), written
    // "1.5708".
    appendReal(text, 2 * std::acos(std::clamp(double(rotation.w), -1.0, 1.0)));
}

namespace {

// `count` points of `dimension` floats each, every point followed by `separator`.
void appendPoints(std::string& text, const float* points, std::size_t count, int dimension, char separator)
{
    // The separator follows every point, the last one included: two 2-D points with separator ' '
    // give "u v u v ".
    for (std::size_t i = 0; i < count; ++i, points += dimension) {
        for (int k = 0; k < dimension; ++k) {
            if (k > 0)
                text += ' ';
            appendReal(text, points[k]);
        }
        text += separator;
    }
}

void appendIndex(std::string& text, std::uint32_t index)
{
    // Ten characters hold the largest 32-bit value, 4294967295. Digits are collected lowest first
    // and then written back in reverse: 305 is stored as '5', '0', '3' and appended as "305". The
    // do-while writes "0" for zero.
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + index % 10);
        index /= 10;
    } while (index > 0);
    while (n > 0)
        text += digits[--n];
}

// Each triangle's three indices, each followed by a blank, then `end`.
void appendTriangles(std::string& text, const std::uint32_t* indices, std::size_t count, const char* end)
{
    // Only whole triangles are written. A count of 7 writes two triangles and leaves out the last
    // index, and a count below 3 writes nothing.
    for (std::size_t t = 0; t + 3 <= count; t += 3) {
        for (int k = 0; k < 3; ++k) {
            appendIndex(text, indices[t + k]);
            text += ' ';
        }
        text += end;
    }
}

} // namespace

void appendVrmlPointList3(std::string& text, const float* points, std::size_t count)
{
    // Each point line ends in a line feed, so the closing bracket stands on a line of its own.
    text += "point [\n";
    appendPoints(text, points, count, 3, '\n');
    text += ']';
}

void appendVrmlPointList2(std::string& text, const float* points, std::size_t count)
{
    text += "point [\n";
    appendPoints(text, points, count, 2, '\n');
    text += ']';
}

void appendVrmlIndexList(std::string& text, const std::uint32_t* indices, std::size_t count)
{
    text += '[';
    appendTriangles(text, indices, count, "-1,\n");
    text += ']';
}

void appendX3dPointList3(std::string& text, const float* points, std::size_t count)
{
    // The X3D forms write no brackets and leave a blank after the last value.
    appendPoints(text, points, count, 3, ' ');
}

void appendX3dPointList2(std::string& text, const float* points, std::size_t count)
{
    appendPoints(text, points, count, 2, ' ');
}

void appendX3dIndexList(std::string& text, const std::uint32_t* indices, std::size_t count)
{
    appendTriangles(text, indices, count, "-1, ");
}

} // namespace qem

namespace {

bool endsName(unsigned char c)
{
    // What a VRML97 name may not hold: control characters and blank, quotes, "#" (a comment), ",", ".",
    // brackets, braces, backslash and DEL. Bytes of UTF-8 sequences are allowed.
    return c <= 0x20 || c == '"' || c == '#' || c == '\'' || c == ',' || c == '.' || c == '[' || c == '\\' ||
           c == ']' || c == '{' || c == '}' || c == 0x7f;
}

} // namespace

// Each text form below runs its append form on a new string, so the two forms never differ in
// their characters.
std::string colourToText(float red, float green, float blue)
{
    return qem::textOf(qem::appendColour, Ogre::ColourValue(red, green, blue));
}

std::string radianToText(float angle)
{
    return qem::textOf(qem::appendReal, double(angle));
}

std::string sanitizeName(const std::string& name)
{
    std::string sanitized;
    sanitized.reserve(name.size() + 1);
    // "3D Room.A" becomes "_3D_Room_A". The extra byte reserved above covers this prefix, so the
    // string does not regrow for it.
    if (!name.empty() &&
        (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '+' || name[0] == '-'))
        sanitized += '_';
    for (const char c : name)
        sanitized += endsName(static_cast<unsigned char>(c)) ? '_' : c;
    return sanitized;
}

std::string vectorToText(const Ogre::Vector3& value)
{
    return qem::textOf(qem::appendVector, value);
}

std::string axisAngleToText(const Ogre::Quaternion& rotation)
{
    return qem::textOf(qem::appendAxisAngle, rotation);
}

std::string vrmlPointList3(const float* points, std::size_t count)
{
    return qem::textOf(qem::appendVrmlPointList3, points, count);
}

std::string vrmlPointList2(const float* points, std::size_t count)
{
    return qem::textOf(qem::appendVrmlPointList2, points, count);
}

std::string vrmlIndexList(const std::uint32_t* indices, std::size_t count)
{
    return qem::textOf(qem::appendVrmlIndexList, indices, count);
}

std::string x3dPointList3(const float* points, std::size_t count)
{
    return qem::textOf(qem::appendX3dPointList3, points, count);
}

std::string x3dPointList2(const float* points, std::size_t count)
{
    return qem::textOf(qem::appendX3dPointList2, points, count);
}

std::string x3dIndexList(const std::uint32_t* indices, std::size_t count)
{
    return qem::textOf(qem::appendX3dIndexList, indices, count);
}
