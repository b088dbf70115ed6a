#include "ZOVPASoftConstraintEvaluator.h"

#include "CameraPose.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <OgreRoot.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

namespace scopelet {

namespace {

/// A technique addSchemeTechniques added, by its material's handle (the material may go meanwhile).
struct AddedTechnique
{
    Ogre::ResourceHandle material;
    Ogre::Technique* technique;
};

/// What the pixel measures change outside their own objects while any of them lives, to be put back when the
/// last one goes: the techniques added to the materials, and the scene managers whose graph holds the
/// off-screen camera's node.
struct Borrowed
{
    int measures = 0;
    std::vector<AddedTechnique> techniques;
    std::set<Ogre::SceneManager*> cameraNodes;
};

Borrowed& borrowed()
{
    static Borrowed state;
    return state;
}

/// Whether the scene manager is still one of the renderer's (a reset of the program may have destroyed it).
bool alive(Ogre::SceneManager* sceneManager)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root)
        return false;
    for (const auto& entry : root->getSceneManagers())
        if (entry.second == sceneManager)
            return true;
    return false;
}

/// Takes the off-screen camera's node out of each scene graph it was put into: the camera and its node stay
/// for the next computation, outside what anyone walks.
void takeCameraNodesOut()
{
    for (Ogre::SceneManager* sceneManager : borrowed().cameraNodes) {
        if (!alive(sceneManager) || !sceneManager->hasSceneNode(offscreen::CAMERA_NODE))
            continue;
        Ogre::SceneNode* node = sceneManager->getSceneNode(offscreen::CAMERA_NODE);
        if (Ogre::Node* parent = node->getParent())
            parent->removeChild(node);
    }
    borrowed().cameraNodes.clear();
}

bool hasTechniqueOfScheme(const Ogre::Material& material, const std::string& scheme)
{
    for (const Ogre::Technique* technique : material.getTechniques())
        if (technique->getSchemeName() == scheme)
            return true;
    return false;
}

void fillPass(Ogre::Pass& pass, SchemeVariant variant, bool firstTechniqueTransparent)
{
    switch (variant) {
    case SchemeVariant::Null:
        pass.setDepthFunction(Ogre::CMPF_ALWAYS_FAIL);
        pass.setLightingEnabled(false);
        break;
    case SchemeVariant::NullNoDepthWrite:
        pass.setDepthWriteEnabled(false);
        pass.setDepthFunction(Ogre::CMPF_ALWAYS_FAIL);
        break;
    case SchemeVariant::Blue:
        pass.setDepthWriteEnabled(false);
        if (firstTechniqueTransparent) {
            pass.setDepthFunction(Ogre::CMPF_ALWAYS_FAIL);
            break;
        }
        pass.setSceneBlending(Ogre::SBT_ADD);
        pass.setDepthFunction(Ogre::CMPF_LESS_EQUAL);
        pass.setAmbient(0, 1, 1);
        pass.setDiffuse(0, 1, 1, 0.2f);
        pass.setSpecular(0, 1, 1, 0.2f);
        pass.setSelfIllumination(0, 1, 1);
        pass.setLightingEnabled(true);
        pass.setShadingMode(Ogre::SO_FLAT);
        pass.setCullingMode(Ogre::CULL_NONE);
        break;
    }
}

} // namespace

void addSchemeTechniques(SchemeVariant variant)
{
    const std::string scheme =
        variant == SchemeVariant::Blue ? offscreen::BLUE_SCHEME : offscreen::NULL_SCHEME;
    auto resources = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (resources.hasMoreElements()) {
        Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(resources.getNext());
        if (hasTechniqueOfScheme(*material, scheme))
            continue;
        const auto& techniques = material->getTechniques();
        const bool transparent = !techniques.empty() && techniques.front()->isTransparent();
        Ogre::Technique* technique = material->createTechnique();
        technique->setSchemeName(scheme);
        fillPass(*technique->createPass(), variant, transparent);
        borrowed().techniques.push_back({material->getHandle(), technique});
        if (material->isLoaded())
            material->compile(); // a loaded material draws only with the techniques it compiled
    }
}

void removeSchemeTechniques()
{
    std::vector<AddedTechnique> added;
    added.swap(borrowed().techniques);
    auto* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!materials)
        return;
    std::vector<Ogre::MaterialPtr> changed;
    for (const AddedTechnique& entry : added) {
        Ogre::MaterialPtr material =
            Ogre::static_pointer_cast<Ogre::Material>(materials->getByHandle(entry.material));
        if (!material)
            continue;
        const auto& techniques = material->getTechniques();
        const auto found = std::find(techniques.begin(), techniques.end(), entry.technique);
        if (found == techniques.end())
            continue;
        material->removeTechnique(static_cast<unsigned short>(found - techniques.begin()));
        if (std::find(changed.begin(), changed.end(), material) == changed.end())
            changed.push_back(material);
    }
    for (const Ogre::MaterialPtr& material : changed)
        if (material->isLoaded())
            material->compile(); // as it was compiled before the techniques came
}

