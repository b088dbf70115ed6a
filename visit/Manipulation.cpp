/*
 * Turns pointer presses, drags and releases in the 3D view into moves, turns and scalings of a
 * scene item, and keeps an undo and redo history of item poses. Every function works on the
 * runtime's shared editing state. A press records the item's start pose and the active button,
 * each drag step changes the pose by the manipulation mode, and a release pushes a record when the
 * pose changed. Setting a rest side either snaps the item at once or starts a falling animation,
 * which updateFallingAnimation must be fed until it ends and records the move. Undo and redo move
 * records between two stacks, replaying their old or new poses.
 */
#include "Manipulation.h"

#include "Cameras.h"
#include "Item.h"
#include "Listener.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Stops.h"

#include "MgrIntersectionTest.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreCamera.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using qem::runtime;

namespace {

// The values of editMode; setEditMode receives them as a plain int.
enum EditTarget
{
    ToursPage = 0,
    ItemsPage = 1,
    StopsPage = 2,
};

// The values of manipulationMode, which dragStep switches on.
enum Mode
{
    Select = 0,
    Translate = 1,
    Scale = 2,
    Rotate = 3,
};

// The item finishes turning at the 1.5-second key and moves only between that key and the 3-second
// end.
constexpr float kFallLength = 3.0f; ///< seconds
constexpr float kFallTurnTime = 1.5f;
// Rest finding looks at most 15 units below an item's middle, while surface drags look 200 units
// along the view ray.
constexpr float kDropRayLength = 15.0f;
constexpr float kSurfaceRayLength = 200.0f;
constexpr double kNearestDrag = 0.25; ///< an item dragged without rest side stays between these distances
constexpr double kFarthestDrag = 200.0;
constexpr double kPushPerViewHeight = 20.0; ///< metres a right drag over the whole view's height pushes
/// A scale drag pressed closer than this (fractions of the view) to the item's point on screen has no
/// distance to scale by.
constexpr double kScaleGripEpsilon = 1e-4;

qem::EditingState& editing()
{
    return runtime().editing;
}

Listener* editorListener()
{
    return editing().editorListener;
}

// An item without a node yields default position, orientation and scale but still carries its rest
// data.
qem::StartTransform transformOf(const Item& item)
{
    qem::StartTransform transform;
    if (const Ogre::SceneNode* node = item.getNode()) {
        transform.position = node->getPosition();
        transform.orientation = node->getOrientation();
        transform.scale = node->getScale();
    }
    transform.contactPoint = item.contactPoint;
    transform.normal = item.surfaceNormal;
    transform.restSide = item.restSide;
    return transform;
}

/// A pose with the rest side, contact point and surface normal that a change of rest side ends on.
qem::StartTransform newRest(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                            const Ogre::Vector3& scale)
{
    // Reads the contact point, normal and rest side that setItemRestSide stored, so the result is
    // only meaningful after that call.
    const qem::EditingState& state = editing();
    qem::StartTransform rest;
    rest.position = position;
    rest.orientation = orientation;
    rest.scale = scale;
    rest.contactPoint = state.newContactPoint;
    rest.normal = state.newNormal;
    rest.restSide = state.newRestSide;
    return rest;
}

void unhighlight(Item* item)
{
    if (item && item->highlighted) {
        item->highlighted = false;
        Element::setHighlight(item->getNode(), false);
    }
}

// Without a grid node this does nothing. Showing the grid dresses it and places it at `at`, and
// visibility is applied to its children too.
void showGrid(bool shown, const Ogre::Vector3& at = Ogre::Vector3::ZERO)
{
    Ogre::SceneNode* grid = editing().gridNode;
    if (!grid)
        return;
    if (shown) {
        dressGrid();
        grid->setPosition(at);
    }
    grid->setVisible(shown, true);
}

/// A dragged item goes back into the collision world with the pose it has now (unless it is hidden).
void releaseDragItem()
{
    qem::EditingState& state = editing();
    if (state.dragItem)
        state.dragItem->updateCollision();
    // Clearing the pointer makes isDraggingItem false and stops a later release from re-adding the
    // item a second time.
    state.dragItem = nullptr;
}

/// The falling animation stops where it is.
void stopFalling()
{
    qem::EditingState& state = editing();
    if (!state.fallingAnimation)
        return;
    Ogre::SceneManager* sm = state.sceneManager;
    // The animation may already be gone from the scene manager, hence the check before destroying
    // it.
    if (sm && sm->hasAnimation(qem::kFallingAnimation))
        sm->destroyAnimation(qem::kFallingAnimation);
    state.fallingAnimation = nullptr;
}

// On the items page this reports a changed selection to the listener, then prepares the selected
// item. On the stops page it only reports a changed stop, and it returns false there and on any
// other page. It also returns false when no item with a node is selected.
bool beginManipulation(double x, double y)
{
    qem::EditingState& state = editing();
    // Any drag left over from an earlier press is put back into collision tests first.
    releaseDragItem();
    switch (state.editMode) {
    case ItemsPage:
        if (state.highlightedItem != state.manipulatedItem) {
            state.manipulatedItem = state.highlightedItem;
            if (Listener* listener = editorListener())
                listener->itemSelected(state.manipulatedItem ? state.manipulatedItem->getName()
                                                             : std::string());
        }
        break;
    case StopsPage:
        if (state.highlightedStop != state.lastReportedStop) {
            state.lastReportedStop = state.highlightedStop;
            if (Listener* listener = editorListener())
                listener->stopSelected(state.lastReportedStop ? state.lastReportedStop->getName()
                                                              : std::string());
        }
        return false;
    default:
        return false;
    }
    Item* item = state.manipulatedItem;
    if (!item || !item->getNode())
        return false;

    // The pressed viewport is kept so that later steps use the same camera: 1 for the map camera,
    // 0 otherwise.
    state.mapViewport = isMapCameraAt(x, y) ? 1 : 0;
    state.startTransform = transformOf(*item);
    // A free item shows the grid at its position. An item with a rest side leaves the collision
    // world only in translate mode.
    if (!qem::hasRestSide(item->restSide)) {
        showGrid(true, item->getNode()->getPosition());
        if (state.leftActive)
            if (Listener* listener = editorListener())
                listener->warpPointerToItem(getViewCamera(state.mapViewport != 0));
    } else if (state.manipulationMode == Translate) {
        // Out of the collision world while it is dragged, so that the rays finding the surface under the
        // pointer do not meet the item itself.
        state.dragItem = item;
        MgrIntersectionTest::Remove(item->getNode());
        if (Listener* listener = editorListener())
            listener->warpPointerToItem(getViewCamera(state.mapViewport != 0));
    }
    // Rotate and free-translate steps measure motion from this point, and scale measures against
    // it as the press point.
    state.lastPointerX = x;
    state.lastPointerY = y;
    return true;
}

void endManipulation(double x, double y)
{
    qem::EditingState& state = editing();
    // Only item edits are recorded. An unchanged pose pushes nothing, which leaves the redo stack
    // intact.
    if (state.editMode != ItemsPage)
        return;
    Item* item = state.manipulatedItem;
    if (item) {
        std::unique_ptr<qem::TransformRecord> record = qem::makeTransformRecord(*item, state.startTransform);
        if (qem::isChanged(*record)) {
            qem::pushUndo(std::move(record));
            // The collision objects were made where the item stood; a dragged item is put back below.
            if (item != state.dragItem)
                item->updateCollision();
        }
    }
    releaseDragItem();
    if (item && !qem::hasRestSide(item->restSide))
        showGrid(false);
    // After the release, whatever now lies under the pointer is reported as hovered.
    if (Listener* listener = editorListener())
        listener->itemHovered(pickItemAt(x, y));
}

/// The release of a button: when it is at work, it stops and the manipulation ends.
bool releaseButton(bool& active, double x, double y)
{
    // A button that is not marked active gives false and ends nothing.
    if (!active)
        return false;
    active = false;
    endManipulation(x, y);
    return true;
}

void translateOnSurface(Item& item, double x, double y)
{
    // A miss leaves the item where it was for this step.
    const ClosestRayCastHit hit = MgrIntersectionTest::RayCheck(getViewRay(x, y), kSurfaceRayLength);
    if (hit.hit)
        item.placeOnSurface(hit.point, hit.normal);
}

// With the left button, the line follows the pointer's view ray and the item keeps its distance
// from the line's origin. With the right button, the line stays as rightPress set it and vertical
// motion changes that distance by 20 per view height, so moving up 0.05 of the view pushes the
// item 1 unit farther.
void translateFree(Item& item, double x, double y)
{
    qem::EditingState& state = editing();
    if (state.leftActive) {
        const Ogre::Ray ray = getViewRay(x, y);
        state.lineOrigin = ray.getOrigin();
        state.lineDirection = ray.getDirection();
    }
    double distance = state.lineOrigin.distance(item.getNode()->getPosition());
    if (state.rightActive) {
        distance += (state.lastPointerY - y) * kPushPerViewHeight;
        state.lastPointerY = y;
    }
    // A distance outside 0.25 to 200 drops the step, and the item stays put.
    if (distance > kNearestDrag && distance < kFarthestDrag) {
        const Ogre::Vector3 at = state.lineOrigin + state.lineDirection * float(distance);
        showGrid(true, at);
        item.placeOnSurface(at, Ogre::Vector3::ZERO);
    }
}

void rotate(Item& item, double x, double y)
{
    qem::EditingState& state = editing();
    // For a free item, horizontal motion drives the first angle and vertical motion the second.
    double across = x - state.lastPointerX;
    if (qem::hasRestSide(item.restSide)) {
        // The pointer's movement across the surface's normal as the view shows it.
        const Ogre::Camera* camera = getViewCamera(state.mapViewport != 0);
        const Ogre::Vector2 p0 = projectToViewport(item.contactPoint, camera);
        const Ogre::Vector2 p1 = projectToViewport(item.contactPoint + item.surfaceNormal, camera);
        if (p1.x != p0.x) {
            // k is the surface normal's slope on screen, and across becomes the pointer step's
            // signed distance across it. For example, with k = 1, dx = -0.1 and dy = 0.1 give (0.1
            // + 0.1) / √2 ≈ 0.141, negated when the normal points left. A vertical normal on
            // screen keeps the plain horizontal step.
            const double k = double(p1.y - p0.y) / double(p1.x - p0.x);
            across = (k * (state.lastPointerX - x) + (y - state.lastPointerY)) / std::sqrt(k * k + 1);
            if (p0.x > p1.x)
                across = -across;
        }
    }
    // Both angles are the pointer step times 10.
    item.rotateAboutNormal(float(10 * across), float(10 * (y - state.lastPointerY)));
    state.lastPointerX = x;
    state.lastPointerY = y;
}

// The new scale is the start scale times the ratio of the pointer's distance from the grip point
// now to its distance at the press. A press 0.1 away that is now 0.2 away doubles the scale. Only
// the x part of the start scale is used, so the result is uniform.
void scale(Item& item, double x, double y)
{
    const qem::EditingState& state = editing();
    const Ogre::Vector3 grip =
        qem::hasRestSide(item.restSide) ? item.contactPoint : item.getNode()->getPosition();
    const Ogre::Vector2 p = projectToViewport(grip, getViewCamera(state.mapViewport != 0));
    const double pressed = std::hypot(state.lastPointerX - p.x, state.lastPointerY - p.y);
    if (pressed < kScaleGripEpsilon)
        return; // no distance to scale by: the step would make the item infinite
    const double now = std::hypot(x - p.x, y - p.y);
    item.setUniformScale(float(state.startTransform.scale.x * now / pressed));
}

/// Replays a record; the item's name, or empty when the item cannot take it.
std::string replay(const qem::TransformRecord& record, bool forwards)
{
    Item* item = record.item;
    try {
        // Throwing for a missing node lets it share the catch with failures inside setTransform.
        if (!item || !item->getNode())
            throw std::runtime_error("the item has left the scene");
        qem::StartTransform transform;
        transform.position = forwards ? record.newPosition : record.oldPosition;
        transform.orientation = forwards ? record.newOrientation : record.oldOrientation;
        transform.scale = forwards ? record.newScale : record.oldScale;
        transform.contactPoint = forwards ? record.newContactPoint : record.oldContactPoint;
        transform.normal = forwards ? record.newNormal : record.oldNormal;
        transform.restSide = forwards ? record.newRestSide : record.oldRestSide;
        Item::setTransform(*item, transform);
        item->updateCollision();
        return item->getName();
    } catch (const std::exception&) {
        return std::string();
    }
}

/// Moves the top record of `from` to `to`, replayed; a failure empties both stacks.
std::string replayTop(std::vector<std::unique_ptr<qem::TransformRecord>>& from,
                      std::vector<std::unique_ptr<qem::TransformRecord>>& to, bool forwards)
{
    if (from.empty())
        return std::string();
    // The record leaves `from` before it is replayed. On failure it is discarded and both stacks
    // are emptied; on success it lands on `to` for the opposite step.
    std::unique_ptr<qem::TransformRecord> record = std::move(from.back());
    from.pop_back();
    const std::string name = replay(*record, forwards);
    if (name.empty()) {
        qem::clearUndoStack();
        qem::clearRedoStack();
    } else {
        to.push_back(std::move(record));
    }
    // The state is reported on every path except an empty `from`.
    qem::reportUndoRedo();
    return name;
}

/// The falling animation from the item's pose to its rest: the item turns in place to `orientation` during
/// the first half and moves to `target` during the second; the view stays where the author has it.
void startFalling(Item& item, const Ogre::Vector3& target, const Ogre::Quaternion& orientation)
{
    qem::EditingState& state = editing();
    Ogre::SceneManager* sm = state.sceneManager;
    Ogre::SceneNode* node = item.getNode();
    Ogre::Animation* animation = nullptr;
    // The single named animation is reused: an existing one has its tracks destroyed instead of
    // being made anew.
    if (sm->hasAnimation(qem::kFallingAnimation)) {
        animation = sm->getAnimation(qem::kFallingAnimation);
        animation->destroyAllTracks();
    } else {
        animation = sm->createAnimation(qem::kFallingAnimation, kFallLength);
    }
    // The keys are relative to the item's pose now, which the animation plays from.
    node->setInitialState();
    const Ogre::Vector3 start = node->getPosition();
    // Keys are relative to the initial state, so turn is the rotation that takes the current
    // orientation to `orientation`.
    const Ogre::Quaternion turn = node->getOrientation().Inverse() * orientation;

    // The keys are the start pose at 0, fully turned without moving at kFallTurnTime, and turned
    // and moved by target - start at kFallLength.
    Ogre::NodeAnimationTrack* itemTrack = animation->createNodeTrack(0, node);
    itemTrack->createNodeKeyFrame(0.0f);
    itemTrack->createNodeKeyFrame(kFallTurnTime)->setRotation(turn);
    Ogre::TransformKeyFrame* rest = itemTrack->createNodeKeyFrame(kFallLength);
    rest->setTranslate(target - start);
    rest->setRotation(turn);

    // Stored so that updateFallingAnimation can set the exact end pose and newRest can read it.
    state.newPosition = target;
    state.newOrientation = orientation;
    state.fallingAnimation = animation;
    state.fallingClock = 0.0f;
}

} // namespace

