/*
 * Wraps one entity as a target whose box, centre and sphere all come from the entity's world
 * bounding box, and groups entities into objects by a mark kept in their nodes' user bindings.
 * markObjectNode sets that mark, and otherParts reads it: it climbs from the entity's node to the
 * nearest marked node, then walks that node's whole subtree to collect every entity except the
 * given one. Nodes must be marked before otherParts is asked, or every entity counts as an object
 * of its own.
 */
#include "ZOVTarget.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace {

/// The key of the mark on an object's node.
const Ogre::String kObjectKey = "scopelet.object";

/// The nearest marked node at or above the entity's node, or none.
const Ogre::Node* objectNode(const Ogre::Entity& entity)
{
    // The climb starts at the entity's own parent node, so an entity attached directly to a marked
    // node belongs to that node's object.
    for (const Ogre::Node* node = entity.getParentNode(); node; node = node->getParent())
        if (node->getUserObjectBindings().getUserAny(kObjectKey).has_value())
            return node;
    return nullptr;
}

void collectEntities(const Ogre::Node& node, const Ogre::Entity& except, std::vector<Ogre::Entity*>& into)
{
    // Only scene nodes hold attached objects, but plain nodes are still descended below so that
    // their scene-node children are reached.
    if (const auto* sceneNode = dynamic_cast<const Ogre::SceneNode*>(&node))
        for (Ogre::MovableObject* object : sceneNode->getAttachedObjects())
            if (object != &except && object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
                into.push_back(static_cast<Ogre::Entity*>(object));
    for (const Ogre::Node* child : node.getChildren())
        collectEntities(*child, except, into);
}

} // namespace

ZOVTarget::ZOVTarget(Ogre::Entity* entity) : entity(entity)
{
}

Ogre::AxisAlignedBox ZOVTarget::getAABB() const
{
    return entity->getWorldBoundingBox(false);
}

Ogre::Vector3 ZOVTarget::getPosition() const
{
    return getAABB().getCenter();
}

Ogre::Sphere ZOVTarget::getBoundingSphere() const
{
    const Ogre::AxisAlignedBox box = getAABB();
    const Ogre::Vector3 half = box.getHalfSize();
    // Half sizes (1, 2, 3) give radius 3.
    return Ogre::Sphere(box.getCenter(), std::max(half.x, std::max(half.y, half.z)));
}

void scopelet::markObjectNode(Ogre::SceneNode* node)
{
    // Only the presence of the value is tested when looking the mark up; the stored true is never
    // read.
    node->getUserObjectBindings().setUserAny(kObjectKey, Ogre::Any(true));
}

std::vector<Ogre::Entity*> scopelet::otherParts(const Ogre::Entity& entity)
{
    std::vector<Ogre::Entity*> parts;
    if (const Ogre::Node* object = objectNode(entity))
        collectEntities(*object, entity, parts);
    return parts;
}
