#include "RuntimeGl.h"

#include "Cameras.h"
#include "GuiApplication.h"
#include "Process.h"
#include "RuntimeState.h"
#include "TempDir.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace qem::test {

TestPanel& startedRuntime()
{
    // The toolkit's GUI application, as in the program: the description panel draws its pages with it.
    startGuiApplication();
    static TempDir user;
    static TestPanel* panel = [] {
        setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1);
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
        // A start that fails half way (no display) tears down what it made, so that the failure is
        // reported as it is rather than as a second renderer the next attempt could not make.
        auto started = std::make_unique<TestPanel>(qem::applicationDir(), 320, 240);
        try {
            if (!started->start())
                throw std::runtime_error("the renderer configuration was refused");
        } catch (const Ogre::Exception& e) {
            // Its texts may lie in the render system's library, which goes with the renderer.
            throw std::runtime_error(e.getFullDescription());
        }
        updateAspectRatio();
        return started.release();
    }();
    return *panel;
}

void RuntimeGlTest::SetUp()
{
    startedRuntime();
    sm = qem::runtime().sceneManager;
}

void RuntimeGlTest::TearDown()
{
    if (!sm)
        return; // the runtime did not start
    for (Ogre::SceneNode* node : mBoxes) {
        for (Ogre::MovableObject* object : node->getAttachedObjects())
            sm->destroyMovableObject(object);
        sm->destroySceneNode(node);
    }
    mBoxes.clear();
    setViewMode(0);
    jumpToPose(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
}

Ogre::SceneNode* RuntimeGlTest::addBox(const Ogre::Vector3& centre, const Ogre::Vector3& size,
                                       const Ogre::ColourValue& colour)
{
    const std::string material = "Test/" + Ogre::StringConverter::toString(colour);
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (!materials.resourceExists(material, Ogre::RGN_DEFAULT)) {
        // Lit, but black but for its own glow: the same colour under any light.
        Ogre::Pass* pass = materials.create(material, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
        pass->setAmbient(Ogre::ColourValue::Black);
        pass->setDiffuse(0, 0, 0, 1);
        pass->setSpecular(Ogre::ColourValue::Black);
        pass->setSelfIllumination(colour);
    }
    Ogre::Entity* entity = sm->createEntity(Ogre::SceneManager::PT_CUBE);
    entity->setMaterialName(material);
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(centre);
    node->setScale(size / 100.0f); // the prefab cube is 100 units a side
    node->attachObject(entity);
    mBoxes.push_back(node);
    return node;
}

Ogre::Image RuntimeGlTest::grabWindow()
{
    Ogre::RenderWindow* window = qem::runtime().renderWindow;
    window->update(false);
    Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()),
                                 image.getPixelBox());
    window->swapBuffers();
    return image;
}

Ogre::ColourValue colourAt(const Ogre::Image& image, double x, double y)
{
    return image.getColourAt(size_t(x * (image.getWidth() - 1)), size_t(y * (image.getHeight() - 1)), 0);
}

bool alike(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Ogre::Image readImage(const std::filesystem::path& file, const std::string& format)
{
    auto* in = new std::ifstream(file, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(in, true));
    Ogre::Image image;
    image.load(stream, format);
    return image;
}

} // namespace qem::test
