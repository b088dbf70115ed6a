// The key frames of a transport, from the path, the start and end poses and the walking speed: their times
// and positions for straight, bent, short and degenerate paths, and how the view turns frame by frame.

#include "Transport.h"

#include "VectorExpect.h"

#include "structure/Polyline.h"

#include <gtest/gtest.h>

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

namespace {

using qem::Pose;
using qem::TransportKey;
using qem::TransportKeys;
using qem::test::expectVectorNear;

/// At 1.75 m/s a metre of path takes one second.
constexpr float kOneMetreASecond = 1.75f;

const Ogre::Quaternion kLookingNorth = Ogre::Quaternion::IDENTITY;              // along -Z
const Ogre::Quaternion kLookingEast(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y);  // along +X
const Ogre::Quaternion kLookingSouth(Ogre::Degree(180), Ogre::Vector3::UNIT_Y); // along +Z

void expectKeys(const std::vector<TransportKey>& keys, const std::vector<TransportKey>& expected)
{
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        EXPECT_NEAR(keys[i].time, expected[i].time, 1e-4f);
        expectVectorNear(keys[i].position, expected[i].position, 1e-4f);
    }
}

TransportKeys keysOf(const std::vector<Ogre::Vector3>& points, const Pose& start, const Pose& end,
                     float speed = kOneMetreASecond)
{
    const std::optional<TransportKeys> keys = qem::transportKeys(Polyline(points), start, end, speed);
    if (!keys)
        throw std::runtime_error("no keys");
    return *keys;
}

/// The point `distance` metres further along `path` than its point `from` (its end at most).
Ogre::Vector3 pointAlong(const std::vector<Ogre::Vector3>& path, const Ogre::Vector3& from, float distance)
{
    bool found = false;
    Ogre::Vector3 at = from;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Ogre::Vector3 leg = path[i] - path[i - 1];
        if (!found) {
            // Whether `from` lies on this leg.
            const float along =
                leg.isZeroLength() ? 0.0f : (from - path[i - 1]).dotProduct(leg) / leg.squaredLength();
            found = along >= -1e-4f && along <= 1.0f + 1e-4f &&
                    from.distance(path[i - 1] + leg * std::clamp(along, 0.0f, 1.0f)) < 1e-3f;
            if (!found)
                continue;
        }
        const float left = at.distance(path[i]);
        if (left >= distance)
            return at + (path[i] - at).normalisedCopy() * distance;
        distance -= left;
        at = path[i];
    }
    return path.back();
}

TEST(TransportKeys, AStraightLongPathTurnsWalksAndArrives)
{
    // 10 m north, looking north: the avatar sets off at once while the view makes its turn (of nothing,
    // 1.5 s), walks 10 m, and arrives in the arrival's 1.5 s besides: 11.5 s, the last turn (of nothing)
    // ending as the avatar arrives. The gaze point goes 3 m ahead of the avatar, and on 3 m past the end.
    const Ogre::Vector3 from(0, 1.7f, 0), to(0, 1.7f, -10);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth});
    EXPECT_NEAR(keys.length, 11.5f, 1e-4f);
    const Ogre::Vector3 ahead(0, 0, -3);
    expectKeys(keys.gaze,
               {{0, from + ahead}, {1.5f, from + Ogre::Vector3(0, 0, -4.5f)}, {7, to}, {11.5f, to + ahead}});
    expectKeys(keys.avatar, {{0, from}, {11.5f, to}});
    ASSERT_EQ(keys.turns.size(), 2u);
    EXPECT_NEAR(keys.turns[0].end, 1.5f, 1e-4f);
    EXPECT_NEAR(keys.turns[1].start, 10.0f, 1e-4f);
    EXPECT_NEAR(keys.turns[1].end, 11.5f, 1e-4f);

    // Twice as fast, half the walking but the same turns.
    EXPECT_NEAR(keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth}, 2 * kOneMetreASecond).length,
                5 + 1.5f, 1e-4f);
}

