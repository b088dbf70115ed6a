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
    node->_setDerivedPosition(position);
    // With the yaw axis fixed, turning to a direction rebuilds the orientation from scratch, so an earlier roll
    // does not accumulate. A zero direction is ignored by the node.
    node->lookAt(lookAt, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);
    node->roll(roll, Ogre::Node::TS_LOCAL);
    camera->setFOVy(fovY);
}

Ogre::Vector3 cameraPosition(const Ogre::Camera* camera) { return camera->getDerivedPosition(); }

Ogre::Quaternion cameraOrientation(const Ogre::Camera* camera) { return camera->getDerivedOrientation(); }

Ogre::Vector3 cameraDirection(const Ogre::Camera* camera) { return camera->getDerivedDirection(); }

} // namespace scopelet
