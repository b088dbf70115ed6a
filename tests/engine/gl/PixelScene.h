#pragma once

// A small scene for the pixel-accurate measures: boxes and flat panels of exact sizes in front of a camera at
// the origin looking down -Z, with the off-screen materials loaded.

#include "CameraPose.h"
#include "GlOgre.h"
#include "OffScreenNames.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <memory>
#include <vector>

namespace qem::test {

class PixelSceneTest : public GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        static const bool loaded = [] {
            auto& resources = Ogre::ResourceGroupManager::getSingleton();
            resources.addResourceLocation(QEM_SOURCE_DIR "/media/scopelet", "FileSystem",
                                          scopelet::offscreen::MEDIA_GROUP);
            resources.initialiseResourceGroup(scopelet::offscreen::MEDIA_GROUP);
            return true;
        }();
        (void)loaded;
        view = sm->createCamera("QEM Test Camera");
        view->setAspectRatio(4.0f / 3.0f);
        view->setNearClipDistance(1);
        view->setFarClipDistance(1000);
        look({0, 0, 0}, {0, 0, -1});
    }

    /// Poses the test camera; 90 degrees of vertical field of view unless said otherwise.
    void look(const Ogre::Vector3& from, const Ogre::Vector3& at, Ogre::Degree fovY = Ogre::Degree(90))
    {
        scopelet::poseCamera(view, from, at, Ogre::Radian(0), fovY);
    }

    /// A box of the given size centred at `centre`.
    Ogre::Entity* addBox(const std::string& name, const Ogre::Vector3& centre, const Ogre::Vector3& size)
    {
        return add(name, Ogre::SceneManager::PT_CUBE, centre, size);
    }

    /// A flat panel in the XY plane facing +Z (towards the camera), `width` x `height`, centred at `centre`.
    Ogre::Entity* addPanel(const std::string& name, const Ogre::Vector3& centre, float width, float height)
    {
        return add(name, Ogre::SceneManager::PT_PLANE, centre, {width, height, 1});
    }

    /// A target that lives as long as the test.
    ZOVTarget* target(Ogre::Entity* entity)
    {
        targets.push_back(std::make_unique<ZOVTarget>(entity));
        return targets.back().get();
    }

    Ogre::Camera* view = nullptr;
    std::vector<std::unique_ptr<ZOVTarget>> targets;

private:
    Ogre::Entity* add(const std::string& name, Ogre::SceneManager::PrefabType type,
                      const Ogre::Vector3& centre, const Ogre::Vector3& size)
    {
        Ogre::Entity* entity = sm->createEntity(name, type);
        const Ogre::Vector3 meshSize = entity->getMesh()->getBounds().getSize();
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name + " node", centre);
        node->setScale(size.x / meshSize.x, size.y / meshSize.y, meshSize.z > 0 ? size.z / meshSize.z : 1);
        node->attachObject(entity);
        sm->getRootSceneNode()->_update(true, false);
        return entity;
    }
};

} // namespace qem::test
