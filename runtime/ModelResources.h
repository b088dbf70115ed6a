#pragma once

// The renderer resources of a loaded model belong to the resource group named like the model's node, so that
// unloading the model (destroying that group) takes nothing from another one. Every group lives in the global
// pool, where a name stands for one resource whatever its group: a model loaded a second time, or one using a
// name another model uses, would otherwise show the first one's meshes, materials and textures and lose them
// when that one goes. Such a resource is copied into the group as group + "/" + its name instead (numbered
// with " (n)" when another group has taken that name too).

#include <OgreMesh.h>
#include <OgreTexture.h>

#include <string>
#include <vector>

namespace Ogre {
class SceneNode;
}

namespace qem {

/// The mesh `file` as a resource of `group`, for an entity of a model loaded into that group. Loaded from the
/// group's folders when it has the file (else from wherever the renderer finds it); a mesh that is already a
/// resource of another group is copied into `group`. Raises the renderer's exception when the mesh cannot be
/// found or read, leaving no resource of that name behind.
Ogre::MeshPtr meshOfGroup(const std::string& file, const std::string& group);

/// The picture `file` as a loaded 2-D texture of `group` (default mipmaps, no gamma); when another group has
/// a texture of that name, a copy in `group` that loads the same file. Needs a texture manager (a render
/// system). Raises the renderer's exception when the picture cannot be found or read.
Ogre::TexturePtr textureOfGroup(const std::string& file, const std::string& group);

/// Initialises `group` (parsing the scripts of its folders) for the model at `path`. A script that defines a
/// name another group has defined already (the same folder loaded for another model, or a second time) is
/// logged as a warning and the load goes on: the definition already there is the one the model gets, as for
/// any name two models share. Other errors reach the caller.
void initialiseModelGroup(const std::string& group, const std::string& path);

/// Makes the materials of the entities below `node`, and the textures those materials show, resources of
/// `group`; every loader calls it once its model stands below `node` with its resources in `group`. A
/// material of another group is cloned into `group` and the sub-entity takes the clone; a texture of another
/// group is copied into `group` with the same settings and source files, and the texture unit takes the copy.
/// The model looks as before. Without a texture manager the textures are left as they are. Raises the
/// renderer's exception when a copy cannot be made.
void claimModelResources(Ogre::SceneNode* node, const std::string& group);

/// The files `texture` loads: its layers (the faces of a cube map made of six pictures, say) when it has
/// them, else the file of its own name. A texture copied into a group under group + "/" + name loads the
/// files of the texture it copies.
std::vector<std::string> textureSourceFiles(const Ogre::Texture& texture);

} // namespace qem
