#pragma once

#include "ScopeletExport.h"

#include <OgreVector.h>

#include <vector>

class btCollisionObject;

namespace scopelet {

/// Watches the boxes that occupancy queries answer, so that tests and benchmarks can count the work done. The
/// program installs none.
class SCOPELET_EXPORT OccupancyWatcher
{
public:
    virtual ~OccupancyWatcher() = default;
    /// A query answered one box; `swept` when the service's sweeps ran for it.
    virtual void answered(bool swept) = 0;
};

/// The collision-query service's occupancy test for the many boxes of a grid: the same answer as
/// MgrIntersectionTest::isOccupied for every box, only faster on open ground.
///
/// The service sweeps three thin boxes through the test box; a sweep can only touch a triangle whose bounding
/// box meets the region it sweeps, which lies inside the test box. So where no triangle of the world comes
/// within reach of the box, no sweep can hit, and the box is free without sweeping. Objects that are not
/// triangle meshes are always swept when their bounds meet the box.
///
/// Boxes asked one after another along a column (same x, varying z), as the grids ask them, share one list of
/// the objects near that column. Allocates nothing per box once that list has grown. The world must not
/// change while an instance is in use. One thread at a time.
class SCOPELET_EXPORT OccupancyQuery
{
public:
    OccupancyQuery();

    /// True when any collision object of the service's world passes through the axis-aligned box of this
    /// centre and full size; false without a world.
    bool operator()(const Ogre::Vector3& centre, const Ogre::Vector3& size);

    /// Installs the watcher of every query in the process (none: unwatched); returns the one it replaces.
    static OccupancyWatcher* setWatcher(OccupancyWatcher* watcher);

private:
    struct Nearby
    {
        const btCollisionObject* object;
        Ogre::Vector3 min;
        Ogre::Vector3 max;
    };

    /// The answer, and whether the service's sweeps gave it.
    bool answer(const Ogre::Vector3& centre, const Ogre::Vector3& size, bool& swept);
    void gatherColumn(const Ogre::Vector3& min, const Ogre::Vector3& max);
    bool anythingWithin(const Ogre::Vector3& min, const Ogre::Vector3& max) const;

    std::vector<Nearby> mColumn;
    Ogre::Vector3 mColumnMin;
    Ogre::Vector3 mColumnMax;
    bool mHaveColumn = false;
};

} // namespace scopelet
