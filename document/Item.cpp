#include "Item.h"

#include "Env.h"
#include "ErrorReport.h"
#include "ImageFile.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "Snapshot.h"
#include "StructureFiles.h"

#include "MgrIntersectionTest.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const char* const kThumbnail = "screen.png";
const char* const kThumbnailLight = "offScreenLight";
constexpr unsigned kThumbnailSize = 96;
/// Where an item's thumbnail is rendered: far above anything an exhibition holds.
const Ogre::Vector3 kThumbnailStage(0, 1000, 0);
/// The gap left between a resting item and its surface.
constexpr float kSurfaceGap = 0.001f;

const char* const kSideNames[] = {"none", "top", "bottom", "left", "right", "front", "back"};

Ogre::SceneNode* itemsNode(Ogre::SceneManager* sceneManager)
{
    return sceneManager->getSceneNode("Items");
}

/// Where the items beside `node` (the other children of its parent, "Items") stand in the world.
std::vector<Ogre::AxisAlignedBox> otherItemBoxes(Ogre::SceneNode* node)
{
    std::vector<Ogre::AxisAlignedBox> boxes;
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        for (Ogre::Node* child : parent->getChildren())
            if (child != node) {
                const Ogre::AxisAlignedBox box = getNodeBoundingBox(static_cast<Ogre::SceneNode*>(child));
                if (box.isFinite())
                    boxes.push_back(box);
            }
    return boxes;
}

/// The light the thumbnails are lit by, on a node of its own: found again by its name, made the first time.
Ogre::Light* thumbnailLight(Ogre::SceneManager* sceneManager)
{
    if (sceneManager->hasLight(kThumbnailLight)) {
        Ogre::Light* light = sceneManager->getLight(kThumbnailLight);
        if (!light->getParentSceneNode())
            sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(light);
        return light;
    }
    Ogre::Light* light = sceneManager->createLight(kThumbnailLight);
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(light);
    return light;
}

} // namespace

namespace qem {

int sideFromName(const std::string& name)
{
    for (int side = RestTop; side <= RestBack; ++side)
        if (name == kSideNames[side])
            return side;
    return RestNone;
}

std::string sideName(int side)
{
    return kSideNames[hasRestSide(side) ? side : RestNone];
}

bool hasRestSide(int side)
{
    return side >= RestTop && side <= RestBack;
}

Ogre::Vector3 restAxis(int side)
{
    switch (side) {
    case RestTop:
        return Ogre::Vector3::NEGATIVE_UNIT_Y;
    case RestBottom:
        return Ogre::Vector3::UNIT_Y;
    case RestLeft:
        return Ogre::Vector3::UNIT_X;
    case RestRight:
        return Ogre::Vector3::NEGATIVE_UNIT_X;
    case RestFront:
        return Ogre::Vector3::UNIT_Z;
    case RestBack:
        return Ogre::Vector3::NEGATIVE_UNIT_Z;
    default:
        return Ogre::Vector3::ZERO;
    }
}

float restExtent(int side, const Ogre::AxisAlignedBox& bounds)
{
    if (!hasRestSide(side) || !bounds.isFinite())
        return 0.0f;
    // The axis points away from the surface: the face on it is the box's lowest along the axis.
    const Ogre::Vector3 axis = restAxis(side);
    return -std::min(axis.dotProduct(bounds.getMinimum()), axis.dotProduct(bounds.getMaximum()));
}

} // namespace qem

Item::Item(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneManager* sceneManager,
           Ogre::RenderWindow* window, const std::string& exhibitionFolder)
    : Element(element, root, itemsNode(sceneManager), window, exhibitionFolder, qem::ModelLights::LeftOut,
              false)
{
    if (const TiXmlElement* constraint = element ? element->FirstChildElement("constraint") : nullptr) {
        restSide = qem::sideFromName(qem::attributeText(constraint, "type"));
        contactPoint = vectorFromXml(constraint->FirstChildElement("contact"));
        surfaceNormal = vectorFromXml(constraint->FirstChildElement("normal"));
    }
    markObject();
    mThumbnailFile = getFolderPath(exhibitionFolder) + kThumbnail;
}

