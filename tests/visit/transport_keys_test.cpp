// The key frames of a transport, from the path, the start and end poses and the walking speed: their times
// and positions for straight, bent, short and degenerate paths.

#include "Transport.h"

#include "VectorExpect.h"

#include "structure/Polyline.h"

#include <gtest/gtest.h>

#include <OgreMath.h>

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
    // and the arrival's turn: 16 s.
    const Ogre::Vector3 from(0, 1.7f, 0), to(0, 1.7f, -10);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth});
    EXPECT_NEAR(keys.length, 16.0f, 1e-4f);
    expectKeys(keys.gaze, {{0, from + Ogre::Vector3(0, 0, -3)},
                           {1.5f, from + Ogre::Vector3(0, 0, -3)},
                           {16, to + Ogre::Vector3(0, 0, -3)}});
    expectKeys(keys.avatar, {{0, from}, {1.5f, from}, {16, to}});

    // Twice as fast, half the walking but the same turns.
    EXPECT_NEAR(keysOf({from, to}, {from, kLookingNorth}, {to, kLookingNorth}, 2 * kOneMetreASecond).length,
                1.5f + 5 + 1.5f + 1.5f, 1e-4f);
}

TEST(TransportKeys, TheGazeGoesAheadThroughInnerPointsAndShortLegsGetNoKeys)
{
    // North 4 m, a leg of 0.3 m east, then north 4 m again.
    const Ogre::Vector3 p0(0, 0, 0), p1(0, 0, -4), p2(0.3f, 0, -4), p3(0.3f, 0, -8);
    const TransportKeys keys = keysOf({p0, p1, p2, p3}, {p0, kLookingNorth}, {p3, kLookingNorth});
    // Turn 1.5; legs 4 and 0.3 (no key at p2, its time kept); last leg 4 + 3 behind + 1.5.
    const float atP1 = 1.5f + 4;
    const float end = atP1 + 0.3f + 4 + 3 + 1.5f;
    EXPECT_NEAR(keys.length, end, 1e-4f);
    expectKeys(keys.gaze,
               {{0, {0, 0, -3}}, {1.5f, {0, 0, -3}}, {atP1, p1}, {end, p3 + Ogre::Vector3(0, 0, -3)}});
    expectKeys(keys.avatar, {{0, p0}, {1.5f, p0}, {atP1 + 3, p1}, {end, p3}});
}

TEST(TransportKeys, AShortPathWalksStraightWithTwoKeysATrack)
{
    // 4 m east, looking east at both ends: 4 s of walking and the 1.5 s of the arrival.
    const Ogre::Vector3 from(1, 1.7f, 2), to(5, 1.7f, 2);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingEast}, {to, kLookingEast});
    EXPECT_NEAR(keys.length, 5.5f, 1e-4f);
    expectKeys(keys.gaze, {{0, from + Ogre::Vector3(3, 0, 0)}, {5.5f, to + Ogre::Vector3(3, 0, 0)}});
    expectKeys(keys.avatar, {{0, from}, {5.5f, to}});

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
    ASSERT_EQ(keys.gaze.size(), 4u);
    expectKeys(keys.gaze, {{0, from + g},
                           {turn / 2, from + Ogre::Vector3(1, 0, -1).normalisedCopy() * 3},
                           {turn, from + f},
                           {turn + 8 + 3 + 1.5f, to + f}});
    expectKeys(keys.avatar, {{0, from}, {turn / 2, from}, {turn, from}, {turn + 8 + 3 + 1.5f, to}});

    // A turn of less than a radian has none.
    const Ogre::Quaternion slightlyEast(Ogre::Radian(-0.9f), Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(keysOf({from, Ogre::Vector3(0, 0, -8)}, {from, slightlyEast}, {to, kLookingNorth}).gaze.size(),
              3u);
}

TEST(TransportKeys, OppositeDirectionsTurnAcrossHorizontally)
{
    // Looking north, the path leads south: the middle key lies across the turn, level, 3 m from the eye.
    const Ogre::Vector3 from(2, 1.7f, 2), to(2, 1.7f, 10);
    const TransportKeys keys = keysOf({from, to}, {from, kLookingNorth}, {to, kLookingSouth});
    ASSERT_EQ(keys.gaze.size(), 4u);
    const Ogre::Vector3 middle = keys.gaze[1].position - from;
    EXPECT_NEAR(middle.length(), 3.0f, 1e-4f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.dotProduct(Ogre::Vector3::UNIT_Z), 0.0f, 1e-4f) << "across the turn";

    // The same in the short path, which turns in place only when the two ends look opposite ways.
    const Ogre::Vector3 near(2, 1.7f, 5);
    const TransportKeys turning = keysOf({from, near}, {from, kLookingNorth}, {near, kLookingSouth});
    ASSERT_EQ(turning.gaze.size(), 4u);
    const Ogre::Vector3 across = turning.gaze[1].position - from;
    EXPECT_NEAR(across.length(), 3.0f, 1e-4f);
    EXPECT_NEAR(across.dotProduct(Ogre::Vector3::UNIT_Z), 0.0f, 1e-4f);
    for (const TransportKey& key : turning.gaze)
        EXPECT_FALSE(key.position.isNaN());
}

TEST(TransportKeys, APathOfFewerThanTwoPointsGoesNowhere)
{
    const Pose pose{Ogre::Vector3::ZERO, kLookingNorth};
    EXPECT_FALSE(qem::transportKeys(Polyline(std::vector<Ogre::Vector3>{}), pose, pose, kOneMetreASecond));
    EXPECT_FALSE(qem::transportKeys(Polyline({Ogre::Vector3::ZERO}), pose, pose, kOneMetreASecond));
    EXPECT_FALSE(qem::transportKeys(Polyline(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X), pose, pose, 0.0f));
}

} // namespace
