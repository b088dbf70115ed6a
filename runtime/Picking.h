#pragma once

// What the view shows at a point, for picking items and stop markers in it: which camera, the ray through
// the point, and where a world point appears. Points of the view are fractions (0 to 1) of the render window,
// y growing downwards; in view modes 2 and 3 the inset shows the other camera (Cameras.h).

#include <OgreRay.h>
#include <OgreVector.h>

#include <string>

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
} // namespace Ogre

/// The ray through a point of the view, from the camera shown there.
Ogre::Ray getViewRay(double x, double y);
/// Whether the map camera shows that point of the view.
bool isMapCameraAt(double x, double y);
/// Where a world point appears in the view through `camera`, as fractions clamped to 0..1 (in the inset when
/// that camera is the one the inset shows).
Ogre::Vector2 projectToViewport(const Ogre::Vector3& point, const Ogre::Camera* camera);

/// The map camera when `map` is set, else the first-person camera.
Ogre::Camera* getViewCamera(bool map);
/// Where the current pick was seen from: the map camera when it began in the map, else the avatar.
Ogre::Vector3 getPickEyePosition();

namespace qem {

/// The scene node of the nearest entity along a ray that hangs below a node named `parentName`: the entities
/// the ray meets (their bounding boxes), nearest first, each walked up from its node towards the root to the
/// first node whose parent has that name. Entities below no such node are passed over, and with
/// `visibleOnly` also invisible ones. None when no entity qualifies.
Ogre::SceneNode* pickNodeBelow(Ogre::SceneManager* sceneManager, const Ogre::Ray& ray,
                               const std::string& parentName, bool visibleOnly);

} // namespace qem