Item::Item(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
           const std::string& name, const std::string& exhibitionFolder, const std::string& modelFile,
           const qem::Landing& landing)
    : Element(root, itemsNode(sceneManager), window, name, exhibitionFolder, modelFile,
              {qem::ModelLights::LeftOut, true, {}})
{
    markObject();
    renderThumbnail(exhibitionFolder);
    placeInFrontOfViewer(landing);
    reportImportWarning();
}

Item::Item(const Item& original, Ogre::Root* root, Ogre::RenderWindow* window, const std::string& name,
           const std::string& exhibitionFolder, const qem::Landing& landing)
    : Item(original.getNode() ? original.getNode()->getCreator() : qem::runtime().sceneManager, root, window,
           name, exhibitionFolder, original.getFilePath(exhibitionFolder), landing)
{
    if (!getNode() || !original.getNode())
        return;
    getNode()->setScale(original.getNode()->getScale());
    // Resting on a surface, or placed again, the clone must reach as far as it shows; at its scale it must
    // show whole.
    computeHalfSize();
    placeInFrontOfViewer(landing);
}

void Item::markObject()
{
    if (getNode())
        scopelet::markObjectNode(getNode());
}

Ogre::Image Item::getThumbnail() const
{
    if (!mThumbnailFile.empty())
        qem::readImageFile(std::exchange(mThumbnailFile, std::string()), mThumbnail);
    return mThumbnail;
}

TiXmlElement* Item::toXml() const
{
    TiXmlElement* element = Element::toXml();
    element->SetValue("item");
    auto* constraint = new TiXmlElement("constraint");
    constraint->SetAttribute("type", qem::sideName(restSide));
    constraint->LinkEndChild(vectorToXml("contact", contactPoint));
    constraint->LinkEndChild(vectorToXml("normal", surfaceNormal));
    element->LinkEndChild(constraint);
    return element;
}

void Item::renderThumbnail(const std::string& exhibitionFolder)
{
    const std::string folder = ownFolder(exhibitionFolder);
    if (folder.empty()) {
        qem::logMessage("No thumbnail for \"" + getName() + "\": its folder lies outside the exhibition.");
        return;
    }
    Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    if (!getNode() || !camera || !qem::canRenderOffScreen(getNode()->getCreator())) {
        qem::logMessage("No thumbnail for \"" + getName() + "\": there is no renderer to render it.");
        return;
    }
    getNode()->setPosition(kThumbnailStage);
    // The box the model fills in the world: a loader may hang its parts on child nodes that move, turn and
    // scale them away from the item's origin, which the half size (the entities' own boxes) does not see.
    const Ogre::AxisAlignedBox filled = getNodeBoundingBox(getNode());
    const Ogre::Vector3 centre = filled.isFinite() ? filled.getCenter() : kThumbnailStage;
    const Ogre::Vector3 half = filled.isFinite() ? filled.getHalfSize() : getHalfSize();

    Ogre::Light* light = thumbnailLight(getNode()->getCreator());
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(0.5f, 0.5f, 0.5f);
    light->setSpecularColour(1.0f, 1.0f, 1.0f);
    Ogre::SceneNode* lightNode = light->getParentSceneNode();
    lightNode->setPosition(centre + Ogre::Vector3(0, 0, 10 * (half.x + half.z)));
    lightNode->setDirection(Ogre::Vector3::UNIT_Z, Ogre::Node::TS_WORLD);
    light->setVisible(true);
    try {
        mThumbnailFile.clear();
        mThumbnail = snapshotBox(getNode()->getCreator(), folder + "/" + kThumbnail, camera->getFOVy(),
                                 centre, half * 2, Ogre::Vector3::UNIT_Z, kThumbnailSize, kThumbnailSize);
    } catch (const std::exception& e) {
        qem::logMessage("No thumbnail for \"" + getName() + "\": " + e.what());
    }
    light->setVisible(false);
}

