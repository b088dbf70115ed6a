#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace qem {

/// A world position and orientation.
struct Pose
{
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
};

} // namespace qem