int liveMeasures()
{
    return borrowed().measures;
}

void loadOffScreenMaterials()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceGroupExists(offscreen::MEDIA_GROUP) &&
        !groups.isResourceGroupInitialised(offscreen::MEDIA_GROUP))
        groups.initialiseResourceGroup(offscreen::MEDIA_GROUP);
}

Ogre::Camera* offScreenCamera(Ogre::SceneManager* sceneManager)
{
    Ogre::Camera* camera = sceneManager->hasCamera(offscreen::CAMERA)
                               ? sceneManager->getCamera(offscreen::CAMERA)
                               : sceneManager->createCamera(offscreen::CAMERA);
    if (!camera->getParentSceneNode()) {
        // A new camera, or one whose node a cleared scene took away; a node of that name that a reset left
        // behind is taken again rather than made twice.
        Ogre::SceneNode* node = sceneManager->hasSceneNode(offscreen::CAMERA_NODE)
                                    ? sceneManager->getSceneNode(offscreen::CAMERA_NODE)
                                    : sceneManager->createSceneNode(offscreen::CAMERA_NODE);
        node->attachObject(camera);
    }
    // The node is posed in world terms, which takes a place in the graph; it leaves the graph again with the
    // last measure.
    Ogre::SceneNode* node = camera->getParentSceneNode();
    if (!node->getParent())
        sceneManager->getRootSceneNode()->addChild(node);
    borrowed().cameraNodes.insert(sceneManager);
    cameraNode(camera); // the vertical yaw axis, as every posed camera has it
    return camera;
}

RenderSurface renderSurface(const std::string& name, int width, int height, Ogre::PixelFormat format,
                            Ogre::Camera* camera)
{
    auto& textures = Ogre::TextureManager::getSingleton();
    RenderSurface surface;
    Ogre::TexturePtr texture = textures.getByName(name, Ogre::RGN_DEFAULT);
    if (texture) {
        surface.target = texture->getBuffer()->getRenderTarget();
        // The camera the viewport showed may have gone with a scene reset: it shows the current one.
        surface.viewport = surface.target->getNumViewports() ? surface.target->getViewport(0)
                                                             : surface.target->addViewport(camera);
        surface.viewport->setCamera(camera);
        std::cout << "Restored old texture: " << name << std::endl;
    } else {
        texture = textures.createManual(name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, width, height, 1, 0,
                                        format, Ogre::TU_RENDERTARGET);
        surface.target = texture->getBuffer()->getRenderTarget();
        surface.target->setAutoUpdated(false);
        surface.viewport = surface.target->addViewport(camera);
        surface.viewport->setClearEveryFrame(true);
        surface.viewport->setBackgroundColour(Ogre::ColourValue::Black);
        surface.viewport->setSkiesEnabled(false);
        surface.viewport->setShadowsEnabled(false);
        // Overlays would draw over the targets and be counted as theirs.
        surface.viewport->setOverlaysEnabled(false);
        std::cout << "Created new texture: " << name << std::endl;
    }
    surface.image =
        std::make_unique<Ogre::Image>(texture->getFormat(), texture->getWidth(), texture->getHeight());
    return surface;
}

} // namespace scopelet

ZOVPASoftConstraintEvaluator::ZOVPASoftConstraintEvaluator()
{
    ++scopelet::borrowed().measures;
}

ZOVPASoftConstraintEvaluator::~ZOVPASoftConstraintEvaluator()
{
    std::cout << "Cleaning up." << std::endl;
    // The last measure puts back what the measures changed to render: nothing of theirs stays in the
    // materials an export reads, nor in the scene graph it walks.
    if (--scopelet::borrowed().measures == 0) {
        scopelet::removeSchemeTechniques();
        scopelet::takeCameraNodesOut();
    }
}

ZOVPASoftConstraintEvaluator::Rendering::~Rendering()
{
    giveBack();
}

void ZOVPASoftConstraintEvaluator::Rendering::take(Ogre::Entity* entity)
{
    measure.saveAndHide(entity);
    taken.push_back(entity);
}

void ZOVPASoftConstraintEvaluator::Rendering::giveBack()
{
    for (Ogre::Entity* entity : taken)
        measure.restore(entity);
    taken.clear();
}

void ZOVPASoftConstraintEvaluator::setUp(Ogre::SceneManager* sceneManager, int width, int height)
{
    // Before the scheme: the measures' own materials carry their scheme techniques and get none added.
    scopelet::loadOffScreenMaterials();
    setupRenderTarget(sceneManager, width, height);
    setupMaterialScheme();
}

