#include "DrawPolyline.h"

#include "structure/Polyline.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

Ogre::ManualObject* drawPolyline(const Polyline& polyline, Ogre::SceneNode* node, const std::string& name,
                                 float r, float g, float b)
{
    Ogre::SceneManager* scene = node->getCreator();
    Ogre::ManualObject* line = nullptr;
    if (scene->hasManualObject(name)) {
        line = scene->getManualObject(name);
        line->detachFromParent();
        node->attachObject(line);
        line->clear();
    } else {
        line = scene->createManualObject(name);
        node->attachObject(line);
    }

    const std::string materialName = "Material " + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.getByName(materialName);
    if (!material) {
        material = materials.create(materialName, Ogre::RGN_DEFAULT);
        material->setReceiveShadows(false);
        material->getTechnique(0)->setLightingEnabled(true);
    }
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setDiffuse(r, g, b, 0);
    pass->setAmbient(r, g, b);
    pass->setSelfIllumination(r, g, b);

    line->begin(materialName, Ogre::RenderOperation::OT_LINE_STRIP, Ogre::RGN_DEFAULT);
    for (const Ogre::Vector3& point : polyline.getPoints())
        line->position(point);
    line->end();
    return line;
}
