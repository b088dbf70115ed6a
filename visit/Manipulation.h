#pragma once

// Item manipulation in the editor's 3-D view: the item under the pointer is reported to the editor, a press
// selects it, and dragging with the left or the right button moves, turns or scales it by the manipulation
// mode (runtime().editing.manipulationMode: 0 select, 1 translate, 2 scale, 3 rotate). An item with a rest
// side slides over the scene's surfaces keeping that side on them; one without is carried over a sphere
// around the eye (left button) or pushed and pulled along the line of sight (right button) above a grid.
// Choosing a rest side turns the item over at once, or lets an item that had none fall onto the surface
// below it in a 3 s animation. Every finished change becomes a transform record on the undo stack; undo and
// redo replay them, and every change of the stacks ends with Listener::undoRedoChanged to the editor
// listener (runtime().editing.editorListener, none in the viewer and the player).
//
// Pointer positions are fractions of the view (0 to 1, y downwards). Free functions over the editing state of
// the runtime state; its set-up and reset are scene services (SceneServices.h). All on the GUI thread.

#include <memory>
#include <string>

class Item;

namespace Ogre {
class SceneNode;
}

namespace qem {

struct StartTransform;
struct TransformRecord;

/// A record of the change of `item` from `before` to its present transform (node position, orientation and
/// scale, contact point, surface normal and rest side).
std::unique_ptr<TransformRecord> makeTransformRecord(Item& item, const StartTransform& before);
/// Whether the record changes anything the author sees: the position or the scale by more than 0.01, the
/// orientation by more than 0.01 radian, or the rest side.
bool isChanged(const TransformRecord& record);
/// Puts the record's old (applyOld) or new (applyNew) transform back on its item and returns the item's name;
/// empty when the item can no longer take it (it left the scene).
std::string applyOld(const TransformRecord& record);
std::string applyNew(const TransformRecord& record);

/// Pushes a record on the undo stack and empties the redo stack.
void pushUndo(std::unique_ptr<TransformRecord> record);

/// Whether an item is being dragged over the scene's surfaces (the editor's view then steps the drag again
/// while the view moves under a still pointer).
bool isDraggingItem();

} // namespace qem

/// Reports what lies under the pointer to the editor listener: on the Items and the Tours page the item
/// (itemHovered), on the Stops page the stop's viewpoint marker (stopHovered); none when nothing does.
void reportHover(double x, double y);
/// A press of the left or the right button: refused (false) while the other button manipulates or an item
/// falls. Otherwise the button becomes active and the manipulation begins: on the Items page the selected
/// item becomes the manipulated one (the editor hears itemSelected) and its transform is kept; on the Stops
/// page the selected stop is reported (stopSelected). True when an item is now manipulated. A right press in
/// translate mode on an item without rest side fixes the line from the eye through the item.
bool leftPress(double x, double y);
bool rightPress(double x, double y);
/// One step of the running manipulation at the pointer; false (nothing done) unless on the Items page with a
/// manipulated item and nothing falling. In select mode nothing moves, but the step still applies, so that
/// the view does not turn.
bool dragStep(double x, double y);
/// A release of that button, when it is active: the manipulation ends (a changed item's record goes on the
/// undo stack, a dragged item back into the collision world, the grid hides) and the editor hears which item
/// is under the pointer. False when the button was not active.
bool leftRelease(double x, double y);
bool rightRelease(double x, double y);
/// The scene node of the item under the point (the nearest entity below the node "Items"), or none.
Ogre::SceneNode* pickItemAt(double x, double y);

/// Replays the top record of the undo (redo) stack backwards (forwards) and moves it to the other stack;
/// returns the item's name for the editor to select. A record that cannot be replayed empties both stacks
/// and gives an empty name.
std::string undoTransform();
std::string redoTransform();
/// What picks address: 1 items (Items page), 2 stop markers (Stops page), 0 the Tours page. The selected item
/// and stop lose their highlight and are dropped.
void setEditMode(int editTarget);
/// Makes the item (or none) the selected, highlighted one; the one selected before loses its highlight.
void selectItem(Item* item);
/// Before the editor removes an item: every record of it leaves the undo and redo stacks, and it is no longer
/// selected, manipulated, dragged or falling; the editor hears the stacks' state.
void forgetItem(Item* item);
/// Gives an item a rest side (0 none, 1 top, 2 bottom, 3 left, 4 right, 5 front, 6 back; other values do
/// nothing). An item resting already turns over at once onto the new side; one without falls onto the surface
/// within 15 m below its middle in a 3 s animation, that side down, while the view stays where it is (nothing
/// happens when there is no surface). Each change is one record on the undo stack.
void setItemRestSide(Item* item, int side);
/// Every frame: advances a falling item; at the animation's end the item rests and its record is pushed.
void updateFallingAnimation(int milliseconds);
