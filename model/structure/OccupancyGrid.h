#pragma once

#include "structure/FixedGrid.h"

#include <OgreAxisAlignedBox.h>
#include <OgreImage.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qem {

/// Answers whether anything of the scene passes through the axis-aligned box of this centre and full size.
using OccupancyTest = std::function<bool(const Ogre::Vector3& centre, const Ogre::Vector3& size)>;

} // namespace qem

/// The ground plan of one cell of the walkable structure as a grid of squares: x is the column (world x), z
/// the row (world z), square (x, z) is node x + z * W. A square is blocked where the avatar's body between
/// the step height and its full height would touch the scene; every free square carries a clearance cost that
/// grows near blocked squares. The grid is cached as an 8-bit RGB image (pixel (x, z) for square (x, z)):
/// blocked squares black, free squares (255, cost * 255 / max, 255).
class OccupancyGrid
{
public:
    /// The cost of a blocked square.
    static constexpr std::int32_t blockedCost = 0x7fffffff;

    /// What became of the cached image when the grid was made.
    enum class ImageStatus
    {
        Read,       ///< the costs come from the image
        Missing,    ///< there is no file at the image path
        WrongSize,  ///< the file is an image, but not of W x H pixels
        Unreadable, ///< the file is not an image the renderer's codecs can read
    };

    /// Lays the grid over the ground plan of `box` with squares of side `accuracy` for an avatar (radius,
    /// height, step), and reads the image at `imagePath` when it holds this grid. When it does not
    /// (imageStatus() says why), the image is black and every square blocked until the owner computes the
    /// grid (computeFromCollisions). Throws the integer 300 when the box is empty or infinite, the accuracy
    /// is not a positive number, or the box has no squares.
    OccupancyGrid(const Ogre::AxisAlignedBox& box, double accuracy, const Ogre::Vector3& avatar,
                  std::string imagePath);
    OccupancyGrid(const OccupancyGrid&) = delete;
    OccupancyGrid& operator=(const OccupancyGrid&) = delete;

    /// Asks `occupied` about every square, column by column (x outer, z inner), with the box centred on
    /// testCentre(x, z) of full size getSquareSize(), blocks the squares it finds occupied, then computes the
    /// clearance with the grid's radius. Allocates nothing per square. The result is that of
    /// computeClearance.
    bool computeBlocked(const qem::OccupancyTest& occupied);

    /// computeBlocked with the collision-query service's world (scopelet::OccupancyQuery, the service's own
    /// answer for many boxes). Grids whose image was not read are computed with it by their owner.
    bool computeFromCollisions();

    /// Stores `radius` (in squares) and max = 10 * radius + 10, gives every free square its clearance cost,
    /// draws the image and replaces the image file with it. False when the file could not be written (no file
    /// is then left at the image path, so the next grid made there computes again).
    bool computeClearance(std::int32_t radius);

    /// The column of world x (truncated toward zero) or -1 outside the grid.
    std::int32_t columnOf(float x) const;
    /// The row of world z (rounded down) or -1 outside the grid.
    std::int32_t rowOf(float z) const;
    /// The centre of square (x, z) at height y.
    Ogre::Vector3 cellCentre(std::int32_t x, float y, std::int32_t z) const;
    /// The centre of the occupancy test box of square (x, z): halfway between step height and avatar height.
    Ogre::Vector3 testCentre(std::int32_t x, std::int32_t z) const;

    bool isInside(std::int32_t x, std::int32_t z) const;
    bool isFree(std::int32_t x, std::int32_t z) const;
    /// The cost of square (x, z); throws the integer 300 outside the grid.
    std::int32_t getCost(std::int32_t x, std::int32_t z) const;
    /// True when every square on the integer line from (x0, z0) to (x1, z1), both ends included, is free.
    bool lineOfSight(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) const;
    /// The same over the squares `open` says are open (it is asked only of squares inside the grid, in the
    /// line's order, until one is not).
    bool lineThrough(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1,
                     const std::function<bool(std::int32_t x, std::int32_t z)>& open) const;

