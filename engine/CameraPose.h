#pragma once

#include "ScopeletExport.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

namespace scopelet {

/// The scene node through which a camera is posed. Every camera the program or the library poses hangs on a
/// node of its own with the vertical (Y) yaw axis fixed; a camera not yet attached gets an unnamed node under
/// the root node of its scene manager. The camera's own position and orientation are left at identity.
SCOPELET_EXPORT Ogre::SceneNode* cameraNode(Ogre::Camera* camera);

/// Poses a camera: stands it at the world point `position`, turns it to look at `lookAt` keeping the vertical
/// yaw axis, rolls it by `roll` about its viewing direction and sets its vertical field of view. A look-at
/// point equal to the position keeps the previous heading (there is no direction to turn to) but still
/// applies the roll on top of it.
SCOPELET_EXPORT void poseCamera(Ogre::Camera* camera, const Ogre::Vector3& position,
                                const Ogre::Vector3& lookAt, Ogre::Radian roll, Ogre::Radian fovY);

/// World position, orientation and viewing direction of a posed camera.
SCOPELET_EXPORT Ogre::Vector3 cameraPosition(const Ogre::Camera* camera);
SCOPELET_EXPORT Ogre::Quaternion cameraOrientation(const Ogre::Camera* camera);
SCOPELET_EXPORT Ogre::Vector3 cameraDirection(const Ogre::Camera* camera);

} // namespace scopelet