TEST(TransportKeys, TheGazeGoesAheadThroughInnerPointsAndShortLegsGetNoGazeKeys)
{
    // North 8 m, a leg of 0.3 m east, then north 4 m again.
    const Ogre::Vector3 p0(0, 0, 0), p1(0, 0, -8), p2(0.3f, 0, -8), p3(0.3f, 0, -12);
    const TransportKeys keys = keysOf({p0, p1, p2, p3}, {p0, kLookingNorth}, {p3, kLookingNorth});
    // The avatar walks from the start, a metre a second, through every point, the short leg too (its time
    // kept), and the last leg in the arrival's 1.5 s besides; the gaze point goes 3 m (3 s) ahead of it,
    // through p1 and p3 but not p2 at the end of the short leg.
    const float atP1 = 8, atP2 = atP1 + 0.3f, atP3 = atP2 + 4;
    const float end = atP3 + 1.5f;
    EXPECT_NEAR(keys.length, end, 1e-4f);
    const Ogre::Vector3 ahead(0, 0, -3);
    expectKeys(
        keys.gaze,
        {{0, ahead}, {1.5f, Ogre::Vector3(0, 0, -4.5f)}, {atP1 - 3, p1}, {atP3 - 3, p3}, {end, p3 + ahead}});
    expectKeys(keys.avatar, {{0, p0}, {atP1, p1}, {atP2, p2}, {end, p3}});
}

TEST(TransportKeys, AShortPathWalksStraightWhileTheViewTurns)
{
    // 4 m east, looking east at both ends: 4 s of walking and the 1.5 s of the arrival.
    const Ogre::Vector3 from(1, 1.7f, 2), to(5, 1.7f, 2);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingEast}, {to, kLookingEast});
    EXPECT_NEAR(keys.length, 5.5f, 1e-4f);
    expectKeys(keys.gaze, {{0, from + Ogre::Vector3(3, 0, 0)}, {5.5f, to + Ogre::Vector3(3, 0, 0)}});
    expectKeys(keys.avatar, {{0, from}, {5.5f, to}});
    ASSERT_EQ(keys.turns.size(), 1u);
    EXPECT_NEAR(keys.turns[0].start, 0.0f, 1e-6f);
    EXPECT_NEAR(keys.turns[0].end, 5.5f, 1e-4f);

    // At 4 m/s the same path takes 4 / 4 x 1.75 + 1.5 s.
    EXPECT_NEAR(keysOf({from, to}, {from, kLookingEast}, {to, kLookingEast}, 4).length, 1.75f + 1.5f, 1e-4f);
}

TEST(TransportKeys, ATurnWiderThanARadianPassesAMiddleKey)
{
    // Looking north, the path leads 12 m east: a quarter turn while the avatar walks east, whose middle key
    // looks north-east from where the avatar then is.
    const Ogre::Vector3 from(0, 0, 0), to(12, 0, 0);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingEast});
    const Ogre::Vector3 g(0, 0, -3), f(3, 0, 0);
    const float turn = (g - f).length() + 1.5f;
    const Ogre::Vector3 halfWay(turn / 2, 0, 0);
    ASSERT_EQ(keys.gaze.size(), 5u);
    expectKeys({keys.gaze.begin(), keys.gaze.begin() + 3},
               {{0, from + g},
                {turn / 2, halfWay + Ogre::Vector3(1, 0, -1).normalisedCopy() * 3},
                {turn, Ogre::Vector3(turn, 0, 0) + f}});

    // A turn of less than a radian has none.
    const Ogre::Quaternion slightlyEast(Ogre::Radian(-0.9f), Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(keysOf({from, Ogre::Vector3(0, 0, -12)}, {from, slightlyEast}, {to, kLookingNorth}).gaze.size(),
              5u - 1u);
}

/// How long the view takes to turn from `a` to `b` (unit vectors) at `pace` seconds a metre: the gaze point's
/// travel 3 m ahead, and 1.5 s.
float turnNeeds(const Ogre::Vector3& a, const Ogre::Vector3& b, float pace)
{
    return (a - b).length() * qem::kGazeDistance * pace + 1.5f;
}

