#include "Transport.h"

#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "ErrorReport.h"
#include "Env.h"
#include "structure/Polyline.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Stops.h"
#include "StopInstance.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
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
constexpr float kSamePoint = 1e-3f;      ///< metres: points closer than this are one (a route's joints)

const Ogre::Vector3 kLook = Ogre::Vector3::NEGATIVE_UNIT_Z;

/// The animation's tracks: the gaze point's and the avatar's.
constexpr unsigned short kGazeTrack = 0, kAvatarTrack = 1;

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
        // Turning in place towards the way ahead: the point 3 m along it (or its end), which a short first
        // step (to the walkable squares) does not turn the view away from.
        const float aheadArc = std::min(kGazeDistance, arcs.back());
        Ogre::Vector3 f = pointAt(aheadArc) - p0;
        if (f.length() < kSamePoint)
            f = way[1] - p0;
        const float ahead = f.length();
        key(t, p0 + look0 * ahead, p0);
        turn(p0, p0, look0, f.normalisedCopy(), ahead, (look0 * ahead - f).length() * pace + kTurnTime);
        // The gaze point passes each inner point beyond it; the avatar follows 3 m of walking behind it. The
        // gaze point passes short legs by, for a smooth look; the avatar goes each one, along the way that
        // was found to pass what stands beside it.
        for (std::size_t i = 1; i + 1 < way.size(); ++i) {
            const float leg = way[i].distance(way[i - 1]);
            t += leg * pace;
            if (leg > kSmallestLeg && arcs[i] > aheadArc)
                keys.gaze.push_back({t, way[i]});
            keys.avatar.push_back({t + gazeLead, way[i]});
        }
        // Arriving looking the way the last 3 m of the way go, the avatar where the gaze point was 3 m of
        // walking before, then turning in place the way the stop's viewpoint looks.
        const Ogre::Vector3& last = way.back();
        Ogre::Vector3 along = last - pointAt(std::max(arcs.back() - kGazeDistance, 0.0f));
        if (along.length() < kSamePoint)
            along = last - way[way.size() - 2];
        along.normalise();
        t += last.distance(way[way.size() - 2]) * pace;
        keys.gaze.push_back({t, last});
        t += gazeLead;
        key(t, last + along * kGazeDistance, last);
        turn(last, last, along, look1, kGazeDistance,
             (along - look1).length() * kGazeDistance * pace + kTurnTime);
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
    Ogre::SceneManager* sm = visit.sceneManager;
    Ogre::SceneNode* gaze = gazeNode(sm);
    Ogre::Animation* animation = nullptr;
    if (sm->hasAnimation(kTransportAnimation)) {
        animation = sm->getAnimation(kTransportAnimation);
        animation->destroyAllTracks();
    } else {
        animation = sm->createAnimation(kTransportAnimation, 0.0f);
        animation->setInterpolationMode(Ogre::Animation::IM_SPLINE);
    }
    Ogre::NodeAnimationTrack* gazeTrack = animation->createNodeTrack(kGazeTrack, gaze);
    Ogre::NodeAnimationTrack* avatarTrack = animation->createNodeTrack(kAvatarTrack, state.view.avatarNode);
    for (const TransportKey& key : keys.gaze)
        gazeTrack->createNodeKeyFrame(key.time)->setTranslate(key.position);
    for (const TransportKey& key : keys.avatar)
        avatarTrack->createNodeKeyFrame(key.time)->setTranslate(key.position);
    animation->setLength(keys.length);
    visit.transportAnimation = animation;
    visit.transport = keys;

    visit.visitTime = 0.0f;
    hideDescriptionDisplay(false);
    setAvatarTracking(true, gaze);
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
    if (stop && visit.environment && visit.sceneManager && state.view.avatarNode) {
        const qem::Pose start{getAvatarPosition(), getViewOrientation()};
        const qem::Pose end = stop->getStop().getViewpoint().getPose();
        if (std::unique_ptr<Polyline> path = qem::findPath(*visit.environment, start.position, end.position))
            keys = qem::transportKeys(*path, start, end, state.navigation.settings.currentSpeed);
        else
            noWay = qem::whyNoPath(*visit.environment, start.position, end.position);
    }
    if (keys) {
        qem::startTransport(*keys);
        return;
    }
    // Whatever carried the visitor before stops here, and the view is free again.
    qem::endTransport();
    if (!noWay.empty()) {
        // Carried along no walkable way, the visitor would pass through what stands between: taken there at
        // once instead.
        const std::string said = "The visitor is taken to the stop \"" + stop->getStopName() +
                                 "\" at once, since no carry reaches its viewpoint: " + noWay;
        qem::logMessage(said);
        if (visit.notice)
            visit.notice(said);
        enterStop(stop);
    }
}

void updateTransport()
{
    qem::VisitState& visit = runtime().visit;
    Ogre::Animation* animation = visit.transportAnimation;
    if (!animation)
        return;
    if (visit.visitTime < animation->getLength()) {
        // The avatar's turn is the tracking's, which follows the gaze point.
        const qem::CarryPlace place = qem::carryPlaceAt(visit.transport, visit.visitTime);
        for (const auto& [handle, track] : animation->_getNodeTrackList())
            track->getAssociatedNode()->setPosition(handle == kAvatarTrack ? place.avatar : place.gaze);
        return;
    }
    qem::endTransport();
    enterStop(visit.currentStop);
}
