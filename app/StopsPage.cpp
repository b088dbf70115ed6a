/*
 * Works out, without a window, how the Stops page shows a description's address and where the
 * tours still use a stop. findStopUse stops at the first use it meets and reports that use's kind,
 * so a later, different use is never reported.
 */
#include "StopsPage.h"

#include "Behavior.h"
#include "StopInstance.h"
#include "TargetRenaming.h"
#include "Tours.h"

#include <wx/string.h>

namespace qem {

std::string shownAddress(const std::string& address)
{
    // Both limits count wxString characters, not UTF-8 bytes. A 30-character address becomes "..."
    // plus its last 25 characters, 28 in all.
    constexpr std::size_t kWhole = 28;
    constexpr std::size_t kTail = 25;
    const wxString text = wxString::FromUTF8(address);
    if (text.length() <= kWhole)
        return address;
    return (wxString("...") + text.Right(kTail)).utf8_string();
}

StopUse findStopUse(const Tours& tours, const std::string& stop)
{
    const auto names = [&](const Condition* condition) {
        return condition && namesTarget(*condition, TargetKind::Stop, stop);
    };
    for (std::size_t t = 0; t < tours.size(); ++t) {
        const Tour& tour = *tours.getTour(static_cast<int>(t));
        if (tour.contains(stop))
            return StopUse::InTour;
        for (const StopInstance* instance : tour.getInstances()) {
            if (names(instance->getEntry()) || names(instance->getExit()))
                return StopUse::InCondition;
            const BehaviorList& transitions = instance->getTransitions();
            for (std::size_t i = 0; i < transitions.size(); ++i) {
                const Behavior& transition = transitions.at(i);
                // The same transition's condition is checked before its action, so it wins when
                // both name the stop.
                if (names(transition.condition.get()))
                    return StopUse::InCondition;
                if (transition.action && namesTarget(*transition.action, TargetKind::Stop, stop))
                    return StopUse::InAction;
            }
        }
    }
    return StopUse::None;
}

} // namespace qem
