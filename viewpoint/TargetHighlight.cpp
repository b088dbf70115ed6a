#include "TargetHighlight.h"

#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace {

/// One highlighted entity: its name and the scene it lives in. The entity itself is looked up again when its
/// marker goes, so that an entity destroyed meanwhile is never touched.
struct Highlight
{
    std::string entityName;
    Ogre::SceneManager* sceneManager;
};

std::vector<Highlight>& highlights()
{
    static std::vector<Highlight> list;
    return list;
}

std::vector<Highlight>::iterator findHighlight(const std::string& entityName)
{
    std::vector<Highlight>& list = highlights();
    return std::find_if(list.begin(), list.end(),
                        [&](const Highlight& entry) { return entry.entityName == entityName; });
}

void removeMarker(const Highlight& entry)
{
    Ogre::SceneManager* scene = entry.sceneManager;
    const std::string marker = qem::highlightName(entry.entityName);
    if (scene->hasSceneNode(marker)) {
        if (scene->hasEntity(marker))
            scene->destroyEntity(marker);
        scene->destroySceneNode(marker);
    }
    if (scene->hasEntity(entry.entityName))
        if (Ogre::SceneNode* parent = scene->getEntity(entry.entityName)->getParentSceneNode())
            parent->showBoundingBox(false);
}

} // namespace

namespace qem {

std::string highlightName(const std::string& entityName)
{
    return entityName + " Highlight";
}

void highlightTarget(Ogre::Entity* entity, bool on)
{
    if (!entity)
        return;
    const auto listed = findHighlight(entity->getName());
    if (!on) {
        if (listed != highlights().end()) {
            removeMarker(*listed);
            highlights().erase(listed);
        }
        return;
    }
    Ogre::SceneNode* parent = entity->getParentSceneNode();
    if (listed != highlights().end() || !parent)
        return;
    Ogre::SceneManager* scene = parent->getCreator();
    const std::string marker = highlightName(entity->getName());
    // A marker left behind by a scene that was not cleaned up would stand in the way of the new one.
    removeMarker({entity->getName(), scene});

    // The marker's place and size are meant in the world; its node hangs below the entity's, whose rotation
    // and scale the node's own transform must undo for the place and the size.
    const Ogre::AxisAlignedBox box = entity->getWorldBoundingBox(true);
    const bool finite = box.isFinite();
    const Ogre::Real size = finite ? 0.05f * box.getSize().length() : 0.0f;
    Ogre::SceneNode* node = parent->createChildSceneNode(marker);
    if (finite)
        node->setPosition(parent->convertWorldToLocalPosition(box.getCenter()));
    node->setScale(Ogre::Vector3(size) / parent->_getDerivedScale());
    node->attachObject(
        scene->createEntity(marker, "axes.mesh", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME));
    parent->showBoundingBox(true);
    highlights().push_back({entity->getName(), scene});
}

void clearTargetHighlights()
{
    for (const Highlight& entry : highlights())
        removeMarker(entry);
    highlights().clear();
}

std::vector<std::string> highlightedTargets()
{
    std::vector<std::string> names;
    for (const Highlight& entry : highlights())
        names.push_back(entry.entityName);
    return names;
}

} // namespace qem
