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

TEST(TransportKeys, AStraightLongPathTurnsWalksAndArrives)
{
    // 10 m north, looking north: a turn of nothing (1.5 s), 10 m, the last 3 m of the avatar behind the gaze,
    // and the arrival's 1.5 s: 16 s, the last turn (of nothing) ending as the avatar arrives. The gaze point
    // goes on 3 m past the end meanwhile.
    const Ogre::Vector3 from(0, 1.7f, 0), to(0, 1.7f, -10);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth});
    EXPECT_NEAR(keys.length, 16.0f, 1e-4f);
    const Ogre::Vector3 ahead(0, 0, -3);
    expectKeys(keys.gaze, {{0, from + ahead}, {1.5f, from + ahead}, {11.5f, to}, {16, to + ahead}});
    expectKeys(keys.avatar, {{0, from}, {1.5f, from}, {16, to}});
    ASSERT_EQ(keys.turns.size(), 2u);
    EXPECT_NEAR(keys.turns[0].end, 1.5f, 1e-4f);
    EXPECT_NEAR(keys.turns[1].start, 14.5f, 1e-4f);
    EXPECT_NEAR(keys.turns[1].end, 16.0f, 1e-4f);

    // Twice as fast, half the walking but the same turns.
    EXPECT_NEAR(keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth}, 2 * kOneMetreASecond).length,
                1.5f + 5 + 1.5f + 1.5f, 1e-4f);
}

TEST(TransportKeys, TheGazeGoesAheadThroughInnerPointsAndShortLegsGetNoGazeKeys)
{
    // North 4 m, a leg of 0.3 m east, then north 4 m again.
    const Ogre::Vector3 p0(0, 0, 0), p1(0, 0, -4), p2(0.3f, 0, -4), p3(0.3f, 0, -8);
    const TransportKeys keys = keysOf({p0, p1, p2, p3}, {p0, kLookingNorth}, {p3, kLookingNorth});
    // Turn 1.5; legs 4 and 0.3 (no gaze key at p2, its time kept); last leg 4, 3 behind, the arrival's 1.5.
    const float atP1 = 1.5f + 4, atP2 = atP1 + 0.3f, atP3 = atP2 + 4;
    const float end = atP3 + 3 + 1.5f;
    EXPECT_NEAR(keys.length, end, 1e-4f);
    const Ogre::Vector3 ahead(0, 0, -3);
    expectKeys(keys.gaze, {{0, ahead}, {1.5f, ahead}, {atP1, p1}, {atP3, p3}, {end, p3 + ahead}});
    // The avatar walks every leg of the way, the short one too, 3 m behind the gaze point, and the last one
    // in the arrival's 1.5 s besides.
    expectKeys(keys.avatar, {{0, p0}, {1.5f, p0}, {atP1 + 3, p1}, {atP2 + 3, p2}, {end, p3}});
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
    // Looking north, the path leads 8 m east: a quarter turn, whose middle key looks north-east.
    const Ogre::Vector3 from(0, 0, 0), to(8, 0, 0);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingEast});
    const Ogre::Vector3 g(0, 0, -3), f(3, 0, 0);
    const float turn = (g - f).length() + 1.5f;
    ASSERT_EQ(keys.gaze.size(), 5u);
    expectKeys(
        {keys.gaze.begin(), keys.gaze.begin() + 3},
        {{0, from + g}, {turn / 2, from + Ogre::Vector3(1, 0, -1).normalisedCopy() * 3}, {turn, from + f}});

    // A turn of less than a radian has none.
    const Ogre::Quaternion slightlyEast(Ogre::Radian(-0.9f), Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(keysOf({from, Ogre::Vector3(0, 0, -8)}, {from, slightlyEast}, {to, kLookingNorth}).gaze.size(),
              5u - 1u);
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
        // The first turn of a long carry ends looking at the point 3 m along the way, not along a short first
        // step, which would have the view turn again as soon as the walk begins.
        if (keys.turns.size() == 2) {
            Ogre::Vector3 ahead = c.path.back();
            float walked = 0.0f;
            for (std::size_t i = 1; i < c.path.size(); ++i) {
                const float leg = c.path[i].distance(c.path[i - 1]);
                if (walked + leg >= qem::kGazeDistance) {
                    ahead =
                        c.path[i - 1] + (c.path[i] - c.path[i - 1]) * ((qem::kGazeDistance - walked) / leg);
                    break;
                }
                walked += leg;
            }
            EXPECT_LT(keys.turns.front().to.angleBetween(ahead - c.path.front()).valueRadians(), 0.01f)
                << "the first turn looks aside";
        }
    }
}

/// How long the view takes to turn from `a` to `b` (unit vectors) at `pace` seconds a metre: the gaze point's
/// travel 3 m ahead, and 1.5 s.
float turnNeeds(const Ogre::Vector3& a, const Ogre::Vector3& b, float pace)
{
    return (a - b).length() * qem::kGazeDistance * pace + 1.5f;
}

// Long carries whose viewpoint looks back the way they came, or aside: the view turns along the last leg and
// the visitor arrives looking where the stop looks, level but for the viewpoint's own pitch; the avatar stops
// only for what is left of a turn that the last leg is too short for, never longer than the turn needs.
TEST(TransportKeys, ALongCarryArrivesLookingTheWayTheViewpointLooks)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Vector3> path;
        float endYaw, endPitch;
        bool turnsInPlace;
    };
    const float half = Ogre::Math::PI;
    const Case cases[] = {
        // The sample's Gallery Door to Sculptures: through the door, and looking back at the sculptures.
        {"back the way it came, after a long last leg",
         {{15.4f, 1.7f, 3}, {13.7f, 1.7f, 3}, {7.2f, 1.7f, 3}},
         -1.6f,
         -0.18f,
         false},
        {"aside, after a long last leg", {{0, 1.7f, 0}, {0, 1.7f, -4}, {5, 1.7f, -4}}, 0.0f, -0.3f, false},
        {"back, after a corner and a last leg of a metre",
         {{0, 1.7f, 0}, {0, 1.7f, -7}, {1, 1.7f, -7}},
         half / 2,
         -0.2f,
         true},
        {"a straight way, looking on", {{0, 1.7f, 0}, {0, 1.7f, -9}}, 0.0f, 0.0f, false},
    };
    for (const float speed : {kOneMetreASecond, 4.0f}) {
        const float pace = 1.75f / speed;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed) + " m/s");
            const Pose start{c.path.front(), looking(0.0f, 0.0f)};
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