void ZOVPASoftConstraintEvaluator::adopt(scopelet::RenderSurface surface)
{
    renderTexture = surface.target;
    viewport = surface.viewport;
    image = std::move(surface.image);
}

void ZOVPASoftConstraintEvaluator::saveAndHide(Ogre::Entity* entity)
{
    for (Ogre::SubEntity* sub : entity->getSubEntities())
        savedMaterials[sub] = sub->getMaterial();
    Ogre::SceneNode* node = entity->getParentSceneNode();
    if (node && node->getShowBoundingBox()) {
        hiddenBoxes[entity] = true;
        node->showBoundingBox(false);
    } else {
        // A box hidden since an earlier rendering stays hidden.
        hiddenBoxes.erase(entity);
    }
}

void ZOVPASoftConstraintEvaluator::setOffScreenMaterial(Ogre::Entity* entity, const std::string& material)
{
    entity->setMaterialName(material, Ogre::RGN_AUTODETECT);
}

void ZOVPASoftConstraintEvaluator::restore(Ogre::Entity* entity)
{
    for (Ogre::SubEntity* sub : entity->getSubEntities()) {
        const auto saved = savedMaterials.find(sub);
        if (saved != savedMaterials.end()) {
            sub->setMaterial(saved->second);
            savedMaterials.erase(saved);
        }
    }
    Ogre::SceneNode* node = entity->getParentSceneNode();
    if (node && hiddenBoxes.count(entity))
        node->showBoundingBox(true);
}

void ZOVPASoftConstraintEvaluator::follow(ZOVCamera* evaluated)
{
    const Ogre::Camera* source = evaluated->camera;
    Ogre::SceneNode* node = scopelet::cameraNode(camera);
    node->_setDerivedPosition(scopelet::cameraPosition(source));
    node->_setDerivedOrientation(scopelet::cameraOrientation(source));
    camera->setProjectionType(Ogre::PT_PERSPECTIVE);
    camera->setAspectRatio(source->getAspectRatio());
    camera->setFOVy(source->getFOVy());
    camera->setNearClipDistance(source->getNearClipDistance());
    camera->setFarClipDistance(source->getFarClipDistance());
}

void ZOVPASoftConstraintEvaluator::render(Ogre::RenderTarget* target, Ogre::Viewport* viewport,
                                          const char* scheme)
{
    viewport->setMaterialScheme(scheme);
    target->update();
}

scopelet::PixelImage ZOVPASoftConstraintEvaluator::readPixels()
{
    renderTexture->copyContentsToMemory(Ogre::Box(0, 0, image->getWidth(), image->getHeight()),
                                        image->getPixelBox(), Ogre::RenderTarget::FB_AUTO);
    return scopelet::pixelsOf(*image);
}

scopelet::PixelImage ZOVPASoftConstraintEvaluator::renderAlone(ZOVCamera* evaluated, Ogre::Entity* entity,
                                                               const std::string& material,
                                                               const char* scheme)
{
    Rendering rendering(*this);
    rendering.take(entity);
    setOffScreenMaterial(entity, material);
    follow(evaluated);
    render(renderTexture, viewport, scheme);
    rendering.giveBack();
    return readPixels();
}

void ZOVPAColorEvaluator::setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height)
{
    camera = scopelet::offScreenCamera(sceneManager);
    adopt(scopelet::renderSurface(scopelet::offscreen::COLOR_TARGET, width, height, Ogre::PF_R8G8B8, camera));
}

void ZOVPADepthEvaluator::setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height)
{
    camera = scopelet::offScreenCamera(sceneManager);
    adopt(scopelet::renderSurface(scopelet::offscreen::DEPTH_TARGET, width, height, Ogre::PF_L16, camera));
}

void ZOVPALuminanceEvaluator::setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height)
{
    camera = scopelet::offScreenCamera(sceneManager);
    adopt(scopelet::renderSurface(scopelet::offscreen::LUMINANCE_TARGET, width, height, Ogre::PF_L8, camera));
}

void ZOVPAColorEvaluator::setupMaterialScheme()
{
    scopelet::addSchemeTechniques(scopelet::SchemeVariant::Null);
    scopelet::addSchemeTechniques(scopelet::SchemeVariant::NullNoDepthWrite);
}

void ZOVPADepthEvaluator::setupMaterialScheme()
{
    scopelet::addSchemeTechniques(scopelet::SchemeVariant::Null);
}

void ZOVPALuminanceEvaluator::setupMaterialScheme()
{
    scopelet::addSchemeTechniques(scopelet::SchemeVariant::Null);
}
