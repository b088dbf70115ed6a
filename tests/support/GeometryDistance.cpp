#include "GeometryDistance.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>

namespace qem::test {

namespace {

bool ballTouches(btCollisionWorld& world, const Ogre::Vector3& centre, float radius)
{
    struct Touching : btCollisionWorld::ContactResultCallback
    {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            touched = touched || point.getDistance() < 0;
            return 0;
        }
        bool touched = false;
    };
    btSphereShape ball(radius);
    btCollisionObject object;
    object.setCollisionShape(&ball);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
    Touching touching;
    world.contactTest(&object, touching);
    return touching.touched;
}

} // namespace

float distanceToGeometry(const Ogre::Vector3& point, float upTo)
{
    btCollisionWorld* world = MgrIntersectionTest::GetCollisionWorld();
    if (!world || !ballTouches(*world, point, upTo))
        return upTo;
    float free = 0.0f, touching = upTo;
    while (touching - free > 0.0005f) {
        const float middle = (free + touching) / 2;
        (ballTouches(*world, point, middle) ? touching : free) = middle;
    }
    return free;
}

} // namespace qem::test
