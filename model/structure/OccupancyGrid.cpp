#include "structure/OccupancyGrid.h"

#include "ImageFile.h"
#include "OccupancyQuery.h"

#include <OgrePixelFormat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

// trunc(q) + 1 squares, or 0 when that is not a usable count.
std::int64_t squaresFor(double quotient)
{
    if (!(quotient > -1.0 && quotient < double(std::numeric_limits<std::int32_t>::max() - 1)))
        return 0;
    return std::int64_t(std::trunc(quotient)) + 1;
}

} // namespace

OccupancyGrid::Layout OccupancyGrid::layout(const Ogre::AxisAlignedBox& box, double accuracy,
                                            const Ogre::Vector3& avatar)
{
    if (!box.isFinite() || !(accuracy > 0) || !std::isfinite(accuracy))
        throw qem::gridIndexError;
    const float step = avatar.z;
    Layout l;
    l.origin = box.getMinimum() + Ogre::Vector3(0, step, 0);
    l.squareSize = Ogre::Vector3(float(accuracy), avatar.y - step, float(accuracy));

    const double radius = avatar.x / accuracy;
    if (!(std::abs(radius) < 1e6)) // also refuses a radius that is not a number
        throw qem::gridIndexError;
    l.radius = std::int32_t(std::trunc(radius)) + 1;

    const std::int64_t width = squaresFor((box.getMaximum().x - l.origin.x) / accuracy);
    const std::int64_t height = squaresFor((box.getMaximum().z - l.origin.z) / accuracy);
    // Nodes are numbered x + z * W in 32 bits.
    if (width < 1 || height < 1 || width * height > std::numeric_limits<std::int32_t>::max())
        throw qem::gridIndexError;
    l.width = std::uint32_t(width);
    l.height = std::uint32_t(height);
    return l;
}

OccupancyGrid::OccupancyGrid(const Ogre::AxisAlignedBox& box, double accuracy, const Ogre::Vector3& avatar,
                             std::string imagePath)
    : OccupancyGrid(layout(box, accuracy, avatar), accuracy, avatar, std::move(imagePath))
{
}

OccupancyGrid::OccupancyGrid(const Layout& layout, double accuracy, const Ogre::Vector3& avatar,
                             std::string imagePath)
    : mCosts(layout.width, layout.height, 0), mWidth(layout.width), mHeight(layout.height),
      mRadius(layout.radius), mMax((layout.radius + 1) * 10), mSquareSize(layout.squareSize),
      mOrigin(layout.origin), mAccuracy(accuracy), mAvatar(avatar), mImagePath(std::move(imagePath))
{
    mImageStatus = readImage();
    if (mImageStatus != ImageStatus::Read) {
        // Black is blocked: until the owner computes the grid, nothing is walkable rather than everything.
        mImage.create(Ogre::PF_BYTE_RGB, mWidth, mHeight);
        std::memset(mImage.getData(), 0, mImage.getSize());
        mCosts.fill(blockedCost);
    }
}

OccupancyGrid::ImageStatus OccupancyGrid::readImage()
{
    std::error_code error;
    if (mImagePath.empty() || !std::filesystem::exists(mImagePath, error))
        return ImageStatus::Missing;
    // The file format is the one the image path's extension names; without one the codec goes by the content.
    Ogre::Image read;
    if (!qem::readImageFile(mImagePath, read, qem::fileExtension(mImagePath)))
        return ImageStatus::Unreadable;
    if (read.getWidth() != mWidth || read.getHeight() != mHeight || read.getDepth() != 1)
        return ImageStatus::WrongSize;
    Ogre::Image rgb(Ogre::PF_BYTE_RGB, mWidth, mHeight);
    Ogre::PixelUtil::bulkPixelConversion(read.getPixelBox(), rgb.getPixelBox());

    const std::uint8_t* pixel = rgb.getData();
    std::int32_t* cost = mCosts.data();
    for (std::size_t i = 0, n = std::size_t(mWidth) * mHeight; i < n; ++i, pixel += 3) {
        const std::int32_t green = pixel[1];
        if (pixel[0] == 0)
            cost[i] = blockedCost;
        else
            cost[i] = green > 0 && mMax > 0 ? green * mMax / 255 : 0; // trunc(g / 255 * max), never negative
    }
    mImage = std::move(rgb);
    return ImageStatus::Read;
}

bool OccupancyGrid::computeBlocked(const qem::OccupancyTest& occupied)
{
    mCosts.fill(0);
    for (std::int32_t x = 0; x < std::int32_t(mWidth); ++x) {
        for (std::int32_t z = 0; z < std::int32_t(mHeight); ++z) {
            if (occupied(testCentre(x, z), mSquareSize))
                mCosts.at(std::uint32_t(x), std::uint32_t(z)) = blockedCost;
        }
    }
    return computeClearance(mRadius);
}

bool OccupancyGrid::computeFromCollisions()
{
    scopelet::OccupancyQuery occupied;
    return computeBlocked([&occupied](const Ogre::Vector3& centre, const Ogre::Vector3& size) {
        return occupied(centre, size);
    });
}

