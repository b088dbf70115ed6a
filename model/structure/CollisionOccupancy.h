#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace qem {

/// The occupancy test of the grids against the collision-query service's world
/// (MgrIntersectionTest::isOccupied), with the same answer for every box, only faster on open ground.
///
/// The service sweeps three thin boxes through the test box; a sweep can only touch a triangle whose bounding
/// box meets the region it sweeps, which lies inside the test box. So where no triangle of the world comes
/// within reach of the box, no sweep can hit, and the square is free without sweeping. Objects that are not
/// triangle meshes are always swept when their bounds meet the box.
///
/// Boxes asked one after another along a column (same x, varying z), as the grids ask them, share one list of
/// the objects near that column. Allocates nothing per box once that list has grown. The world must not
/// change while an instance is in use.
class CollisionOccupancy
{
public:
    CollisionOccupancy();

    /// True when any collision object of the service's world passes through the axis-aligned box of this
    /// centre and full size; false without a world.
    bool operator()(const Ogre::Vector3& centre, const Ogre::Vector3& size);

    /// Boxes asked through any instance in this process, and those of them for which the service's sweeps
    /// ran: figures for tests and benchmarks.
    static std::uint64_t asked();
    static std::uint64_t swept();

private:
    struct Nearby
    {
        const btCollisionObject* object;
        Ogre::Vector3 min;
        Ogre::Vector3 max;
    };

    void gatherColumn(const Ogre::Vector3& min, const Ogre::Vector3& max);
    bool anythingWithin(const Ogre::Vector3& min, const Ogre::Vector3& max) const;

    std::vector<Nearby> mColumn;
    Ogre::Vector3 mColumnMin;
    Ogre::Vector3 mColumnMax;
    bool mHaveColumn = false;
};

} // namespace qem
