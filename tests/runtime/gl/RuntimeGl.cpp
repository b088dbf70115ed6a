/*
 * These helpers run the GL tests against the started runtime. `SetUp` starts the runtime and keeps
 * its scene manager. `addBox` builds self-lit prefab cubes and records their nodes, and `TearDown`
 * destroys those nodes and their entities before putting the view back to mode 0 at the origin.
 * The free helpers sample an image at fractional coordinates, compare colours channel by channel,
 * and load an image file in a stated format through an Ogre data stream.
 */
#include "RuntimeGl.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <fstream>

namespace qem::test {

void RuntimeGlTest::SetUp()
{
    startedRuntime();
    sm = qem::runtime().sceneManager;
}

void RuntimeGlTest::TearDown()
{
    if (!sm)
        return; // the runtime did not start
    // The attached entities are destroyed first, because destroying a scene node only detaches the
    // objects it carries.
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
    // The material is named after the colour, so boxes of one colour share one material, created
    // on first use.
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
    // For example, a size of (100, 100, 1) gives a scale of (1, 1, 0.01).
    node->setScale(size / 100.0f); // the prefab cube is 100 units a side
    node->attachObject(entity);
    mBoxes.push_back(node);
    return node;
}

Ogre::Image RuntimeGlTest::grabWindow()
{
    return qem::test::grabWindow(*qem::runtime().renderWindow);
}

Ogre::ColourValue colourAt(const Ogre::Image& image, double x, double y)
{
    // Fractions from 0 to 1 map to pixels from 0 to width minus 1. For example, x = 0.5 on a
    // 320-pixel-wide image gives pixel 159.
    return image.getColourAt(size_t(x * (image.getWidth() - 1)), size_t(y * (image.getHeight() - 1)), 0);
}

bool alike(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Ogre::Image readImage(const std::filesystem::path& file, const std::string& format)
{
    // The data stream is told to free the file stream when it closes. The format is passed
    // explicitly, so the file's extension does not choose it.
    auto* in = new std::ifstream(file, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(in, true));
    Ogre::Image image;
    image.load(stream, format);
    return image;
}

} // namespace qem::test
