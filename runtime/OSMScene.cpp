#include "OSMScene.h"

#include "ErrorReport.h"
#include "LoadingBar.h"
#include "ModelResources.h"
#include "NumberText.h"
#include "SceneHelpers.h"
#include "SceneRollback.h"
#include "XmlRead.h"

#include <CameraPose.h>

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>
#include <OgreViewport.h>

#include <tinyxml.h>
#include <wx/translation.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

const char* const kSource = "OSMScene::createScene";

float real(const TiXmlElement* element, const char* name)
{
    return qem::parseReal(qem::attributeText(element, name));
}
int integer(const TiXmlElement* element, const char* name)
{
    return Ogre::StringConverter::parseInt(qem::attributeText(element, name));
}

/// How far a number of the file may reach: a thousand kilometres, a scale of a million. Beyond it the
/// renderer's sums and products of positions, scales and distances leave the numbers a float holds, and what
/// is not a number follows.
constexpr float kFarthest = 1e6f;

// The numbers the file hands to the renderer, each within what the renderer takes. Outside it the renderer
// may stop on an assertion, which ends the program (a sky plane or dome of no segments gives a box whose
// minimum lies above its maximum), build without end (a dome of a million segments), or fill the scene's
// bounds with what is not a number. Such a number is left out and the renderer's own default taken, with a
// line in the log naming it; the rest of the model loads, and the file stays as the author wrote it. A
// missing attribute reads as 0, as before, and is replaced only where 0 is outside what the renderer takes.
template <class Number, class Usable>
Number usable(const TiXmlElement* element, const char* name, Number value, Number fallback, Usable isUsable)
{
    if (isUsable(value))
        return value;
    qem::logMessage("OSM Loader: " + element->ValueStr() + " " + name + "=\"" +
                    qem::attributeText(element, name) + "\" cannot be used; the renderer's default " +
                    Ogre::StringConverter::toString(fallback) + " is taken");
    return fallback;
}

/// A real number of `element` that is finite and lies in [low, high] (beyond `low` when `aboveLow`), else
/// `fallback`.
float realIn(const TiXmlElement* element, const char* name, float low, float high, float fallback,
             bool aboveLow = false)
{
    return usable(element, name, real(element, name), fallback, [&](float value) {
        return std::isfinite(value) && (aboveLow ? value > low : value >= low) && value <= high;
    });
}

/// The 3-vector of `element` (a position or a scale), or none, logged, when a part of it is not a finite
/// number within kFarthest: the node keeps what it has.
std::optional<Ogre::Vector3> placement(const TiXmlElement* element)
{
    bool finite = true;
    const Ogre::Vector3 value = vectorFromXml(element, &finite);
    if (finite && std::abs(value.x) <= kFarthest && std::abs(value.y) <= kFarthest &&
        std::abs(value.z) <= kFarthest)
        return value;
    qem::logMessage("OSM Loader: the " + element->ValueStr() + " (" + qem::attributeText(element, "x") +
                    ", " + qem::attributeText(element, "y") + ", " + qem::attributeText(element, "z") +
                    ") cannot be used; it is left out");
    return std::nullopt;
}

/// A whole number of `element` in [low, high], else `fallback`.
int integerIn(const TiXmlElement* element, const char* name, int low, int high, int fallback)
{
    return usable(element, name, integer(element, name), fallback,
                  [&](int value) { return value >= low && value <= high; });
}

/// The most segments a sky plane or dome side may have: its (x + 1) x (y + 1) vertices are numbered in 16
/// bits.
constexpr int kMostSkySegments = 255;

// The file keeps the renderer's shadow technique and fog mode as their numbers. A number that names none of
// them would give the renderer a value its enumeration does not hold: it reads as none, with a log line.
Ogre::ShadowTechnique shadowTechnique(const TiXmlElement* element)
{
    const int value = integer(element, "type");
    for (Ogre::ShadowTechnique known :
         {Ogre::SHADOWTYPE_NONE, Ogre::SHADOWTYPE_STENCIL_MODULATIVE, Ogre::SHADOWTYPE_STENCIL_ADDITIVE,
          Ogre::SHADOWTYPE_TEXTURE_MODULATIVE, Ogre::SHADOWTYPE_TEXTURE_ADDITIVE,
          Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED, Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED})
        if (value == known)
            return known;
    qem::logMessage("OSM Loader: unknown shadow technique " + std::to_string(value) + ", no shadows");
    return Ogre::SHADOWTYPE_NONE;
}

