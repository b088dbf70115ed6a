#pragma once

// Carrying the visitor from stop to stop: when the visit enters a stop other than the current one, the view
// walks along the environment's path to the stop's viewpoint (the animation "tourAnimation") while it keeps
// looking at a gaze point a few metres ahead on the path ("Gaze position"), then the stop is entered. The
// pace follows the visitor's current walking speed; the visit time is the animation's clock. Part of the
// visit engine (VisitEngine.h), on its visit state.

#include "Pose.h"

#include <OgreVector.h>

#include <optional>
#include <vector>

class Polyline;
class StopInstance;

namespace qem {

/// How far ahead of the visitor the gaze point lies, metres.
constexpr float kGazeDistance = 3.0f;

/// Where a track of the transport is at a time (seconds from the start).
struct TransportKey
{
    float time;
    Ogre::Vector3 position;
};

/// The key frames of a transport: the gaze point's and the avatar's positions, each track in time order, and
/// the transport's length in seconds.
struct TransportKeys
{
    std::vector<TransportKey> gaze;
    std::vector<TransportKey> avatar;
    float length = 0.0f;
};

/// The key frames that carry the visitor along `path` from the pose `start` to the pose `end` (a stop's
/// viewpoint) at `speed` metres per second, 1.75 / speed seconds a metre:
/// - a path of more than 2 points or longer than 6 m: the view first turns in place towards the path's second
///   point (1.5 s plus the gaze point's travel; a turn wider than 1 radian passes a middle key across the
///   turn, horizontal when the two directions are opposite), then the gaze point goes ahead through the
///   path's points, the avatar 3 m behind it (legs of 0.4 m or less get no keys but keep their time), and at
///   the end the view turns the way the stop's viewpoint looks (1.5 s);
/// - a shorter path: the avatar walks straight to the end position while the gaze turns from the start's to
///   the end's looking direction, with a turn in place towards the end first only when the two look exactly
///   opposite ways.
/// None for a path of fewer than two points or a speed that is not positive: there is nothing to walk along.
std::optional<TransportKeys> transportKeys(const Polyline& path, const Pose& start, const Pose& end,
                                           float speed);

/// Starts carrying the visitor by `keys` ("tourAnimation", spline interpolation: the gaze point's track and
/// the avatar's, which updateTransport follows straight from key to key): the visit time restarts, the
/// description panel hides at once, the view follows the gaze point and the guidance text hides. Arriving
/// enters the visit's current stop.
void startTransport(const TransportKeys& keys);

} // namespace qem

/// Starts carrying the visitor to the stop: it becomes the current stop with no behaviours (the visit is
/// heading for it), and unless there is no stop or no environment, the transport starts along the
/// environment's walkable way (qem::findPath): the visit time restarts, the description panel hides at once,
/// the view follows the gaze point and the guidance text hides. Without an environment the visit stays
/// heading for the stop with nothing running (a transport that was running ends). Where no walkable way leads
/// to the stop, the renderer's log says so and the stop is entered at once (enterStop), as a teleport does.
void transportToStop(StopInstance* stop);
/// Every frame of a running transport (from updateVisit): puts the gaze point where the animation has it at
/// the visit time and the avatar on the straight line between its keys either side of that time, or, once
/// the time reaches the animation's length, ends the transport and enters the current stop.
void updateTransport();
