#pragma once

// Pictures of the renderer (thumbnails, top views, previews) shown in the toolkit's controls.

#include <wx/bitmap.h>
#include <wx/image.h>

namespace Ogre {
class Image;
}

namespace qem {

/// The renderer's picture as a toolkit image, with its alpha when it has one; an invalid image for an empty
/// picture.
wxImage toToolkitImage(const Ogre::Image& picture);

/// The picture at exactly `size` pixels, scaled when it has another size, for an image list whose pictures
/// must all have one size; an empty picture gives a transparent one, so that an image list keeps one entry
/// per picture.
wxBitmap fittedBitmap(const Ogre::Image& picture, const wxSize& size);

} // namespace qem
