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

using qem::runtime;

namespace {

constexpr float kPaceFactor = 1.75f;         ///< seconds a metre at a speed of 1 m/s
constexpr float kTurnTime = 1.5f;            ///< added to every turn of the gaze and to the arrival
constexpr float kTurnThreshold = 1.0f;       ///< radians: a wider turn gets a middle key
constexpr float kShortPathLength = 6.0f;     ///< metres
constexpr float kShortTurnTolerance = 3.14f; ///< radians
constexpr float kSmallestLeg = 0.4f;         ///< metres: shorter legs get no keys
constexpr float kDegenerateTurn = 0.01f;     ///< a shorter horizontal sum means opposite directions

const Ogre::Vector3 kLook = Ogre::Vector3::NEGATIVE_UNIT_Z;

/// The animation's tracks: the gaze point's and the avatar's.
constexpr unsigned short kGazeTrack = 0, kAvatarTrack = 1;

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
    const Ogre::Vector3 look0 = start.orientation * kLook * kGazeDistance;
    const Ogre::Vector3 look1 = end.orientation * kLook * kGazeDistance;

    TransportKeys keys;
    float t = 0.0f;
    const auto key = [&keys](float time, const Ogre::Vector3& gaze, const Ogre::Vector3& avatar) {
        keys.gaze.push_back({time, gaze});
        keys.avatar.push_back({time, avatar});
    };
    // Turning in place at the start, the gaze point going from p0 + g to p0 + f. A wide turn passes a middle
    // key of length `middle` between the two, horizontally across the turn when g and f point exactly
    // opposite ways (their horizontal sum then has no direction).
    const auto turnInPlace = [&](const Ogre::Vector3& g, const Ogre::Vector3& f, float middle) {
        const float turn = (g - f).length() * pace + kTurnTime;
        if (g.angleBetween(f) > Ogre::Radian(kTurnThreshold)) {
            Ogre::Vector3 h(g.x + f.x, 0.0f, g.z + f.z);
            if (h.length() < kDegenerateTurn)
                h = Ogre::Vector3(-f.z, 0.0f, f.x);
            h.y = (g.y + f.y) * 0.5f;
            key(t + turn * 0.5f, p0 + h.normalisedCopy() * middle, p0);
        }
        t += turn;
        key(t, p0 + f, p0);
    };

    const bool shortPath = points.size() <= 2 && path.getLength() <= double(kShortPathLength);
    if (shortPath) {
        key(t, p0 + look0, p0);
        if (look1.angleBetween(look0) >= Ogre::Radian(kShortTurnTolerance))
            turnInPlace(look0, (p1 - p0).normalisedCopy() * kGazeDistance, kGazeDistance);
        t += p1.distance(p0) * pace + kTurnTime;
        key(t, p1 + look1, p1);
    } else {
        const Ogre::Vector3 d = points[1] - p0;
        Ogre::Vector3 g = look0;
        Ogre::Vector3 f;
        if (d.length() < kGazeDistance) {
            g = g.normalisedCopy() * d.length();
            f = d;
        } else {
            f = d.normalisedCopy() * kGazeDistance;
        }
        key(t, p0 + g, p0);
        turnInPlace(g, f, f.length());
        // The gaze point passes each inner point; the avatar follows 3 m of walking behind it.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const float leg = points[i].distance(points[i - 1]);
            t += leg * pace;
            if (leg > kSmallestLeg) {
                keys.gaze.push_back({t, points[i]});
                keys.avatar.push_back({t + gazeLead, points[i]});
            }
        }
        const Ogre::Vector3& last = points.back();
        t += last.distance(points[points.size() - 2]) * pace + gazeLead + kTurnTime;
        key(t, last + look1, last);
    }
    keys.length = t;
    return keys;
}

} // namespace qem

namespace qem {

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
    bool noWay = false;
    if (stop && visit.environment && visit.sceneManager && state.view.avatarNode) {
        const qem::Pose start{getAvatarPosition(), getViewOrientation()};
        const qem::Pose end = stop->getStop().getViewpoint().getPose();
        if (std::unique_ptr<Polyline> path = qem::findPath(*visit.environment, start.position, end.position))
            keys = qem::transportKeys(*path, start, end, state.navigation.settings.currentSpeed);
        else
            noWay = true;
    }
    if (keys) {
        qem::startTransport(*keys);
        return;
    }
    // Whatever carried the visitor before stops here, and the view is free again.
    qem::endTransport();
    if (noWay) {
        // Carried along no walkable way, the visitor would pass through what stands between: taken there at
        // once instead.
        qem::logMessage("No walkable way leads to the stop \"" + stop->getStopName() +
                        "\": the visitor is taken there at once.");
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
        // The keys hold world positions (the nodes' initial state is the origin), so the interpolated key is
        // where each node stands. The avatar's turn is the tracking's, which follows the gaze point. The gaze
        // point sweeps along its spline; the avatar goes straight from key to key, along the route's legs,
        // which pass nothing that stands in the way, where a spline would swing out past its keys (back
        // from the first, into a column beside a corner).
        const Ogre::TimeIndex index = animation->_getTimeIndex(visit.visitTime);
        for (const auto& [handle, track] : animation->_getNodeTrackList()) {
            Ogre::Vector3 position;
            if (handle == kAvatarTrack) {
                Ogre::KeyFrame* before = nullptr;
                Ogre::KeyFrame* after = nullptr;
                const float along = track->getKeyFramesAtTime(index, &before, &after);
                const Ogre::Vector3& from = static_cast<Ogre::TransformKeyFrame*>(before)->getTranslate();
                const Ogre::Vector3& to = static_cast<Ogre::TransformKeyFrame*>(after)->getTranslate();
                position = from + (to - from) * along;
            } else {
                Ogre::TransformKeyFrame at(nullptr, 0.0f);
                track->getInterpolatedKeyFrame(index, &at);
                position = at.getTranslate();
            }
            track->getAssociatedNode()->setPosition(position);
        }
        return;
    }
    qem::endTransport();
    enterStop(visit.currentStop);
}
