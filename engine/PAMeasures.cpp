#include "PAMeasures.h"

#include "CameraPose.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

using scopelet::offscreen::NULL_SCHEME;

namespace {

Ogre::Entity* firstEntity(const std::vector<ZOVTarget*>* targets)
{
    return (*targets)[0]->getOgreEntity();
}

Ogre::Entity* secondEntity(const std::vector<ZOVTarget*>* targets)
{
    return (*targets)[1]->getOgreEntity();
}

/// The pixels of a width x height image, widened by one on each side, that hold the world box as the camera
/// sees it (right and bottom excluded). False when part of the box lies behind the camera's near plane.
bool screenRectangle(const Ogre::Camera* camera, const Ogre::AxisAlignedBox& box, unsigned int width,
                     unsigned int height, Ogre::Rect& pixels)
{
    if (box.isNull() || box.isInfinite())
        return false;
    const Ogre::Affine3& view = camera->getViewMatrix();
    const Ogre::Matrix4& projection = camera->getProjectionMatrix();
    Ogre::Real minX = 1;
    Ogre::Real maxX = -1;
    Ogre::Real minY = 1;
    Ogre::Real maxY = -1;
    for (const Ogre::Vector3& corner : box.getAllCorners()) {
        const Ogre::Vector3 eye = view * corner;
        if (eye.z > -camera->getNearClipDistance())
            return false;
        const Ogre::Vector3 device = projection * eye; // divided by w
        minX = std::min(minX, device.x);
        maxX = std::max(maxX, device.x);
        minY = std::min(minY, device.y);
        maxY = std::max(maxY, device.y);
    }
    const auto column = [&](Ogre::Real x) { return (x + 1) / 2 * static_cast<Ogre::Real>(width); };
    const auto row = [&](Ogre::Real y) { return (1 - y) / 2 * static_cast<Ogre::Real>(height); };
    const auto clamp = [](Ogre::Real value, unsigned int limit) {
        return static_cast<long>(std::min<Ogre::Real>(std::max<Ogre::Real>(value, 0), limit));
    };
    pixels = Ogre::Rect(clamp(std::floor(column(minX)) - 1, width), clamp(std::floor(row(maxY)) - 1, height),
                        clamp(std::ceil(column(maxX)) + 1, width), clamp(std::ceil(row(minY)) + 1, height));
    return pixels.left < pixels.right && pixels.top < pixels.bottom;
}

/// Keeps the rendering of a scene manager inside a rectangle of pixels while it lives. The scissor only
/// discards fragments: every pixel inside comes out as it would without it.
class Scissor : public Ogre::RenderQueueListener
{
public:
    Scissor(Ogre::SceneManager* sceneManager, const Ogre::Rect& pixels)
        : sceneManager(sceneManager), pixels(pixels)
    {
        sceneManager->addRenderQueueListener(this);
    }
    ~Scissor() override { sceneManager->removeRenderQueueListener(this); }
    Scissor(const Scissor&) = delete;
    Scissor& operator=(const Scissor&) = delete;

