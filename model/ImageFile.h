#pragma once

// Image files read and written through the renderer's codecs: occupancy grids, top views, thumbnails and
// screenshots.

#include <string>

namespace Ogre {
class Image;
}

namespace qem {

/// Reads the image file at `path` in the format named by `format` (a file extension such as "bmp"), or, when
/// `format` is empty, in the format its first bytes show. False, with `image` unchanged, when there is no
/// such file, it is not a regular file, or no codec reads it as that format.
bool readImageFile(const std::string& path, Ogre::Image& image, const std::string& format = {});

/// Writes an image to a file in the format named by `format` (a file extension such as "png"), whatever the
/// file's own extension. The file is replaced only once the whole image is written, so a failed write leaves
/// an older file whole. Throws std::runtime_error with the file and the reason, also when no codec writes
/// that format.
void writeImageFile(const Ogre::Image& image, const std::string& path, const std::string& format);

/// The extension of a file name in lower case, without the dot; empty when it has none.
std::string fileExtension(const std::string& path);

} // namespace qem