bool OccupancyGrid::computeClearance(std::int32_t radius)
{
    mRadius = radius;
    mMax = 10 * radius + 10;
    std::int32_t* cost = mCosts.data();
    const std::size_t squares = std::size_t(mWidth) * mHeight;
    for (std::size_t i = 0; i < squares; ++i) {
        if (cost[i] != blockedCost)
            cost[i] = 0;
    }

    if (radius >= 1) {
        // Offsets reaching past the whole grid never land on a square, so the kernel need not be wider than
        // it.
        const std::int32_t reach = std::min<std::int64_t>(radius, std::max(mWidth, mHeight) - 1);
        const std::int32_t side = 2 * reach + 1;
        std::vector<std::int32_t> kernel(std::size_t(side) * side);
        for (std::int32_t dz = -reach; dz <= reach; ++dz) {
            for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                const float distance = std::sqrt(float(dx * dx + dz * dz));
                const double value = std::trunc(mMax - 10.0 * double(distance));
                kernel[std::size_t(dx + reach) + std::size_t(dz + reach) * side] =
                    value > 0 ? std::int32_t(value) : 0;
            }
        }

        const std::int32_t width = std::int32_t(mWidth);
        const std::int32_t height = std::int32_t(mHeight);
        for (std::int32_t z = 0; z < height; ++z) {
            for (std::int32_t x = 0; x < width; ++x) {
                if (cost[x + std::size_t(z) * width] != blockedCost)
                    continue;
                const std::int32_t z0 = std::max(z - reach, 0), z1 = std::min(z + reach, height - 1);
                const std::int32_t x0 = std::max(x - reach, 0), x1 = std::min(x + reach, width - 1);
                for (std::int32_t nz = z0; nz <= z1; ++nz) {
                    std::int32_t* row = cost + std::size_t(nz) * width;
                    const std::int32_t* k = kernel.data() + std::size_t(nz - z + reach) * side;
                    for (std::int32_t nx = x0; nx <= x1; ++nx) {
                        // The blocked square itself keeps its cost: nothing is above blockedCost.
                        const std::int32_t value = k[nx - x + reach];
                        if (row[nx] < value)
                            row[nx] = value;
                    }
                }
            }
        }
    }

    drawImage(radius < 1);
    return writeImage();
}

void OccupancyGrid::drawImage(bool plain)
{
    mImage.create(Ogre::PF_BYTE_RGB, mWidth, mHeight);
    std::uint8_t* pixel = mImage.getData();
    const std::int32_t* cost = mCosts.data();
    for (std::size_t i = 0, n = std::size_t(mWidth) * mHeight; i < n; ++i, pixel += 3) {
        if (cost[i] == blockedCost) {
            pixel[0] = pixel[1] = pixel[2] = 0;
        } else {
            pixel[0] = pixel[2] = 255;
            pixel[1] = plain ? 255 : std::uint8_t(std::int64_t(cost[i]) * 255 / mMax);
        }
    }
}

bool OccupancyGrid::writeImage()
{
    // The old file no longer describes the grid: it goes first, so that a failed write leaves no stale cache.
    std::error_code error;
    if (std::filesystem::is_regular_file(mImagePath, error))
        std::filesystem::remove(mImagePath, error);
    if (mImagePath.empty())
        return false;
    try {
        // Written whole before it takes the path, so that an interrupted write never leaves half an image to
        // be read later.
        qem::writeImageFile(mImage, mImagePath, qem::fileExtension(mImagePath));
        return true;
    } catch (const std::exception&) {
        // No codec that writes this format (Codec_STBI writes PNG only), an encoder failure, or no room.
        return false;
    }
}

std::int32_t OccupancyGrid::columnOf(float x) const
{
    const float column = std::trunc((x - mOrigin.x) / mSquareSize.x);
    return column >= 0 && column < float(mWidth) ? std::int32_t(column) : -1;
}

std::int32_t OccupancyGrid::rowOf(float z) const
{
    const float row = std::floor((z - mOrigin.z) / mSquareSize.z);
    return row >= 0 && row < float(mHeight) ? std::int32_t(row) : -1;
}

Ogre::Vector3 OccupancyGrid::cellCentre(std::int32_t x, float y, std::int32_t z) const
{
    return Ogre::Vector3(float(x) * mSquareSize.x + mOrigin.x + mSquareSize.x / 2, y,
                         float(z) * mSquareSize.z + mOrigin.z + mSquareSize.z / 2);
}

Ogre::Vector3 OccupancyGrid::testCentre(std::int32_t x, std::int32_t z) const
{
    return cellCentre(x, mOrigin.y + mSquareSize.y / 2, z);
}

bool OccupancyGrid::isInside(std::int32_t x, std::int32_t z) const
{
    return x >= 0 && x < std::int32_t(mWidth) && z >= 0 && z < std::int32_t(mHeight);
}

bool OccupancyGrid::isFree(std::int32_t x, std::int32_t z) const
{
    return isInside(x, z) && mCosts.data()[x + std::size_t(z) * mWidth] != blockedCost;
}

std::int32_t OccupancyGrid::getCost(std::int32_t x, std::int32_t z) const
{
    return mCosts.at(std::uint32_t(x), std::uint32_t(z));
}

bool OccupancyGrid::lineOfSight(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) const
{
    const std::int32_t ax = 2 * std::abs(x1 - x0), sx = x1 < x0 ? -1 : 1;
    const std::int32_t az = 2 * std::abs(z1 - z0), sz = z1 < z0 ? -1 : 1;
    if (!isFree(x0, z0))
        return false;
    // Bresenham's line: one square per step along the longer axis (z when both are equal), the other axis
    // following the error term. `major` and `minor` are x0 and z0 themselves, so each step tests the new square.
    const auto walk = [&](std::int32_t& major, std::int32_t majorEnd, std::int32_t majorStep,
                          std::int32_t twiceMajor, std::int32_t& minor, std::int32_t minorStep,
                          std::int32_t twiceMinor) {
        std::int32_t d = twiceMinor - (twiceMajor >> 1);
        for (;;) {
            if (major == majorEnd)
                return true;
            if (d >= 0) {
                minor += minorStep;
                d -= twiceMajor;
            }
            major += majorStep;
            d += twiceMinor;
            if (!isFree(x0, z0))
                return false;
        }
    };
    return ax > az ? walk(x0, x1, sx, ax, z0, sz, az) : walk(z0, z1, sz, az, x0, sx, ax);
}