Ogre::FogMode fogMode(const TiXmlElement* element)
{
    const int value = integer(element, "type");
    for (Ogre::FogMode known : {Ogre::FOG_NONE, Ogre::FOG_EXP, Ogre::FOG_EXP2, Ogre::FOG_LINEAR})
        if (value == known)
            return known;
    qem::logMessage("OSM Loader: unknown fog mode " + std::to_string(value) + ", no fog");
    return Ogre::FOG_NONE;
}

bool castsShadows(const TiXmlElement* element)
{
    return !Ogre::StringUtil::match(qem::attributeText(element, "CastShadows"), "no", false);
}

/// The folder of `path` with its separator at its end; "./" for a bare file name.
std::string folderPrefixOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Runs one section (entities, lights, cameras); whatever escapes it is reported in the loader's own words.
template <class Section> void guarded(const char* what, Section section)
{
    try {
        section();
    } catch (const std::exception&) {
        Ogre::LogManager::getSingleton().logError(std::string("Error while loading ") + what);
        OGRE_EXCEPT(Ogre::Exception::ERR_RT_ASSERTION_FAILED,
                    std::string("oSceneLoader: Error while loading ") + what, kSource);
    }
}

void destroyEntityWithOwnMaterials(Ogre::SceneManager* sceneManager, Ogre::Entity* entity)
{
    std::vector<Ogre::MaterialPtr> copies;
    for (std::size_t i = 0; i < entity->getNumSubEntities(); ++i)
        if (const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
            material && material->getName() == entity->getName() + std::to_string(i))
            copies.push_back(material);
    sceneManager->destroyEntity(entity);
    for (const Ogre::MaterialPtr& material : copies)
        Ogre::MaterialManager::getSingleton().remove(material);
}

} // namespace

std::string uniqueEntityName(const Ogre::SceneManager* sceneManager, const std::string& name)
{
    std::string candidate = name;
    for (unsigned n = 0; sceneManager->hasEntity(candidate); ++n)
        candidate = numberedName(name, n);
    return candidate;
}

std::string uniqueAnimationName(const Ogre::SceneManager* sceneManager, const std::string& name)
{
    std::string candidate = name;
    for (unsigned n = 0; sceneManager->hasAnimation(candidate); ++n)
        candidate = numberedName(name, n);
    return candidate;
}

Ogre::ColourValue colourFromXml(const TiXmlElement* element)
{
    if (!element || !element->Attribute("r") || !element->Attribute("g") || !element->Attribute("b"))
        return Ogre::ColourValue::Black;
    return Ogre::ColourValue(real(element, "r"), real(element, "g"), real(element, "b"), 1.0f);
}

Ogre::Entity* createEntityWithOwnMaterials(const std::string& name, const std::string& mesh,
                                           Ogre::SceneManager* sceneManager, const std::string& group)
{
    Ogre::Entity* entity =
        group.empty()
            ? sceneManager->createEntity(uniqueEntityName(sceneManager, name), mesh,
                                         Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)
            : sceneManager->createEntity(uniqueEntityName(sceneManager, name), qem::meshOfGroup(mesh, group));
    try {
        auto& materials = Ogre::MaterialManager::getSingleton();
        for (std::size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            const std::string copyName = entity->getName() + std::to_string(i);
            // A copy left by an entity of this name that is gone (its group was another one) is stale.
            if (Ogre::MaterialPtr stale = materials.getByName(copyName, Ogre::RGN_AUTODETECT))
                materials.remove(stale);
            // With a group, a material its scripts define under a name of its own is this model's.
            Ogre::MaterialPtr original =
                group.empty() ? sub->getMaterial() : qem::materialOfGroup(sub->getMaterial(), group);
            sub->setMaterial(group.empty() ? original->clone(copyName)
                                           : original->clone(copyName, true, group));
        }
    } catch (...) {
        destroyEntityWithOwnMaterials(sceneManager, entity);
        throw;
    }
    return entity;
}

