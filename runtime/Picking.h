#pragma once

// What the view shows at a point, for picking items and stop markers in it: which camera, the ray through
// the point, and where a world point appears. Points of the view are fractions (0 to 1) of the render window,
// y growing downwards; in view modes 2 and 3 the inset shows the other camera (Cameras.h).

#include <OgreRay.h>
#include <OgreVector.h>

namespace Ogre {
class Camera;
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