// A long carry sets off at once, at the walking pace, while the view turns towards the way: it walks its
// first leg during the turn (the short steps before it too) and stands first only where that leg is too
// short for the turn, as long as the leg leaves of the turn, so that the turn ends where the leg does.
TEST(TransportKeys, ALongCarrySetsOffWhileItTurns)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Vector3> path;
        float firstLeg; ///< what the avatar may walk while it turns, metres
    };
    const Case cases[] = {
        {"straight on", {{0, 1.7f, 0}, {0, 1.7f, -9}, {2, 1.7f, -9}}, 9},
        {"a quarter turn to a long leg", {{0, 1.7f, 0}, {8, 1.7f, 0}, {8, 1.7f, -5}}, 8},
        {"half a circle to a long leg", {{0, 1.7f, 0}, {0, 1.7f, 10}, {4, 1.7f, 10}}, 10},
        {"a short step to a long leg", {{0, 1.7f, 0}, {0.2f, 1.7f, 0}, {0.2f, 1.7f, 8}, {3, 1.7f, 8}}, 8.2f},
        {"half a circle to a leg of a metre, from a corner", {{0, 1.7f, 0}, {0, 1.7f, 1}, {7, 1.7f, 1}}, 1},
        {"a quarter turn to a leg of 2 m", {{0, 1.7f, 0}, {2, 1.7f, 0}, {2, 1.7f, -7}}, 2},
    };
    for (const float speed : {kOneMetreASecond, 4.0f}) {
        const float pace = 1.75f / speed;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed) + " m/s");
            const Pose start{c.path.front(), kLookingNorth};
            const TransportKeys keys = keysOf(c.path, start, {c.path.back(), kLookingNorth}, speed);
            const qem::ViewTurn& turn = keys.turns.front();
            EXPECT_NEAR(turn.start, 0.0f, 1e-6f);
            // The turn lasts as long as it needs, to where the view looks as it ends.
            const qem::CarryPlace atEnd = qem::carryPlaceAt(keys, turn.end);
            const Ogre::Vector3 look = (atEnd.gaze - atEnd.avatar).normalisedCopy();
            EXPECT_LT(look.angleBetween(turn.to).valueDegrees(), 0.1f);
            EXPECT_NEAR(turn.end, turnNeeds(Ogre::Vector3::NEGATIVE_UNIT_Z, look, pace), 0.05f);
            // It stands only for what the first leg leaves of the turn, then walks at its pace.
            const float stands = std::max(turn.end - c.firstLeg * pace, 0.0f);
            float setOff = 0.0f;
            while (qem::carryPlaceAt(keys, setOff + 0.01f).avatar.distance(c.path.front()) < 1e-4f)
                setOff += 0.01f;
            EXPECT_NEAR(setOff, stands, 0.02f);
            EXPECT_LT(qem::carryPlaceAt(keys, stands + 0.5f * pace)
                          .avatar.distance(pointAlong(c.path, c.path.front(), 0.5f)),
                      0.01f)
                << "not at the walking pace";
            if (stands > 0.0f) { // the turn ends as the avatar reaches the first bend
                EXPECT_LT(atEnd.avatar.distance(pointAlong(c.path, c.path.front(), c.firstLeg)), 0.01f);
            }
        }
    }
}

/// The view's pitch and yaw when it looks from `eye` at `gaze`, radians.
std::pair<float, float> pitchAndYaw(const Ogre::Vector3& eye, const Ogre::Vector3& gaze)
{
    const Ogre::Vector3 look = (gaze - eye).normalisedCopy();
    return {std::asin(look.y), std::atan2(-look.x, -look.z)};
}

/// A look along `yaw` (0 north, positive turning left) tilted by `pitch`.
Ogre::Quaternion looking(float yaw, float pitch)
{
    return Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y) *
           Ogre::Quaternion(Ogre::Radian(pitch), Ogre::Vector3::UNIT_X);
}