void Item::placeInFrontOfViewer(const qem::Landing& landing)
{
    const qem::ViewState& view = qem::runtime().view;
    Ogre::SceneNode* node = getNode();
    Ogre::Camera* camera = view.firstPersonCamera;
    if (!node || !camera || !view.avatarNode)
        return;
    const Ogre::Vector3 direction = camera->getDerivedDirection();
    const Ogre::Vector3 origin = view.avatarNode->getPosition();

    // Upright, turned toward the viewer: a model its -Z, a picture its face (+Z), which a computed view of it
    // looks at square on, so that the view is taken from the viewer's side.
    const Ogre::Vector3 back(-direction.x, 0, -direction.z);
    const bool picture = modelTypeOf(getFile()) == qem::ModelPicture;
    if (back.squaredLength() > 0)
        node->setDirection(back.normalisedCopy(), Ogre::Node::TS_PARENT,
                           picture ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::NEGATIVE_UNIT_Z);

    // The farther the bigger the item, closer while something stands in the way, but never so close that a
    // part of it leaves the view: a large model, or one in other units, would surround the viewer. Its own
    // collision objects, still where it was loaded, are not in the way.
    const Ogre::AxisAlignedBox& bounds = getBounds();
    const Ogre::Vector3& half = getHalfSize();
    const float largest = std::max({half.x, half.y, half.z});
    const float whole = qem::wholeBoxDistance(*camera, node->getOrientation(), bounds);
    MgrIntersectionTest::Remove(node);
    float distance = std::max(std::log(4 * largest + 1) + 2, whole);
    // What stands in the way is the scene's: an item placed before is stepped aside from (clearSpotInView).
    const Ogre::Node* items = node->getParent();
    while (qem::firstSceneHit(origin, origin + direction * distance, items).hit && distance > 0.1f)
        distance *= 0.85f;
    distance = std::max(distance, whole);
    // The middle of its box on the line of view, whether the model stands on its origin or not.
    const Ogre::Vector3 middle =
        bounds.isFinite() ? node->getOrientation() * bounds.getCenter() : Ogre::Vector3::ZERO;
    qem::PlacementScene scene;
    scene.items = otherItemBoxes(node);
    scene.itemsNode = items;
    scene.environment = landing.environment != nullptr;
    if (landing.environment)
        scene.bounds = getNodeBoundingBox(landing.environment->getNode());
    scene.walkways = landing.walkways;
    const qem::BodySize visitor = qem::bodyOfVisitor();
    scene.eyeHeight = visitor.height;
    scene.visitorRadius = visitor.radius;
    node->setPosition(qem::clearSpotInView(*camera, origin, distance, node->getOrientation(), bounds, scene) -
                      middle);
    updateCollision();
}

void Item::placeOnSurface(const Ogre::Vector3& contact, const Ogre::Vector3& normal)
{
    const Ogre::Vector3 previous = surfaceNormal;
    contactPoint = contact;
    surfaceNormal = normal;
    Ogre::Quaternion turn = Ogre::Quaternion::IDENTITY;
    float gap = 0;
    if (qem::hasRestSide(restSide)) {
        turn = previous.getRotationTo(normal, Ogre::Vector3::ZERO);
        gap = qem::restExtent(restSide, getBounds());
    }
    if (Ogre::SceneNode* node = getNode()) {
        node->setPosition(contact + normal * (gap + kSurfaceGap));
        node->rotate(turn, Ogre::Node::TS_WORLD);
    }
}

void Item::rotateAboutNormal(float a, float b)
{
    Ogre::SceneNode* node = getNode();
    if (!node)
        return;
    if (qem::hasRestSide(restSide)) {
        node->rotate(qem::restAxis(restSide), Ogre::Radian(a), Ogre::Node::TS_LOCAL);
    } else {
        node->yaw(Ogre::Radian(a), Ogre::Node::TS_WORLD);
        node->pitch(Ogre::Radian(b), Ogre::Node::TS_LOCAL);
    }
}

void Item::setUniformScale(float s)
{
    Ogre::SceneNode* node = getNode();
    if (!node)
        return;
    node->setScale(s, s, s);
    computeHalfSize();
    if (qem::hasRestSide(restSide))
        node->setPosition(contactPoint + surfaceNormal * qem::restExtent(restSide, getBounds()));
}

void Item::setTransform(Item& item, const qem::StartTransform& transform)
{
    if (Ogre::SceneNode* node = item.getNode()) {
        node->setPosition(transform.position);
        node->setOrientation(transform.orientation);
        node->setScale(transform.scale);
        item.computeHalfSize();
    }
    item.contactPoint = transform.contactPoint;
    item.surfaceNormal = transform.normal;
    item.restSide = transform.restSide;
}
