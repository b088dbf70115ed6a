#pragma once

// Where a visitor can stand with its eye at a point, for the cameras a viewpoint computation tries: at a
// visitor's eye height over a cell's floor (qem::standingSlab), on ground a walk from the entry stop reaches,
// clear of everything by the avatar's radius. The Stops page accepts such a viewpoint (qem::viewpointReach),
// and a computation asks about tens of thousands of them, so the answers come from what the walkable
// structure already knows, worked out once per computation: its walkable squares, the leeway each square has
// (OccupancyGrid::squaredLeewayAt) and, once per square a camera is tried on, whether anything hangs within
// the avatar's radius above the eye, where the grids do not look. Near what blocks the squares, where a
// square tells too little (whatever blocks a square may stand anywhere in it, and a view through a narrow gap
// is taken close to it), the scene is asked once per small patch a camera is tried on.

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class Cell;
class Connectivity;
class Exhibition;

namespace qem {

class StandingPlaces
{
public:
    /// The places of `structure` for eyes `eyeHeight` over its cells' floors, reached from `entry` as the
    /// Stops page reaches a viewpoint from the entry stop: when the entry itself is reached from the walkable
    /// squares (Connectivity::stepsTo), the walkable squares joined to those by steps between side
    /// neighbours and by the structure's connections; otherwise every walkable square. The structure must
    /// outlive this.
    StandingPlaces(Connectivity& structure, const Ogre::Vector3& entry, float eyeHeight);
    ~StandingPlaces();
    StandingPlaces(const StandingPlaces&) = delete;
    StandingPlaces& operator=(const StandingPlaces&) = delete;

    /// The places of the exhibition's structure as the scene stands (Exhibition::structure), for the
    /// navigation settings' eye height, reached from its entry stop. None without an environment: then a
    /// visitor stands anywhere, as the Stops page finds.
    static std::unique_ptr<StandingPlaces> of(Exhibition& exhibition);

    /// Whether a visitor stands with its eye at `eye`, within a cell's eye slab: over a square reached from
    /// the entry, at least the avatar's radius from every square the grid blocks and from the grid's edge,
    /// with nothing within the radius above the eye over that square; or, nearer what blocks the squares, in
    /// a patch kPatch a side (5 cm) where the carried body, a patch's half diagonal wider, touches nothing
    /// and steps straight from the nearest reached square (of the eye's and the eight around it). Where
    /// every walkable square counts, nothing closed may lie around the eye (MgrIntersectionTest::IsEnclosed).
    bool allows(const Ogre::Vector3& eye);

    /// The part of `range` that holds such places: `range` within the eye slabs of the cells with reached
    /// squares, as one box. Null when `range` reaches none of them.
    Ogre::AxisAlignedBox within(const Ogre::AxisAlignedBox& range) const;

private:
    /// What is known of one cell.
    struct Ground
    {
        Cell* cell = nullptr;
        Ogre::AxisAlignedBox slab; ///< where eyes stand over its floor
        std::vector<std::uint8_t> reached;
        /// Above each square, from the grid's top to the avatar's radius over the slab: 0 not asked yet, 1
        /// clear, 2 something there.
        std::vector<std::uint8_t> overhead;
        bool anyReached = false;
        /// The patches asked about, by their column, row and the square stepped from: whether the body
        /// stands there.
        std::map<std::tuple<std::int64_t, std::int64_t, std::int32_t>, bool> patches;
    };

    /// Marks the square of `point` in the cell at `ground` reached, with every walkable square steps join it
    /// to; false when it was reached already or is not walkable.
    bool reachFrom(std::size_t ground, const Ogre::Vector3& point);
    /// Whether nothing hangs over square `square` of `ground` within the radius above the eye (nor, without
    /// a walk from the entry, encloses the eye there).
    bool clearOverhead(Ground& ground, std::int32_t square);
    /// Whether the body stands in the patch of `eye` and steps there from the reached square `from`.
    bool clearPatch(Ground& ground, const Ogre::Vector3& eye, std::int32_t from);

    std::vector<Ground> grounds;
    /// Whether the squares were reached by a walk from the entry, rather than all taken.
    bool walked = false;
    float radius;
    float avatarHeight;
    float step;
};

} // namespace qem
