/*
 * Answers occupancy for grid boxes by first ruling out, cheaply, boxes that no collision object's
 * triangles come near, and hands every other box to MgrIntersectionTest::isOccupied. `answer` pads
 * the box by kReach, rebuilds the cached column when the box's x or y range leaves it, then checks
 * the column's object bounds and, for triangle meshes, their triangles. The column lists the
 * objects whose world bounds meet an x–y rectangle unbounded in z, so boxes along z reuse it. A
 * process-wide watcher, when installed, hears whether each answer needed sweeps.
 */
#include "OccupancyQuery.h"

#include "MgrIntersectionTest.h"
#include "OgreBulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>

namespace {

// How far beyond the test box the service's sweeps may reach: their thin boxes stick out by 1 mm, and their
// bounds may round a little further. Anything more only costs a sweep where none was needed.
constexpr float kReach = 0.01f;

// Installed by tests and benchmarks only.
scopelet::OccupancyWatcher* gWatcher = nullptr;

// Set once the concave shape reports any triangle for the queried box.
struct AnyTriangle : btTriangleCallback
{
    bool found = false;
    void processTriangle(btVector3*, int, int) override { found = true; }
};

// Closed intervals: boxes that only touch count as overlapping, so a triangle lying on the padded
// edge still leads to a sweep.
bool overlaps(const Ogre::Vector3& aMin, const Ogre::Vector3& aMax, const Ogre::Vector3& bMin,
              const Ogre::Vector3& bMax)
{
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
           bMin.z <= aMax.z;
}

bool isIdentity(const btTransform& transform)
{
    // Exact test; objects the service adds keep their default identity transform, so they skip the
    // inverse and its rounding.
    return transform.getOrigin().isZero() && transform.getBasis() == btMatrix3x3::getIdentity();
}

} // namespace

namespace scopelet {

OccupancyQuery::OccupancyQuery() = default;

OccupancyWatcher* OccupancyQuery::setWatcher(OccupancyWatcher* watcher)
{
    OccupancyWatcher* previous = gWatcher;
    gWatcher = watcher;
    return previous;
}

bool OccupancyQuery::operator()(const Ogre::Vector3& centre, const Ogre::Vector3& size)
{
    // Stays false when there is no world or the box was ruled out without sweeping.
    bool swept = false;
    const bool occupied = answer(centre, size, swept);
    if (gWatcher)
        gWatcher->answered(swept);
    return occupied;
}

bool OccupancyQuery::answer(const Ogre::Vector3& centre, const Ogre::Vector3& size, bool& swept)
{
    if (!MgrIntersectionTest::GetCollisionWorld())
        return false;
    // A box of no sensible size is left to the service as it stands.
    const bool sensible = size.x >= 0 && size.y >= 0 && size.z >= 0 &&
                          std::isfinite(size.x + size.y + size.z + centre.x + centre.y + centre.z);
    if (sensible) {
        // Example: centre (0,0,0), size (1,2,1) gives min (-0.51,-1.01,-0.51) and max
        // (0.51,1.01,0.51); the next box at centre (0,0,1) reuses that column.
        const Ogre::Vector3 reach = size / 2 + Ogre::Vector3(kReach);
        const Ogre::Vector3 min = centre - reach;
        const Ogre::Vector3 max = centre + reach;
        // z is never checked, since the column is unbounded in z.
        if (!mHaveColumn || min.x < mColumnMin.x || max.x > mColumnMax.x || min.y < mColumnMin.y ||
            max.y > mColumnMax.y)
            gatherColumn(min, max);
        if (!anythingWithin(min, max))
            return false;
    }
    // Reached by boxes of no sensible size and by boxes with something nearby.
    swept = true;
    return MgrIntersectionTest::isOccupied(centre, size);
}

void OccupancyQuery::gatherColumn(const Ogre::Vector3& min, const Ogre::Vector3& max)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    mColumnMin = Ogre::Vector3(min.x, min.y, -infinity);
    mColumnMax = Ogre::Vector3(max.x, max.y, infinity);
    mHaveColumn = true;
    mColumn.clear();
    const btCollisionObjectArray& objects =
        MgrIntersectionTest::GetCollisionWorld()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        btVector3 objectMin, objectMax;
        // World bounds of the whole shape, its margin included.
        object->getCollisionShape()->getAabb(object->getWorldTransform(), objectMin, objectMax);
        const Ogre::Vector3 lo = toOgre(objectMin), hi = toOgre(objectMax);
        if (overlaps(lo, hi, mColumnMin, mColumnMax))
            mColumn.push_back({object, lo, hi});
    }
}

bool OccupancyQuery::anythingWithin(const Ogre::Vector3& min, const Ogre::Vector3& max) const
{
    for (const Nearby& nearby : mColumn) {
        if (!overlaps(nearby.min, nearby.max, min, max))
            continue;
        const btCollisionShape* shape = nearby.object->getCollisionShape();
        // Bounds meeting is enough for a shape that is not a triangle mesh; the service sweeps it.
        if (!shape->isConcave())
            return true;
        // The triangles are asked about in the object's own space, as the sweeps ask about them.
        btVector3 localMin = toBullet(min), localMax = toBullet(max);
        const btTransform& transform = nearby.object->getWorldTransform();
        if (!isIdentity(transform)) {
            const btVector3 worldMin = localMin, worldMax = localMax;
            // Margin 0: the result is the local box enclosing the rotated world box, so it may be
            // larger, which only costs a sweep.
            btTransformAabb(worldMin, worldMax, 0, transform.inverse(), localMin, localMax);
        }
        AnyTriangle any;
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&any, localMin, localMax);
        if (any.found)
            return true;
    }
    return false;
}

} // namespace scopelet