// Turns of about half a circle at the start and the end of long and short carries, looking down at one end:
// frame by frame at 30 frames a second, the view's pitch stays between the pitches of the turn's two ends
// (level while it walks), its yaw turns the short way and never back, and the view never jumps.
TEST(TransportKeys, TheViewTurnsLevelTheShortWayAtTheStartAndTheEnd)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Vector3> path;
        float startYaw, startPitch, endYaw, endPitch;
    };
    const float half = Ogre::Math::PI;
    const Case cases[] = {
        // The sample's Pictures to Gallery Door: a metre back, turning from the pictures to the gallery.
        {"short, about half a circle",
         {{16.4f, 1.7f, 3}, {15.4f, 1.7f, 3}},
         -half / 2,
         -0.025f,
         half / 2,
         -0.16f},
        {"short, exactly half a circle", {{0, 1.7f, 0}, {0, 1.7f, 2}}, 0, 0, half, -0.3f},
        {"long, away from the look and back at the end",
         {{0, 1.7f, 0}, {0, 1.7f, 4}, {3, 1.7f, 4}, {3, 1.7f, 9}},
         0,
         -0.5f,
         0,
         -0.84f},
        {"long, looking up then down", {{0, 1.7f, 0}, {8, 1.7f, 0}}, -half / 2 + 3.1f, 0.4f, half / 2, -0.6f},
        // A route from where the visitor stands begins with a short step to the walkable squares.
        {"long, beginning with a short step aside",
         {{11, 1.7f, 3}, {11, 1.7f, 2.875f}, {11, 1.7f, 2.875f}, {13, 1.7f, 2}, {13, 1.7f, 3.3f}},
         -half / 2,
         -0.18f,
         half / 2 + 0.4f,
         -0.37f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose start{c.path.front(), looking(c.startYaw, c.startPitch)};
        const Pose end{c.path.back(), looking(c.endYaw, c.endPitch)};
        const TransportKeys keys = keysOf(c.path, start, end, 4.0f);
        ASSERT_EQ(keys.turns.size(),
                  c.path.size() == 2 && c.path.front().distance(c.path.back()) <= 6 ? 1u : 2u);
        std::pair<float, float> before =
            pitchAndYaw(c.path.front(), c.path.front() + start.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z);
        EXPECT_NEAR(before.first, c.startPitch, 1e-4f);
        std::vector<float> turned(keys.turns.size(), 0.0f), turnedBack(keys.turns.size(), 0.0f);
        for (float t = 0; t <= keys.length; t += 1.0f / 30) {
            const qem::CarryPlace place = qem::carryPlaceAt(keys, t);
            const auto [pitch, yaw] = pitchAndYaw(place.avatar, place.gaze);
            SCOPED_TRACE("at " + std::to_string(t) + " s");
            float step = yaw - before.second;
            step -= Ogre::Math::TWO_PI * std::round(step / Ogre::Math::TWO_PI);
            EXPECT_LT(std::abs(step), 0.25f) << "a jump of the view";
            EXPECT_LT(std::abs(pitch - before.first), 0.1f) << "a jump of the view";
            const auto turn = std::find_if(keys.turns.begin(), keys.turns.end(), [t](const qem::ViewTurn& v) {
                return t >= v.start && t <= v.end;
            });
            if (turn != keys.turns.end()) {
                const float a = std::asin(turn->from.y), b = std::asin(turn->to.y);
                EXPECT_GE(pitch, std::min(a, b) - 1e-4f);
                EXPECT_LE(pitch, std::max(a, b) + 1e-4f);
                const std::size_t i = std::size_t(turn - keys.turns.begin());
                if (t - 1.0f / 30 >= turn->start)
                    (step >= 0 ? turned[i] : turnedBack[i]) += std::abs(step);
            } else {
                EXPECT_NEAR(pitch, 0.0f, 1e-3f) << "level while walking";
            }
            before = {pitch, yaw};
        }
        // Each turn goes one way, the short way: half a circle at most.
        for (std::size_t i = 0; i < keys.turns.size(); ++i) {
            SCOPED_TRACE("turn " + std::to_string(i));
            EXPECT_LT(std::min(turned[i], turnedBack[i]), 1e-3f) << "turns both ways";
            EXPECT_LT(std::max(turned[i], turnedBack[i]), half + 0.01f);
        }
        const qem::CarryPlace last = qem::carryPlaceAt(keys, keys.length);
        EXPECT_NEAR(pitchAndYaw(last.avatar, last.gaze).first, c.endPitch, 1e-3f);
        // The first turn of a long carry ends looking at the point 3 m further along the way than the avatar
        // then is, not along a short first step, which would have the view turn again as the walk goes on.
        if (keys.turns.size() == 2) {
            const Ogre::Vector3 at = qem::carryPlaceAt(keys, keys.turns.front().end).avatar;
            EXPECT_LT(keys.turns.front()
                          .to.angleBetween(pointAlong(c.path, at, qem::kGazeDistance) - at)
                          .valueRadians(),
                      0.01f)
                << "the first turn looks aside";
        }
    }
}

