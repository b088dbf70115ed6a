#include "GlOgre.h"

#include <OgreLogManager.h>
#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>

#include <memory>
#include <stdexcept>

namespace qem::test {

namespace {

GlOgre* sStarted = nullptr; // lives until the process ends

} // namespace

GlOgre& GlOgre::instance()
{
    if (!sStarted)
        sStarted = new GlOgre();
    return *sStarted;
}

GlOgre* GlOgre::started()
{
    return sStarted;
}

GlOgre::GlOgre()
{
    // Made in this order, undone in the opposite one when a step fails half way.
    std::unique_ptr<Ogre::LogManager> log(new Ogre::LogManager());
    log->createLog("gl-test.log", true, false, true);
    std::unique_ptr<Ogre::Root> root(new Ogre::Root("", "", ""));
    try {
        const std::string dir = OGRE_PLUGIN_DIR;
        root->loadPlugin(dir + "/RenderSystem_GL");
        root->loadPlugin(dir + "/Codec_FreeImage"); // reads and writes PNG, JPEG and BMP
        Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!rs)
            throw std::runtime_error("the GL render system is missing");
        rs->setConfigOption("Full Screen", "No");
        rs->setConfigOption("VSync", "No");
        root->setRenderSystem(rs);
        Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
        root->initialise(false);
        Ogre::NameValuePairList params{{"hidden", "true"}};
        mWindow = root->createRenderWindow("qem-test", 320, 240, false, &params);
    } catch (const Ogre::Exception& e) {
        // The exception's texts may lie in the render system's library, which goes with the root: the
        // description is copied before the root is taken down.
        throw std::runtime_error(e.getFullDescription());
    }
    mRoot = root.release();
    log.release();
}

Ogre::SceneManager* GlOgre::createSceneManager()
{
    return mRoot->createSceneManager();
}

void GlOgre::destroySceneManager(Ogre::SceneManager* sceneManager)
{
    mRoot->destroySceneManager(sceneManager);
}

void GlOgreTest::SetUp()
{
    sm = GlOgre::instance().createSceneManager();
}

void GlOgreTest::TearDown()
{
    if (sm)
        GlOgre::started()->destroySceneManager(sm);
    sm = nullptr;
}

} // namespace qem::test
