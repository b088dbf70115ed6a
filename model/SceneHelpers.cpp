#include "SceneHelpers.h"

#include "NumberText.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

int modelTypeOf(const std::string& path)
{
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::string fileName = nameStart == std::string::npos ? path : path.substr(nameStart + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return qem::ModelOther;
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    static const std::array<std::pair<const char*, int>, 10> kTypes{{
        {"osm", qem::ModelOsm},
        {"wrl", qem::ModelVrml},
        {"wrz", qem::ModelVrml},
        {"x3d", qem::ModelX3d},
        {"scene", qem::ModelDotScene},
        {"qem", qem::ModelDocument},
        {"jpg", qem::ModelPicture},
        {"png", qem::ModelPicture},
        {"dae", qem::ModelCollada},
        {"zae", qem::ModelCollada},
    }};
    for (const auto& [known, type] : kTypes)
        if (extension == known)
            return type;
    return qem::ModelOther;
}

namespace qem {

std::string attributeText(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

} // namespace qem

std::string numberedName(const std::string& name, unsigned n)
{
    return name + " (" + std::to_string(n) + ")";
}

std::string uniqueNodeName(const std::string& name, const Ogre::SceneManager* sceneManager)
{
    if (!sceneManager->hasSceneNode(name))
        return name;
    for (unsigned n = 0;; ++n) {
        std::string candidate = numberedName(name, n);
        if (!sceneManager->hasSceneNode(candidate))
            return candidate;
    }
}

std::string uniqueLightName(const std::string& name, const Ogre::SceneManager* sceneManager)
{
    std::string candidate = name;
    for (unsigned n = 0; sceneManager->hasLight(candidate); ++n)
        candidate = numberedName(name, n);
    return candidate;
}

namespace {

TiXmlElement* numbersToXml(const std::string& name,
                           std::initializer_list<std::pair<const char*, float>> values)
{
    auto* element = new TiXmlElement(name);
    for (const auto& [attribute, value] : values)
        element->SetAttribute(attribute, qem::formatGeneral(value, 6));
    return element;
}

// Reads the named attributes into `values`; false when there is no element or an attribute is missing. A
// number that is not finite ("nan", "inf", or beyond the float range such as "1e39") reads as 0, as text
// that is no number does, and clears `finite`: a pose of such numbers would place things nowhere and break
// every box around them.
template <std::size_t N>
bool numbersFromXml(const TiXmlElement* element, const std::array<const char*, N>& names,
                    std::array<float, N>& values, bool& finite)
{
    finite = true;
    if (!element)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const char* text = element->Attribute(names[i]);
        if (!text)
            return false;
        values[i] = qem::parseReal(text);
        if (!std::isfinite(values[i])) {
            values[i] = 0.0f;
            finite = false;
        }
    }
    return true;
}

// Whether a quaternion turns anything at all: one that cannot be brought to unit length (all zero, or so
// small or so large that its length is lost in floats) has no direction to turn to.
bool isTurn(const Ogre::Quaternion& q)
{
    Ogre::Quaternion unit = q;
    unit.normalise();
    return !unit.isNaN() && std::isfinite(unit.w) && std::isfinite(unit.x) && std::isfinite(unit.y) &&
           std::isfinite(unit.z) && std::abs(unit.Norm() - 1.0f) < 1e-3f;
}

void mergeEntityBoxes(const Ogre::SceneNode& node, Ogre::AxisAlignedBox& box)
{
    for (const Ogre::MovableObject* object : node.getAttachedObjects())
        if (object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME && object->isVisible())
            box.merge(object->getWorldBoundingBox(true));
    for (const Ogre::Node* child : node.getChildren())
        mergeEntityBoxes(static_cast<const Ogre::SceneNode&>(*child), box);
}

} // namespace

TiXmlElement* vectorToXml(const std::string& name, const Ogre::Vector3& value)
{
    return numbersToXml(name, {{"x", value.x}, {"y", value.y}, {"z", value.z}});
}

TiXmlElement* quaternionToXml(const std::string& name, const Ogre::Quaternion& value)
{
    return numbersToXml(name, {{"w", value.w}, {"x", value.x}, {"y", value.y}, {"z", value.z}});
}

Ogre::Vector3 vectorFromXml(const TiXmlElement* element, bool* allFinite)
{
    std::array<float, 3> v{};
    bool finite = true;
    const bool complete = numbersFromXml(element, std::array<const char*, 3>{"x", "y", "z"}, v, finite);
    if (allFinite)
        *allFinite = finite;
    if (!complete)
        return Ogre::Vector3::ZERO;
    return Ogre::Vector3(v[0], v[1], v[2]);
}

Ogre::Quaternion quaternionFromXml(const TiXmlElement* element)
{
    std::array<float, 4> q{};
    bool finite = true;
    if (!numbersFromXml(element, std::array<const char*, 4>{"w", "x", "y", "z"}, q, finite))
        return Ogre::Quaternion::IDENTITY;
    const Ogre::Quaternion read(q[0], q[1], q[2], q[3]);
    return finite && isTurn(read) ? read : Ogre::Quaternion::IDENTITY;
}

Ogre::AxisAlignedBox getNodeBoundingBox(Ogre::SceneNode* node)
{
    Ogre::AxisAlignedBox box; // null
    if (!node)
        return box;
    // Derived transforms are refreshed top-down once per frame; a node whose ancestor moved since then still
    // answers with its old place. Updating from the top of its tree (only what changed is recomputed) makes
    // the box right at any time.
    Ogre::Node* top = node;
    while (top->getParent())
        top = top->getParent();
    top->_update(true, false);
    mergeEntityBoxes(*node, box);
    return box;
}

namespace qem {

Ogre::SceneNode* childSceneNode(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                                const std::string& name)
{
    if (!sceneManager->hasSceneNode(name))
        return parent->createChildSceneNode(name);
    Ogre::SceneNode* node = sceneManager->getSceneNode(name);
    if (node->getParent() != parent) {
        if (node->getParent())
            node->getParent()->removeChild(node);
        parent->addChild(node);
    }
    return node;
}

namespace {
/// The key of the mark on a node the program keeps out of what it writes.
const Ogre::String kUnpublishedKey = "qem.unpublished";
} // namespace

void markUnpublished(Ogre::SceneNode& node)
{
    node.getUserObjectBindings().setUserAny(kUnpublishedKey, Ogre::Any(true));
}

bool isPublished(const Ogre::Node& node)
{
    return !node.getUserObjectBindings().getUserAny(kUnpublishedKey).has_value();
}

} // namespace qem
