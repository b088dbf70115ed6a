/*
 * Turns a scene-node subtree into VRML97 text or X3D elements, writing each node's attached
 * objects first and then recursing through its published child nodes. Both formats use the same
 * dispatch on the movable type name (entity, camera, light). Both also leave out any translation,
 * rotation or scale equal to the identity. The VRML97 side appends everything to one growing
 * string, and its public functions wrap the appenders through qem::textOf. The X3D side builds one
 * TinyXML element per node and hands each child to its parent with release; entities go to the
 * shape writers together with `textures`.
 */
#include "NodeWriters.h"

#include "SceneText.h"
#include "ShapeWriters.h"
#include "VrmlString.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>

namespace {

using qem::appendReal;
using qem::appendVector;

// A camera's and a light's own position and direction, relative to the node they hang on. The renderer
// keeps them for compatibility and marks them deprecated in favour of the node's; scenes loaded from files
// still carry them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Ogre::Vector3 positionOf(const Ogre::Camera& camera)
{
    return camera.getPosition();
}
Ogre::Quaternion orientationOf(const Ogre::Camera& camera)
{
    return camera.getOrientation();
}
Ogre::Vector3 positionOf(const Ogre::Light& light)
{
    return light.getPosition();
}
Ogre::Vector3 directionOf(const Ogre::Light& light)
{
    return light.getDirection();
}
#pragma GCC diagnostic pop

// Kinds are told apart by the movable type name their factory registers; cameras are compared with
// the literal "Camera".
bool isEntity(const Ogre::MovableObject& object)
{
    return object.getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME;
}

bool isCamera(const Ogre::MovableObject& object)
{
    return object.getMovableType() == "Camera";
}

bool isLight(const Ogre::MovableObject& object)
{
    return object.getMovableType() == Ogre::LightFactory::FACTORY_TYPE_NAME;
}

void appendVrmlViewpoint(std::string& text, const Ogre::Camera& camera)
{
    // The camera's name is sanitised and then quoted as a VRML string; the field of view is the
    // vertical one, in radians.
    text += "Viewpoint {\ndescription ";
    text += qem::vrmlString(sanitizeName(camera.getName()));
    text += "\nfieldOfView ";
    appendReal(text, camera.getFOVy().valueRadians());
    text += "\norientation ";
    qem::appendAxisAngle(text, orientationOf(camera));
    text += "\nposition ";
    appendVector(text, positionOf(camera));
    text += "\n}\n";
}

void appendVrmlLight(std::string& text, const Ogre::Light& light)
{
    // A light switched off in the scene (the view's headlight, say) is written switched off.
    const auto colour = [&] {
        text += "color ";
        qem::appendColour(text, light.getDiffuseColour());
        text += '\n';
        if (!light.getVisible())
            text += "on FALSE\n";
    };
    switch (light.getType()) {
    case Ogre::Light::LT_POINT:
        text += "PointLight {\n";
        colour();
        text += "location ";
        appendVector(text, positionOf(light));
        text += "\nradius ";
        // The light's attenuation range becomes the VRML radius, for point and spot lights alike.
        appendReal(text, light.getAttenuationRange());
        text += " }\n";
        break;
    case Ogre::Light::LT_DIRECTIONAL:
        text += "DirectionalLight {\n";
        colour();
        text += "direction ";
        appendVector(text, directionOf(light));
        text += " }\n";
        break;
    case Ogre::Light::LT_SPOTLIGHT:
        text += "SpotLight {\n";
        colour();
        text += "location ";
        appendVector(text, positionOf(light));
        text += "\nradius ";
        appendReal(text, light.getAttenuationRange());
        text += "\ndirection ";
        appendVector(text, directionOf(light));
        text += " }\n";
        break;
    // Any other light type writes nothing at all, not even an empty node.
    default:
        break;
    }
}

void appendVrmlObject(std::string& text, const Ogre::MovableObject& object, qem::TextureFiles& textures)
{
    // Objects of any other kind add nothing to the children list.
    if (isEntity(object))
        qem::appendVrmlGroup(text, static_cast<const Ogre::Entity&>(object), textures);
    else if (isCamera(object))
        appendVrmlViewpoint(text, static_cast<const Ogre::Camera&>(object));
    else if (isLight(object))
        appendVrmlLight(text, static_cast<const Ogre::Light&>(object));
}

} // namespace