bool OSMScene::createScene(const std::string& file, Ogre::SceneNode* node, Ogre::RenderWindow* window,
                           std::vector<std::string>* skipped, const std::string* text)
{
    qem::logMessage("********************************");
    qem::logMessage("** OSM Loader Initialization  **");
    qem::logMessage("********************************");

    TiXmlDocument document;
    if (!(text ? scopelet::parseXmlText(document, *text) : scopelet::readXmlFile(document, file))) {
        if (document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                        "oSceneLoader: Cannot open the file '" + file + "'", kSource);
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "oSceneLoader: Error while parsing the file '" + file +
                        "': " + scopelet::xmlReadError(document),
                    kSource);
    }
    TiXmlElement* root = document.RootElement();
    if (!root)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "oSceneLoader: The file '" + file + "' holds no scene", kSource);

    qem::SceneRollback rollback(node, node->getName(), window);
    OSMScene(node, window, rollback, skipped).load(file, root);
    qem::claimModelResources(node, node->getName());
    rollback.commit();

    qem::logMessage("********************************");
    qem::logMessage("** oSceneLoader: Scene loaded **");
    qem::logMessage("********************************");
    return true;
}

OSMScene::OSMScene(Ogre::SceneNode* target, Ogre::RenderWindow* window, qem::SceneRollback& rollback,
                   std::vector<std::string>* skipped)
    : mSceneManager(target->getCreator()), mTarget(target), mWindow(window), mGroup(target->getName()),
      mRollback(rollback), mSkipped(skipped)
{
}

void OSMScene::load(const std::string& file, TiXmlElement* root)
{
    addLocations(file, root);
    qem::logMessage("OSM Loader: Creating scene on '" + mTarget->getName() + "' node");
    applySceneSettings(root);
    applyEnvironment(root);
    if (TiXmlElement* entities = root->FirstChildElement("entities"))
        guarded("entities", [&] { loadEntities(entities); });
    if (TiXmlElement* lights = root->FirstChildElement("lights"))
        guarded("lights", [&] { loadLights(lights); });
    if (TiXmlElement* cameras = root->FirstChildElement("cameras"))
        guarded("cameras", [&] { loadCameras(cameras); });
}

void OSMScene::addLocations(const std::string& file, const TiXmlElement* root)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(mGroup))
        groups.createResourceGroup(mGroup, true);
    const std::string folder = folderPrefixOf(file);
    auto add = [&](const std::string& location) {
        try {
            if (!groups.resourceLocationExists(location, mGroup))
                groups.addResourceLocation(location, "FileSystem", mGroup);
        } catch (const std::exception&) {
            // a folder that is not there only loses what it would have held
        }
    };
    add(folder);
    if (const TiXmlElement* locations = root->FirstChildElement("locations"))
        for (const TiXmlElement* location = locations->FirstChildElement(); location;
             location = location->NextSiblingElement())
            add(folder + qem::attributeText(location, "path"));
    try {
        qem::initialiseModelGroup(mGroup);
    } catch (const qem::UnsafeScript&) {
        throw; // a script the renderer must not read refuses the scene
    } catch (const std::exception&) {
        // broken scripts are reported in the log; what they would have defined is missing
    }
}

void OSMScene::applySceneSettings(const TiXmlElement* root)
{
    if (const TiXmlElement* shadows = root->FirstChildElement("shadowTechnique")) {
        mSceneManager->setShadowTechnique(shadowTechnique(shadows));
        // A shadow texture of no pixels, or none at all, leaves the renderer nothing to draw shadows into.
        const int size = integerIn(shadows, "tex_size", 1, 16384, 512);
        const int count = integerIn(shadows, "tex_count", 1, 16, 1);
        mSceneManager->setShadowTextureSettings(static_cast<Ogre::uint16>(size),
                                                static_cast<Ogre::uint16>(count), Ogre::PF_X8R8G8B8);
        if (const TiXmlElement* colour = shadows->FirstChildElement("color"))
            mSceneManager->setShadowColour(colourFromXml(colour));
    }
    if (const TiXmlElement* fog = root->FirstChildElement("fogMode")) {
        const TiXmlElement* colour = fog->FirstChildElement("color");
        const float density = realIn(fog, "density", 0, kFarthest, 0.001f);
        const float start = realIn(fog, "linearStart", -kFarthest, kFarthest, 0.0f);
        const float end = realIn(fog, "linearEnd", -kFarthest, kFarthest, 1.0f);
        mSceneManager->setFog(fogMode(fog), colour ? colourFromXml(colour) : Ogre::ColourValue::White,
                              density, start, end);
    }
    if (const TiXmlElement* manager = root->FirstChildElement("sceneManager"))
        if (const char* geometry = manager->Attribute("worldGeometry"))
            mSceneManager->setWorldGeometry(geometry);
}

