#include "HeadlessOgre.h"

#include <OgreCodec.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreGpuProgram.h>
#include <OgreGpuProgramManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneNode.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>

namespace qem::test {

namespace {

/// A texture that is declared and never loaded.
class DeclaredTexture : public Ogre::Texture
{
public:
    using Ogre::Texture::Texture;

protected:
    void prepareImpl() override {}
    void loadImpl() override {}
    void createInternalResourcesImpl() override {}
    void freeInternalResourcesImpl() override {}
};

class DeclaredTextures : public Ogre::TextureManager
{
public:
    Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override
    {
        return format;
    }
    bool isHardwareFilteringSupported(Ogre::TextureType, Ogre::PixelFormat, int, bool) override
    {
        return false;
    }

protected:
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle,
                               const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader,
                               const Ogre::NameValuePairList*) override
    {
        return new DeclaredTexture(this, name, handle, group, isManual, loader);
    }
};

/// A low-level GPU program that is declared and never compiled, and that runs on nothing: with no render
/// system there are no capabilities to ask.
class DeclaredProgram : public Ogre::GpuProgram
{
public:
    using Ogre::GpuProgram::GpuProgram;
    bool isSupported() const override { return false; }

protected:
    void loadFromSource() override {}
    void unloadImpl() override {}
};

class DeclaredPrograms : public Ogre::GpuProgramManager
{
protected:
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle,
                               const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader,
                               const Ogre::NameValuePairList*) override
    {
        return new DeclaredProgram(this, name, handle, group, isManual, loader);
    }
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle,
                               const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader,
                               Ogre::GpuProgramType, const Ogre::String&) override
    {
        return new DeclaredProgram(this, name, handle, group, isManual, loader);
    }
};

} // namespace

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

void HeadlessOgre::enableScriptCompiling()
{
    if (Ogre::TextureManager::getSingletonPtr())
        return;
    new DeclaredTextures(); // the managers live as long as the process's root
    if (!Ogre::GpuProgramManager::getSingletonPtr())
        new DeclaredPrograms();
    // The billboard renderer of particle systems, which the root registers when it starts a render system.
    Ogre::ParticleSystemManager::getSingleton()._initialise();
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
