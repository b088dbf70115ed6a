/*
 * Measures clearance around a point by halving a ball's radius between a free and a touching bound
 * against the collision world.
 */
#include "GeometryDistance.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>

namespace qem::test {

namespace {

bool ballTouches(const Ogre::Vector3& centre, float radius)
{
    btSphereShape ball(radius);
    return MgrIntersectionTest::Overlaps(&ball, centre);
}

} // namespace

float distanceToGeometry(const Ogre::Vector3& point, float upTo)
{
    if (!ballTouches(point, upTo))
        return upTo;
    float free = 0.0f, touching = upTo;
    // Stops within half a millimetre and returns the largest radius found touching nothing.
    while (touching - free > 0.0005f) {
        const float middle = (free + touching) / 2;
        (ballTouches(point, middle) ? touching : free) = middle;
    }
    return free;
}

} // namespace qem::test
