#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <algorithm>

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
    return Ogre::Sphere(box.getCenter(), std::max(half.x, std::max(half.y, half.z)));
}