// Long carries whose viewpoint looks back the way they came, or aside: the view turns along the last leg and
// the visitor arrives looking where the stop looks, level but for the viewpoint's own pitch; the avatar stops
// only for what is left of a turn that the last leg is too short for (after a first turn that took the way
// before it), never longer than the turn needs.
TEST(TransportKeys, ALongCarryArrivesLookingTheWayTheViewpointLooks)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Vector3> path;
        float startYaw, endYaw, endPitch;
        bool turnsInPlace;
    };
    const float half = Ogre::Math::PI;
    const Case cases[] = {
        // As the sample's Gallery Door to Sculptures, a little further: through the door, and looking back at
        // the sculptures.
        {"back the way it came, after a long last leg",
         {{15.4f, 1.7f, 3}, {13.7f, 1.7f, 3}, {4, 1.7f, 3}},
         half / 2,
         -1.6f,
         -0.18f,
         false},
        {"back the way it came, after a first turn that took the way",
         {{15.4f, 1.7f, 3}, {13.7f, 1.7f, 3}, {7.2f, 1.7f, 3}},
         0.0f,
         -1.6f,
         -0.18f,
         true},
        {"aside, after a long last leg",
         {{0, 1.7f, 0}, {0, 1.7f, -4}, {5, 1.7f, -4}},
         0.0f,
         0.0f,
         -0.3f,
         false},
        {"back, after a corner and a last leg of a metre",
         {{0, 1.7f, 0}, {0, 1.7f, -7}, {1, 1.7f, -7}},
         0.0f,
         half / 2,
         -0.2f,
         true},
        {"a straight way, looking on", {{0, 1.7f, 0}, {0, 1.7f, -9}}, 0.0f, 0.0f, 0.0f, false},
    };
    for (const float speed : {kOneMetreASecond, 4.0f}) {
        const float pace = 1.75f / speed;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed) + " m/s");
            const Pose start{c.path.front(), looking(c.startYaw, 0.0f)};
            const Pose end{c.path.back(), looking(c.endYaw, c.endPitch)};
            const TransportKeys keys = keysOf(c.path, start, end, speed);
            const Ogre::Vector3 look1 = end.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z;

            // Where the avatar arrives, and what the view still has to turn there.
            float arrival = keys.length;
            for (float t = keys.length;
                 t > 0 && qem::carryPlaceAt(keys, t).avatar.distance(c.path.back()) < 1e-4f; t -= 0.01f)
                arrival = t;
            const qem::CarryPlace there = qem::carryPlaceAt(keys, arrival);
            const Ogre::Vector3 lookThere = (there.gaze - there.avatar).normalisedCopy();
            if (c.turnsInPlace) {
                EXPECT_GT(keys.length - arrival, 0.05f) << "the last leg is too short for the turn";
                EXPECT_LE(keys.length - arrival, turnNeeds(lookThere, look1, pace) + 0.02f)
                    << "a turn in place longer than the turn needs";
            } else {
                EXPECT_LT(keys.length - arrival, 0.05f) << "a turn in place";
            }
            // The last turn ends looking where the viewpoint looks, and lasts as long as it needs (within the
            // hundredths the bends of the way before it make).
            const qem::ViewTurn& last = keys.turns.back();
            EXPECT_NEAR(last.end, keys.length, 1e-4f);
            EXPECT_NEAR(last.end - last.start, turnNeeds(last.from, last.to, pace), 0.05f);
            const qem::CarryPlace atEnd = qem::carryPlaceAt(keys, keys.length);
            EXPECT_LT((atEnd.gaze - atEnd.avatar).angleBetween(look1).valueDegrees(), 0.1f);
            // Frame by frame the pitch stays between level and the viewpoint's, and the view never jumps.
            Ogre::Vector3 before = (qem::carryPlaceAt(keys, 0).gaze - c.path.front()).normalisedCopy();
            for (float t = 0; t <= keys.length; t += 1.0f / 30) {
                const qem::CarryPlace place = qem::carryPlaceAt(keys, t);
                const Ogre::Vector3 look = (place.gaze - place.avatar).normalisedCopy();
                SCOPED_TRACE("at " + std::to_string(t) + " s");
                EXPECT_GE(std::asin(look.y), std::min(c.endPitch, 0.0f) - 1e-3f);
                EXPECT_LE(std::asin(look.y), std::max(c.endPitch, 0.0f) + 1e-3f);
                EXPECT_LT(look.angleBetween(before).valueRadians(), 0.1f) << "a jump of the view";
                before = look;
            }
        }
    }
}

TEST(TransportKeys, APathOfFewerThanTwoPointsGoesNowhere)
{
    const Pose pose{Ogre::Vector3::ZERO, kLookingNorth};
    EXPECT_FALSE(qem::transportKeys(Polyline(std::vector<Ogre::Vector3>{}), pose, pose, kOneMetreASecond));
    EXPECT_FALSE(qem::transportKeys(Polyline({Ogre::Vector3::ZERO}), pose, pose, kOneMetreASecond));
    EXPECT_FALSE(qem::transportKeys(Polyline(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X), pose, pose, 0.0f));
}

} // namespace