namespace qem {

// The record keeps a raw pointer to the item, and forgetItem strips records that name it.
std::unique_ptr<TransformRecord> makeTransformRecord(Item& item, const StartTransform& before)
{
    auto record = std::make_unique<TransformRecord>();
    const StartTransform now = transformOf(item);
    record->item = &item;
    record->oldPosition = before.position;
    record->newPosition = now.position;
    record->oldOrientation = before.orientation;
    record->newOrientation = now.orientation;
    record->oldScale = before.scale;
    record->newScale = now.scale;
    record->oldContactPoint = before.contactPoint;
    record->newContactPoint = now.contactPoint;
    record->oldNormal = before.normal;
    record->newNormal = now.normal;
    record->oldRestSide = before.restSide;
    record->newRestSide = now.restSide;
    return record;
}

bool isChanged(const TransformRecord& record)
{
    // A change means a move of more than 0.01, a turn beyond 0.01 radians, a scale change of more
    // than 0.01 or a different rest side. The contact point and normal alone do not count.
    return record.oldPosition.distance(record.newPosition) > 0.01f ||
           !record.oldOrientation.equals(record.newOrientation, Ogre::Radian(0.01f)) ||
           record.oldScale.distance(record.newScale) > 0.01f || record.oldRestSide != record.newRestSide;
}

std::string applyOld(const TransformRecord& record)
{
    return replay(record, false);
}

std::string applyNew(const TransformRecord& record)
{
    return replay(record, true);
}

void pushUndo(std::unique_ptr<TransformRecord> record)
{
    // Each record gets the next serial. Any new record clears the redo stack.
    record->serial = ++editing().lastSerial;
    editing().undoStack.push_back(std::move(record));
    clearRedoStack();
    reportUndoRedo();
}

bool isDraggingItem()
{
    return editing().dragItem != nullptr;
}

} // namespace qem

