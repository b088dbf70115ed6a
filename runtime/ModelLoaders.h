#pragma once

// How a scene element's model gets into the scene and out again. Every loader fills the element's node and
// keeps the model's renderer resources in the resource group named like that node (in the global pool): the
// meshes, materials and textures of the entities below the node are that group's own, copied into it when
// another group had them (ModelResources.h), so unloading one model leaves every other one whole. Each loader
// loads all of a file or, raising Ogre::Exception with a text the caller can show, nothing at all.
//
// qem::loadModelByType picks the loader by the file's model type (modelTypeOf):
//
//   ".osm"          OSMScene::createScene                                  (OSMScene.h)
//   ".scene"        qem::loadDotSceneModel                                 (here)
//   ".jpg", ".png"  loadPicture                                            (Picture.h)
//   ".dae", ".zae"  loadColladaScene                                       (DAEScene.h)
//
// qem::unloadModel takes any of them out again.

#include "DAEScene.h"
#include "OSMScene.h"
#include "Picture.h"
#include "SceneHelpers.h"

#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
class Root;
class SceneNode;
} // namespace Ogre

namespace qem {

/// Whether a loader reads models of this type (the table above).
bool hasModelLoader(ModelType type);

/// Loads the model at `path` below `node` with the loader of its model type `type` (the table above): the
/// COLLADA loader imports through `root`; `window` (may be none) gets the scene's background colour and shows
/// an oFusion scene's loading bar. An oFusion scene loads without an entity that fails on its own, each one
/// left out told to `skipped` (when given). False, with nothing done, for a type no loader reads. A model
/// that cannot be loaded raises what its loader raises (Ogre::Exception) and leaves the scene as it was.
/// `read`, when given, is the file as its caller read it (qem::readModel): the loader takes the model from
/// there, not from the file again (a picture is read by its loader all the same).
bool loadModelByType(ModelType type, const std::string& path, Ogre::Root* root, Ogre::SceneNode* node,
                     Ogre::RenderWindow* window, std::vector<std::string>* skipped = nullptr,
                     const ModelRead* read = nullptr);

/// Loads the dotScene document at `path` below `node` through the dotScene layer, its resources in `group`
/// (empty: the group named like the node). Node, entity, light and camera names are made free in the scene
/// manager, so one file can be loaded below any number of nodes; each entity's mesh, materials and their
/// textures are resources of the group, and the document's material scripts are read under the model's own
/// names (initialiseModelGroup, ModelResources.h). The document's background colour goes to the viewports of
/// `window` (may be none).
///
/// Returns true. A document that cannot be loaded raises Ogre::Exception and leaves the scene and the
/// resources as they were. `text`, when given, is what the file holds as its caller read it.
bool loadDotSceneModel(const std::string& path, Ogre::SceneNode* node, Ogre::RenderWindow* window,
                       const std::string& group = "", const std::string* text = nullptr);

/// Takes a loaded model out of the scene: destroys the resource group named like `node` when there is one,
/// every object and node below `node` and `node` itself, and the node animations that animated any of those
/// nodes. `node` must not be used afterwards.
void unloadModel(Ogre::SceneNode* node);

} // namespace qem
