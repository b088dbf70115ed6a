#pragma once

// Cameras, view modes and the map. The visitor looks through the first-person camera, which rides with a
// headlight on the avatar node; a second camera looks straight down on the avatar and serves as the map.
// These functions work on the runtime state (RuntimeState.h) and its scene manager and render window; all run
// on the GUI thread. What the view shows at a point is in Picking.h, the window's picture in Screenshot.h,
// and the pose that frames a box in BoxFraming.h.

#include "InsetArea.h"
#include "Pose.h"

#include <OgreMath.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre

namespace qem {

/// Whether the view mode shows an inset.
inline bool hasInset(int viewMode)
{
    return viewMode == 2 || viewMode == 3;
}

/// Moves the inset (its viewport, when shown, and its frame) to `area`; the view's points map to it from
/// then on (Picking.h).
void setInsetArea(const InsetArea& area);

/// The length of an animated camera move, seconds.
constexpr float kCameraAnimationLength = 1.5f;

/// The camera through which the viewpoint computation renders its preview: the program's own, never one of
/// the scene's.
inline constexpr const char* kPreviewCamera = "Off-Screen Camera";

/// What the view shows from: a pose and a vertical field of view.
struct ViewPose
{
    Pose pose;
    Ogre::Radian fovY;
};

/// The view as it is now: the avatar's position, the first-person camera's world orientation and field of
/// view.
ViewPose currentView();
/// The view from a camera: its world pose and its field of view.
ViewPose viewFrom(const Ogre::Camera* camera);
/// The view to `view` at once, taking its field of view; a camera move under way ends where it is.
void jumpToView(const ViewPose& view);

} // namespace qem

// Set-up, once per scene, in this order. Each gets an object of its name when the scene manager has one.

/// The first-person camera, the headlight, the avatar node "Avatar" and the avatar's body ("Avatar
/// Translation" holding the entity "Avatar" of "avatar.mesh").
void createFirstPersonCamera();
/// The map camera on "Map Camera Node", the map height above the origin, looking straight down.
void createMapCamera();
/// Looks up the overlay "Core/ViewportOverlay" (none when the media lack it).
void findViewportOverlay();
/// Viewport 0 over the whole render window, showing the first-person camera on black, overlays on.
void createMainViewport();

/// 0 first person, 1 map, 2 first person with the map inset, 3 map with the first-person inset; a mode that
/// shows the map brings it above the avatar. Other values are stored and change nothing else; without a
/// render window no viewport changes. With the inset, the overlays (the description panel, the guidance, the
/// inset's frame) are drawn over it by a viewport of their own above it (z-order 2), which draws nothing of
/// the scene; viewport 0 then draws none.
void setViewMode(int mode);
/// Outside mode 0: the map camera 5 m higher or lower.
void zoomMapOut();
void zoomMapIn();
/// The map height (at least 0.1 m) and the map camera above the avatar.
void setMapHeight(float height);
/// Outside mode 0: the map camera above the avatar; its near plane at the eye's height when something lies
/// between them in the collision world.
void updateMapCamera();
/// Outside mode 0 and unless north is kept up: the map turns with the visitor's heading.
void updateMapOrientation();
namespace qem {
/// Keeps north at the top of the map (the map camera looks straight down, not turned about its axis), or lets
/// the map turn with the visitor's heading again.
void setNorthUp(bool northUp);
} // namespace qem
/// Reads the render window's size and gives both cameras its aspect ratio; a description panel sized
/// relative to the window follows it. The front ends call it whenever the window was resized, once the
/// render window has its new size: the player's window learns it from its window events, an embedded one is
/// told it (RenderWindow::resize), since asking the X server would give the parent's size before the toolkit
/// has applied it.
void updateAspectRatio();
/// The first-person camera's vertical field of view times its aspect ratio.
Ogre::Radian getHorizontalFov();
void toggleHeadlight();
/// Turns the view: yaw about the world's vertical axis, then pitch about the avatar's own horizontal axis.
void rotateView(float yawDegrees, float pitchDegrees);
/// Moves the avatar by a vector given in its own frame.
void moveAvatar(const Ogre::Vector3& move);

/// The view to a pose at once; a camera move under way ends where it is.
void jumpToPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
/// The view to a pose at once (a camera move under way ends where it is), or through the 1.5 s camera
/// animation (a running one restarts from the avatar's current pose).
void goToPose(const Ogre::Vector3& position, bool atOnce, const Ogre::Quaternion& orientation);
/// The view to a camera's pose, taking its vertical field of view.
void goToCameraPose(Ogre::Camera* camera, bool atOnce);
/// The view to the pose of the scene's camera of that name; nothing when there is none.
void goToCamera(const std::string& name, bool atOnce);
/// Advances a running camera move; called by each front end every frame. Exactly at the target once the
/// move's time reaches its length.
void updateCameraAnimation(int milliseconds);

/// The scene's own cameras, those that came with a loaded scene (names not matching "*QEM*", and neither the
/// engine's off-screen camera nor kPreviewCamera), in the scene manager's order.
std::vector<std::string> listCameras();
/// Destroys those cameras (with a render window and a scene manager only), each with its node when that is
/// the unnamed node made for the camera alone (holding nothing else and no child node).
void removeForeignCameras();

Ogre::Vector3 getAvatarPosition();
/// The first-person camera's world orientation.
Ogre::Quaternion getViewOrientation();
/// The avatar keeps looking at `target` (none, or false, stops it).
void setAvatarTracking(bool enabled, Ogre::SceneNode* target);