void reportHover(double x, double y)
{
    const qem::EditingState& state = editing();
    Listener* listener = state.editorListener;
    // Nothing is reported without a listener or a first-person camera. The stops page picks in the
    // Stops group, and other pages pick in Items.
    if (!listener || !runtime().view.firstPersonCamera)
        return;
    if (state.editMode == StopsPage)
        listener->stopHovered(qem::pickNodeBelow(state.sceneManager, getViewRay(x, y), "Stops", true));
    else
        listener->itemHovered(pickItemAt(x, y));
}

bool leftPress(double x, double y)
{
    qem::EditingState& state = editing();
    // A press is refused while the other button is down or an item is falling. Otherwise the
    // button is marked active even if beginManipulation then returns false.
    if (state.rightActive || state.fallingAnimation)
        return false;
    state.leftActive = true;
    return beginManipulation(x, y);
}

bool rightPress(double x, double y)
{
    qem::EditingState& state = editing();
    if (state.leftActive || state.fallingAnimation)
        return false;
    state.rightActive = true;
    if (!beginManipulation(x, y))
        return false;
    const Item* item = state.manipulatedItem;
    // A right drag moves a free item along the line from the eye through the item, fixed once
    // here, because translateFree resets the line only for the left button.
    if (state.editMode == ItemsPage && state.manipulationMode == Translate &&
        !qem::hasRestSide(item->restSide)) {
        state.lineOrigin = getPickEyePosition();
        state.lineDirection = (item->getNode()->getPosition() - state.lineOrigin).normalisedCopy();
    }
    return true;
}

