#include "Cameras.h"

#include "CameraPose.h"
#include "DescriptionPanel.h"
#include "MgrIntersectionTest.h"
#include "OffScreenNames.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreRay.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>

using qem::hasInset;
using qem::runtime;

namespace {

/// The z-orders of the map inset's viewport and of the viewport that draws the overlays above it.
constexpr int kInsetZOrder = 1;
constexpr int kOverlayZOrder = 2;

const std::string kFirstPersonCamera = "QEM First Person Camera";
const std::string kMapCamera = "QEM Map Camera";
const std::string kCameraAnimation = "CameraAnimation";
constexpr float kMinMapHeight = 0.1f;

/// Looking straight down (-Y), with screen-up toward -Z.
const Ogre::Quaternion kLookDown(Ogre::Degree(-90), Ogre::Vector3::UNIT_X);

Ogre::Camera* getOrCreateCamera(Ogre::SceneManager* sm, const std::string& name)
{
    return sm->hasCamera(name) ? sm->getCamera(name) : sm->createCamera(name);
}

void attachTo(Ogre::MovableObject* object, Ogre::SceneNode* node)
{
    if (object->getParentSceneNode() == node)
        return;
    if (object->isAttached())
        object->detachFromParent();
    node->attachObject(object);
}

/// The scene's own cameras are those a loaded scene brought; the program's names all contain "QEM", and the
/// camera engine's off-screen camera must survive a scene reset.
bool isSceneCamera(const std::string& name)
{
    return !Ogre::StringUtil::match(name, "*QEM*", true) && name != scopelet::offscreen::CAMERA &&
           name != qem::kPreviewCamera;
}

/// Ends the camera move under way, if any, leaving the avatar where it is.
void endCameraAnimation()
{
    qem::RuntimeState& state = runtime();
    if (!state.view.cameraAnimation)
        return;
    if (state.sceneManager && state.sceneManager->hasAnimation(kCameraAnimation))
        state.sceneManager->destroyAnimation(kCameraAnimation);
    state.view.cameraAnimation = nullptr;
}

/// The view to `target`, at once or through the camera move, taking its field of view.
void goToView(const qem::ViewPose& target, bool atOnce)
{
    Ogre::Camera* firstPerson = runtime().view.firstPersonCamera;
    if (target.fovY != firstPerson->getFOVy()) {
        firstPerson->setFOVy(target.fovY);
        updateAspectRatio();
    }
    goToPose(target.pose.position, atOnce, target.pose.orientation);
}

} // namespace

namespace qem {

ViewPose currentView()
{
    return {{getAvatarPosition(), getViewOrientation()}, runtime().view.firstPersonCamera->getFOVy()};
}

ViewPose viewFrom(const Ogre::Camera* camera)
{
    return {{camera->getDerivedPosition(), camera->getDerivedOrientation()}, camera->getFOVy()};
}

void jumpToView(const ViewPose& view)
{
    goToView(view, true);
}

} // namespace qem

void createFirstPersonCamera()
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    Ogre::SceneManager* sm = state.sceneManager;

    Ogre::Camera* camera = getOrCreateCamera(sm, kFirstPersonCamera);
    camera->setNearClipDistance(0.1f);

    Ogre::Light* light = sm->hasLight("Headlight") ? sm->getLight("Headlight") : sm->createLight("Headlight");
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 1));
    light->setSpecularColour(Ogre::ColourValue(1, 1, 1, 1));

    // A light on a node shines along the node's -Z, as the camera looks.
    Ogre::SceneNode* avatar = qem::childSceneNode(sm, sm->getRootSceneNode(), "Avatar");
    attachTo(camera, avatar);
    attachTo(light, avatar);
    scopelet::cameraNode(camera); // fixes the yaw axis of the camera's node, the avatar
    avatar->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Node::TS_WORLD);

    Ogre::SceneNode* body = qem::childSceneNode(sm, avatar, "Avatar Translation");
    body->setOrientation(Ogre::Quaternion(Ogre::Radian(-1.57f), Ogre::Vector3::UNIT_X));
    body->setPosition(0.0f, -0.5f, 0.1f);
    body->detachAllObjects();
    Ogre::Entity* entity =
        sm->hasEntity("Avatar") ? sm->getEntity("Avatar") : sm->createEntity("Avatar", "avatar.mesh");
    attachTo(entity, body);

    light->setVisible(view.headlightOn);
    view.firstPersonCamera = camera;
    view.headlight = light;
    view.avatarNode = avatar;
}

