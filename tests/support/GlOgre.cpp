#include "GlOgre.h"

#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>

namespace qem::test {

GlOgre& GlOgre::instance()
{
    static GlOgre* ogre = new GlOgre(); // lives until the process ends
    return *ogre;
}

GlOgre::GlOgre()
{
    auto* log = new Ogre::LogManager();
    log->createLog("gl-test.log", true, false, true);
    mRoot = new Ogre::Root("", "", "");
    const std::string dir = OGRE_PLUGIN_DIR;
    mRoot->loadPlugin(dir + "/RenderSystem_GL");
    mRoot->loadPlugin(dir + "/Codec_FreeImage"); // reads and writes PNG, JPEG and BMP
    Ogre::RenderSystem* rs = mRoot->getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!rs)
        throw std::runtime_error("the GL render system is missing");
    rs->setConfigOption("Full Screen", "No");
    rs->setConfigOption("VSync", "No");
    mRoot->setRenderSystem(rs);
    Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
    mRoot->initialise(false);
    Ogre::NameValuePairList params{{"hidden", "true"}};
    mWindow = mRoot->createRenderWindow("qem-test", 320, 240, false, &params);
}

Ogre::SceneManager* GlOgre::createSceneManager() { return mRoot->createSceneManager(); }

void GlOgre::destroySceneManager(Ogre::SceneManager* sceneManager) { mRoot->destroySceneManager(sceneManager); }

void GlOgreTest::SetUp() { sm = GlOgre::instance().createSceneManager(); }

void GlOgreTest::TearDown()
{
    GlOgre::instance().destroySceneManager(sm);
    sm = nullptr;
}

} // namespace qem::test
