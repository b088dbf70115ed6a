/*
 * Converts renderer images into toolkit images. Any source pixel format is first converted to
 * 8-bit RGBA, then split into the separate RGB and alpha buffers the toolkit image takes over.
 * fittedBitmap builds on that to give a bitmap of one fixed size.
 */
#include "ToolkitImage.h"

#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qem {

wxImage toToolkitImage(const Ogre::Image& picture)
{
    const int width = int(picture.getWidth());
    const int height = int(picture.getHeight());
    if (width <= 0 || height <= 0 || !picture.getData())
        return wxImage();
    const size_t count = size_t(width) * size_t(height);
    std::vector<unsigned char> rgba(count * 4);
    // Whatever the source format, the bulk conversion writes four bytes per pixel into rgba, so
    // pixel i's channels sit at bytes 4*i to 4*i+3.
    Ogre::PixelBox converted(Ogre::uint32(width), Ogre::uint32(height), 1, Ogre::PF_BYTE_RGBA, rgba.data());
    Ogre::PixelUtil::bulkPixelConversion(picture.getPixelBox(), converted);

    // The toolkit takes over buffers made with malloc.
    auto* rgb = static_cast<unsigned char*>(std::malloc(count * 3));
    for (size_t i = 0; i < count; ++i)
        std::memcpy(rgb + 3 * i, &rgba[4 * i], 3);
    // Alpha is kept only when the source format has it; otherwise the fourth byte the conversion
    // wrote for each pixel is dropped.
    if (!Ogre::PixelUtil::hasAlpha(picture.getFormat()))
        return wxImage(width, height, rgb);
    auto* alpha = static_cast<unsigned char*>(std::malloc(count));
    for (size_t i = 0; i < count; ++i)
        alpha[i] = rgba[4 * i + 3];
    return wxImage(width, height, rgb, alpha);
}

wxBitmap fittedBitmap(const Ogre::Image& picture, const wxSize& size)
{
    wxImage image = toToolkitImage(picture);
    if (!image.IsOk()) {
        // Create with true clears the pixels to black; InitAlpha then allocates the alpha channel,
        // which the memset zeroes.
        image.Create(size, true);
        image.InitAlpha();
        std::memset(image.GetAlpha(), 0, size_t(size.x) * size_t(size.y));
    } else if (image.GetSize() != size) {
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    }
    return wxBitmap(image);
}

} // namespace qem
