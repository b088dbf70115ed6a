/*
 * Imports a COLLADA document below a scene node. The importer reports each entity, light and
 * camera it makes to a DAEScene receiver, which collects them in colladaObjects. Each collected
 * object is then moved onto a new child of the node, and that child takes the world transform of
 * the node the importer hung it on. A SceneRollback covers the node and the resource group from
 * before the import until its commit at the very end.
 */
#include "DAEScene.h"

#include "ModelFiles.h"
#include "ModelResources.h"
#include "SceneHelpers.h"
#include "SceneRollback.h"

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>

// Shared by every import and cleared when one starts, so a nested or concurrent import would mix
// its objects into another's list.
std::vector<Ogre::MovableObject*> colladaObjects;

void DAEScene::entityCreated(Ogre::MovableObject* entity, const std::string&)
{
    colladaObjects.push_back(entity);
}

void DAEScene::lightCreated(Ogre::MovableObject* light, const std::string&)
{
    colladaObjects.push_back(light);
}

void DAEScene::cameraCreated(Ogre::MovableObject* camera, const std::string&)
{
    colladaObjects.push_back(camera);
}

bool loadColladaScene(Ogre::Root* root, Ogre::SceneManager* sceneManager, Ogre::SceneNode* node,
                      const std::string& path, const qem::ModelRead* read)
{
    using namespace qem::collada;
    // Whatever way the function leaves, the importer is freed through destroyImpExp, including
    // when importCollada throws.
    std::unique_ptr<ImpExp, void (*)(ImpExp*)> importer(createImpExp(root, sceneManager), destroyImpExp);
    // Naming the group after the node keeps each node's resources apart, and claimModelResources
    // later looks them up by that name.
    const std::string group = node->getName();
    colladaObjects.clear();

    qem::SceneRollback rollback(node, group);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group, true);
    groups.initialiseResourceGroup(group);

    DAEScene receiver;
    importer->setResourceGroupName(group);
    importer->setResourceNotificationListener(&receiver);
    try {
        if (read && read->read)
            importer->importCollada(path, group, -1, read->bytes, read->document.get());
        else
            importer->importCollada(path, group, -1);
    } catch (...) {
        colladaObjects.clear(); // the importer has destroyed them
        throw;
    }
    // The objects reach the rollback only once the import has succeeded, so its undo covers
    // exactly what this import made.
    for (Ogre::MovableObject* object : colladaObjects)
        rollback.madeObject(object);

    for (Ogre::MovableObject* object : colladaObjects) {
        // The importer's own node, when there is one, gives the object's world transform through
        // the derived values; these are copied before the object leaves it.
        Ogre::SceneNode* from = object->getParentSceneNode();
        Ogre::SceneNode* child = node->createChildSceneNode(uniqueNodeName(object->getName(), sceneManager));
        if (from) {
            child->setPosition(from->_getDerivedPosition());
            child->setOrientation(from->_getDerivedOrientation());
            child->setScale(from->_getDerivedScale());
            from->detachObject(object);
        }
        child->attachObject(object);
    }
    qem::claimModelResources(node, group);
    // Committing last means that any throw above leaves the rollback uncommitted.
    rollback.commit();
    return true;
}
