#pragma once

// The number formats, number lists and names of the VRML97 and X3D scenes the program writes. Every number is
// written in the C locale's form with six significant digits ("0.5", "1.5708", "1.23457e+06"), whatever the
// interface language. A number that is not finite (a broken mesh, a division by a zero colour channel) is
// written as 0: "nan" and "inf" are not numbers either format can read.
//
// The text forms return a new string; the qem::append forms add to one that grows, so that a whole scene
// grows one buffer instead of joining a string per node, shape and list.

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

/// The red, green and blue of a colour as three numbers separated by blanks; alpha is not written.
std::string colourToText(float red, float green, float blue);
/// An angle in radians as one number.
std::string radianToText(float angle);

/// A name as a scene's DEF name: every blank, then every dot, becomes "_"; so does every other character a
/// VRML97 name cannot hold (control characters, quotes, "#", ",", brackets, braces, backslash), since any of
/// them would end the name early and let the rest of the text be read as nodes or a comment. A name that
/// would begin with a digit, "+" or "-" gets "_" in front. "Main Hall.East" becomes "Main_Hall_East".
std::string sanitizeName(const std::string& name);

/// A vector as x, y and z separated by blanks.
std::string vectorToText(const Ogre::Vector3& value);
/// A rotation as its unit axis and its angle in radians, "x y z angle"; a rotation with no axis (the
/// identity, or w = -1) is "1 0 0 0".
std::string axisAngleToText(const Ogre::Quaternion& rotation);

/// "point [\n", one line "x y z" per point (`count` points, 3 floats each), "]".
std::string vrmlPointList3(const float* points, std::size_t count);
/// "point [\n", one line "u v" per point (`count` points, 2 floats each), "]".
std::string vrmlPointList2(const float* points, std::size_t count);
/// "[", then "a b c -1,\n" per triangle of `count` indices, "]".
std::string vrmlIndexList(const std::uint32_t* indices, std::size_t count);
/// "x y z " per point.
std::string x3dPointList3(const float* points, std::size_t count);
/// "u v " per point.
std::string x3dPointList2(const float* points, std::size_t count);
/// "a b c -1, " per triangle of `count` indices.
std::string x3dIndexList(const std::uint32_t* indices, std::size_t count);

namespace qem {

/// What `append`(text, args...) appends to an empty text: the text form of an append form.
template <class Append, class... Args> std::string textOf(Append append, Args&&... args)
{
    std::string text;
    append(text, std::forward<Args>(args)...);
    return text;
}

void appendReal(std::string& text, double value);
/// x, y and z separated by blanks.
void appendVector(std::string& text, const Ogre::Vector3& value);
/// Red, green and blue separated by blanks.
void appendColour(std::string& text, const Ogre::ColourValue& colour);
void appendAxisAngle(std::string& text, const Ogre::Quaternion& rotation);

void appendVrmlPointList3(std::string& text, const float* points, std::size_t count);
void appendVrmlPointList2(std::string& text, const float* points, std::size_t count);
void appendVrmlIndexList(std::string& text, const std::uint32_t* indices, std::size_t count);
void appendX3dPointList3(std::string& text, const float* points, std::size_t count);
void appendX3dPointList2(std::string& text, const float* points, std::size_t count);
void appendX3dIndexList(std::string& text, const std::uint32_t* indices, std::size_t count);

} // namespace qem
