/*
 * Gives a loaded model a default light when nothing would otherwise light the scene. bringsLight
 * first looks at the scene manager's ambient colour, then walks the model's node tree through
 * hasShownLight, where the runtime's headlight does not count. lightModel adds a directional light
 * on a new child node of the model and raises the ambient colour.
 */
#include "SceneLighting.h"

#include "ErrorReport.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace qem {
namespace {

/// Enough light for every surface to show, whichever way it faces, and shading that tells its faces apart.
const Ogre::ColourValue kAmbient(0.45f, 0.45f, 0.45f);
const Ogre::ColourValue kDiffuse(0.7f, 0.7f, 0.7f);
const Ogre::Vector3 kDirection(0.3f, -1.0f, -0.5f);

// Depth first: a node's own objects, then its children. A light counts only while visible.
// Children are cast to SceneNode, so the tree must hold scene nodes only.
bool hasShownLight(const Ogre::SceneNode& node, const Ogre::Light* headlight)
{
    for (const Ogre::MovableObject* object : node.getAttachedObjects())
        if (object->getMovableType() == Ogre::LightFactory::FACTORY_TYPE_NAME && object != headlight &&
            object->getVisible())
            return true;
    for (const Ogre::Node* child : node.getChildren())
        if (hasShownLight(static_cast<const Ogre::SceneNode&>(*child), headlight))
            return true;
    return false;
}

} // namespace

bool bringsLight(const Ogre::SceneNode& node)
{
    const Ogre::ColourValue ambient = node.getCreator()->getAmbientLight();
    // Any colour channel above zero counts; alpha is not looked at.
    if (ambient.r > 0 || ambient.g > 0 || ambient.b > 0)
        return true;
    return hasShownLight(node, runtime().view.headlight);
}

bool lightModel(Ogre::SceneNode* node, const std::string& file)
{
    if (!node || bringsLight(*node))
        return false;
    Ogre::SceneManager* sceneManager = node->getCreator();
    const std::string name = uniqueLightName(kDefaultLight, sceneManager);
    Ogre::Light* light = sceneManager->createLight(name);
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(kDiffuse);
    light->setSpecularColour(Ogre::ColourValue::Black);
    Ogre::SceneNode* holder = node->createChildSceneNode(uniqueNodeName(name, sceneManager));
    // The direction is given in the parent's space, so the light turns with the model node.
    holder->setDirection(kDirection.normalisedCopy(), Ogre::Node::TS_PARENT);
    holder->attachObject(light);
    // The ambient colour belongs to the whole scene manager, so it brightens every model, not only
    // this one.
    sceneManager->setAmbientLight(kAmbient);
    logMessage("The model \"" + file + "\" brings no light: the scene is lit by the default light.");
    return true;
}

} // namespace qem