    // Set for every queue group, after the viewport has set its own scissor box and cleared the whole image.
    void renderQueueStarted(Ogre::uint8, const Ogre::String&, bool&) override
    {
        sceneManager->getDestinationRenderSystem()->setScissorTest(true, pixels);
    }
    void renderQueueEnded(Ogre::uint8, const Ogre::String&, bool&) override
    {
        sceneManager->getDestinationRenderSystem()->setScissorTest(false);
    }

private:
    Ogre::SceneManager* sceneManager;
    Ogre::Rect pixels;
};

/// Entities hidden while it lives, each shown again as it was.
class HiddenWhileAlive
{
public:
    explicit HiddenWhileAlive(std::vector<Ogre::Entity*> entities) : entities(std::move(entities))
    {
        for (Ogre::Entity* entity : this->entities) {
            wasVisible.push_back(entity->getVisible());
            entity->setVisible(false);
        }
    }
    ~HiddenWhileAlive()
    {
        for (std::size_t i = 0; i < entities.size(); ++i)
            entities[i]->setVisible(wasVisible[i]);
    }
    HiddenWhileAlive(const HiddenWhileAlive&) = delete;
    HiddenWhileAlive& operator=(const HiddenWhileAlive&) = delete;

private:
    std::vector<Ogre::Entity*> entities;
    std::vector<bool> wasVisible;
};

/// The view volume of a camera as a closed solid in the scene while it lives, named "Frustum" and drawn in
/// "ZOV_OSR_InViewVolume_Frustum": however the measure ends, it leaves the scene with its node.
class ViewVolume
{
public:
    ViewVolume(Ogre::SceneManager* sceneManager, const Ogre::Frustum::Corners& corners)
        : sceneManager(sceneManager)
    {
        volume = sceneManager->createManualObject("Frustum");
        try {
            volume->begin("ZOV_OSR_InViewVolume_Frustum", Ogre::RenderOperation::OT_TRIANGLE_LIST,
                          Ogre::RGN_AUTODETECT);
            for (const Ogre::Vector3& corner : corners)
                volume->position(corner);
            static const Ogre::uint32 triangles[] = {0, 1, 2, 2, 3, 0, 0, 3, 4, 4, 3, 7, 1, 5, 2, 2, 5, 6,
                                                     4, 5, 0, 5, 1, 0, 3, 2, 6, 6, 7, 3, 4, 5, 6, 6, 4, 7};
            for (Ogre::uint32 index : triangles)
                volume->index(index);
            volume->end();
            node = sceneManager->getRootSceneNode()->createChildSceneNode();
            node->attachObject(volume);
        } catch (...) {
            sceneManager->destroyManualObject(volume);
            throw;
        }
    }
    ~ViewVolume()
    {
        node->detachAllObjects();
        sceneManager->destroyManualObject(volume);
        sceneManager->destroySceneNode(node);
    }
    ViewVolume(const ViewVolume&) = delete;
    ViewVolume& operator=(const ViewVolume&) = delete;

private:
    Ogre::SceneManager* sceneManager;
    Ogre::ManualObject* volume = nullptr;
    Ogre::SceneNode* node = nullptr;
};

} // namespace

// ---- InViewVolume

PAInViewVolumeEvaluator::PAInViewVolumeEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
    : sceneManager(sceneManager)
{
    setUp(sceneManager, width, height);
}

void PAInViewVolumeEvaluator::setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height)
{
    ZOVPAColorEvaluator::setupRenderTarget(sceneManager, width, height);
    adopt(scopelet::renderSurface(scopelet::offscreen::COLOR_CUBE_TARGET, width, width, Ogre::PF_R8G8B8,
                                  camera));
}

float PAInViewVolumeEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    Ogre::Entity* target = firstEntity(targets);
    Rendering rendering(*this);
    rendering.take(target);

    // The evaluated camera's view volume as a closed solid, drawn where the target lies inside it.
    const ViewVolume volume(sceneManager, evaluated->camera->getWorldSpaceCorners());

    setOffScreenMaterial(target, "ZOV_OSR_InViewVolume");
    follow(evaluated);
    // The views must hold the whole view volume, whose far side lies on the evaluated camera's far plane:
    // with the same far plane the volume's far side is clipped in the view ahead, and no target is ever
    // inside. The near plane at half the evaluated camera's keeps the volume's near side in every view (no
    // point of it is nearer than 0.57 times that distance along any view's axis) while leaving the depth
    // buffer enough precision to tell the target from the far side at realistic distances (with a near plane
    // at 0.00001 a target 250 units away already reads as level with a far side at 1000).
    camera->setNearClipDistance(evaluated->camera->getNearClipDistance() * 0.5f);
    camera->setFarClipDistance(0); // none
    camera->setAspectRatio(1.0f);
    camera->setFOVy(Ogre::Degree(90));

    scopelet::InViewCounts counts;
    const Ogre::AxisAlignedBox targetBox = target->getWorldBoundingBox(true);
    auto look = [&] {
        // A view that cannot hold any of the target's box would add nothing to the counts.
        if (!camera->isVisible(targetBox))
            return;
        render(renderTexture, viewport, NULL_SCHEME);
        scopelet::countInView(readPixels(), counts);
    };
    // Six views of 90 degrees make a cube around the camera: ahead, then three quarter turns about the up
    // axis, then (back ahead) up and down.
    Ogre::SceneNode* node = scopelet::cameraNode(camera);
    const Ogre::Vector3 up = camera->getDerivedUp();
    look();
    for (int turn = 0; turn < 3; ++turn) {
        node->rotate(up, Ogre::Degree(-90), Ogre::Node::TS_WORLD);
        look();
    }
    node->rotate(up, Ogre::Degree(-90), Ogre::Node::TS_WORLD);
    node->rotate(camera->getDerivedRight(), Ogre::Degree(90), Ogre::Node::TS_WORLD);
    look();
    node->rotate(camera->getDerivedRight(), Ogre::Degree(-180), Ogre::Node::TS_WORLD);
    look();

    return scopelet::inViewShare(counts);
}

