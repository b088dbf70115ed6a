#pragma once

// Carrying the visitor from stop to stop: when the visit enters a stop other than the current one, the view
// walks along the environment's path to the stop's viewpoint while it keeps looking at a gaze point
// ("Gaze position"), then the stop is entered. The carry is held in the visit state as its keys and the two
// nodes they move (VisitState::carry), on the visit time; the pace follows the visitor's current walking
// speed. Part of the visit engine (VisitEngine.h), on its visit state.

#include "Pose.h"
#include "RuntimeState.h"

#include <OgreVector.h>

#include <optional>
#include <vector>

class Polyline;
class StopInstance;

namespace qem {

/// How far ahead of the visitor the gaze point lies, metres.
constexpr float kGazeDistance = 3.0f;

/// The key frames that carry the visitor along `path` from the pose `start` to the pose `end` (a stop's
/// viewpoint) at `speed` metres per second, 1.75 / speed seconds a metre. The view turns only in turns
/// (ViewTurn): by the yaw the short way round and the pitch between its two ends, never looking further down
/// or up than both, easing in and out. A turn takes 1.5 s plus the gaze point's travel, 3 m ahead, at the
/// walking pace (the turning speed).
/// - a path of more than 2 points or longer than 6 m: the avatar sets off at once, at the walking pace, while
///   the view turns towards the point 3 m further along the path than the turn leaves the avatar (a turn
///   wider than 1 radian has a middle key); it walks the path's first straight leg during the turn, and
///   stands first only for what a first leg too short for the turn leaves of it. Then the gaze point goes
///   ahead through the path's points beyond it, the avatar 3 m of walking behind it along every leg (legs of
///   0.4 m or less get no gaze keys but keep their time). The avatar walks the last leg in its walking time
///   and 1.5 s besides; from the way's last bend on (where the gaze point passes it, 3 m of walking before
///   the avatar) the view turns from the way ahead to the way the stop's viewpoint looks, ending as the
///   avatar arrives: the visitor arrives looking where the stop looks. Only a last leg too short for the
///   turn leaves the rest of the turn to be made in place, as long as the turn needs.
/// - a shorter path: the avatar walks straight to the end position while the view turns from the start's to
///   the end's looking direction all the way.
/// None for a path of fewer than two points or a speed that is not positive: there is nothing to walk along.
std::optional<TransportKeys> transportKeys(const Polyline& path, const Pose& start, const Pose& end,
                                           float speed);

/// Where a carry by `keys` has the avatar and the gaze point `time` seconds after its start: the avatar on
/// the straight line between its keys either side of the time (the route's legs pass nothing that stands in
/// the way, where a spline would swing out past its keys); the gaze point in a turn at the turn's direction
/// from the avatar, otherwise on the spline through its keys between turns.
struct CarryPlace
{
    Ogre::Vector3 avatar;
    Ogre::Vector3 gaze;
};
CarryPlace carryPlaceAt(const TransportKeys& keys, float time);

/// Starts carrying the visitor by `keys` (VisitState::carry, which updateTransport follows as carryPlaceAt
/// says): the visit time restarts, the description panel hides at once, the view follows the gaze point and
/// the guidance text hides. Arriving enters the visit's current stop.
void startTransport(const TransportKeys& keys);

} // namespace qem

/// Starts carrying the visitor to the stop: it becomes the current stop with no behaviours (the visit is
/// heading for it), and unless there is no stop or no environment, the transport starts along the
/// environment's walkable way (qem::findPath), whose every leg the avatar's body passes: the visit time
/// restarts, the description panel hides at once, the view follows the gaze point and the guidance text
/// hides. Without an environment the visit stays heading for the stop with nothing running (a transport that
/// was running ends). Where no such way leads to the stop (its viewpoint behind a wall, inside something,
/// outside every room, or the visitor off every walkable way), the stop is entered at once (enterStop), as a
/// teleport does, and the renderer's log, the visit's notices (VisitState::notice) and the guidance say so
/// and why (qem::tellNoWay).
void transportToStop(StopInstance* stop);
/// Every frame of a running transport (from updateVisit): puts the avatar and the gaze point where
/// qem::carryPlaceAt has them at the visit time, or, once the time reaches the carry's length, ends the
/// transport and enters the current stop.
void updateTransport();
