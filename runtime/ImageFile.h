#pragma once

#include <string>

namespace Ogre {
class Image;
}

namespace qem {

/// Writes an image to a file in the format named by `format` (a file extension such as "png"), whatever the
/// file's own extension. The file is replaced only once the whole image is written, so a failed write leaves
/// an older file whole. Throws std::runtime_error with the file and the reason, also when no codec writes
/// that format.
void writeImageFile(const Ogre::Image& image, const std::string& path, const std::string& format);

/// The extension of a file name in lower case, without the dot; empty when it has none.
std::string fileExtension(const std::string& path);

} // namespace qem
