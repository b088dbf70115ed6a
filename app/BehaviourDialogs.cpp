/*
 * Turns dialog answers into document changes. storeCondition and storeTransition move an answer's
 * new objects into a stop instance or a transition through its setters. askStopCondition picks the
 * question from what the instance holds, then stores through storeCondition. Each returns whether
 * anything changed.
 */
#include "BehaviourDialogs.h"

#include "Behavior.h"
#include "StopInstance.h"

#include <utility>

namespace qem {

bool storeCondition(StopInstance& instance, bool entry, ConditionAnswer answer)
{
    switch (answer.end) {
    case DialogEnd::Accepted:
        // An accepted answer without a condition counts as no change, so the stored one stays.
        if (!answer.condition)
            return false;
        break;
    case DialogEnd::Deleted:
        // Deleted passes an empty pointer on, which clears the entry or exit condition.
        answer.condition.reset();
        break;
    case DialogEnd::Cancelled:
        return false;
    }
    if (entry)
        instance.setEntry(std::move(answer.condition));
    else
        instance.setExit(std::move(answer.condition));
    return true;
}

bool storeTransition(StopInstance& source, Behavior& transition, TransitionAnswer answer)
{
    switch (answer.end) {
    case DialogEnd::Accepted: {
        // Taken before the moves below empty the pointers: an answer with only an action gives
        // true and keeps the condition.
        const bool changed = answer.condition || answer.action;
        // A part without a new object keeps the one stored: its own question was cancelled.
        if (answer.condition)
            transition.setCondition(std::move(answer.condition));
        if (answer.action)
            transition.setAction(std::move(answer.action));
        return changed;
    }
    case DialogEnd::Deleted:
        source.removeTransition(&transition);
        return true;
    case DialogEnd::Cancelled:
        break;
    }
    return false;
}

bool askStopCondition(BehaviourDialogs& dialogs, wxWindow* parent, StopInstance& instance, bool entry,
                      const std::vector<std::string>& items)
{
    // With a stored condition the edit question is asked; without one, a new condition with the
    // use matching entry or exit and no target.
    const Condition* current = entry ? instance.getEntry() : instance.getExit();
    ConditionAnswer answer =
        current ? dialogs.editCondition(parent, instance.getStop(), entry, *current, items)
                : dialogs.newCondition(parent, instance.getStop(),
                                       entry ? ConditionUse::Activation : ConditionUse::Deactivation,
                                       std::string(), items);
    return storeCondition(instance, entry, std::move(answer));
}

} // namespace qem
