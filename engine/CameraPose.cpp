#include "CameraPose.h"

#include <OgreSceneManager.h>

namespace scopelet {

Ogre::SceneNode* cameraNode(Ogre::Camera* camera)
{
    Ogre::SceneNode* node = camera->getParentSceneNode();
    if (!node) {
        node = camera->getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
    }
    node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    return node;
}

void poseCamera(Ogre::Camera* camera, const Ogre::Vector3& position, const Ogre::Vector3& lookAt,
                Ogre::Radian roll, Ogre::Radian fovY)
{
    Ogre::SceneNode* node = cameraNode(camera);
    // The world orientation is built here and set once: the solver poses a camera for every candidate, and
    // going through the node's own look-at and roll updates its transform three times over.
    const Ogre::Vector3 direction = lookAt - position;
    Ogre::Quaternion orientation;
    if (direction == Ogre::Vector3::ZERO) {
        orientation = node->_getDerivedOrientation(); // no direction to turn to: keep the heading
    } else {
        // Local -Z along the direction, local X horizontal: the vertical yaw axis stays fixed, and turning
        // rebuilds the orientation from scratch, so an earlier roll does not accumulate.
        const Ogre::Vector3 zAxis = -direction.normalisedCopy();
        Ogre::Vector3 xAxis = Ogre::Vector3::UNIT_Y.crossProduct(zAxis);
        xAxis.normalise();
        Ogre::Vector3 yAxis = zAxis.crossProduct(xAxis);
        yAxis.normalise();
        orientation.FromAxes(xAxis, yAxis, zAxis);
    }
    orientation = orientation * Ogre::Quaternion(roll, Ogre::Vector3::UNIT_Z);
    node->_setDerivedPosition(position);
    node->_setDerivedOrientation(orientation);
    camera->setFOVy(fovY);
}

Ogre::Vector3 cameraPosition(const Ogre::Camera* camera)
{
    return camera->getDerivedPosition();
}

Ogre::Quaternion cameraOrientation(const Ogre::Camera* camera)
{
    return camera->getDerivedOrientation();
}

Ogre::Vector3 cameraDirection(const Ogre::Camera* camera)
{
    return camera->getDerivedDirection();
}

} // namespace scopelet