// ---- DistanceToCamera

PADistanceEvaluator::PADistanceEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
{
    setUp(sceneManager, width, height);
}

float PADistanceEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    const float distance =
        scopelet::scanDistance(renderAlone(evaluated, firstEntity(targets), "ZOV_OSR_Distance", NULL_SCHEME));
    if (distance >= 0.0f)
        std::cout << "Distance: " << distance << '\n';
    return distance;
}

// ---- Size, Width, Height, Framing: the target fully lit in the luminance texture

PASizeEvaluator::PASizeEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
{
    setUp(sceneManager, width, height);
}

float PASizeEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    return scopelet::scanSize(renderAlone(evaluated, firstEntity(targets), "ZOV_OSR_Size", NULL_SCHEME));
}

PAWidthEvaluator::PAWidthEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
{
    setUp(sceneManager, width, height);
}

float PAWidthEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    return scopelet::scanWidth(renderAlone(evaluated, firstEntity(targets), "ZOV_OSR_Size", NULL_SCHEME));
}

PAHeightEvaluator::PAHeightEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
{
    setUp(sceneManager, width, height);
}

float PAHeightEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    return scopelet::scanHeight(renderAlone(evaluated, firstEntity(targets), "ZOV_OSR_Size", NULL_SCHEME));
}

PAFramingEvaluator::PAFramingEvaluator(Ogre::SceneManager* sceneManager, int width, int height, float ux,
                                       float uy, float lx, float ly)
    : ux(ux), uy(uy), lx(lx), ly(ly)
{
    setUp(sceneManager, width, height);
}

float PAFramingEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    return scopelet::scanFraming(renderAlone(evaluated, firstEntity(targets), "ZOV_OSR_Size", NULL_SCHEME),
                                 ux, uy, lx, ly);
}

// ---- Occlusion

PAOcclusionEvaluator::PAOcclusionEvaluator(Ogre::SceneManager* sceneManager, int width, int height)
{
    setUp(sceneManager, width, height);
}

void PAOcclusionEvaluator::setupMaterialScheme()
{
    scopelet::addSchemeTechniques(scopelet::SchemeVariant::Blue);
}

float PAOcclusionEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    Ogre::Entity* target = firstEntity(targets);
    Rendering rendering(*this);
    rendering.take(target);
    setOffScreenMaterial(target, "ZOV_OSR_Occlusion");
    follow(evaluated);
    // Under the blue scheme every opaque object in view is drawn, blended, and only where it covers the
    // target does it count: a scissor round the target's box spares filling the rest of the image. The other
    // parts of the target's object are left out: in front of the target they are the object seen.
    {
        const HiddenWhileAlive otherParts(scopelet::otherParts(*target));
        std::optional<Scissor> scissor;
        Ogre::Rect pixels;
        if (screenRectangle(camera, target->getWorldBoundingBox(true), image->getWidth(), image->getHeight(),
                            pixels))
            scissor.emplace(camera->getSceneManager(), pixels);
        render(renderTexture, viewport, scopelet::offscreen::BLUE_SCHEME);
    }
    rendering.giveBack();
    return scopelet::scanOcclusion(readPixels());
}

// ---- ScreenSeparation

PAScreenSeparationEvaluator::PAScreenSeparationEvaluator(Ogre::SceneManager* sceneManager, int width,
                                                         int height)
    : sceneManager(sceneManager)
{
    setUp(sceneManager, width, height);
}

void PAScreenSeparationEvaluator::setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height)
{
    ZOVPAColorEvaluator::setupRenderTarget(sceneManager, width, height);
    scopelet::RenderSurface passZero = scopelet::renderSurface(scopelet::offscreen::COLOR_PASS_ZERO_TARGET,
                                                               width, height, Ogre::PF_R8G8B8, camera);
    passZeroTexture = passZero.target;
    passZeroViewport = passZero.viewport;
}

float PAScreenSeparationEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    Ogre::Entity* first = firstEntity(targets);
    Ogre::Entity* second = secondEntity(targets);
    Rendering rendering(*this);
    rendering.take(first);
    rendering.take(second);
    follow(evaluated);

    setOffScreenMaterial(first, "ZOV_OSR_ScreenSeparationFirstPassZero");
    setOffScreenMaterial(second, "ZOV_OSR_ScreenSeparationSecondPassZero");
    render(passZeroTexture, passZeroViewport, NULL_SCHEME);

    setOffScreenMaterial(first, "ZOV_OSR_ScreenSeparationFirst");
    setOffScreenMaterial(second, "ZOV_OSR_ScreenSeparationSecond");
    render(renderTexture, viewport, NULL_SCHEME);

    rendering.giveBack();
    return scopelet::scanScreenSeparation(readPixels());
}

// ---- RelativeSpatialLocation

PARelativeSpatialLocationEvaluator::PARelativeSpatialLocationEvaluator(Ogre::SceneManager* sceneManager,
                                                                       int width, int height,
                                                                       RelativeSpatialDescriptor descriptor)
    : sceneManager(sceneManager), descriptor(descriptor)
{
    setUp(sceneManager, width, height);
}

float PARelativeSpatialLocationEvaluator::evaluate(ZOVCamera* evaluated, std::vector<ZOVTarget*>* targets)
{
    ZOVTarget* firstTarget = (*targets)[0];
    ZOVTarget* secondTarget = (*targets)[1];
    Ogre::Entity* first = firstTarget->getOgreEntity();
    Ogre::Entity* second = secondTarget->getOgreEntity();
    Rendering rendering(*this);
    rendering.take(first);
    rendering.take(second);
    follow(evaluated);

    const char* firstMaterial = "ZOV_OSR_RelativeHorizontalFirst";
    const char* secondMaterial = "ZOV_OSR_RelativeHorizontalSecond";
    if (descriptor == RSD_ABOVE || descriptor == RSD_BELOW) {
        firstMaterial = "ZOV_OSR_RelativeVerticalFirst";
        secondMaterial = "ZOV_OSR_RelativeVerticalSecond";
    } else if (descriptor == RSD_FRONT || descriptor == RSD_BEHIND) {
        firstMaterial = "ZOV_OSR_RelativeDepthFirst";
        secondMaterial = "ZOV_OSR_RelativeDepthSecond";
        // An orthographic view of the pair from the camera's place, its depth range just holding both.
        const Ogre::Sphere s1 = firstTarget->getBoundingSphere();
        const Ogre::Sphere s2 = secondTarget->getBoundingSphere();
        const Ogre::Vector3 p = scopelet::cameraPosition(camera);
        const float windowHeight = s1.getCenter().distance(s2.getCenter()) + s1.getRadius() + s2.getRadius();
        const float nearClip = std::max(0.0001f, std::min(p.distance(s1.getCenter()) - s1.getRadius(),
                                                          p.distance(s2.getCenter()) - s2.getRadius()));
        const float farClip = std::max(p.distance(s1.getCenter()) + s1.getRadius(),
                                       p.distance(s2.getCenter()) + s2.getRadius());
        camera->setNearClipDistance(nearClip);
        camera->setFarClipDistance(farClip);
        scopelet::poseCamera(camera, p, (s1.getCenter() + s2.getCenter()) / 2, Ogre::Radian(0),
                             camera->getFOVy());
        camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        camera->setOrthoWindowHeight(windowHeight);
    }
    setOffScreenMaterial(first, firstMaterial);
    setOffScreenMaterial(second, secondMaterial);
    render(renderTexture, viewport, NULL_SCHEME);
    rendering.giveBack();
    const bool mirrored = descriptor == RSD_RIGHT || descriptor == RSD_BELOW || descriptor == RSD_BEHIND;
    const float share = scopelet::scanRelativeLocation(readPixels(), mirrored);
    camera->setProjectionType(Ogre::PT_PERSPECTIVE);
    return share;
}
