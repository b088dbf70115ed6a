#pragma once

// The node writers: a renderer scene-node tree as VRML97 text or as X3D elements. Every scene node (but those
// the program marks as its own, see qem::markUnpublished in SceneHelpers.h) becomes a Transform named after
// the node (sanitizeName; a node without a name gets no DEF), holding first its attached objects (an entity
// as a group of shapes, a camera as a viewpoint, a light as a light node; other kinds are left out) and then
// its child nodes, in the order the renderer keeps them. The VRML97 writers return text; the X3D writers
// return new elements that the caller owns until it links them into a document. Every texture named is copied
// into the destination folder by `textures` (see qem::TextureFiles).

#include "SceneHelpers.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Ogre {
class Camera;
class Light;
class MovableObject;
class Node;
class SceneNode;
} // namespace Ogre

namespace qem {
class TextureFiles;
}

/// "DEF <name> Transform {\n", the translation, rotation and scale that differ from the identity, and
/// "children [", the objects and child nodes, "]}\n".
std::string vrmlTransform(const Ogre::SceneNode& node, qem::TextureFiles& textures);
/// A "Transform" with "DEF", the translation, rotation and scale that differ from the identity, and the
/// objects and child nodes as children.
std::unique_ptr<TiXmlElement> x3dTransform(const Ogre::SceneNode& node, qem::TextureFiles& textures);

/// An entity's group, a camera's viewpoint or a light; nothing for other kinds of object.
std::string vrmlObject(const Ogre::MovableObject& object, qem::TextureFiles& textures);
/// An entity's "Group", a camera's "Viewpoint" or a light; none for other kinds of object.
std::unique_ptr<TiXmlElement> x3dObject(const Ogre::MovableObject& object, qem::TextureFiles& textures);

/// "Viewpoint {\n" with the description (the sanitised name), the vertical field of view, and the camera's
/// orientation and position relative to its node.
std::string vrmlViewpoint(const Ogre::Camera& camera);
/// A "Viewpoint" with the description (the camera's name as it stands), field of view, orientation and
/// position.
std::unique_ptr<TiXmlElement> x3dViewpoint(const Ogre::Camera& camera);

/// A "PointLight", "DirectionalLight" or "SpotLight" with the light's diffuse colour, its position and
/// direction relative to its node and (VRML97 only) its range as radius; nothing for other kinds of light.
std::string vrmlLight(const Ogre::Light& light);
std::unique_ptr<TiXmlElement> x3dLight(const Ogre::Light& light);

namespace qem {

/// vrmlTransform appended to `text`, so that a whole tree grows one string.
void appendVrmlTransform(std::string& text, const Ogre::SceneNode& node, TextureFiles& textures);

} // namespace qem
