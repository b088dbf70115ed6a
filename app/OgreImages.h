#pragma once

// Pictures the runtime keeps (thumbnails, viewpoint images) shown in the toolkit's controls.

#include <wx/image.h>

namespace Ogre {
class Image;
}

namespace qem {

/// The picture as a toolkit image of the same size, in 24-bit colour; an invalid image for an empty one.
wxImage toWxImage(const Ogre::Image& picture);

} // namespace qem
