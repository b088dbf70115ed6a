/*
 * Decides which camera shows each point of the view and maps points between the window and that
 * camera's viewport. isMapCameraAt picks the camera by view mode and inset, getViewRay turns a
 * window point into a ray through that camera, and projectToViewport goes the other way. All of
 * them read the shared view state of runtime(). pickNodeBelow casts a ray into the scene and
 * returns the hit's node just below a named parent.
 */
#include "Picking.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <OgreCamera.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>

#include <memory>

using qem::hasInset;
using qem::runtime;

namespace {

bool insideInset(double x, double y)
{
    return runtime().view.inset.contains(x, y);
}

} // namespace

bool isMapCameraAt(double x, double y)
{
    // Mode 1 shows the map everywhere, mode 2 only in the inset, mode 3 everywhere but the inset;
    // any other mode shows only the first-person camera.
    switch (runtime().view.viewMode) {
    case 1:
        return true;
    case 2:
        return insideInset(x, y);
    case 3:
        return !insideInset(x, y);
    default:
        return false;
    }
}

Ogre::Ray getViewRay(double x, double y)
{
    const qem::ViewState& view = runtime().view;
    Ogre::Camera* camera = isMapCameraAt(x, y) ? view.mapCamera : view.firstPersonCamera;
    // Inside the inset, the point is rescaled to fractions of the inset itself. For example, an
    // inset at left 0.7, top 0.7 and size 0.25 turns (0.8, 0.9) into (0.4, 0.8).
    if (hasInset(view.viewMode) && insideInset(x, y)) {
        x = (x - view.inset.left) / view.inset.size;
        y = (y - view.inset.top) / view.inset.size;
    }
    return camera->getCameraToViewportRay(float(x), float(y));
}

Ogre::Vector2 projectToViewport(const Ogre::Vector3& point, const Ogre::Camera* camera)
{
    const Ogre::Vector3 projected = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
    // Normalised device coordinates run from -1 to 1, with y upwards; a projected x of 0.5 becomes
    // 0.75, and y is flipped so that it grows downwards.
    Ogre::Vector2 fraction(Ogre::Math::Clamp(0.5f + 0.5f * projected.x, 0.0f, 1.0f),
                           Ogre::Math::Clamp(0.5f - 0.5f * projected.y, 0.0f, 1.0f));
    const qem::ViewState& view = runtime().view;
    const Ogre::Camera* insetCamera = view.viewMode == 2   ? view.mapCamera
                                      : view.viewMode == 3 ? view.firstPersonCamera
                                                           : nullptr;
    // Only the camera that the inset shows is squeezed into it. A fraction of 0.5 with size 0.25
    // and left 0.7 becomes 0.825.
    if (insetCamera && camera == insetCamera)
        fraction =
            fraction * float(view.inset.size) + Ogre::Vector2(float(view.inset.left), float(view.inset.top));
    return fraction;
}

Ogre::Camera* getViewCamera(bool map)
{
    const qem::ViewState& view = runtime().view;
    return map ? view.mapCamera : view.firstPersonCamera;
}

Ogre::Vector3 getPickEyePosition()
{
    const qem::RuntimeState& state = runtime();
    return state.editing.mapViewport ? state.view.mapCamera->getDerivedPosition() : getAvatarPosition();
}

namespace qem {

Ogre::SceneNode* pickNodeBelow(Ogre::SceneManager* sceneManager, const Ogre::Ray& ray,
                               const std::string& parentName, bool visibleOnly)
{
    if (!sceneManager)
        return nullptr;
    // The deleter hands the query back to its scene manager on every way out, including an
    // exception from execute.
    const auto destroy = [sceneManager](Ogre::RaySceneQuery* query) { sceneManager->destroyQuery(query); };
    std::unique_ptr<Ogre::RaySceneQuery, decltype(destroy)> query(sceneManager->createRayQuery(ray), destroy);
    query->setQueryTypeMask(Ogre::SceneManager::ENTITY_TYPE_MASK);
    query->setSortByDistance(true);
    for (const Ogre::RaySceneQueryResultEntry& hit : query->execute()) {
        const Ogre::MovableObject* object = hit.movable;
        if (!object || (visibleOnly && !object->isVisible()))
            continue;
        // The walk stops at the root, which has no parent; a hit that hangs below no node named
        // parentName falls through to the next, farther hit.
        for (Ogre::SceneNode* node = object->getParentSceneNode(); node && node->getParentSceneNode();
             node = node->getParentSceneNode()) {
            if (node->getParentSceneNode()->getName() == parentName)
                return node;
        }
    }
    return nullptr;
}

} // namespace qem
