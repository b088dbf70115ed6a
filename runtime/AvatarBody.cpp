#include "AvatarBody.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace qem {

namespace {

/// The smallest radius a body is tested with, metres.
constexpr float kSmallestRadius = 0.01f;

/// A capsule standing upright, and how far below the eye its centre lies.
struct Capsule
{
    btCapsuleShape shape;
    float centreBelowEye;
};

/// The body's capsule: its radius a hair thinner than the avatar's, its axis from `bottom` above the floor
/// up to `top` above it (the eye at the avatar's height).
Capsule capsule(const BodySize& size, float bottom, float top)
{
    const float radius = std::max(size.radius - kBodySkin, kSmallestRadius);
    const float axis = std::max(top - bottom, 0.0f);
    return {btCapsuleShape(radius, axis), size.height - (bottom + top) / 2.0f};
}

Capsule bodyCapsule(Body body, const BodySize& size)
{
    if (body == Body::Carried)
        return capsule(size, size.step + size.radius, size.height);
    // Walking's capsule spans from the step height up to the eye, rounded off at both ends.
    return capsule(size, size.step + size.radius,
                   std::max(size.height - size.radius, size.step + size.radius));
}

bool overlaps(Capsule& body, const Ogre::Vector3& eye)
{
    return MgrIntersectionTest::Overlaps(&body.shape, eye - Ogre::Vector3(0, body.centreBelowEye, 0));
}

} // namespace

bool bodyPasses(Body body, const Ogre::Vector3& from, const Ogre::Vector3& to, const BodySize& size)
{
    Capsule shape = bodyCapsule(body, size);
    // A sweep tells where a body moving on first touches something; one that does not move is asked
    // whether it overlaps.
    if (from.squaredDistance(to) < 1e-8f)
        return !overlaps(shape, from);
    const Ogre::Vector3 below(0, shape.centreBelowEye, 0);
    return !MgrIntersectionTest::CapsuleCheck(&shape.shape, from - below, to - below).hit;
}

bool carriedBodyTouches(const Ogre::Vector3& eye, const BodySize& size)
{
    Capsule shape = bodyCapsule(Body::Carried, size);
    return overlaps(shape, eye);
}

bool standsInside(const Ogre::Vector3& eye, const BodySize& size)
{
    return carriedBodyTouches(eye, size) || MgrIntersectionTest::IsEnclosed(eye);
}

bool carriedAlong(const std::vector<Ogre::Vector3>& points, const BodySize& size)
{
    if (points.empty())
        return true;
    Body body = carriedBodyTouches(points.front(), size) ? Body::Walking : Body::Carried;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A route repeats the points where its legs join.
        if (points[i] == points[i - 1])
            continue;
        if (!bodyPasses(body, points[i - 1], points[i], size))
            return false;
        body = Body::Carried;
    }
    return true;
}

} // namespace qem