void OSMScene::applyEnvironment(const TiXmlElement* root)
{
    if (const TiXmlElement* ambient = root->FirstChildElement("lightColor"))
        mSceneManager->setAmbientLight(colourFromXml(ambient));
    if (const TiXmlElement* background = root->FirstChildElement("bkgcolor"); background && mWindow)
        for (unsigned short i = 0; i < mWindow->getNumViewports(); ++i)
            mWindow->getViewport(i)->setBackgroundColour(colourFromXml(background));
    if (const TiXmlElement* sky = root->FirstChildElement("skyTechnique"))
        applySky(sky);
}

void OSMScene::applySky(const TiXmlElement* sky)
{
    const std::string material = qem::attributeText(sky, "material");
    if (material == " ")
        return;
    const int type = integer(sky, "type");
    const bool drawFirst = Ogre::StringConverter::parseBool(qem::attributeText(sky, "drawFirst"));
    const std::string& group = Ogre::RGN_DEFAULT;
    // Each kind reads the numbers it uses, in the order of its attributes, with the renderer's defaults.
    switch (type) {
    case 1: {
        Ogre::Plane plane;
        plane.normal = Ogre::Vector3::NEGATIVE_UNIT_Y;
        plane.d = realIn(sky, "dist", -kFarthest, kFarthest, 5000);
        const float scale = realIn(sky, "scale", 0, kFarthest, 1000, true);
        const float tiling = realIn(sky, "tiling", 0, kFarthest, 10, true);
        const float bow = realIn(sky, "bow", 0, kFarthest, 0);
        const int xSegments = integerIn(sky, "xSegments", 1, kMostSkySegments, 1);
        const int ySegments = integerIn(sky, "ySegments", 1, kMostSkySegments, 1);
        mSceneManager->setSkyPlane(true, plane, material, scale, tiling, drawFirst, bow, xSegments, ySegments,
                                   group);
        mSceneManager->setSkyBox(false, "");
        mSceneManager->setSkyDome(false, "");
        break;
    }
    case 2:
        mSceneManager->setSkyBox(true, material, realIn(sky, "dist", 0, kFarthest, 5000, true), drawFirst,
                                 Ogre::Quaternion::IDENTITY, group);
        mSceneManager->setSkyPlane(false, Ogre::Plane(), "");
        mSceneManager->setSkyDome(false, "");
        break;
    case 3: {
        // A curvature of 100 or more puts the dome's sphere behind the camera.
        const float curvature = realIn(sky, "bow", 0, 99, 10, true);
        const float tiling = realIn(sky, "tiling", 0, kFarthest, 8, true);
        const float distance = realIn(sky, "dist", 0, kFarthest, 4000, true);
        const int xSegments = integerIn(sky, "xSegments", 1, kMostSkySegments, 16);
        const int ySegments = integerIn(sky, "ySegments", 1, kMostSkySegments, 16);
        mSceneManager->setSkyDome(true, material, curvature, tiling, distance, drawFirst,
                                  Ogre::Quaternion::IDENTITY, xSegments, ySegments, -1, group);
        mSceneManager->setSkyPlane(false, Ogre::Plane(), "");
        mSceneManager->setSkyBox(false, "");
        break;
    }
    default:
        break;
    }
}

Ogre::SceneNode* OSMScene::findNode(const std::string& name) const
{
    auto it = mNodes.find(name);
    return it == mNodes.end() ? nullptr : it->second;
}

Ogre::SceneNode* OSMScene::makeNode(const std::string& name, Ogre::SceneNode* parent)
{
    Ogre::SceneNode* node = parent->createChildSceneNode(uniqueNodeName(name, mSceneManager));
    mNodes.emplace(name, node);
    return node;
}

