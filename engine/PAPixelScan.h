#pragma once

#include "ScopeletExport.h"

#include <OgrePixelFormat.h>

#include <cstddef>
#include <cstdint>

namespace Ogre {
class Image;
}

// The pixel counts of the pixel-accurate measures, apart from the renders that produce the pixels, so that
// they can be checked on images made by hand. Pixels are read as raw bytes. A channel is "lit" when it is at
// its largest value (255, or 65535 in a 16-bit channel); a luminance pixel has equal red, green and blue.
// Columns x run left to right and rows y top to bottom.

namespace scopelet {

/// A read-only view of pixels in memory: 8-bit RGB in any byte order (PF_R8G8B8, PF_B8G8R8, the 32-bit forms
/// with a spare or alpha byte) or luminance (PF_L8, PF_L16).
struct SCOPELET_EXPORT PixelImage
{
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0; ///< from the start of one row to the next
    Ogre::PixelFormat format = Ogre::PF_UNKNOWN;
};

/// The view of a whole image; throws Ogre's invalid-parameters exception for a format the scans cannot read.
SCOPELET_EXPORT PixelImage pixelsOf(const Ogre::Image& image);

/// The share of the image that is lit (red channel): 0 when nothing is, or the image is empty.
SCOPELET_EXPORT float scanSize(const PixelImage& image);
/// (xmax - xmin) / width over the lit pixels; -1 when nothing is lit. A target one column wide gives 0.
SCOPELET_EXPORT float scanWidth(const PixelImage& image);
/// (ymax - ymin) / height over the lit pixels; -1 when nothing is lit.
SCOPELET_EXPORT float scanHeight(const PixelImage& image);
/// The share of the lit pixels inside the frame whose corners are given in fractions of the width and height
/// (upper-left ux, uy; lower-right lx, ly). The frame's pixel bounds are the fractions times the size,
/// truncated, and both bounds are inside. -1 when nothing is lit.
SCOPELET_EXPORT float scanFraming(const PixelImage& image, float ux, float uy, float lx, float ly);
/// The mean of the pixels above 0, as a fraction of the channel's range, times 1000 (the distance material
/// writes distance / 1000); -1 when every pixel is 0.
SCOPELET_EXPORT float scanDistance(const PixelImage& image);
/// Among the pixels with red lit, the share that also has green lit (an occluder drawn over the red target);
/// -1 when no red is lit.
SCOPELET_EXPORT float scanOcclusion(const PixelImage& image);
/// The smallest distance, in pixels and as a fraction of the width, between a pixel of the first target (red
/// lit, green 0) and one of the second (red 0, green lit): 0 when a pixel has both lit (the targets overlap),
/// -1 when either target has no pixel. Takes time in proportion to the pixels (an exact distance transform),
/// with the same result as comparing every pair.
SCOPELET_EXPORT float scanScreenSeparation(const PixelImage& image);
/// The share of the first target's pixels (red lit) lying in columns left of every pixel of the second target
/// (blue lit); with `mirrored`, the image is read right to left, so the share right of the second target.
/// -1 when either target has no pixel.
SCOPELET_EXPORT float scanRelativeLocation(const PixelImage& image, bool mirrored);

/// Counts gathered over the views of the in-view-volume measure.
struct SCOPELET_EXPORT InViewCounts
{
    long target = 0; ///< pixels with red lit
    long inside = 0; ///< of those, the ones with blue lit too
};
/// Adds the image's pixels to the counts.
SCOPELET_EXPORT void countInView(const PixelImage& image, InViewCounts& counts);
/// inside / target; -1 when no target pixel was seen.
SCOPELET_EXPORT float inViewShare(const InViewCounts& counts);

} // namespace scopelet
