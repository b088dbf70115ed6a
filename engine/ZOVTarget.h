#pragma once

#include "ScopeletExport.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSphere.h>

#include <vector>

namespace Ogre {
class Camera;
class Entity;
class SceneNode;
} // namespace Ogre

/// A constraint's target: one entity of the caller's scene, not owned. The program reads `entity` directly.
class SCOPELET_EXPORT ZOVTarget
{
public:
    explicit ZOVTarget(Ogre::Entity* entity);

    Ogre::Entity* getOgreEntity() const { return entity; }
    /// The entity's world bounding box as the renderer last computed it (not derived again here).
    Ogre::AxisAlignedBox getAABB() const;
    /// The centre of that box.
    Ogre::Vector3 getPosition() const;
    /// Centred on the box, with the largest of its three half sizes as radius.
    Ogre::Sphere getBoundingSphere() const;

    Ogre::Entity* entity;
};

/// The renderer camera that solvers pose and evaluators measure; not owned.
class SCOPELET_EXPORT ZOVCamera
{
public:
    explicit ZOVCamera(Ogre::Camera* camera) : camera(camera) {}

    Ogre::Camera* camera;
};

namespace scopelet {

/// Marks `node` as the node of one object whose entities hang below it, as the parts of a model hang below
/// the node the program gives the model: the occlusion measures take a part of the target's object in front
/// of the target for the object itself, seen, not for something that hides it. An entity below no marked
/// node is an object of its own.
SCOPELET_EXPORT void markObjectNode(Ogre::SceneNode* node);
/// The other parts of the entity's object: the entities below the nearest marked node above it but the entity
/// itself, in the order of the node tree; none for an object of its own.
SCOPELET_EXPORT std::vector<Ogre::Entity*> otherParts(const Ogre::Entity& entity);

} // namespace scopelet