bool dragStep(double x, double y)
{
    qem::EditingState& state = editing();
    Item* item = state.manipulatedItem;
    // A step is refused off the items page, without a selected item with a node, or while falling.
    // Select mode accepts the step but moves nothing.
    if (state.editMode != ItemsPage || !item || !item->getNode() || state.fallingAnimation)
        return false;
    switch (state.manipulationMode) {
    case Translate:
        if (qem::hasRestSide(item->restSide))
            translateOnSurface(*item, x, y);
        else
            translateFree(*item, x, y);
        break;
    case Rotate:
        rotate(*item, x, y);
        break;
    case Scale:
        scale(*item, x, y);
        break;
    default: // select: nothing moves
        break;
    }
    return true;
}

bool leftRelease(double x, double y)
{
    return releaseButton(editing().leftActive, x, y);
}

bool rightRelease(double x, double y)
{
    return releaseButton(editing().rightActive, x, y);
}

Ogre::SceneNode* pickItemAt(double x, double y)
{
    const qem::RuntimeState& state = runtime();
    // Returns null when there is no scene manager or first-person camera.
    if (!state.editing.sceneManager || !state.view.firstPersonCamera)
        return nullptr;
    return qem::pickNodeBelow(state.editing.sceneManager, getViewRay(x, y), "Items", false);
}