Ogre::SceneNode* OSMScene::loadNode(const TiXmlElement* element, const char* alias)
{
    const char* name = element->Attribute("name");
    if (!name)
        return nullptr;

    Ogre::SceneNode* node = findNode(name);
    if (!node && alias)
        node = findNode(alias);
    if (const char* parentName = element->Attribute("parent")) {
        Ogre::SceneNode* parent = findNode(parentName);
        if (!parent)
            parent = makeNode(parentName, mTarget);
        if (node) {
            // A node cannot move below itself; such a file is broken in this element.
            for (const Ogre::Node* up = parent; up; up = up->getParent())
                if (up == node)
                    throw std::invalid_argument(std::string("the node '") + name +
                                                "' would be its own parent");
            if (node->getParent() != parent) {
                if (node->getParent())
                    node->getParent()->removeChild(node);
                parent->addChild(node);
            }
        } else {
            node = makeNode(name, parent);
        }
    } else if (!node) {
        node = makeNode(name, mTarget);
    }

    if (const TiXmlElement* position = element->FirstChildElement("position"))
        if (const std::optional<Ogre::Vector3> value = placement(position))
            node->setPosition(*value);
    if (const TiXmlElement* rotation = element->FirstChildElement("rotation"))
        node->setOrientation(quaternionFromXml(rotation));
    if (const TiXmlElement* scale = element->FirstChildElement("scale"))
        if (const std::optional<Ogre::Vector3> value = placement(scale))
            node->setScale(*value);

    if (const TiXmlElement* animations = element->FirstChildElement("animations")) {
        for (const TiXmlElement* source = animations->FirstChildElement(); source;
             source = source->NextSiblingElement()) {
            const std::string animationName =
                uniqueAnimationName(mSceneManager, qem::attributeText(source, "name"));
            Ogre::Animation* animation =
                mSceneManager->createAnimation(animationName, realIn(source, "length", 0, kFarthest, 0));
            mRollback.madeAnimation(animationName);
            animation->setInterpolationMode(Ogre::Animation::IM_LINEAR);
            Ogre::NodeAnimationTrack* track = animation->createNodeTrack(
                static_cast<unsigned short>(animation->getNumNodeTracks() + 1), node);
            for (const TiXmlElement* key = source->FirstChildElement(); key;
                 key = key->NextSiblingElement()) {
                Ogre::TransformKeyFrame* frame =
                    track->createNodeKeyFrame(realIn(key, "time", 0, kFarthest, 0));
                if (const TiXmlElement* position = key->FirstChildElement("position"))
                    if (const std::optional<Ogre::Vector3> value = placement(position))
                        frame->setTranslate(*value);
                if (const TiXmlElement* rotation = key->FirstChildElement("rotation"))
                    frame->setRotation(quaternionFromXml(rotation));
                if (const TiXmlElement* scale = key->FirstChildElement("scale"))
                    if (const std::optional<Ogre::Vector3> value = placement(scale))
                        frame->setScale(*value);
            }
        }
    }
    return node;
}

void OSMScene::loadEntities(TiXmlElement* entities)
{
    unsigned count = 0;
    for (const TiXmlElement* e = entities->FirstChildElement(); e; e = e->NextSiblingElement())
        ++count;

    LoadingBar bar;
    bar.start(mSceneManager, mWindow);
    bar.beginStage(count, _("Loading ENTITIES from OSM file").utf8_string());
    // However the section ends, the scene manager must go back to drawing everything.
    struct Finish
    {
        LoadingBar& bar;
        ~Finish() { bar.finish(); }
    } finish{bar};

    for (TiXmlElement* element = entities->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        Ogre::Entity* entity = nullptr;
        try {
            const char* name = element->Attribute("name");
            const char* mesh = element->Attribute("filename");
            if (!name || !mesh)
                continue; // malformed: skipped like any other entity that fails
            const std::string fileName = name;
            entity = createEntityWithOwnMaterials(name, mesh, mSceneManager, mGroup);
            bar.step(entity->getName());
            element->SetAttribute("name", entity->getName());
            entity->setCastShadows(castsShadows(element));
            // The node is named after the entity's final name. When that differs from the file's name only
            // because an earlier load took it, a node the file already made under its own name (as the
            // parent of an earlier element) is this entity's, as it would be in a first load.
            const bool first = mEntityNames.insert(fileName).second;
            Ogre::SceneNode* node = loadNode(element, first ? fileName.c_str() : nullptr);
            // Later elements name this entity's node by the name in the file.
            mNodes.emplace(fileName, node);
            node->attachObject(entity);
        } catch (const std::exception& e) {
            qem::logMessage("oSceneLoader: skipped an entity: " + std::string(e.what()));
            if (mSkipped) {
                const auto* failure = dynamic_cast<const Ogre::Exception*>(&e);
                mSkipped->push_back("the entity '" + qem::attributeText(element, "name") +
                                    "' was left out: " + (failure ? failure->getDescription() : e.what()));
            }
            if (entity && !entity->isAttached())
                destroyEntityWithOwnMaterials(mSceneManager, entity);
        }
    }
}