void createMapCamera()
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    Ogre::SceneManager* sm = state.sceneManager;

    Ogre::Camera* camera = getOrCreateCamera(sm, kMapCamera);
    Ogre::SceneNode* node = qem::childSceneNode(sm, sm->getRootSceneNode(), "Map Camera Node");
    attachTo(camera, node);
    scopelet::cameraNode(camera);
    node->setPosition(0.0f, view.mapHeight, 0.0f);
    // Set whole: turning a node with a fixed vertical yaw axis to look along that axis is undefined.
    node->setOrientation(kLookDown);
    camera->setNearClipDistance(std::max(view.mapHeight - 3.0f, kMinMapHeight));

    view.mapCamera = camera;
    view.mapCameraNode = node;
}

void findViewportOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    runtime().view.viewportOverlay = overlays ? overlays->getByName("Core/ViewportOverlay") : nullptr;
}

void createMainViewport()
{
    qem::RuntimeState& state = runtime();
    Ogre::RenderWindow* window = state.renderWindow;
    Ogre::Viewport* viewport = window->hasViewportWithZOrder(0)
                                   ? window->getViewportByZOrder(0)
                                   : window->addViewport(state.view.firstPersonCamera, 0, 0, 0, 1, 1);
    viewport->setCamera(state.view.firstPersonCamera);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    viewport->setOverlaysEnabled(true);
}

void setViewMode(int mode)
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    view.viewMode = mode;
    // The map is kept above the avatar only while it is shown: bring it up to date whenever it appears, or it
    // would show where the visitor stood when it was last hidden.
    if (mode >= 1 && mode <= 3) {
        updateMapCamera();
        updateMapOrientation();
    }
    Ogre::RenderWindow* window = state.renderWindow;
    if (!window || window->getNumViewports() == 0 || mode < 0 || mode > 3)
        return;
    Ogre::Viewport* main = window->getViewport(0);

    if (!hasInset(mode)) {
        if (view.viewportOverlay)
            view.viewportOverlay->hide();
        while (window->getNumViewports() > 1)
            window->removeViewport(window->getViewport(window->getNumViewports() - 1)->getZOrder());
        main->setCamera(mode == 0 ? view.firstPersonCamera : view.mapCamera);
        main->setOverlaysEnabled(true);
        return;
    }

    if (view.viewportOverlay)
        view.viewportOverlay->show();
    Ogre::Camera* mainCamera = mode == 2 ? view.firstPersonCamera : view.mapCamera;
    Ogre::Camera* insetCamera = mode == 2 ? view.mapCamera : view.firstPersonCamera;
    main->setCamera(mainCamera);
    if (window->hasViewportWithZOrder(kInsetZOrder)) {
        window->getViewportByZOrder(kInsetZOrder)->setCamera(insetCamera);
    } else {
        const qem::InsetArea& area = view.inset;
        Ogre::Viewport* inset = window->addViewport(insetCamera, kInsetZOrder, float(area.left),
                                                    float(area.top), float(area.size), float(area.size));
        inset->setOverlaysEnabled(false);
        inset->setBackgroundColour(main->getBackgroundColour());
    }
    // Drawn with viewport 0, the overlays would lie under the inset, which covered the description panel's
    // lower right corner (its clicks still went to the panel) and the inset's own frame.
    if (!window->hasViewportWithZOrder(kOverlayZOrder)) {
        Ogre::Viewport* overlays = window->addViewport(mainCamera, kOverlayZOrder);
        overlays->setClearEveryFrame(false);
        overlays->setVisibilityMask(0);
        overlays->setSkiesEnabled(false);
        overlays->setShadowsEnabled(false);
    }
    window->getViewportByZOrder(kOverlayZOrder)->setCamera(mainCamera);
    window->getViewportByZOrder(kOverlayZOrder)->setOverlaysEnabled(true);
    main->setOverlaysEnabled(false);
}

void qem::setInsetArea(const InsetArea& area)
{
    RuntimeState& state = runtime();
    ViewState& view = state.view;
    view.inset = area;
    Ogre::RenderWindow* window = state.renderWindow;
    if (window && window->hasViewportWithZOrder(kInsetZOrder))
        window->getViewportByZOrder(kInsetZOrder)
            ->setDimensions(float(area.left), float(area.top), float(area.size), float(area.size));
    // The frame drawn around the inset goes with it.
    if (view.viewportOverlay)
        for (Ogre::OverlayContainer* frame : view.viewportOverlay->get2DElements()) {
            frame->setPosition(float(area.left), float(area.top));
            frame->setDimensions(float(area.size), float(area.size));
        }
}

