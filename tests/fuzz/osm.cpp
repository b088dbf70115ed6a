// The oFusion scene loader (".osm") on a headless renderer, the loaded model unloaded again after each input.

#include "FuzzSupport.h"

#include "LoaderTestSupport.h"
#include "ModelLoaders.h"
#include "OSMScene.h"

#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ogre::SceneManager* sm = qem::fuzz::scene();
    static const bool overlay = [] {
        qem::test::ensureLoadingOverlay();
        return true;
    }();
    (void)overlay;
    const std::string path = qem::fuzz::writeInput(qem::fuzz::text(data, size), "scene.osm");
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode("Model");
    try {
        OSMScene::createScene(path, node, nullptr);
    } catch (const Ogre::Exception&) {
    } catch (const std::exception&) {
    }
    qem::unloadModel(node);
    return 0;
}
