#pragma once

// Pictures of the 3-D runtime (thumbnails of stops and items) as the toolkit's bitmaps.

#include <wx/bitmap.h>

namespace Ogre {
class Image;
}

namespace qem {

/// The picture as an opaque bitmap of its size (any transparency dropped); an invalid bitmap for an empty
/// picture or one whose pixels cannot be converted.
wxBitmap toBitmap(const Ogre::Image& picture);

} // namespace qem
