#pragma once

// The visit engine: runs the tours of an exhibition while the visitor walks through it. A visit follows one
// tour at a time. Between stops it tests the entry condition of each stop of the tour and enters the first
// that holds; inside a stop it tests the stop's transitions (the tour stop's own behaviours) in order and
// runs the action of the first that holds, or leaves the stop once its exit condition holds. Clicks on items
// and links in the description panel decide the click and link conditions. Entering a stop other than the
// current one first carries the visitor there (Transport.h); at the stop the view jumps to its viewpoint,
// its page shows in the description panel, the guidance text says where the visitor is and what to do next,
// and the front end hears of it through its ListenerVisit.
//
// Free functions over the visit state of the runtime state (RuntimeState.h): the front ends call the
// per-frame step and the event entry points; the editor starts a tour preview from a chosen stop. The set-up
// and the reset of the visit are scene services (SceneServices.h: createTourOverlay, resetVisit). Names in
// conditions and actions are looked up when they are needed; a name that matches nothing makes a condition
// false and an action do nothing. All on the GUI thread.

#include <string>

class Action;
class Condition;
class Exhibition;
class Item;
class StopInstance;
class Tour;

namespace Ogre {
class SceneNode;
}

/// Starts the visit of a document (the viewer and the player after loading it): the visit is reset and works
/// on the document's environment, items, tours and folder. With one tour it becomes active between that
/// tour's stops (the front end hears of the tour); with two or more the entry stop's page, the list of tours,
/// shows and the visit stays inactive until a tour-change action; with no tour or no document it is inactive.
/// The view stands at the entry stop's viewpoint.
void startVisit(Exhibition* document);
/// The editor's preview of `tour` from `stop`, one of its stops: the visit is reset, works on the document
/// and is active in that tour, and the stop is entered at once. Nothing but the reset without a document.
void startPreview(Exhibition* document, Tour* tour, StopInstance* stop);
/// Ends the visit as resetVisit does, and puts the items its actions touched back as they were before: each
/// one it hid or showed has the collision objects it had, each one it highlighted or took the highlight off
/// is as it was. The items' hidden flags are the author's: a visit never changes them. Starting a visit or a
/// preview ends the one before so; the editor ends its tour preview so.
void endVisit();

/// The per-frame step (the milliseconds since the last frame): while the visit is active the visit time
/// grows; a running transport advances, or the current stop's transitions and exit condition are tested, or,
/// heading for a stop whose path is shown, the transport starts within 2 m of its viewpoint, or the entry
/// conditions of the tour's stops are tested. At most one stop is entered a frame.
void updateVisit(int milliseconds);

/// Reports the item under a point of the view (fractions of its width and height) to the visit listener's
/// itemSelected; false when the visit is inactive, there is no visit listener or no item lies under the
/// point.
bool pickVisitItem(double x, double y);
/// A click on an item during the visit: inside a stop the first transition waiting for a click on it runs, or
/// else the stop is left when its exit condition waits for that click; otherwise the first stop of the tour
/// entered by that click is entered. Nothing while the visit is inactive.
void visitItemClicked(Item* item);
/// The same for a link of the description panel, by the link's name.
void visitLinkSelected(const std::string& link);
/// A click on the item of `document` whose scene node is `itemNode`, as visitItemClicked: what the front
/// ends' visit listeners do with a picked node. Nothing without a document or for a node of no item.
void visitItemNodeClicked(const Exhibition* document, const Ogre::SceneNode* itemNode);
/// Runs an action given in the behaviour text form (a description link's) through Action::execute; a text
/// that yields no action runs nothing.
void runActionText(const std::string& text);

/// Enters a stop of the current tour, or with none leaves the current stop. Another stop than the current one
/// is first travelled to (the transport enters it on arrival); the current stop is entered again at once. A
/// transport running when a stop is entered or left this way ends.
void enterStop(StopInstance* stop);
/// Whether a condition holds now (none: false). Click and link conditions never hold here: their events
/// decide them.
bool checkCondition(const Condition* condition);
/// Heads for a stop and shows the path to it from the visitor: "Path line" holding "Path pline", a white
/// band on the floor, while the description panel hides and the guidance says to follow the path to the
/// stop. The transport starts once the visitor comes within 2 m of the stop's viewpoint. With none the visit
/// is left between stops. Where no way leads to the stop (qem::findPath), the visit stays as it stands and
/// says why (qem::tellNoWay).
void showPathToStop(StopInstance* stop);

/// Shows the guidance text in the overlay "QEM/TourOverlay", sized to it (8 pixels for each character of the
/// longest line that ends with "\n", 22 pixels for each "\n") at the bottom of the window, or at the top
/// while the current stop's description panel sits at the bottom; an empty text hides it.
void showTourText(const std::string& text);

namespace qem {

/// Runs an action in the current visit; installed as the actions' executor (Action::execute) by startVisit
/// and startPreview.
void runVisitAction(const Action& action);

/// A number of the guidance, with one decimal and the interface's decimal separator ("4.0", "4,0" in
/// Italian).
std::string shownNumber(double value);
/// The guidance of one condition (what the visitor must do), translated; the first character upper-cased
/// with `capitalise`. Empty for the unconditional condition and for none.
std::string conditionHint(const Condition* condition, bool capitalise);
/// The hints of the current stop's transitions, joined with ", " and " or " into lines that break after 60
/// characters, then " to advance in the tour.\n"; empty without transitions.
std::string behaviourHints();
/// The hint of the current stop's exit condition followed by " to exit from the current stop.\n"; empty
/// without an exit condition.
std::string exitHint();
/// For each stop of the current tour with an entry condition, in tour order, one line: the condition's hint,
/// " to visit " and the stop's name in double quotes.
std::string entryHints();

/// Where no way leads from the visitor to `stop` (`why`: what the search found, in a sentence): the
/// renderer's log and the visit's notice say so, with `takenAtOnce` that the visitor was taken there at once,
/// otherwise that no path to it is shown; the guidance then says so above what it says where the visit now
/// stands (inside a stop, how to go on or leave it).
void tellNoWay(const StopInstance& stop, bool takenAtOnce, const std::string& why);

/// Hides the guidance text when it shows.
void hideTourText();

} // namespace qem
