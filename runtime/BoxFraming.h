#pragma once

// Where a camera stands to show a whole box: item thumbnails and the maps of the environment structure.

#include "Pose.h"

#include <OgreMath.h>
#include <OgreVector.h>

/// The pose that frames a box with a 5 % margin, from above (direction -Y) or from the front (any other
/// direction: looking along +Z).
qem::Pose frameBox(Ogre::Radian horizontalFov, Ogre::Radian verticalFov, const Ogre::Vector3& centre,
                   const Ogre::Vector3& size, const Ogre::Vector3& direction);