std::string undoTransform()
{
    qem::EditingState& state = editing();
    // Undo replays the old pose and moves the record to redo. Redo replays the new pose and moves
    // it back onto undo.
    return replayTop(state.undoStack, state.redoStack, false);
}

std::string redoTransform()
{
    qem::EditingState& state = editing();
    return replayTop(state.redoStack, state.undoStack, true);
}

void setEditMode(int editTarget)
{
    qem::EditingState& state = editing();
    state.editMode = editTarget;
    unhighlight(state.highlightedItem);
    state.highlightedItem = nullptr;
    // A stop's highlight is on its viewpoint marker rather than on a node of its own.
    if (state.highlightedStop)
        Element::setHighlight(state.highlightedStop->getViewpoint().getMarker(), false);
    state.highlightedStop = nullptr;
}

void selectItem(Item* item)
{
    qem::EditingState& state = editing();
    // Only one item is highlighted at a time, and passing null just clears the former one.
    unhighlight(state.highlightedItem);
    state.highlightedItem = item;
    if (item && !item->highlighted) {
        item->highlighted = true;
        Element::setHighlight(item->getNode(), true);
    }
}

void forgetItem(Item* item)
{
    qem::EditingState& state = editing();
    // Records naming the item are removed from both stacks so that no replay reaches it
    // afterwards.
    for (auto* stack : {&state.undoStack, &state.redoStack})
        stack->erase(std::remove_if(stack->begin(), stack->end(),
                                    [item](const std::unique_ptr<qem::TransformRecord>& record) {
                                        return record->item == item;
                                    }),
                     stack->end());
    unhighlight(state.highlightedItem);
    state.highlightedItem = nullptr;
    // Nothing may keep working on the item once it is gone.
    if (state.manipulatedItem == item) {
        if (state.fallingAnimation)
            stopFalling();
        state.manipulatedItem = nullptr;
    }
    if (state.dragItem == item)
        state.dragItem = nullptr;
    qem::reportUndoRedo();
}

