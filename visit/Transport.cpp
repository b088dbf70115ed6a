#include "Transport.h"

#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Env.h"
#include "structure/Polyline.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Stops.h"
#include "StopInstance.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <functional>

using qem::runtime;

namespace {

constexpr float kPaceFactor = 1.75f;     ///< seconds a metre at a speed of 1 m/s
constexpr float kTurnTime = 1.5f;        ///< added to every turn of the gaze and to the arrival
constexpr float kTurnThreshold = 1.0f;   ///< radians: a wider turn gets a middle key
constexpr float kShortPathLength = 6.0f; ///< metres
constexpr float kSmallestLeg = 0.4f;     ///< metres: shorter legs get no keys
constexpr float kStraightOn = 0.5f;      ///< radians: a way that bends no more than this goes straight on
constexpr float kSamePoint = 1e-3f;      ///< metres: points closer than this are one (a route's joints)
constexpr float kInstant = 1e-3f;        ///< seconds: the view this long before a turn is where it begins
constexpr float kMoment = 0.05f;         ///< seconds: too short a stop to be seen

const Ogre::Vector3 kLook = Ogre::Vector3::NEGATIVE_UNIT_Z;

/// The yaw of a direction about the vertical, 0 looking along -Z, positive turning left.
float yawOf(const Ogre::Vector3& direction)
{
    return std::atan2(-direction.x, -direction.z);
}

float pitchOf(const Ogre::Vector3& direction)
{
    return std::asin(std::clamp(direction.y, -1.0f, 1.0f));
}

bool hasHeading(const Ogre::Vector3& direction)
{
    return direction.x * direction.x + direction.z * direction.z > 1e-10f;
}

/// The direction a turn looks in, `along` (0 to 1) of the way: the yaw the short way round and the pitch
/// between the two ends, both eased in and out. A direction straight up or down takes the other's heading.
Ogre::Vector3 turnDirection(const qem::ViewTurn& turn, float along)
{
    const float u = std::clamp(along, 0.0f, 1.0f);
    const float eased = u * u * (3.0f - 2.0f * u);
    const float toYaw = hasHeading(turn.to) ? yawOf(turn.to) : yawOf(turn.from);
    const float fromYaw = hasHeading(turn.from) ? yawOf(turn.from) : toYaw;
    float yawTurn = toYaw - fromYaw;
    while (yawTurn > Ogre::Math::PI)
        yawTurn -= Ogre::Math::TWO_PI;
    while (yawTurn <= -Ogre::Math::PI)
        yawTurn += Ogre::Math::TWO_PI;
    const float yaw = fromYaw + eased * yawTurn;
    const float pitch = pitchOf(turn.from) + eased * (pitchOf(turn.to) - pitchOf(turn.from));
    return Ogre::Vector3(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
}

/// The position of a track between its keys either side of `time`: straight from key to key, or with
/// `spline` on the curve through them (as the renderer's spline of a track: tangents half the way between
/// the neighbours, which `joined` says a key has on each side).
Ogre::Vector3 onTrack(const std::vector<qem::TransportKey>& keys, float time,
                      const std::function<bool(std::size_t, std::size_t)>& joined)
{
    if (keys.empty())
        return Ogre::Vector3::ZERO;
    if (time <= keys.front().time)
        return keys.front().position;
    if (time >= keys.back().time)
        return keys.back().position;
    std::size_t k = 0;
    while (k + 2 < keys.size() && keys[k + 1].time <= time)
        ++k;
    const Ogre::Vector3& p0 = keys[k].position;
    const Ogre::Vector3& p1 = keys[k + 1].position;
    const float span = keys[k + 1].time - keys[k].time;
    const float u = span > 0.0f ? (time - keys[k].time) / span : 1.0f;
    if (!joined)
        return p0 + (p1 - p0) * u;
    const Ogre::Vector3 before = k > 0 && joined(k - 1, k) ? keys[k - 1].position : p0;
    const Ogre::Vector3 after = k + 2 < keys.size() && joined(k + 1, k + 2) ? keys[k + 2].position : p1;
    const Ogre::Vector3 t0 = (p1 - before) * 0.5f, t1 = (after - p0) * 0.5f;
    const float u2 = u * u, u3 = u2 * u;
    return p0 * (2 * u3 - 3 * u2 + 1) + p1 * (-2 * u3 + 3 * u2) + t0 * (u3 - 2 * u2 + u) + t1 * (u3 - u2);
}

/// How long the view takes to turn from the direction `a` to `b` (unit vectors) while carried at `pace`
/// seconds a metre: the gaze point's travel between them plus the turn time.
float turnTime(const Ogre::Vector3& a, const Ogre::Vector3& b, float pace)
{
    return (a - b).length() * qem::kGazeDistance * pace + kTurnTime;
}

/// The direction the view looks in `time` seconds into a carry by `keys` (as far as they go), or along
/// `otherwise` where the gaze point and the avatar are one.
Ogre::Vector3 looking(const qem::TransportKeys& keys, float time, const Ogre::Vector3& otherwise)
{
    const qem::CarryPlace place = qem::carryPlaceAt(keys, time);
    const Ogre::Vector3 look = place.gaze - place.avatar;
    return (look.length() > kSamePoint ? look : otherwise).normalisedCopy();
}

} // namespace

namespace qem {

std::optional<TransportKeys> transportKeys(const Polyline& path, const Pose& start, const Pose& end,
                                           float speed)
{
    const std::vector<Ogre::Vector3>& points = path.getPoints();
    if (points.size() < 2 || !(speed > 0.0f))
        return std::nullopt;
    const float pace = kPaceFactor / speed; // seconds a metre
    const float gazeLead = kGazeDistance * pace;
    const Ogre::Vector3& p0 = start.position;
    const Ogre::Vector3& p1 = end.position;
    const Ogre::Vector3 look0 = (start.orientation * kLook).normalisedCopy();
    const Ogre::Vector3 look1 = (end.orientation * kLook).normalisedCopy();

    TransportKeys keys;
    float t = 0.0f;
    const auto key = [&keys](float time, const Ogre::Vector3& gaze, const Ogre::Vector3& avatar) {
        keys.gaze.push_back({time, gaze});
        keys.avatar.push_back({time, avatar});
    };
    // A turn of the view at `at` while the avatar goes on from `from` to `to` (in place when they are one),
    // from the direction `a` to `b` with the gaze point `distance` ahead, taking the gaze point's travel
    // plus the turn time: keys at its ends, a middle key when it is wide, and the turn itself.
    const auto turn = [&](const Ogre::Vector3& at, const Ogre::Vector3& to, const Ogre::Vector3& a,
                          const Ogre::Vector3& b, float distance, float length) {
        const ViewTurn view{t, t + length, a, b, distance};
        if (a.angleBetween(b) > Ogre::Radian(kTurnThreshold)) {
            const Ogre::Vector3 middle = at + (to - at) * 0.5f;
            key(t + length * 0.5f, middle + turnDirection(view, 0.5f) * distance, middle);
        }
        t += length;
        key(t, to + b * distance, to);
        keys.turns.push_back(view);
    };

    // The points where the way goes on: a route repeats the points where its legs join.
    std::vector<Ogre::Vector3> way{points.front()};
    for (const Ogre::Vector3& point : points)
        if (point.distance(way.back()) > kSamePoint)
            way.push_back(point);
    const bool shortPath = way.size() <= 2 && path.getLength() <= double(kShortPathLength);
    if (shortPath || way.size() < 2) {
        // The view turns all the way while the avatar walks straight to the end.
        key(t, p0 + look0 * kGazeDistance, p0);
        turn(p0, p1, look0, look1, kGazeDistance, p1.distance(p0) * pace + kTurnTime);
    } else {
        // Where along the way each of its points lies, and the point that lies `arc` metres along it.
        std::vector<float> arcs(way.size(), 0.0f);
        for (std::size_t i = 1; i < way.size(); ++i)
            arcs[i] = arcs[i - 1] + way[i].distance(way[i - 1]);
        const auto pointAt = [&](float arc) {
            std::size_t i = 1;
            while (i + 1 < way.size() && arcs[i] < arc)
                ++i;
            const float leg = arcs[i] - arcs[i - 1];
            const float share = leg > 0.0f ? std::clamp((arc - arcs[i - 1]) / leg, 0.0f, 1.0f) : 1.0f;
            return way[i - 1] + (way[i] - way[i - 1]) * share;
        };
        // The view turns towards the way ahead, the point 3 m along it (which a short first step to the
        // walkable squares does not turn the view away from), while the avatar already walks: it sets off
        // at once, at its pace, and walks the way's first leg during the turn, as far as the way goes
        // straight on (the points where it passes a door split a straight leg; short steps do not bend it).
        // Only a first leg too short for the turn has it stand first, as long as the leg leaves of the turn,
        // so that the turn ends where the leg does, before the way bends.
        std::size_t bend = 1;
        Ogre::Vector3 heading = Ogre::Vector3::ZERO;
        for (; bend < way.size(); ++bend) {
            const Ogre::Vector3 leg = way[bend] - way[bend - 1];
            if (leg.length() <= kSmallestLeg)
                continue;
            if (heading.isZeroLength())
                heading = leg;
            else if (heading.angleBetween(leg) > Ogre::Radian(kStraightOn))
                break;
        }
        const float walkable = arcs[bend - 1];

        float setOff = 0.0f; // when the avatar sets off
        // Where the turn ends, `length` seconds in: the avatar on the way, the gaze point 3 m further on.
        struct TurnEnd
        {
            Ogre::Vector3 avatar, gaze;
        };
        const auto avatarAt = [&](float time) { return pointAt(std::max(time - setOff, 0.0f) / pace); };
        const auto endOfTurn = [&](float length) {
            setOff = std::max(length - walkable * pace, 0.0f);
            const float walked = (length - setOff) / pace;
            TurnEnd end{avatarAt(length), pointAt(std::min(walked + kGazeDistance, arcs.back()))};
            if (end.gaze.distance(end.avatar) <
                kSamePoint) // the turn ends at the way's end: along its last leg
                end.gaze = end.avatar + (way.back() - way[way.size() - 2]).normalisedCopy() * kGazeDistance;
            return end;
        };
        const auto needs = [&](float length) {
            const TurnEnd end = endOfTurn(length);
            return turnTime(look0, (end.gaze - end.avatar).normalisedCopy(), pace);
        };
        // The turn's length decides where it ends, and so how far the view turns, which decides its length:
        // the length that the turn to where it ends needs lies between none and the widest turn's.
        float shortest = 0.0f, longest = turnTime(look0, -look0, pace);
        for (int step = 0; step < 24 && longest - shortest > 1e-4f; ++step) {
            const float middle = 0.5f * (shortest + longest);
            (needs(middle) > middle ? shortest : longest) = middle;
        }
        const float turnEnd = longest;
        const TurnEnd end = endOfTurn(turnEnd);
        const Ogre::Vector3 ahead = end.gaze - end.avatar;
        key(t, p0 + look0 * ahead.length(), p0);
        if (setOff > 0.0f)
            keys.avatar.push_back({setOff, p0});
        if (look0.angleBetween(ahead) > Ogre::Radian(kTurnThreshold)) {
            const float middle = turnEnd * 0.5f;
            const ViewTurn view{t, turnEnd, look0, ahead.normalisedCopy(), ahead.length()};
            keys.gaze.push_back({middle, avatarAt(middle) + turnDirection(view, 0.5f) * ahead.length()});
        }
        keys.gaze.push_back({turnEnd, end.gaze});
        keys.turns.push_back({t, turnEnd, look0, ahead.normalisedCopy(), ahead.length()});
        t = turnEnd;
        // Then the gaze point goes along the way 3 m of walking ahead of the avatar, through each inner point
        // beyond where the turn left it; the avatar goes through every one. The gaze point passes short legs
        // by, for a smooth look; the avatar goes each one, along the way that was found to pass what stands
        // beside it.
        for (std::size_t i = 1; i + 1 < way.size(); ++i) {
            const float reached = setOff + arcs[i] * pace;
            if (way[i].distance(way[i - 1]) > kSmallestLeg && reached - gazeLead > turnEnd + kInstant)
                keys.gaze.push_back({reached - gazeLead, way[i]});
            keys.avatar.push_back({reached, way[i]});
        }
        // The last leg: the gaze point goes on past the way's end, the way its last 3 m go, while the avatar
        // walks the leg in its walking time and the turn time besides. Along the gaze point's last leg (from
        // its last bend on, 3 m of walking before the avatar's) the view turns from the way ahead to the way
        // the stop's viewpoint looks, ending as the avatar arrives; only where that leg is too short for the
        // turn does the turn end in place, as long as the turn needs beyond it.
        const Ogre::Vector3& last = way.back();
        const Ogre::Vector3 lastLeg = last - way[way.size() - 2];
        Ogre::Vector3 along = last - pointAt(std::max(arcs.back() - kGazeDistance, 0.0f));
        if (along.length() < kSamePoint)
            along = lastLeg;
        along.normalise();
        const float legStart = std::max(keys.avatar.back().time - gazeLead, keys.turns.front().end);
        const float gazeThere = setOff + arcs.back() * pace - gazeLead;
        if (gazeThere > turnEnd + kInstant)
            keys.gaze.push_back({gazeThere, last});
        const float arrival = setOff + arcs.back() * pace + kTurnTime;
        key(arrival, last + along * kGazeDistance, last);
        // The turn begins as long before the arrival as it needs from where the view then looks: along the
        // way, or (at a bend) not quite yet. It turns from where the view looks just before it, the gaze
        // point's way no longer bent by the turn's own keys.
        float turnStart = std::max(legStart, arrival - turnTime(along, look1, pace));
        turnStart = std::max(legStart, arrival - turnTime(looking(keys, turnStart, along), look1, pace));
        keys.turns.push_back({turnStart, arrival, along, look1, kGazeDistance});
        ViewTurn& turn = keys.turns.back();
        turn.from = looking(keys, turnStart - kInstant, along);
        turn.end = turnStart + turnTime(turn.from, look1, pace);
        if (turn.end < arrival + kMoment) // a hair quicker rather than a stop that nobody sees
            turn.end = arrival;
        if (turn.end > arrival)
            key(turn.end, last + look1 * kGazeDistance, last);
        t = turn.end;
    }
    keys.length = t;
    return keys;
}

CarryPlace carryPlaceAt(const TransportKeys& keys, float time)
{
    CarryPlace place;
    place.avatar = onTrack(keys.avatar, time, {});
    for (const ViewTurn& turn : keys.turns) {
        if (time >= turn.start && time <= turn.end) {
            const float span = turn.end - turn.start;
            place.gaze = place.avatar +
                         turnDirection(turn, span > 0.0f ? (time - turn.start) / span : 1.0f) * turn.distance;
            return place;
        }
    }
    // Between turns the gaze point follows the spline through its keys, each stretch between turns a curve
    // of its own, so that a turn's keys never bend the way towards it.
    const auto inTurn = [&keys](std::size_t a, std::size_t b) {
        return std::any_of(keys.turns.begin(), keys.turns.end(), [&](const ViewTurn& turn) {
            return keys.gaze[a].time >= turn.start && keys.gaze[b].time <= turn.end;
        });
    };
    place.gaze = onTrack(keys.gaze, time, [&inTurn](std::size_t a, std::size_t b) { return !inTurn(a, b); });
    return place;
}

void startTransport(const TransportKeys& keys)
{
    RuntimeState& state = runtime();
    VisitState& visit = state.visit;
    visit.carry = {keys, gazeNode(visit.sceneManager), state.view.avatarNode};
    visit.visitTime = 0.0f;
    hideDescriptionDisplay(false);
    setAvatarTracking(true, visit.carry.gaze);
    updateTransport();
    hideTourText();
}

} // namespace qem

void transportToStop(StopInstance* stop)
{
    qem::RuntimeState& state = runtime();
    qem::VisitState& visit = state.visit;
    visit.currentStop = stop;
    visit.currentBehaviours = nullptr;

    std::optional<qem::TransportKeys> keys;
    std::string noWay;
    const bool asked = stop && visit.environment && visit.sceneManager && state.view.avatarNode;
    if (asked) {
        const qem::Pose start{getAvatarPosition(), getViewOrientation()};
        const qem::Pose end = stop->getStop().getViewpoint().getPose();
        if (std::unique_ptr<Polyline> path =
                qem::findPath(*visit.environment, start.position, end.position, &noWay))
            keys = qem::transportKeys(*path, start, end, state.navigation.settings.currentSpeed);
    }
    if (keys) {
        qem::startTransport(*keys);
        return;
    }
    // Whatever carried the visitor before stops here, and the view is free again.
    qem::endTransport();
    if (asked && !noWay.empty()) {
        // Carried along no walkable way, the visitor would pass through what stands between: taken there at
        // once instead.
        enterStop(stop);
        qem::tellNoWay(*stop, true, noWay);
    }
}

void updateTransport()
{
    qem::VisitState& visit = runtime().visit;
    if (!visit.carried())
        return;
    const qem::Carry& carry = visit.carry;
    if (visit.visitTime < carry.keys.length) {
        // The avatar's turn is the tracking's, which follows the gaze point.
        const qem::CarryPlace place = qem::carryPlaceAt(carry.keys, visit.visitTime);
        carry.avatar->setPosition(place.avatar);
        carry.gaze->setPosition(place.gaze);
        return;
    }
    qem::endTransport();
    enterStop(visit.currentStop);
}
