/*
 * Turns a model file into scene content below a node, and takes it out again. loadModelByType
 * hands each supported type to its own loader. loadDotSceneModel builds the scene, then moves the
 * entities' resources into the model's group, and commits the rollback only after both steps
 * succeed. unloadModel reverses a load: it strips animation tracks, destroys attached objects and
 * nodes, then destroys the resource group named like the node.
 */
#include "ModelLoaders.h"

#include "ModelFiles.h"
#include "ModelResources.h"
#include "SceneRollback.h"

#include <DotSceneFile.h>

#include <OgreAnimation.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <set>

namespace qem {
namespace {

// Post-order walk: every node is appended after all its descendants, so the list ends with the
// starting node and children are always destroyed before their parents.
void collectBelow(Ogre::SceneNode* node, std::vector<Ogre::SceneNode*>& nodes)
{
    for (Ogre::Node* child : node->getChildren())
        collectBelow(static_cast<Ogre::SceneNode*>(child), nodes);
    nodes.push_back(node); // deepest first
}

} // namespace

bool hasModelLoader(ModelType type)
{
    return type == ModelOsm || type == ModelDotScene || type == ModelPicture || type == ModelCollada;
}

bool loadModelByType(ModelType type, const std::string& path, Ogre::Root* root, Ogre::SceneNode* node,
                     Ogre::RenderWindow* window, std::vector<std::string>* skipped, const ModelRead* read)
{
    // The OSM and dotScene loaders take only the bytes already read. The COLLADA loader takes the
    // whole read, and the picture loader takes none of it.
    const std::string* text = read ? &read->bytes : nullptr;
    switch (type) {
    case ModelOsm:
        return OSMScene::createScene(path, node, window, skipped, text);
    case ModelDotScene:
        return loadDotSceneModel(path, node, window, {}, text);
    case ModelPicture:
        return loadPicture(path, node);
    case ModelCollada:
        return loadColladaScene(root, node->getCreator(), node, path, read);
    default:
        return false;
    }
}

bool loadDotSceneModel(const std::string& path, Ogre::SceneNode* node, Ogre::RenderWindow* window,
                       const std::string& group, const std::string* text)
{
    // With an empty group, a node named "Model1" keeps its resources in group "Model1", the same
    // name unloadModel later destroys.
    const std::string resources = group.empty() ? node->getName() : group;
    SceneRollback rollback(node, resources, window);
    dotscene::loadDotScene(path, node, window, resources, meshOfGroup, initialiseModelGroup, text);
    // Runs after loading, since it needs the entities that loadDotScene attached below the node.
    claimModelResources(node, resources);
    // An exception from either step above skips this commit.
    rollback.commit();
    return true;
}

void unloadModel(Ogre::SceneNode* node)
{
    Ogre::SceneManager* sceneManager = node->getCreator();
    std::vector<Ogre::SceneNode*> nodes;
    collectBelow(node, nodes);
    const std::set<Ogre::Node*> going(nodes.begin(), nodes.end());

    // An animation left with tracks on destroyed nodes would move freed memory when it is applied.
    std::vector<std::string> animations;
    for (const auto& [name, animation] : sceneManager->getAnimations()) {
        // Handles are gathered first and destroyed afterwards, so the track list is not changed
        // while it is being iterated.
        std::vector<unsigned short> tracks;
        for (const auto& [handle, track] : animation->_getNodeTrackList())
            if (going.count(track->getAssociatedNode()))
                tracks.push_back(handle);
        for (unsigned short handle : tracks)
            animation->destroyNodeTrack(handle);
        // Only an animation that lost a track here and is now wholly empty is removed. One that
        // never touched these nodes is kept.
        if (!tracks.empty() && animation->getNumNodeTracks() == 0 && animation->getNumNumericTracks() == 0 &&
            animation->getNumVertexTracks() == 0)
            animations.push_back(name);
    }
    for (const std::string& name : animations)
        sceneManager->destroyAnimation(name);

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Read before the node is destroyed, because the group is named after it.
    const std::string group = node->getName();
    if (node->getParent())
        node->getParent()->removeChild(node);
    for (Ogre::SceneNode* below : nodes) {
        while (below->numAttachedObjects() > 0)
            destroyMovable(sceneManager, below->detachObject(static_cast<unsigned short>(0)));
        sceneManager->destroySceneNode(below);
    }
    if (groups.resourceGroupExists(group))
        groups.destroyResourceGroup(group);
}

} // namespace qem
