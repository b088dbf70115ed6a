#pragma once

// The one way the tour graph and the Tours page ask the author about a tour's conditions and actions: a new
// condition (a stop's entry or exit, or a transition's), a new action for a transition, and the choice
// between deleting and modifying an existing entry or exit condition or transition. The program answers
// through its condition, action and edit dialogs; tests answer from scripts.
//
// Ownership: an answer never frees or changes what it was shown. What it builds it hands over as new objects;
// the caller stores them through the document's setters (storeCondition, storeTransition below), which free
// what they replace. A part an answer leaves empty (a modification of it that was cancelled) keeps the very
// object stored before. A cancelled answer carries nothing, and the caller changes nothing.

#include "Action.h"
#include "Condition.h"

#include <memory>
#include <string>
#include <vector>

class Behavior;
class Stop;
class StopInstance;
class wxWindow;

namespace qem {

/// How a question about a condition, an action or a transition ended.
enum class DialogEnd
{
    /// New objects were built; they come with the answer.
    Accepted,
    /// The author chose to delete the condition or transition shown.
    Deleted,
    /// The author cancelled or closed the dialog: nothing changes.
    Cancelled,
};

/// What a condition is asked for; it decides which conditions make sense.
enum class ConditionUse
{
    /// A stop's entry condition: when the stop becomes active.
    Activation,
    /// A stop's exit condition: when the stop stops being active.
    Deactivation,
    /// A transition's condition: when the visit goes on from one stop to another.
    Transition,
};

struct ConditionAnswer
{
    DialogEnd end = DialogEnd::Cancelled;
    /// Accepted: the new condition. Otherwise none.
    std::unique_ptr<Condition> condition;
};

struct ActionAnswer
{
    DialogEnd end = DialogEnd::Cancelled;
    /// Accepted: the new action. Otherwise none.
    std::unique_ptr<Action> action;
};

struct TransitionAnswer
{
    DialogEnd end = DialogEnd::Cancelled;
    /// Accepted: the new condition, or none to keep the transition's (its own question was cancelled).
    std::unique_ptr<Condition> condition;
    /// Accepted: the new action, or none to keep the transition's.
    std::unique_ptr<Action> action;
};

class BehaviourDialogs
{
public:
    virtual ~BehaviourDialogs() = default;

    /// A new condition: for the entry (Activation) or exit (Deactivation) of `stop`, or for the transition
    /// from `stop` to the stop named `target` (Transition; `target` is empty otherwise). `items` are the
    /// exhibition's item names in list order, which an item condition chooses from. Accepted with the
    /// condition, or Cancelled.
    virtual ConditionAnswer newCondition(wxWindow* parent, const Stop& stop, ConditionUse use,
                                         const std::string& target,
                                         const std::vector<std::string>& items) = 0;
    /// A new action for the transition from the stop named `source` to the one named `target`: Accepted with
    /// the action, or Cancelled.
    virtual ActionAnswer newAction(wxWindow* parent, const std::string& source,
                                   const std::string& target) = 0;
    /// Deleting or modifying `current`, the entry (`activation`) or exit condition of `stop`: Deleted;
    /// Accepted with the modified condition; or Cancelled, also when the modification itself was cancelled.
    virtual ConditionAnswer editCondition(wxWindow* parent, const Stop& stop, bool activation,
                                          const Condition& current,
                                          const std::vector<std::string>& items) = 0;
    /// Deleting or modifying `transition`, which leads from `source` to the stop named `target`: Deleted;
    /// Accepted with a new condition, a new action, both or neither (see TransitionAnswer); or Cancelled.
    virtual TransitionAnswer editTransition(wxWindow* parent, const Stop& source, const std::string& target,
                                            const Behavior& transition,
                                            const std::vector<std::string>& items) = 0;
};

/// The program's answers: its condition, action and edit dialogs.
std::unique_ptr<BehaviourDialogs> programBehaviourDialogs();

/// Stores an answer about the entry (`entry`) or exit condition of `instance`: Accepted takes the new
/// condition, Deleted clears it (each freeing the one it replaces); Cancelled changes nothing. Whether the
/// condition changed.
bool storeCondition(StopInstance& instance, bool entry, ConditionAnswer answer);

/// Stores an answer about `transition`, one of `source`'s: Accepted takes whichever of the condition and the
/// action it brings (freeing those they replace), Deleted removes the transition with its successor;
/// Cancelled changes nothing. Whether anything changed.
bool storeTransition(StopInstance& source, Behavior& transition, TransitionAnswer answer);

/// Asks about the entry (`entry`) or exit condition of `instance`: the edit question when it has one, a new
/// condition otherwise; stores the answer. Whether the condition changed.
bool askStopCondition(BehaviourDialogs& dialogs, wxWindow* parent, StopInstance& instance, bool entry,
                      const std::vector<std::string>& items);

} // namespace qem
