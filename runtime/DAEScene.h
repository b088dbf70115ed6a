#pragma once

// COLLADA documents (".dae", or zipped ".zae") loaded below a scene node through the COLLADA import layer.

#include <ColladaImpExp.h>

#include <string>
#include <vector>

namespace qem {
struct ModelRead;
}

namespace Ogre {
class MovableObject;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

/// The entities, lights and cameras of the latest COLLADA import, in the order the importer made them (not
/// owned; the scene manager owns them). Emptied when an import starts.
extern std::vector<Ogre::MovableObject*> colladaObjects;

/// The importer's receiver: every entity, light and camera it is told of goes to colladaObjects.
class DAEScene : public qem::collada::IResourceNotification
{
public:
    void entityCreated(Ogre::MovableObject* entity, const std::string&) override;
    void lightCreated(Ogre::MovableObject* light, const std::string&) override;
    void materialCreated(const Ogre::MaterialPtr&, const std::string&) override {}
    void cameraCreated(Ogre::MovableObject* camera, const std::string&) override;
    void meshCreated(const Ogre::MeshPtr&, const std::string&) override {}
    void importFinished(const std::string&) override {}
};

/// Imports the COLLADA document at `path` below `node`: its resources (textures too) go to the resource group
/// named like the node (made in the global pool), and each object it makes hangs on a child of `node` named
/// like the object (made unique with " (n)") that carries the object's world transform in the document. A
/// document from which nothing was made leaves `node` without children.
///
/// Returns true. A document that cannot be imported raises Ogre::Exception and leaves the scene and the
/// resources as they were. `read`, when given, is the file as its caller read it (qem::readModel): the
/// document is imported from there, not read from the file again.
bool loadColladaScene(Ogre::Root* root, Ogre::SceneManager* sceneManager, Ogre::SceneNode* node,
                      const std::string& path, const qem::ModelRead* read = nullptr);
