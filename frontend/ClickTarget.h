#pragma once

class Item;

namespace qem {

/// Whether a click on the item would decide a condition of the visit now, so that the viewer and the player
/// show the hand cursor over it: inside a stop (or heading for one), when the stop's exit condition or the
/// condition of one of its transitions is a click on the item; between stops, when the entry condition of
/// one of the current tour's stops is. Names are compared exactly. False for none and without a visit.
bool isClickTarget(const Item* item);

} // namespace qem
