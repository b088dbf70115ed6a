#pragma once

// The 3-D runtime state: everything the runtime's free functions share, in one struct owned in one place.
// There is one per process (one front end, one renderer, one scene). Members are grouped by the service
// that keeps them, each with its initial value. Pointers to renderer objects are not owned (the scene
// manager or the render window owns them); the few owned members say so.
//
// The process-wide viewer-mode flag is not here: the document model reads it, so it lives with the model
// (model/Process.h).

#include "EngineOwnership.h"
#include "ErrorReport.h"
#include "InsetArea.h"
#include "RendererConfig.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Animation;
class Camera;
class Light;
class Overlay;
class OverlayElement;
class RenderWindow;
class SceneManager;
class SceneNode;
} // namespace Ogre

class Listener;
class ListenerVisit;
// Types of the document model, the HTML panel layer and the camera engine; the state only points at them.
class BehaviorList;
class Env;
class Item;
class Items;
class Navi;
class NaviManager;
class Stop;
class StopDescription;
class StopInstance;
class Tour;
class Tours;
class ZovCore;

namespace qem {

/// Cameras, avatar, map and the view layout.
struct ViewState
{
    Ogre::Camera* firstPersonCamera = nullptr; ///< "QEM First Person Camera", on the avatar node
    Ogre::SceneNode* avatarNode = nullptr; ///< "Avatar": its position is the eye, its orientation the view
    Ogre::Light* headlight = nullptr;      ///< "Headlight", on the avatar node
    bool headlightOn = false;
    Ogre::Camera* mapCamera = nullptr;        ///< "QEM Map Camera", looking straight down
    Ogre::SceneNode* mapCameraNode = nullptr; ///< "Map Camera Node"
    float mapHeight = 15.0f;                  ///< metres above the eye; never below 0.1
    /// 0 first person, 1 map, 2 first person with the map inset, 3 map with the first-person inset.
    int viewMode = 0;
    bool northUp = false;                     ///< the map keeps north up instead of turning with the visitor
    Ogre::Overlay* viewportOverlay = nullptr; ///< "Core/ViewportOverlay", the inset's frame
    InsetArea inset;                          ///< where the inset lies while modes 2 and 3 show it
    float windowWidth = 1.0f;                 ///< the render window's size as last read, pixels
    float windowHeight = 1.0f;
    Ogre::Animation* cameraAnimation = nullptr; ///< "CameraAnimation" while a camera move runs
    float cameraAnimationTime = 0.0f;           ///< seconds since that move started
};

/// Navigation settings: metres, metres per second. A document's "navigation" element replaces them; they
/// are not reset between documents.
struct NavigationSettings
{
    float height = 1.7f; ///< eye height above the ground
    float radius = 0.3f; ///< the avatar capsule's radius
    float step = 0.4f;   ///< the largest height stepped up or down
    int speedLevel = 1;  ///< 0 slow, 1 normal, 2 fast
    float speed = 4.0f;  ///< the normal speed, whatever the level
    float friction = 0.25f;
    float restitution = 0.05f;
    float gravity = 0.98f; ///< fall distance per squared second of falling
    float slowSpeed = 0.33f * 4.0f;
    float fastSpeed = 6.0f * 4.0f;
    float currentSpeed = 4.0f;         ///< the speed of the current level
    float derivedSpeed = 0.45f * 4.0f; ///< 0.45 times the current speed, kept in step with it
};

/// Keys held down (set and cleared by the front ends' key handlers).
struct MovementFlags
{
    bool forward = false;  ///< W or Up
    bool backward = false; ///< S or Down
    bool a = false;
    bool d = false;
    bool left = false;
    bool right = false;
    bool pageUp = false;
    bool pageDown = false;
};

/// The pointer at a border of the view while a button is held (set by the front ends' mouse handlers).
struct BorderFlags
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

/// Walking and flying.
struct NavigationState
{
    NavigationSettings settings;
    int mode = 0;                             ///< 0 walk, 1 fly, 2 examine
    double fallClock = 0.0;                   ///< seconds spent falling; 0 on the ground
    Ogre::Vector3 move = Ogre::Vector3::ZERO; ///< the movement gathered since the last update
    /// The avatar capsule (owned): the settings' radius and a cylinder of height - 2 radius - step.
    std::unique_ptr<btCapsuleShape> capsule = std::make_unique<btCapsuleShape>(0.3f, 0.7f);
    MovementFlags keys;
    BorderFlags border;
};

/// The in-view HTML description panel.
struct DescriptionPanelState
{
    NaviManager* manager = nullptr; ///< made on viewport 0 at scene set-up
    Navi* panel = nullptr;          ///< "Display", made by the first description that needs it
    // The frame's elements in "Core/NaviOverlay".
    Ogre::OverlayElement* frame = nullptr;
    Ogre::OverlayElement* title = nullptr;
    Ogre::OverlayElement* veil = nullptr; ///< under a page whose background is transparent
    Ogre::OverlayElement* buttonBack = nullptr;
    Ogre::OverlayElement* buttonForward = nullptr;
    Ogre::OverlayElement* buttonMinimize = nullptr;
    Ogre::OverlayElement* buttonMaximize = nullptr;
    int border = 0;                        ///< the frame border, pixels
    int titleHeight = 0;                   ///< the height of the frame's title bar, pixels
    bool descriptionShown = false;         ///< the panel should be visible
    bool open = false;                     ///< open below its title bar (maximised)
    StopDescription* current = nullptr;    ///< the description last shown
    ListenerVisit* linkListener = nullptr; ///< receives the pages' link callbacks; set by the front end
};

/// An item that a visit's actions showed, hid or (un)highlighted: how the visit has it, and how the item was
/// before the visit first touched it, to be put back when the visit ends.
struct ItemInVisit
{
    bool hidden = false;         ///< hidden for the visit (its collision objects out of the world)
    bool collidedBefore = false; ///< the item had its collision objects in the world
    bool highlightedBefore = false;
};

/// Where a track of a carry is at a time (seconds from its start).
struct TransportKey
{
    float time;
    Ogre::Vector3 position;
};

/// A turn of the view while the visitor is carried: from `start` to `end` (seconds from the carry's start)
/// the view turns from the direction `from` to the direction `to` (both of unit length), by the yaw the
/// short way round and the pitch from the one's to the other's, easing in and out; the gaze point lies
/// `distance` ahead of the eye in that direction.
struct ViewTurn
{
    float start;
    float end;
    Ogre::Vector3 from;
    Ogre::Vector3 to;
    float distance;
};

/// The key frames of a carry: the gaze point's and the avatar's positions, each track in time order; the
/// turns of the view, in time order, during which the gaze point follows the turn rather than its keys; and
/// the carry's length in seconds.
struct TransportKeys
{
    std::vector<TransportKey> gaze;
    std::vector<TransportKey> avatar;
    std::vector<ViewTurn> turns;
    float length = 0.0f;
};

/// A carry of the visitor from stop to stop, on the visit time: its keys and the two nodes they move, the
/// gaze point ("Gaze position"), which the view follows, and the avatar. No keys while nobody is carried.
struct Carry
{
    TransportKeys keys;
    Ogre::SceneNode* gaze = nullptr;
    Ogre::SceneNode* avatar = nullptr;
};

/// A running visit.
struct VisitState
{
    Ogre::Overlay* tourOverlay = nullptr; ///< "QEM/TourOverlay", the guidance text
    bool active = false;
    float visitTime = 0.0f; ///< seconds since a stop was entered or left, or since a carry started
    Carry carry;            ///< the running carry
    StopInstance* currentStop = nullptr;
    Tour* currentTour = nullptr;
    BehaviorList* currentBehaviours = nullptr;
    // The document's lists and folder, taken when a visit starts.
    Env* environment = nullptr;
    Items* items = nullptr;
    Tours* tours = nullptr;
    std::string exhibitionFolder;
    Ogre::SceneManager* sceneManager = nullptr;
    ListenerVisit* visitListener = nullptr; ///< set by the front end
    /// Hears what the visit did that a study of the visit should know of (a stop entered at once where no
    /// carry could reach it), in a sentence; set by a front end that keeps a visit log, none otherwise.
    std::function<void(const std::string&)> notice;
    /// The items the visit's actions touched, by name. A visit shows and hides items for itself: the
    /// document's hidden flags are the author's and stay as they are.
    std::map<std::string, ItemInVisit> touchedItems;
    /// The last word on a way not found (qem::tellNoWay), not given again until a stop is entered or left.
    std::string noWaySaid;