void OSMScene::loadLights(TiXmlElement* lights)
{
    for (TiXmlElement* element = lights->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        Ogre::Light* light = nullptr;
        try {
            if (!element->Attribute("name"))
                continue;
            light = mSceneManager->createLight(uniqueLightName(element->Attribute("name"), mSceneManager));
            const std::string type = qem::attributeText(element, "type");
            if (Ogre::StringUtil::match(type, "omni", false)) {
                light->setType(Ogre::Light::LT_POINT);
            } else if (Ogre::StringUtil::match(type, "spot", false)) {
                light->setType(Ogre::Light::LT_SPOTLIGHT);
                const float hotspot = realIn(element, "hotspot", 0, 180, 30);
                const float falloff = realIn(element, "falloff", 0, 180, 40);
                light->setSpotlightRange(Ogre::Degree(hotspot), Ogre::Degree(falloff), 1.0f);
            } else if (Ogre::StringUtil::match(type, "directional", false)) {
                light->setType(Ogre::Light::LT_DIRECTIONAL);
            }
            light->setVisible(Ogre::StringUtil::match(qem::attributeText(element, "on"), "true", false));
            light->setCastShadows(castsShadows(element));
            if (const TiXmlElement* colour = element->FirstChildElement("color"))
                light->setDiffuseColour(colourFromXml(colour));
            if (const TiXmlElement* colour = element->FirstChildElement("specular"))
                light->setSpecularColour(colourFromXml(colour));
            if (const TiXmlElement* attenuation = element->FirstChildElement("attenuation")) {
                const float range = realIn(attenuation, "range", 0, kFarthest, 100000, true);
                const float constant = realIn(attenuation, "constant", 0, kFarthest, 1);
                const float linear = realIn(attenuation, "linear", 0, kFarthest, 0);
                const float quadratic = realIn(attenuation, "quadratic", 0, kFarthest, 0);
                light->setAttenuation(range, constant, linear, quadratic);
            }
            Ogre::SceneNode* node = loadNode(element);
            node->attachObject(light);
            // Lights shine down their node's -Z axis, which is also the axis that tracks the target.
            if (const TiXmlElement* target = element->FirstChildElement("target"))
                if (Ogre::SceneNode* targetNode = loadNode(target))
                    node->setAutoTracking(true, targetNode, Ogre::Vector3::NEGATIVE_UNIT_Z,
                                          Ogre::Vector3::ZERO);
        } catch (const std::exception& e) {
            qem::logMessage("oSceneLoader: skipped a light: " + std::string(e.what()));
            if (light && !light->isAttached())
                mSceneManager->destroyLight(light);
        }
    }
}

void OSMScene::loadCameras(TiXmlElement* cameras)
{
    for (TiXmlElement* element = cameras->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        Ogre::Camera* camera = nullptr;
        Ogre::SceneNode* cameraNode = nullptr;
        try {
            if (!element->Attribute("name"))
                continue;
            camera = mSceneManager->createCamera(element->Attribute("name"));
            // A field of view of a half turn or more sees nothing straight.
            camera->setFOVy(
                Ogre::Radian(realIn(element, "FOV", 0, Ogre::Math::PI * 0.999f, Ogre::Math::PI / 4, true)));
            camera->setNearClipDistance(5.0f);
            // The camera keeps the pose its node gives it, on a node of its own (cameras are posed
            // through their nodes) that does not go with the element's nodes.
            Ogre::SceneNode* node = loadNode(element);
            const Ogre::Vector3 position = node->_getDerivedPosition();
            const Ogre::Quaternion orientation = node->_getDerivedOrientation();
            cameraNode = scopelet::cameraNode(camera);
            cameraNode->setPosition(position);
            cameraNode->setOrientation(orientation);
            if (const TiXmlElement* target = element->FirstChildElement("target"))
                if (Ogre::SceneNode* targetNode = loadNode(target))
                    scopelet::poseCamera(camera, position, targetNode->_getDerivedPosition(), Ogre::Radian(0),
                                         camera->getFOVy());
            mRollback.madeObject(camera);
            mRollback.madeNode(cameraNode);
        } catch (const std::exception& e) {
            qem::logMessage("oSceneLoader: skipped a camera: " + std::string(e.what()));
            if (camera)
                mSceneManager->destroyCamera(camera);
            if (cameraNode)
                mSceneManager->destroySceneNode(cameraNode);
        }
    }
}
