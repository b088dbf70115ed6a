/*
 * Scans the runtime's visit state for a condition that a click on the given item would meet.
 * Inside a stop it looks at the stop's exit and its behaviours' conditions; otherwise it looks at
 * the entry conditions of the current tour's stops.
 */
#include "ClickTarget.h"

#include "Item.h"
#include "RuntimeState.h"
#include "Tours.h"

#include "Condition.h"

namespace qem {

namespace {

// True only for an item-clicked condition that really is a CIClick naming exactly this item; a
// null condition or any other kind gives false.
bool clicks(const Condition* condition, const std::string& item)
{
    if (!condition || condition->getType() != Condition::ItemClicked)
        return false;
    const auto* click = dynamic_cast<const CIClick*>(condition);
    return click && click->getName() == item;
}

} // namespace

bool isClickTarget(const Item* item)
{
    if (!item)
        return false;
    const VisitState& visit = runtime().visit;
    const std::string& name = item->getName();
    if (const StopInstance* stop = visit.currentStop) {
        if (clicks(stop->getExit(), name))
            return true;
        if (const BehaviorList* behaviours = visit.currentBehaviours) {
            for (std::size_t i = 0; i < behaviours->size(); ++i)
                if (clicks(behaviours->at(i).condition.get(), name))
                    return true;
        }
        // Inside a stop, the tour's entry conditions are never checked, even when none of the
        // stop's own conditions match.
        return false;
    }
    if (const Tour* tour = visit.currentTour) {
        for (const StopInstance* instance : tour->getInstances())
            if (clicks(instance->getEntry(), name))
                return true;
    }
    return false;
}

} // namespace qem
