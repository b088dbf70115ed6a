#pragma once

// A scene whose environment brings no light of its own (many exported models bring none) would show nothing
// at all: items leave their lights out, so nothing would light the hall. Such a model gets the default light.

#include <string>

namespace Ogre {
class SceneNode;
}

namespace qem {

/// The name of the default light (numbered with " (n)" when a scene holds several).
inline const std::string kDefaultLight = "QEM Default Light";

/// Whether the model loaded below `node` lights the scene: a light shown below it (the program's headlight
/// does not count), or an ambient light other than black.
bool bringsLight(const Ogre::SceneNode& node);

/// When the model loaded below `node` from `file` brings no light (bringsLight): a white directional light
/// shining down and ahead, on a child node of `node` (so that it goes with the model, and its scene carries
/// it when exported), and an ambient light that shows every surface, with a line in the log. Returns whether
/// the default light was given.
bool lightModel(Ogre::SceneNode* node, const std::string& file);

} // namespace qem
