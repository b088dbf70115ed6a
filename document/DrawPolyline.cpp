#include "DrawPolyline.h"

#include "structure/Polyline.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <vector>

namespace {

/// The line object of that name attached to `node` and emptied, made on first use.
Ogre::ManualObject* emptyObject(Ogre::SceneNode* node, const std::string& name)
{
    Ogre::SceneManager* scene = node->getCreator();
    Ogre::ManualObject* object = nullptr;
    if (scene->hasManualObject(name)) {
        object = scene->getManualObject(name);
        object->detachFromParent();
        node->attachObject(object);
        object->clear();
    } else {
        object = scene->createManualObject(name);
        node->attachObject(object);
    }
    return object;
}

/// The material "Material <name>" in the colour, lit by itself; made on first use. Returns its name.
std::string selfLitMaterial(const std::string& name, float r, float g, float b)
{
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
    return materialName;
}

/// The horizontal unit vector a quarter turn to the left of the way from `a` to `b`.
Ogre::Vector3 leftOf(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    Ogre::Vector3 side(a.z - b.z, 0.0f, b.x - a.x);
    side.normalise();
    return side;
}

} // namespace

Ogre::ManualObject* drawPolyline(const Polyline& polyline, Ogre::SceneNode* node, const std::string& name,
                                 float r, float g, float b)
{
    Ogre::ManualObject* line = emptyObject(node, name);
    line->begin(selfLitMaterial(name, r, g, b), Ogre::RenderOperation::OT_LINE_STRIP, Ogre::RGN_DEFAULT);
    for (const Ogre::Vector3& point : polyline.getPoints())
        line->position(point);
    line->end();
    return line;
}

Ogre::ManualObject* drawPolylineBand(const Polyline& polyline, Ogre::SceneNode* node, const std::string& name,
                                     float width, float r, float g, float b)
{
    Ogre::ManualObject* band = emptyObject(node, name);
    const std::string material = selfLitMaterial(name, r, g, b);
    // The band turns its edge to the viewer wherever the way turns back on itself: both faces are drawn.
    Ogre::MaterialManager::getSingleton().getByName(material)->getTechnique(0)->getPass(0)->setCullingMode(
        Ogre::CULL_NONE);

    // Legs meet at joints that routes repeat; a leg of no horizontal length has no direction to widen.
    std::vector<Ogre::Vector3> points;
    for (const Ogre::Vector3& point : polyline.getPoints()) {
        const bool apart =
            points.empty() ||
            Ogre::Vector2(point.x - points.back().x, point.z - points.back().z).squaredLength() > 1e-6f;
        if (apart)
            points.push_back(point);
    }
    if (points.size() < 2)
        return band;

    const float half = width * 0.5f;
    band->begin(material, Ogre::RenderOperation::OT_TRIANGLE_STRIP, Ogre::RGN_DEFAULT);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // At a joint the edges meet where the two legs' edges cross, kept within twice the half width on a
        // sharp turn.
        const Ogre::Vector3 before = i > 0 ? leftOf(points[i - 1], points[i]) : leftOf(points[0], points[1]);
        const Ogre::Vector3 after = i + 1 < points.size() ? leftOf(points[i], points[i + 1]) : before;
        Ogre::Vector3 side = before + after;
        if (side.squaredLength() < 1e-6f)
            side = before;
        side.normalise();
        const float reach = half / std::max(side.dotProduct(before), 0.5f);
        for (const float sign : {1.0f, -1.0f}) {
            band->position(points[i] + side * (sign * reach));
            band->normal(Ogre::Vector3::UNIT_Y);
        }
    }
    band->end();
    return band;
}