    /// A square of the grid: column x, row z.
    struct Square
    {
        std::int32_t x;
        std::int32_t z;
    };
    /// The free squares nearest to the world point (x, z), by the distance to their centres, nearest first:
    /// at most `perRegion` of each region of free squares that steps between side neighbours join (the ways
    /// the planner walks), so that a point whose own region leads nowhere still finds the regions beyond.
    std::vector<Square> nearestFreeSquares(float x, float z, std::size_t perRegion) const;
    /// The same over the squares `walkable` marks (one byte a square, row by row, non-zero for walkable).
    std::vector<Square> nearestSquares(float x, float z, std::size_t perRegion,
                                       const std::vector<std::uint8_t>& walkable) const;

    /// The squares whose centre lies at least `radius` metres (across the ground plan) from every blocked
    /// square and from the outside of the grid, which may hold anything: one byte a square, row by row,
    /// 1 for such a square. A body of that radius standing there touches nothing that blocks a square.
    /// With a radius of 0 or less, the free squares. Reads the room of the squares (roomAt): one pass over
    /// them, whatever the radius.
    std::vector<std::uint8_t> clearSquares(double radius) const;
    /// True when every point of the straight way from the centre of square a to that of square b lies at
    /// least `radius` metres (across the ground plan) from every blocked square and from the outside of the
    /// grid. The room of the squares the way crosses settles it where it is clearly more or less than the
    /// radius; otherwise the squares within `radius` of the way are looked at.
    bool keepsClear(const Square& a, const Square& b, double radius) const;

    /// The room of square (x, z): four times the squared distance, in squares, from its centre to the
    /// nearest point of a blocked square or of the outside of the grid (exact: a whole number); 0 on a
    /// blocked square and outside the grid. Kept with the costs and measured whenever they are set (the grid
    /// read from its image, computed, or given a clearance), in time linear in the squares.
    std::int64_t roomAt(std::int32_t x, std::int32_t z) const;

    /// Every square's cost, row by row (square (x, z) at x + z * W).
    const IntGrid& getCosts() const { return mCosts; }
    const Ogre::Image& getImage() const { return mImage; }
    ImageStatus imageStatus() const { return mImageStatus; }

    std::uint32_t getWidth() const { return mWidth; }
    std::uint32_t getHeight() const { return mHeight; }
    std::int32_t getRadius() const { return mRadius; }
    std::int32_t getMax() const { return mMax; }
    /// (accuracy, avatar height - step, accuracy).
    const Ogre::Vector3& getSquareSize() const { return mSquareSize; }
    /// The box minimum raised by the step.
    const Ogre::Vector3& getOrigin() const { return mOrigin; }
    double getAccuracy() const { return mAccuracy; }
    const std::string& getImagePath() const { return mImagePath; }

private:
    struct Layout
    {
        std::uint32_t width;
        std::uint32_t height;
        std::int32_t radius;
        Ogre::Vector3 squareSize;
        Ogre::Vector3 origin;
    };
    static Layout layout(const Ogre::AxisAlignedBox& box, double accuracy, const Ogre::Vector3& avatar);
    OccupancyGrid(const Layout& layout, double accuracy, const Ogre::Vector3& avatar, std::string imagePath);

    ImageStatus readImage();
    /// True for a blocked square and for any square outside the grid.
    bool isBlockedOrOutside(std::int32_t x, std::int32_t z) const;
    /// The one distance transform of the blocked squares, run whenever the costs are set: every square's room
    /// (roomAt) and, with `clearance`, every free square's clearance cost for the stored radius (at least 1)
    /// and max.
    void measureDistances(bool clearance);
    /// What the room of the squares crossed by the straight way between the centres of a and b (both inside)
    /// says of a body of `reach` squares going along it.
    enum class Along
    {
        Clear,   ///< it keeps clear all along
        Blocked, ///< it comes nearer than `reach` to a blocked square or the outside somewhere
        Unsure,  ///< the room is too near `reach` to tell
    };
    Along roomAlong(const Square& a, const Square& b, double reach) const;
    void drawImage(bool plain);
    bool writeImage();

    IntGrid mCosts;
    std::vector<std::uint32_t> mRoom; ///< roomAt, row by row
    Ogre::Image mImage;
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::int32_t mRadius;
    std::int32_t mMax;
    Ogre::Vector3 mSquareSize;
    Ogre::Vector3 mOrigin;
    double mAccuracy;
    Ogre::Vector3 mAvatar;
    std::string mImagePath;
    ImageStatus mImageStatus = ImageStatus::Missing;
};
