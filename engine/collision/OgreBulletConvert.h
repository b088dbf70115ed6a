#pragma once

// Conversions between the renderer's and the collision library's value types, kept in one place so that no
// caller spells them out. Both libraries are used in single precision.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace scopelet {

inline btVector3 toBullet(const Ogre::Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline Ogre::Vector3 toOgre(const btVector3& v)
{
    return Ogre::Vector3(v.x(), v.y(), v.z());
}

inline btQuaternion toBullet(const Ogre::Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Ogre::Quaternion toOgre(const btQuaternion& q)
{
    return Ogre::Quaternion(q.w(), q.x(), q.y(), q.z());
}

} // namespace scopelet