void zoomMapOut()
{
    if (runtime().view.viewMode != 0)
        setMapHeight(runtime().view.mapHeight + 5.0f);
}

void zoomMapIn()
{
    if (runtime().view.viewMode != 0)
        setMapHeight(runtime().view.mapHeight - 5.0f);
}

void setMapHeight(float height)
{
    qem::ViewState& view = runtime().view;
    view.mapHeight = height > kMinMapHeight ? height : kMinMapHeight;
    if (view.mapCameraNode && view.avatarNode) {
        const Ogre::Vector3 at = view.mapCameraNode->getPosition();
        view.mapCameraNode->setPosition(at.x, view.avatarNode->getPosition().y + view.mapHeight, at.z);
    }
    updateMapCamera();
}

void updateMapCamera()
{
    qem::ViewState& view = runtime().view;
    if (view.viewMode == 0 || !view.mapCameraNode || !view.avatarNode)
        return;
    const Ogre::Vector3 eye = view.avatarNode->getPosition();
    const Ogre::Vector3 above(eye.x, eye.y + view.mapHeight, eye.z);
    view.mapCameraNode->setPosition(above);
    // A roof between the map camera and the eye would hide the visitor: the near plane then moves down to the
    // eye's height.
    const bool covered =
        MgrIntersectionTest::RayCheck(Ogre::Ray(above, Ogre::Vector3::NEGATIVE_UNIT_Y), view.mapHeight).hit;
    const float nearClip = covered && view.mapHeight > kMinMapHeight ? view.mapHeight : kMinMapHeight;
    view.mapCamera->setNearClipDistance(nearClip);
}

void updateMapOrientation()
{
    qem::ViewState& view = runtime().view;
    if (view.viewMode == 0 || view.northUp || !view.mapCameraNode || !view.avatarNode)
        return;
    // Turning the downward camera about its own viewing axis by the avatar's heading keeps the visitor's
    // forward direction at the top of the map.
    const Ogre::Radian yaw = view.avatarNode->getOrientation().getYaw();
    view.mapCameraNode->setOrientation(kLookDown * Ogre::Quaternion(yaw, Ogre::Vector3::UNIT_Z));
}

void qem::setNorthUp(bool northUp)
{
    qem::ViewState& view = runtime().view;
    view.northUp = northUp;
    if (!northUp)
        updateMapOrientation();
    else if (view.mapCameraNode)
        view.mapCameraNode->setOrientation(kLookDown *
                                           Ogre::Quaternion(Ogre::Radian(0), Ogre::Vector3::UNIT_Z));
}

void updateAspectRatio()
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    if (Ogre::RenderWindow* window = state.renderWindow) {
        view.windowWidth = float(window->getWidth());
        view.windowHeight = float(window->getHeight());
    }
    if (view.windowWidth <= 0.0f || view.windowHeight <= 0.0f)
        return; // a minimised window has no aspect ratio
    const float aspect = view.windowWidth / view.windowHeight;
    if (view.firstPersonCamera)
        view.firstPersonCamera->setAspectRatio(aspect);
    if (view.mapCamera)
        view.mapCamera->setAspectRatio(aspect);
    // A description panel sized relative to the window follows it.
    resizeDescriptionDisplay();
}

Ogre::Radian getHorizontalFov()
{
    const Ogre::Camera* camera = runtime().view.firstPersonCamera;
    return camera->getFOVy() * camera->getAspectRatio();
}

void toggleHeadlight()
{
    qem::ViewState& view = runtime().view;
    view.headlightOn = !view.headlightOn;
    if (view.headlight)
        view.headlight->setVisible(view.headlightOn);
}

void rotateView(float yawDegrees, float pitchDegrees)
{
    Ogre::SceneNode* avatar = runtime().view.avatarNode;
    avatar->yaw(Ogre::Degree(yawDegrees), Ogre::Node::TS_WORLD);
    avatar->pitch(Ogre::Degree(pitchDegrees), Ogre::Node::TS_LOCAL);
    updateMapOrientation();
}

void moveAvatar(const Ogre::Vector3& move)
{
    runtime().view.avatarNode->translate(move, Ogre::Node::TS_LOCAL);
    updateMapCamera();
}

void jumpToPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    goToPose(position, true, orientation);
}

