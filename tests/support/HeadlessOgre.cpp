#include "HeadlessOgre.h"

#include <OgreCodec.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>

namespace qem::test {

HeadlessOgre& HeadlessOgre::instance()
{
    static HeadlessOgre* ogre = new HeadlessOgre(); // lives until the process ends
    return *ogre;
}

HeadlessOgre::HeadlessOgre()
{
    // A quiet log made before the root keeps the renderer's messages off the test output.
    auto* log = new Ogre::LogManager();
    log->createLog("headless-test.log", true, false, true);
    mRoot = new Ogre::Root("", "", "");
    new Ogre::DefaultHardwareBufferManager();
    Ogre::MaterialManager::getSingleton().initialise();
    // Bounding boxes exactly as the meshes give them, as the program has them; set before the prefab meshes
    // are made, since they take the padding when they are created.
    Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
    Ogre::MeshManager::getSingleton()._initialise();
}

void HeadlessOgre::loadImageCodecs()
{
    if (!Ogre::Codec::isCodecRegistered("bmp"))
        mRoot->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");
}

Ogre::SceneManager* HeadlessOgre::createSceneManager()
{
    return mRoot->createSceneManager();
}

void HeadlessOgre::destroySceneManager(Ogre::SceneManager* sceneManager)
{
    mRoot->destroySceneManager(sceneManager);
}

void HeadlessOgreTest::SetUp()
{
    sm = HeadlessOgre::instance().createSceneManager();
}

void HeadlessOgreTest::TearDown()
{
    HeadlessOgre::instance().destroySceneManager(sm);
    sm = nullptr;
}

Ogre::Entity* HeadlessOgreTest::addCube(const std::string& name, const Ogre::Vector3& position,
                                        const Ogre::Vector3& scale)
{
    Ogre::Entity* entity = sm->createEntity(name, Ogre::SceneManager::PT_CUBE);
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name + " node", position);
    node->setScale(scale);
    node->attachObject(entity);
    sm->getRootSceneNode()->_update(true, false);
    return entity;
}

} // namespace qem::test