namespace qem {

void appendVrmlTransform(std::string& text, const Ogre::SceneNode& node, TextureFiles& textures)
{
    // A node without a name (the renderer leaves nodes unnamed unless told otherwise) gets no DEF: an empty
    // one is no name at all to a reader.
    const std::string name = sanitizeName(node.getName());
    if (!name.empty()) {
        text += "DEF ";
        text += name;
        text += ' ';
    }
    text += "Transform {\n";
    // Each field is written only when it differs exactly from the identity, so a position a tiny
    // fraction off zero is still written.
    if (node.getPosition() != Ogre::Vector3::ZERO) {
        text += "translation\t";
        appendVector(text, node.getPosition());
        text += '\n';
    }
    if (node.getOrientation() != Ogre::Quaternion::IDENTITY) {
        text += "rotation\t";
        appendAxisAngle(text, node.getOrientation());
        text += '\n';
    }
    if (node.getScale() != Ogre::Vector3::UNIT_SCALE) {
        text += "scale ";
        appendVector(text, node.getScale());
        text += '\n';
    }
    text += "children [";
    // Attached objects come before the child nodes, and a child that is not published is skipped
    // with its whole subtree.
    for (const Ogre::MovableObject* object : node.getAttachedObjects())
        appendVrmlObject(text, *object, textures);
    for (const Ogre::Node* child : node.getChildren())
        if (isPublished(*child))
            appendVrmlTransform(text, static_cast<const Ogre::SceneNode&>(*child), textures);
    text += "]}\n";
}

} // namespace qem

std::string vrmlTransform(const Ogre::SceneNode& node, qem::TextureFiles& textures)
{
    // One string for the whole tree, filled by the appending form.
    return qem::textOf(qem::appendVrmlTransform, node, textures);
}

std::unique_ptr<TiXmlElement> x3dTransform(const Ogre::SceneNode& node, qem::TextureFiles& textures)
{
    auto transform = std::make_unique<TiXmlElement>("Transform");
    const std::string name = sanitizeName(node.getName());
    if (!name.empty())
        transform->SetAttribute("DEF", name);
    if (node.getPosition() != Ogre::Vector3::ZERO)
        transform->SetAttribute("translation", vectorToText(node.getPosition()));
    if (node.getOrientation() != Ogre::Quaternion::IDENTITY)
        transform->SetAttribute("rotation", axisAngleToText(node.getOrientation()));
    if (node.getScale() != Ogre::Vector3::UNIT_SCALE)
        transform->SetAttribute("scale", vectorToText(node.getScale()));
    for (const Ogre::MovableObject* object : node.getAttachedObjects())
        if (auto child = x3dObject(*object, textures))
            transform->LinkEndChild(child.release());
    for (const Ogre::Node* child : node.getChildren())
        if (qem::isPublished(*child))
            transform->LinkEndChild(
                x3dTransform(static_cast<const Ogre::SceneNode&>(*child), textures).release());
    return transform;
}

std::string vrmlObject(const Ogre::MovableObject& object, qem::TextureFiles& textures)
{
    return qem::textOf(appendVrmlObject, object, textures);
}

std::unique_ptr<TiXmlElement> x3dObject(const Ogre::MovableObject& object, qem::TextureFiles& textures)
{
    if (isEntity(object))
        return x3dGroup(static_cast<const Ogre::Entity&>(object), textures);
    if (isCamera(object))
        return x3dViewpoint(static_cast<const Ogre::Camera&>(object));
    if (isLight(object))
        return x3dLight(static_cast<const Ogre::Light&>(object));
    return nullptr;
}

std::string vrmlViewpoint(const Ogre::Camera& camera)
{
    return qem::textOf(appendVrmlViewpoint, camera);
}

std::unique_ptr<TiXmlElement> x3dViewpoint(const Ogre::Camera& camera)
{
    auto viewpoint = std::make_unique<TiXmlElement>("Viewpoint");
    // Unlike the VRML97 viewpoint, the name is not sanitised here.
    viewpoint->SetAttribute("description", camera.getName());
    viewpoint->SetAttribute("fieldOfView", qem::textOf(appendReal, camera.getFOVy().valueRadians()));
    viewpoint->SetAttribute("orientation", axisAngleToText(orientationOf(camera)));
    viewpoint->SetAttribute("position", vectorToText(positionOf(camera)));
    return viewpoint;
}

std::string vrmlLight(const Ogre::Light& light)
{
    return qem::textOf(appendVrmlLight, light);
}

std::unique_ptr<TiXmlElement> x3dLight(const Ogre::Light& light)
{
    const char* kind = nullptr;
    switch (light.getType()) {
    case Ogre::Light::LT_POINT:
        kind = "PointLight";
        break;
    case Ogre::Light::LT_DIRECTIONAL:
        kind = "DirectionalLight";
        break;
    case Ogre::Light::LT_SPOTLIGHT:
        kind = "SpotLight";
        break;
    default:
        // Other light types return null before any element is made.
        return nullptr;
    }
    auto result = std::make_unique<TiXmlElement>(kind);
    result->SetAttribute("color", qem::textOf(qem::appendColour, light.getDiffuseColour()));
    // X3D spells the boolean in lower case, where the VRML97 writer uses FALSE.
    if (!light.getVisible())
        result->SetAttribute("on", "false");
    // Point and spot lights get a location, and directional and spot lights get a direction;
    // unlike in VRML97, no radius is written.
    if (light.getType() != Ogre::Light::LT_DIRECTIONAL)
        result->SetAttribute("location", vectorToText(positionOf(light)));
    if (light.getType() != Ogre::Light::LT_POINT)
        result->SetAttribute("direction", vectorToText(directionOf(light)));
    return result;
}