void goToPose(const Ogre::Vector3& position, bool atOnce, const Ogre::Quaternion& orientation)
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    Ogre::SceneNode* avatar = view.avatarNode;
    if (atOnce) {
        // A move still under way would carry the view off again at the next frame.
        endCameraAnimation();
        if (avatar->getPosition() != position) {
            avatar->setPosition(position);
            updateMapCamera();
        }
        if (avatar->getOrientation() != orientation) {
            avatar->setOrientation(orientation);
            updateMapOrientation();
        }
        return;
    }

    Ogre::SceneManager* sm = state.sceneManager;
    Ogre::Animation* animation = nullptr;
    if (sm->hasAnimation(kCameraAnimation)) {
        animation = sm->getAnimation(kCameraAnimation);
        animation->destroyAllTracks();
    } else {
        animation = sm->createAnimation(kCameraAnimation, qem::kCameraAnimationLength);
        animation->setInterpolationMode(Ogre::Animation::IM_LINEAR);
    }
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(0, avatar);
    Ogre::TransformKeyFrame* from = track->createNodeKeyFrame(0.0f);
    from->setTranslate(avatar->getPosition());
    from->setRotation(avatar->getOrientation());
    Ogre::TransformKeyFrame* to = track->createNodeKeyFrame(qem::kCameraAnimationLength);
    to->setTranslate(position);
    to->setRotation(orientation);
    view.cameraAnimation = animation;
    view.cameraAnimationTime = 0.0f;
}

void goToCameraPose(Ogre::Camera* camera, bool atOnce)
{
    goToView(qem::viewFrom(camera), atOnce);
}

void goToCamera(const std::string& name, bool atOnce)
{
    Ogre::SceneManager* sm = runtime().sceneManager;
    if (sm && sm->hasCamera(name))
        goToCameraPose(sm->getCamera(name), atOnce);
}

void updateCameraAnimation(int milliseconds)
{
    qem::RuntimeState& state = runtime();
    qem::ViewState& view = state.view;
    Ogre::Animation* animation = view.cameraAnimation;
    if (!animation)
        return;
    view.cameraAnimationTime += float(milliseconds) / 1000.0f;
    const Ogre::NodeAnimationTrack* track = animation->getNodeTrack(0);
    Ogre::SceneNode* avatar = view.avatarNode;
    if (view.cameraAnimationTime < animation->getLength()) {
        // The keys hold whole poses, so the interpolated key is the pose itself, whatever the avatar's
        // initial state.
        Ogre::TransformKeyFrame pose(nullptr, 0.0f);
        track->getInterpolatedKeyFrame(animation->_getTimeIndex(view.cameraAnimationTime), &pose);
        avatar->setPosition(pose.getTranslate());
        avatar->setOrientation(pose.getRotation());
        return;
    }
    const Ogre::TransformKeyFrame* last = track->getNodeKeyFrame(track->getNumKeyFrames() - 1);
    avatar->setPosition(last->getTranslate());
    avatar->setOrientation(last->getRotation());
    endCameraAnimation();
    updateMapOrientation();
}

std::vector<std::string> listCameras()
{
    std::vector<std::string> names;
    if (Ogre::SceneManager* sm = runtime().sceneManager)
        for (const auto& [name, camera] : sm->getCameras())
            if (isSceneCamera(name))
                names.push_back(name);
    return names;
}

void removeForeignCameras()
{
    qem::RuntimeState& state = runtime();
    if (!state.renderWindow || !state.sceneManager)
        return;
    Ogre::SceneManager* sm = state.sceneManager;
    for (const std::string& name : listCameras()) {
        Ogre::Camera* camera = sm->getCamera(name);
        Ogre::SceneNode* node = camera->getParentSceneNode();
        sm->destroyCamera(camera);
        // A camera that came without a node was given an unnamed one of its own (scopelet::cameraNode); it
        // goes with the camera, or every reset would leave one empty node per scene camera behind.
        if (node && node->getName().empty() && node->numAttachedObjects() == 0 && node->numChildren() == 0)
            sm->destroySceneNode(node);
    }
}

Ogre::Vector3 getAvatarPosition()
{
    return runtime().view.avatarNode->getPosition();
}

Ogre::Quaternion getViewOrientation()
{
    return runtime().view.firstPersonCamera->getDerivedOrientation();
}

void setAvatarTracking(bool enabled, Ogre::SceneNode* target)
{
    Ogre::SceneNode* avatar = runtime().view.avatarNode;
    if (enabled && target)
        avatar->setAutoTracking(true, target, Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::ZERO);
    else
        avatar->setAutoTracking(false);
}
