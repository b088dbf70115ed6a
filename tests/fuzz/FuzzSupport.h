#pragma once

// What the fuzz targets share: a headless renderer scene, files written from an input, and the input read
// as XML through the program's one XML read function.

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Ogre {
class SceneManager;
}

namespace qem::fuzz {

/// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// The process's scene manager on a headless renderer root, made on first use, with the entities "vase" and
/// "bust" (prefab cubes) for engine documents to name.
Ogre::SceneManager* scene();

/// A folder of the process's own, emptied of what an earlier input left in it.
const std::string& freshFolder();

/// Writes the input into `name` in freshFolder() and returns the file's path.
std::string writeInput(std::string_view input, const std::string& name);

/// The input parsed into `document`; its root element, or null when it is no XML.
const TiXmlElement* parse(TiXmlDocument& document, std::string_view input);

} // namespace qem::fuzz