    /// Whether the visitor is being carried: the carry holds keys.
    bool carried() const { return !carry.keys.avatar.empty(); }
};

/// An item's transform when a manipulation began.
struct StartTransform
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::ZERO;
    Ogre::Vector3 contactPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    int restSide = 0;
};

/// One finished manipulation of an item, as the undo and redo stacks keep it (made and replayed by the visit
/// layer's item manipulation).
struct TransformRecord
{
    unsigned long serial = 0; ///< given as it goes on the undo stack, each a new one
    Item* item = nullptr;
    Ogre::Vector3 oldPosition, newPosition;
    Ogre::Quaternion oldOrientation, newOrientation;
    Ogre::Vector3 oldScale, newScale;
    Ogre::Vector3 oldContactPoint, newContactPoint;
    Ogre::Vector3 oldNormal, newNormal;
    int oldRestSide = 0, newRestSide = 0;
};

/// Item manipulation in the editor.
struct EditingState
{
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::SceneNode* gridNode = nullptr; ///< "planeNode"
    Ogre::Animation* fallingAnimation = nullptr;
    float fallingClock = 0.0f;
    Item* manipulatedItem = nullptr;
    Item* highlightedItem = nullptr; ///< the selected item
    Stop* highlightedStop = nullptr; ///< the selected stop
    Stop* lastReportedStop = nullptr;
    Item* dragItem = nullptr;
    StartTransform startTransform;
    /// Where a falling item comes to rest: the side, the surface point and the surface's normal, and the
    /// pose it ends in.
    int newRestSide = 0;
    Ogre::Vector3 newContactPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 newNormal = Ogre::Vector3::ZERO;
    Ogre::Vector3 newPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion newOrientation = Ogre::Quaternion::IDENTITY;
    double lastPointerX = 0.0;
    double lastPointerY = 0.0;
    Ogre::Vector3 lineOrigin = Ogre::Vector3::ZERO;
    Ogre::Vector3 lineDirection = Ogre::Vector3::UNIT_Z;
    int mapViewport = 0; ///< 1 when the manipulation began over the map's viewport
    bool leftActive = false;
    bool rightActive = false;
    int manipulationMode = 0; ///< 0 select, 1 translate, 2 scale, 3 rotate
    int editMode = 1;         ///< what picks address: 1 items, 2 stop markers, 0 the tours page
    std::vector<std::unique_ptr<TransformRecord>> undoStack; ///< last element on top; owns its records
    std::vector<std::unique_ptr<TransformRecord>> redoStack;
    unsigned long lastSerial = 0; ///< the serial of the record last put on the undo stack

