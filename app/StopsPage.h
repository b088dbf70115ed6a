#pragma once

// What the editor's Stops page decides without a window: how it shows a description's address, and whether
// the tours still need a stop the author wants to delete.

#include <string>

class Tours;

namespace qem {

/// The address as the page shows it: whole up to 28 characters, otherwise "..." and its last 25 characters
/// (characters, not bytes, of the UTF-8 text).
std::string shownAddress(const std::string& address);

/// Where the tours first need a stop, checked tour by tour in list order: the tour itself holds it, then,
/// stop by stop of the tour, its entry condition, its exit condition and each transition (its condition,
/// then its action) names it.
enum class StopUse
{
    None,
    InTour,      ///< a tour holds the stop
    InCondition, ///< a closeness condition names it
    InAction,    ///< a stop action (show the path, transport, teleport) names it
};
StopUse findStopUse(const Tours& tours, const std::string& stop);

} // namespace qem
