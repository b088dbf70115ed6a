#pragma once

// The computation panel's preview: the scene seen from a camera pose, rendered off screen at 128 x 96 pixels
// and read back in memory (no file is written).

#include <wx/image.h>

namespace Ogre {
class SceneManager;
}

namespace qem {
/// The preview's size in pixels.
constexpr int kPreviewWidth = 128;
constexpr int kPreviewHeight = 96;
} // namespace qem

/// The scene of `sceneManager` seen from the position (x, y, z) with the orientation (w, x, y, z), between
/// the clip distances, with the vertical field of view `fovY` (radians) and the aspect ratio 4:3: a 128 x 96
/// image. It renders through the camera "Off-Screen Camera" on the free node "Off-Screen Node" (made on first
/// use and kept in the scene manager) into the render texture "Off-Screen Rendering", made anew for every
/// preview and rendered once. A preview that cannot be made gives an invalid image; the reason goes to the
/// renderer's log.
wxImage renderPreview(Ogre::SceneManager* sceneManager, float x, float y, float z, float qw, float qx,
                      float qy, float qz, float nearClip, float farClip, float fovY);
