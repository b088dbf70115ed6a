#pragma once

#include "ScopeletExport.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSphere.h>

namespace Ogre {
class Camera;
class Entity;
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