    /// Where the undo stack stands: the serial of its top record, 0 when empty. The same position means the
    /// same item moves done; the document compares it with where it stood at its last save.
    unsigned long undoPosition() const { return undoStack.empty() ? 0 : undoStack.back()->serial; }
    Listener* editorListener = nullptr; ///< the editor frame; none in the viewer and the player
};

/// The whole runtime state.
struct RuntimeState
{
    Ogre::SceneManager* sceneManager = nullptr; ///< "QEM Scene Manager", stored at scene set-up
    Ogre::RenderWindow* renderWindow = nullptr;
    // The collision world is the collision-query service's (MgrIntersectionTest::GetCollisionWorld), made at
    // scene set-up.
    ViewState view;
    NavigationState navigation;
    DescriptionPanelState description;
    /// The engine record with its solver and evaluator, from scene set-up to teardown. It names no problem:
    /// each computation passes its stop's problem to the engine itself.
    scopelet::EnginePtr engine;
    Ogre::Camera* engineCamera = nullptr; ///< "QEM-ZOV Camera"
    VisitState visit;
    EditingState editing;
    /// Where the renderer configuration comes from when none is saved (the native dialog unless replaced).
    std::unique_ptr<RendererConfigProvider> configProvider;
    /// Shows the runtime's errors to the user (the renderer's log unless the front end installs one).
    ErrorReporter errorReporter;
    /// Messages for the renderer's log that came before it, written into it when the renderer starts.
    std::vector<std::string> keptLogMessages;
};

/// The process's runtime state.
RuntimeState& runtime();

} // namespace qem
