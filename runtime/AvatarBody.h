#pragma once

// The visitor's body against the collision-query service's world, for a visitor carried from stop to stop:
// whether it can go a straight way without entering what stands there, and whether it stands inside
// something.
//
// The carried body keeps the avatar's radius around the eye and around the body below it down to the step
// height: a capsule of that radius whose axis runs from the step height plus the radius up to the eye (so
// that what hangs at eye height, a capital or a lintel, keeps the radius from the eye too, where walking's
// capsule, rounded off below the eye, lets it come closer). The walking body is walking's own capsule, from
// the step height up to the eye. Both are a hair (kBodySkin) thinner than the radius, so that a body that
// stands touching a wall, as walking leaves it, does not count as entering it.
//
// Without a collision world nothing is in the way.

#include <OgreVector.h>

#include <vector>

namespace qem {

/// The height, radius and step of an avatar, metres.
struct BodySize
{
    float height;
    float radius;
    float step;
};

/// How much thinner than the radius the bodies are tested, metres.
constexpr float kBodySkin = 0.01f;

/// Which body goes the way.
enum class Body
{
    Carried, ///< the body of a carried visitor
    Walking, ///< walking's capsule, for a first step from where a visitor walked to
};

/// True when `body`, its eye going straight from `from` to `to`, touches nothing of the collision world on
/// the way, its ends included.
bool bodyPasses(Body body, const Ogre::Vector3& from, const Ogre::Vector3& to, const BodySize& size);

/// True when the carried body with its eye at `eye` overlaps something of the collision world.
bool carriedBodyTouches(const Ogre::Vector3& eye, const BodySize& size);

/// True when no visitor can stand with its eye at `eye`: the carried body there overlaps something (the eye
/// lies inside it, or nearer to it than the avatar's radius), or something of the world encloses the eye
/// (MgrIntersectionTest::IsEnclosed: a point deep inside a solid, wider than the body, touches none of its
/// surfaces). The test the editor makes of a stop's viewpoint and of the cameras a computation may take.
bool standsInside(const Ogre::Vector3& eye, const BodySize& size);

/// True when a visitor carried along `points` (eye positions, from the first) touches nothing on any of its
/// straight legs: the carried body all along, but for the first leg of a visitor whose carried body touches
/// something where it stands (walking let it come that close), which walking's body takes.
bool carriedAlong(const std::vector<Ogre::Vector3>& points, const BodySize& size);

} // namespace qem
