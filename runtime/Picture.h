#pragma once

// Picture items: a ".jpg" or ".png" shown as a flat panel seen from both sides, sized from the picture.

#include <string>
#include <utility>

namespace Ogre {
class SceneNode;
class TextureUnitState;
} // namespace Ogre

/// Builds the panel of the picture at `path` below `node`: a holder node named `uniqueNodeName`(node's name)
/// with the entities node's name + " Front" (facing +Z, 5 mm in front) and + " Rear" (facing -Z, 5 mm
/// behind), both on planes of those names with the material named like the node, which blends by the
/// picture's alpha. Texture, material and meshes are resources of the group named like the node (made in the
/// global pool), the picture's folder one of its locations.
///
/// Returns true. A picture that cannot be read (missing, empty, not an image, truncated) raises the
/// renderer's exception and leaves the scene and the resources as they were.
bool loadPicture(const std::string& path, Ogre::SceneNode* node);

/// Width and height of the panel for the texture of `unit`: the longer side of the picture is 1, the other
/// keeps the picture's proportions.
std::pair<float, float> pictureSize(const Ogre::TextureUnitState* unit);
/// The same for a picture `width` x `height` pixels.
std::pair<float, float> pictureSize(unsigned width, unsigned height);
