/*
 * Converts a renderer image into a toolkit bitmap: its pixels are converted into a newly allocated
 * 8-bit RGB buffer, which a wxImage then takes over.
 */
#include "ImageBitmap.h"

#include <OgreException.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <wx/image.h>

#include <cstdlib>

namespace qem {

wxBitmap toBitmap(const Ogre::Image& picture)
{
    const auto width = static_cast<int>(picture.getWidth());
    const auto height = static_cast<int>(picture.getHeight());
    // A null data pointer or an empty size returns an invalid bitmap before anything is allocated.
    if (picture.getData() == nullptr || width <= 0 || height <= 0)
        return wxBitmap();

    // The toolkit's picture takes over a buffer it frees with free().
    auto* rgb = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height * 3));
    if (!rgb)
        return wxBitmap();
    try {
        // The target holds three bytes per pixel with no alpha, so a 64 x 48 picture needs 9216
        // bytes. Any source format is converted into it, dropping transparency.
        const Ogre::PixelBox target(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1,
                                    Ogre::PF_BYTE_RGB, rgb);
        Ogre::PixelUtil::bulkPixelConversion(picture.getPixelBox(), target);
    } catch (const Ogre::Exception&) {
        // No wxImage has taken the buffer yet, so it must be freed here.
        std::free(rgb);
        return wxBitmap();
    }
    return wxBitmap(wxImage(width, height, rgb));
}

} // namespace qem
