#pragma once

// The renderer resources of a loaded model belong to the resource group named like the model's node, so that
// unloading the model (destroying that group) takes nothing from another one. Every group lives in the global
// pool, where a name stands for one resource whatever its group: a model loaded a second time, or one using a
// name another model uses, would otherwise show the first one's meshes, materials and textures and lose them
// when that one goes. Such a resource is copied into the group as group + "/" + its name instead (numbered
// with " (n)" when another group has taken that name too).

#include <OgreException.h>
#include <OgreMaterial.h>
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

/// A script of a model that the renderer's compiler must not be handed (qem::ScriptImportWalk): the model
/// does not load. The description says which script, what is wrong with it and on which line, in the author's
/// words
/// ("its script "x.material" ..."), to follow the model's file in a message.
class UnsafeScript : public Ogre::Exception
{
public:
    explicit UnsafeScript(const std::string& description)
        : Ogre::Exception(ERR_INVALID_STATE, description, "qem::initialiseModelGroup")
    {
    }
};

/// Creates the resource group `group` in the global pool when it is missing and, unless that was done before,
/// initialises it, its locations being in place: its scripts are parsed then. Before the first is, every
/// script of the group's locations is read by the program's own reader (MaterialScriptGate.h), with the
/// scripts its imports bring in as the compiler finds them in the group, location by location and by name
/// within one (a script of a kind the reader does not list is read when the renderer comes to it). When one
/// is unsafe for the compiler, no script of the group is handed to it from then on, and UnsafeScript is
/// raised once the group is done, telling the first in that order (the caller's rollback destroys the group
/// with what its other scripts declared). Each model reads its material scripts under names of its own: a
/// material that a script of the group defines under a name another group has defined already (two models
/// exported with a "Wood" each, or one model loaded twice) is defined under group + "/" + name instead
/// (numbered as copies are), and claimModelResources (materialOfGroup) gives the model's entities that
/// definition, not the other group's. GPU programs are declared likewise, the group's materials using the
/// group's own; a shared parameter set declared before by any group is shared, since such sets outlive their
/// groups. Where the compiler throws and stops (an object without a name, one defined twice), the log says so
/// and the group keeps what was read before: the model loads without the rest.
void initialiseModelGroup(const std::string& group);

/// The definition of `material`'s name that `group` has of its own (see initialiseModelGroup), or `material`
/// itself when it is `group`'s or the group defines no such name.
Ogre::MaterialPtr materialOfGroup(const Ogre::MaterialPtr& material, const std::string& group);

/// Makes the materials of the entities below `node`, and the textures those materials show, resources of
/// `group`; every loader calls it once its model stands below `node` with its resources in `group`. A
/// material of another group is replaced by the group's own definition of that name when it has one, else
/// cloned into `group`, and the sub-entity takes the result; a texture of another
/// group is copied into `group` with the same settings and source files, and the texture unit takes the copy.
/// The model looks as before. Without a texture manager the textures are left as they are. Raises the
/// renderer's exception when a copy cannot be made.
void claimModelResources(Ogre::SceneNode* node, const std::string& group);

/// The files `texture` loads: its layers (the faces of a cube map made of six pictures, say) when it has
/// them, else the file of its own name. A texture copied into a group under group + "/" + name loads the
/// files of the texture it copies.
std::vector<std::string> textureSourceFiles(const Ogre::Texture& texture);

} // namespace qem