void setItemRestSide(Item* item, int side)
{
    qem::EditingState& state = editing();
    // Sides outside RestNone to RestBack are ignored. The item becomes the manipulated one even
    // when nothing else changes.
    if (!item || side < qem::RestNone || side > qem::RestBack)
        return;
    state.manipulatedItem = item;
    Ogre::SceneNode* node = item->getNode();
    if (!node || side == item->restSide)
        return;
    state.newRestSide = side;
    state.startTransform = transformOf(*item);

    // Leaving a rest side records at once without moving the item.
    if (side == qem::RestNone) {
        item->restSide = qem::RestNone;
        qem::pushUndo(qem::makeTransformRecord(*item, state.startTransform));
        return;
    }
    // A free item needs a surface found below it; an item that already rests keeps its contact
    // point and normal.
    const bool falls = !qem::hasRestSide(item->restSide);
    if (!falls) {
        state.newContactPoint = item->contactPoint;
        state.newNormal = item->surfaceNormal;
    } else {
        // The surface straight below the item's middle (its node may lie at its base, or in the floor), the
        // item itself left out of the way.
        const Ogre::AxisAlignedBox& bounds = item->getBounds();
        const Ogre::Vector3 middle =
            node->_getDerivedPosition() +
            (bounds.isFinite() ? node->_getDerivedOrientation() * bounds.getCenter() : Ogre::Vector3::ZERO);
        MgrIntersectionTest::Remove(node);
        const ClosestRayCastHit hit =
            MgrIntersectionTest::RayCheck(Ogre::Ray(middle, Ogre::Vector3::NEGATIVE_UNIT_Y), kDropRayLength);
        // Restored before the hit check, so a miss also leaves the item in the collision world,
        // with nothing recorded.
        item->updateCollision();
        if (!hit.hit)
            return;
        state.newContactPoint = hit.point;
        state.newNormal = hit.normal;
    }
    const Ogre::Quaternion orientation = node->getOrientation();
    // The target sits the side's rest extent out from the contact point along the normal. The
    // target orientation turns the chosen side's axis, as the item now points it, onto the normal.
    const Ogre::Vector3 target =
        state.newContactPoint + state.newNormal * qem::restExtent(side, item->getBounds());
    const Ogre::Quaternion targetOrientation =
        (orientation * qem::restAxis(side)).getRotationTo(state.newNormal) * orientation;

    // A change between rest sides snaps to the target and is recorded at once, while a free item
    // falls.
    if (!falls) {
        Item::setTransform(*item, newRest(target, targetOrientation, node->getScale()));
        item->updateCollision();
        qem::pushUndo(qem::makeTransformRecord(*item, state.startTransform));
        return;
    }
    startFalling(*item, target, targetOrientation);
}

void updateFallingAnimation(int milliseconds)
{
    qem::EditingState& state = editing();
    Ogre::Animation* animation = state.fallingAnimation;
    if (!animation)
        return;
    // Milliseconds accumulate as seconds, so with 16 ms frames the 3-second fall ends after 188
    // frames.
    state.fallingClock += float(milliseconds) / 1000.0f;
    if (state.fallingClock < animation->getLength()) {
        // Each node is reset before apply, since the keyframe transforms are applied on top of the
        // node's current pose.
        for (const auto& [handle, track] : animation->_getNodeTrackList())
            track->getAssociatedNode()->resetToInitialState();
        animation->apply(state.fallingClock, 1.0f);
        return;
    }
    // On the last frame the animation is removed and the end pose is then set and recorded.
    stopFalling();
    Item* item = state.manipulatedItem;
    if (!item || !item->getNode())
        return;
    // The end pose whole, however long the last frame was.
    Item::setTransform(*item, newRest(state.newPosition, state.newOrientation, item->getNode()->getScale()));
    item->updateCollision();
    qem::pushUndo(qem::makeTransformRecord(*item, state.startTransform));
}
