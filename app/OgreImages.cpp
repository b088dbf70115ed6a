/*
 * Converts a runtime picture to a toolkit image: the renderer's pixel conversion writes packed
 * 8-bit RGB into a malloc'd buffer that the image then owns.
 */
#include "OgreImages.h"

#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <cstdlib>

namespace qem {

wxImage toWxImage(const Ogre::Image& picture)
{
    const auto width = static_cast<int>(picture.getWidth());
    const auto height = static_cast<int>(picture.getHeight());
    if (width <= 0 || height <= 0 || !picture.getData())
        return {};
    // The toolkit takes over a buffer of its own allocator's.
    auto* rgb = static_cast<unsigned char*>(std::malloc(std::size_t(width) * std::size_t(height) * 3));
    if (!rgb)
        return {};
    const Ogre::PixelBox target(Ogre::uint32(width), Ogre::uint32(height), 1, Ogre::PF_BYTE_RGB, rgb);
    Ogre::PixelUtil::bulkPixelConversion(picture.getPixelBox(), target);
    // This constructor takes ownership of `rgb` and frees it later, so it is not freed here.
    return wxImage(width, height, rgb);
}

} // namespace qem
