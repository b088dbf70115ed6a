#pragma once

// Off-screen snapshots of a scene: item and stop thumbnails, environment and cell maps. They render through a
// camera, node and render texture of their own in the scene manager they are given (made there on first use
// and kept for the next snapshot), never show the scene's overlays, and always write PNG data whatever the
// file's extension. Empty space comes out transparent. A file that cannot be written throws
// std::runtime_error; an older file at the path is then left whole.

#include "BoxFraming.h"

#include <OgreImage.h>
#include <OgreMath.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>

namespace Ogre {
class AxisAlignedBox;
class SceneManager;
} // namespace Ogre

namespace qem {

/// Which pixels of a box image lie outside the box's proportions: the `margin` columns (or rows) at each side
/// of the `inner` ones in the middle, [0, margin) and [margin + inner, 2 margin + inner). No margin when the
/// box is as wide as deep, or when one of its sides is empty.
struct BoxImageMargins
{
    bool columns = false; ///< the margins are columns (the box is narrower than tall on screen), else rows
    int inner = 0;
    int margin = 0;
};

/// The margins of a width x height image of a box whose extents across the image are `across` (horizontal)
/// and `along` (vertical).
BoxImageMargins boxImageMargins(float across, float along, int width, int height);

/// Makes the margins of an image transparent (alpha 0, colour kept); an image without alpha is left as it is.
void clearBoxImageMargins(Ogre::Image& image, const BoxImageMargins& margins);

/// The nearest a snapshot's near plane comes to its camera, metres.
constexpr float kMinSnapshotNearClip = 0.001f;

/// Where snapshotBox renders from: the framing pose and clip planes that hold the box's depth with 0.1 m to
/// spare (the near plane never closer than kMinSnapshotNearClip, so that boxes of a few centimetres render).
struct BoxSnapshotView
{
    Pose pose;
    float nearClip = 0.0f;
    float farClip = 0.0f;
};
BoxSnapshotView boxSnapshotView(Ogre::Radian fovY, const Ogre::Vector3& centre, const Ogre::Vector3& size,
                                const Ogre::Vector3& direction, unsigned width, unsigned height);

/// Whether off-screen snapshots of `sceneManager` can be rendered now: a render system with its texture
/// manager, and a scene manager.
bool canRenderOffScreen(const Ogre::SceneManager* sceneManager);

} // namespace qem

/// Renders the scene of `sceneManager` from a pose at twice the size, writes it scaled down to width x height
/// as PNG to `path` and returns that image (RGBA). Skies and shadows as the flags say. Throws
/// std::invalid_argument without a scene manager or for an empty size.
Ogre::Image renderOffScreen(Ogre::SceneManager* sceneManager, const std::string& path,
                            const Ogre::Vector3& position, float nearClip, float farClip, Ogre::Radian fovY,
                            unsigned width, unsigned height, bool skies, bool shadows,
                            const Ogre::Quaternion& orientation);

/// Renders a box, framed from above (direction -Y) or from the front (any other direction: looking along +Z),
/// with its depth between the clip planes, no skies and no shadows.
Ogre::Image snapshotBox(Ogre::SceneManager* sceneManager, const std::string& path, Ogre::Radian fovY,
                        const Ogre::Vector3& centre, const Ogre::Vector3& size,
                        const Ogre::Vector3& direction, unsigned width, unsigned height);

/// snapshotBox of the box, with everything outside the box's proportions made transparent; saved as PNG.
/// Throws std::invalid_argument for a null or infinite box.
Ogre::Image renderBoxImage(Ogre::SceneManager* sceneManager, const std::string& path, Ogre::Radian fovY,
                           const Ogre::AxisAlignedBox& box, const Ogre::Vector3& direction, unsigned width,
                           unsigned height);
