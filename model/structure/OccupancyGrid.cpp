#include "structure/OccupancyGrid.h"

#include "structure/DijkstraSearch.h"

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
    measureRoom();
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
    if (radius >= 1) {
        spreadClearance();
    } else {
        std::int32_t* cost = mCosts.data();
        for (std::size_t i = 0, n = std::size_t(mWidth) * mHeight; i < n; ++i)
            if (cost[i] != blockedCost)
                cost[i] = 0;
    }
    measureRoom();
    drawImage(radius < 1);
    return writeImage();
}

namespace {

/// Squared distances along the rows of the grid (see OccupancyGrid::spreadClearance). Given a row whose free
/// squares hold their vertical distance g to the nearest blocked square of their column (at most `reach`),
/// each square x gets the smallest (x - u)^2 + g(u)^2 over the row's squares u (g = 0 for a blocked one), or
/// reach^2 when that is less. Up to a reach of kWindowReach the few offsets within reach are tried one after
/// the other, each a pass over the row; beyond it, the row takes the lower envelope of its parabolas.
class RowDistances
{
public:
    static constexpr std::int32_t kWindowReach = 32;

    RowDistances(std::size_t width, std::int32_t reach)
        : mWidth(std::int64_t(width)), mReach(reach), mCapped(std::int64_t(reach) * reach)
    {
        if (reach <= kWindowReach) {
            // Squares within reach of the row's ends see capped squares beyond them.
            mPadded.assign(width + 2 * std::size_t(reach - 1), std::int32_t(mCapped));
            mNear.resize(width);
        } else {
            mF.resize(width), mOwner.resize(width), mFrom.resize(width), mFar.resize(width);
        }
    }

    /// The row's squared distances, capped: int32 ones up to kWindowReach, int64 ones beyond.
    const std::int32_t* near(const std::int32_t* row)
    {
        std::int32_t* f = mPadded.data() + (mReach - 1);
        std::int32_t* best = mNear.data();
        for (std::int64_t x = 0; x < mWidth; ++x) {
            const std::int32_t own = row[x];
            const std::int32_t g = own == OccupancyGrid::blockedCost ? 0 : own;
            best[x] = f[x] = g * g;
        }
        for (std::int32_t d = 1; d < mReach; ++d)
            for (std::int64_t x = 0; x < mWidth; ++x)
                best[x] = std::min(best[x], std::min(f[x - d], f[x + d]) + d * d);
        return best;
    }

    // Meijster, Roerdink and Hesselink's exact integer form: the parabolas of the envelope are mOwner[0..k]
    // in order, parabola k ruling from column mFrom[k]. A capped square's parabola lies at or above the cap
    // everywhere; it is left out, and a column no parabola rules gets the cap.
    const std::int64_t* far(const std::int32_t* row)
    {
        std::int64_t* f = mF.data();
        for (std::int64_t x = 0; x < mWidth; ++x) {
            const std::int64_t g = row[x] == OccupancyGrid::blockedCost ? 0 : row[x];
            f[x] = g * g;
        }
        const auto at = [f](std::int64_t x, std::int64_t u) { return (x - u) * (x - u) + f[u]; };
        std::int64_t* owner = mOwner.data();
        std::int64_t* from = mFrom.data();
        std::int64_t k = -1;
        for (std::int64_t u = 0; u < mWidth; ++u) {
            if (f[u] == mCapped)
                continue;
            while (k >= 0 && at(from[k], owner[k]) > at(from[k], u))
                --k;
            if (k < 0) {
                k = 0;
                owner[0] = u;
                from[0] = 0;
                continue;
            }
            // The first column where u lies below parabola k (never left of from[k] by now).
            const std::int64_t v = owner[k];
            const std::int64_t start = 1 + (u * u - v * v + f[u] - f[v]) / (2 * (u - v));
            if (start < mWidth) {
                ++k;
                owner[k] = u;
                from[k] = start;
            }
        }
        std::int64_t* squared = mFar.data();
        for (std::int64_t x = mWidth - 1; x >= 0; --x) {
            squared[x] = k < 0 ? mCapped : std::min(at(x, owner[k]), mCapped);
            if (k >= 0 && x == from[k])
                --k;
        }
        return squared;
    }

private:
    std::int64_t mWidth;
    std::int32_t mReach;
    std::int64_t mCapped;
    std::vector<std::int32_t> mPadded, mNear;
    std::vector<std::int64_t> mF, mOwner, mFrom, mFar;
};

} // namespace

// Each free square takes the largest value, over the blocked squares around it, of the kernel
// trunc(max - 10 * distance) (the distance in squares, its root in single precision; 0 where not positive).
// The kernel only falls with the distance, so that is its value at the nearest blocked square: a squared
// Euclidean distance transform gives it in a few passes over the grid, however many squares are blocked and
// however wide the kernel. Distances of radius + 1 squares or more give 0, so the transform need not look
// further: every distance is capped at `reach` squares (no further than the grid spans either, so that a grid
// without a blocked square, or one that the kernel covers whole, reads as capped). The columns go first
// (vertical distance to the nearest blocked square of the column: one sweep down and one up, row by row),
// then the rows (RowDistances).
void OccupancyGrid::spreadClearance()
{
    const std::int64_t width = mWidth, height = mHeight;
    const std::int32_t reach =
        std::int32_t(std::min<std::int64_t>(std::int64_t(mRadius) + 1, width + height));
    const std::int64_t capped = std::int64_t(reach) * reach;
    std::int32_t* cost = mCosts.data();
    const auto vertical = [](std::int32_t value) { return value == blockedCost ? 0 : value; };

    // Columns: free squares hold their capped vertical distance until their row is done. (The passes are
    // written as selections, without branches, so that the compiler vectorises them.)
    for (std::int64_t x = 0; x < width; ++x)
        cost[x] = cost[x] == blockedCost ? blockedCost : reach;
    for (std::int64_t z = 1; z < height; ++z) {
        std::int32_t* row = cost + z * width;
        const std::int32_t* above = row - width;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::int32_t own = row[x];
            const std::int32_t down = std::min(vertical(above[x]) + 1, reach);
            row[x] = own == blockedCost ? own : down;
        }
    }
    for (std::int64_t z = height - 2; z >= 0; --z) {
        std::int32_t* row = cost + z * width;
        const std::int32_t* below = row + width;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::int32_t own = row[x];
            const std::int32_t up = vertical(below[x]) + 1;
            row[x] = own == blockedCost ? own : std::min(own, up);
        }
    }

    // The kernel by squared distance below the cap (0 from the cap on).
    const std::int32_t max = mMax;
    const auto kernelAt = [max](std::int64_t squared) {
        const float distance = std::sqrt(float(squared));
        const double value = std::trunc(max - 10.0 * double(distance));
        return value > 0 ? std::int32_t(value) : 0;
    };
    // The table holds the cap too, as 0: a capped distance may also mean that the grid has no blocked square
    // at all, when the cap is the grid's span rather than the radius.
    std::vector<std::int32_t> kernel(std::size_t(std::min<std::int64_t>(capped, 1 << 16)) + 1);
    for (std::size_t squared = 0; squared < kernel.size(); ++squared)
        kernel[squared] = std::int64_t(squared) < capped ? kernelAt(std::int64_t(squared)) : 0;

    // Rows: each free square takes the kernel at its squared distance.
    RowDistances distances(static_cast<std::size_t>(width), reach);
    for (std::int64_t z = 0; z < height; ++z) {
        std::int32_t* row = cost + z * width;
        if (reach <= RowDistances::kWindowReach) {
            const std::int32_t* squared = distances.near(row);
            for (std::int64_t x = 0; x < width; ++x) {
                const std::int32_t own = row[x];
                row[x] = own == blockedCost ? own : kernel[std::size_t(squared[x])];
            }
        } else {
            const std::int64_t* squared = distances.far(row);
            for (std::int64_t x = 0; x < width; ++x) {
                const std::int64_t d = squared[x];
                if (row[x] != blockedCost)
                    row[x] = std::size_t(d) < kernel.size() ? kernel[std::size_t(d)]
                             : d >= capped                  ? 0
                                                            : kernelAt(d);
            }
        }
    }
}

namespace {

/// The lower envelope of parabolas (X - p)^2 + f over integer sites p added in increasing order, read at
/// increasing integer positions X (Felzenszwalb and Huttenlocher's one-dimensional distance transform, kept
/// in integers so that it is exact).
class ParabolaEnvelope
{
public:
    explicit ParabolaEnvelope(std::size_t sites) { mSites.resize(sites); }

    void clear()
    {
        mCount = 0;
        mRead = 0;
    }

    void add(std::int64_t at, std::int64_t value)
    {
        while (mCount > 0) {
            const Site& last = mSites[mCount - 1];
            // The new parabola lies below the last one from this position on (they cross once).
            const std::int64_t from = lastAtOrBelow(last, at, value) + 1;
            if (from > last.from) {
                mSites[mCount++] = {at, value, from};
                return;
            }
            --mCount; // below the last one wherever that one was lowest
        }
        mSites[mCount++] = {at, value, std::numeric_limits<std::int64_t>::min()};
    }

    /// The envelope at `x`, which is at least the position read before.
    std::int64_t at(std::int64_t x)
    {
        while (mRead + 1 < mCount && mSites[mRead + 1].from <= x)
            ++mRead;
        const Site& site = mSites[mRead];
        return (x - site.at) * (x - site.at) + site.value;
    }

private:
    struct Site
    {
        std::int64_t at;
        std::int64_t value;
        std::int64_t from; ///< the first position where this parabola is the lowest
    };

    /// The last position where `site`'s parabola lies at or below the one of (`at`, `value`), `at` beyond it:
    /// (x - p)^2 + f <= (x - q)^2 + g holds exactly while 2x(q - p) <= g + q^2 - f - p^2.
    static std::int64_t lastAtOrBelow(const Site& site, std::int64_t at, std::int64_t value)
    {
        const std::int64_t gap = value + at * at - site.value - site.at * site.at;
        const std::int64_t step = 2 * (at - site.at);
        return gap >= 0 ? gap / step : -((-gap + step - 1) / step);
    }

    std::vector<Site> mSites;
    std::size_t mCount = 0;
    std::size_t mRead = 0;
};

} // namespace

// The room of a square is the distance from its centre to the nearest point of a blocked square or of the
// outside, in squares: to a square dx columns and dz rows away, the box distance a(dx)^2 + a(dz)^2 with
// a(0) = 0 and a(k) = |k| - 1/2. Four times it, D(dx) + D(dz) with D(k) = (2|k| - 1)^2 (D(0) = 0), is a
// whole number. D grows with |k|, so within a column only the nearest blocked square counts: one sweep down
// and one up give each square the rows g to it (the outside above and below counting as blocked). Along a row
// the room is then min over the columns u of D(x - u) + D(g(u)), the outside left and right being columns
// -1 and W with g = 0. Written with X = 2x, the term of a column u != x is (X - 1 - 2u)^2 + D(g(u)) for u < x
// and (X + 1 - 2u)^2 + D(g(u)) for u > x: the lower envelope E of the parabolas (Y - 2u)^2 + D(g(u)), read
// at the odd positions Y = 2x - 1 and 2x + 1, gives both, and where it takes another column than the one it
// serves it only reads more (a column u >= x read at 2x - 1 is farther than at 2x + 1, and the square's own
// column reads 1 + D(g(x)) there, more than its own D(g(x))). So room(x) = min(D(g(x)), E(2x - 1), E(2x +
// 1)), in one pass over the row and its W + 2 columns. The nearest outside lies at most half the shorter side
// away, and a grid of at most 2^31 squares has a side below 46341: every room fits 32 bits.
void OccupancyGrid::measureRoom()
{
    const std::int64_t width = mWidth, height = mHeight;
    mRoom.resize(std::size_t(width * height));
    std::uint32_t* room = mRoom.data();
    const std::int32_t* cost = mCosts.data();

    // Rows to the nearest blocked square of the column, or to the outside above or below.
    for (std::int64_t x = 0; x < width; ++x)
        room[x] = cost[x] == blockedCost ? 0 : 1;
    for (std::int64_t z = 1; z < height; ++z) {
        std::uint32_t* row = room + z * width;
        const std::int32_t* own = cost + z * width;
        for (std::int64_t x = 0; x < width; ++x)
            row[x] = own[x] == blockedCost ? 0 : row[x - width] + 1;
    }
    for (std::int64_t z = height - 1; z >= 0; --z) {
        std::uint32_t* row = room + z * width;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint32_t below = z + 1 < height ? row[x + width] + 1 : 1;
            row[x] = std::min(row[x], below);
        }
    }

    const auto across = [](std::int64_t rows) { return rows == 0 ? 0 : (2 * rows - 1) * (2 * rows - 1); };
    ParabolaEnvelope envelope(std::size_t(width) + 2);
    std::vector<std::int64_t> own(static_cast<std::size_t>(width));
    std::vector<std::int64_t> read(static_cast<std::size_t>(width) + 1);
    for (std::int64_t z = 0; z < height; ++z) {
        std::uint32_t* row = room + z * width;
        envelope.clear();
        envelope.add(-2, 0);
        for (std::int64_t u = 0; u < width; ++u) {
            own[std::size_t(u)] = across(row[u]);
            envelope.add(2 * u, own[std::size_t(u)]);
        }
        envelope.add(2 * width, 0);
        for (std::int64_t x = 0; x <= width; ++x)
            read[std::size_t(x)] = envelope.at(2 * x - 1);
        for (std::int64_t x = 0; x < width; ++x)
            row[x] = std::uint32_t(
                std::min({own[std::size_t(x)], read[std::size_t(x)], read[std::size_t(x) + 1]}));
    }
}

void OccupancyGrid::drawImage(bool plain)
{
    // Every pixel is drawn: an image of the grid's size is drawn over rather than made (and cleared) again.
    if (mImage.getFormat() != Ogre::PF_BYTE_RGB || mImage.getWidth() != mWidth ||
        mImage.getHeight() != mHeight || mImage.getDepth() != 1 || mImage.getNumFaces() != 1 ||
        mImage.getNumMipmaps() != 0)
        mImage.create(Ogre::PF_BYTE_RGB, mWidth, mHeight);
    std::uint8_t* pixel = mImage.getData();
    const std::int32_t* cost = mCosts.data();
    const auto green = [this](std::int32_t value) { return std::uint8_t(std::int64_t(value) * 255 / mMax); };
    // Costs lie between 0 and max: their greens are looked up rather than divided out square by square.
    std::vector<std::uint8_t> greens(plain ? 0 : std::size_t(std::min(mMax, 1 << 16)) + 1);
    for (std::size_t value = 0; value < greens.size(); ++value)
        greens[value] = green(std::int32_t(value));
    for (std::size_t i = 0, n = std::size_t(mWidth) * mHeight; i < n; ++i, pixel += 3) {
        const std::int32_t value = cost[i];
        if (value == blockedCost) {
            pixel[0] = pixel[1] = pixel[2] = 0;
        } else {
            pixel[0] = pixel[2] = 255;
            pixel[1] = plain                                ? 255
                       : std::size_t(value) < greens.size() ? greens[std::size_t(value)]
                                                            : green(value);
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

namespace {

/// Whether `open` holds for every square on the integer line from (x0, z0) to (x1, z1), both ends included.
template <typename Open>
bool openLine(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1, const Open& open)
{
    const std::int32_t ax = 2 * std::abs(x1 - x0), sx = x1 < x0 ? -1 : 1;
    const std::int32_t az = 2 * std::abs(z1 - z0), sz = z1 < z0 ? -1 : 1;
    if (!open(x0, z0))
        return false;
    // Bresenham's line: one square per step along the longer axis (z when both are equal), the other axis
    // following the error term. `major` and `minor` are x0 and z0 themselves, so each step tests the new
    // square.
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
            if (!open(x0, z0))
                return false;
        }
    };
    return ax > az ? walk(x0, x1, sx, ax, z0, sz, az) : walk(z0, z1, sz, az, x0, sx, ax);
}

} // namespace

bool OccupancyGrid::lineOfSight(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) const
{
    return openLine(x0, z0, x1, z1, [this](std::int32_t x, std::int32_t z) { return isFree(x, z); });
}

bool OccupancyGrid::lineThrough(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1,
                                const std::function<bool(std::int32_t, std::int32_t)>& open) const
{
    return openLine(x0, z0, x1, z1,
                    [this, &open](std::int32_t x, std::int32_t z) { return isInside(x, z) && open(x, z); });
}

std::vector<OccupancyGrid::Square> OccupancyGrid::nearestFreeSquares(float x, float z,
                                                                     std::size_t perRegion) const
{
    return nearestSquares(x, z, perRegion, clearSquares(0.0));
}

std::vector<OccupancyGrid::Square>
OccupancyGrid::nearestSquares(float x, float z, std::size_t perRegion,
                              const std::vector<std::uint8_t>& walkable) const
{
    // The regions, each square labelled by a walk over side neighbours from the first square of its region.
    const std::size_t squares = std::size_t(mWidth) * mHeight;
    constexpr std::int32_t none = -1;
    std::vector<std::int32_t> region(squares, none);
    std::vector<std::int32_t> reached;
    std::int32_t regions = 0;
    for (std::size_t start = 0; start < squares; ++start) {
        if (region[start] != none || !walkable[start])
            continue;
        region[start] = regions;
        reached.assign(1, std::int32_t(start));
        while (!reached.empty()) {
            const std::int32_t node = reached.back();
            reached.pop_back();
            for (std::int32_t direction = 0; direction < 4; ++direction) {
                const std::int32_t next =
                    neighbourIndex(node, direction, std::int32_t(mWidth), std::int32_t(squares));
                if (next != none && region[std::size_t(next)] == none && walkable[std::size_t(next)]) {
                    region[std::size_t(next)] = regions;
                    reached.push_back(next);
                }
            }
        }
        ++regions;
    }

    struct Near
    {
        float distance;
        std::int32_t node;
    };
    std::vector<Near> near;
    for (std::size_t node = 0; node < squares; ++node)
        if (region[node] != none) {
            const Ogre::Vector3 centre =
                cellCentre(std::int32_t(node % mWidth), 0.0f, std::int32_t(node / mWidth));
            near.push_back({Ogre::Vector2(centre.x - x, centre.z - z).squaredLength(), std::int32_t(node)});
        }
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.node < b.node);
    });
    std::vector<std::size_t> taken(std::size_t(regions), 0);
    std::vector<Square> found;
    for (const Near& square : near)
        if (taken[std::size_t(region[std::size_t(square.node)])]++ < perRegion)
            found.push_back({std::int32_t(std::uint32_t(square.node) % mWidth),
                             std::int32_t(std::uint32_t(square.node) / mWidth)});
    return found;
}

namespace {

/// Squared distance from the point (x, z) to the box [x0, x1] x [z0, z1].
double squaredToBox(double x, double z, double x0, double x1, double z0, double z1)
{
    const double dx = x < x0 ? x0 - x : x > x1 ? x - x1 : 0.0;
    const double dz = z < z0 ? z0 - z : z > z1 ? z - z1 : 0.0;
    return dx * dx + dz * dz;
}

/// Squared distance from the point (x, z) to the segment from (px, pz) to (qx, qz).
double squaredToSegment(double x, double z, double px, double pz, double qx, double qz)
{
    const double ux = qx - px, uz = qz - pz;
    const double length = ux * ux + uz * uz;
    const double t = length > 0 ? std::clamp(((x - px) * ux + (z - pz) * uz) / length, 0.0, 1.0) : 0.0;
    const double dx = px + t * ux - x, dz = pz + t * uz - z;
    return dx * dx + dz * dz;
}

/// Whether the segment from (px, pz) to (qx, qz) meets the box [x0, x1] x [z0, z1] (Liang and Barsky's
/// clipping).
bool segmentMeetsBox(double px, double pz, double qx, double qz, double x0, double x1, double z0, double z1)
{
    double enter = 0.0, leave = 1.0;
    const auto clip = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    const double dx = qx - px, dz = qz - pz;
    return clip(-dx, px - x0) && clip(dx, x1 - px) && clip(-dz, pz - z0) && clip(dz, z1 - pz);
}

/// Squared distance between the segment and the box: the segment's ends to the box or the box's corners to
/// the segment, whichever is nearer, where they do not meet (both are convex).
double squaredSegmentToBox(double px, double pz, double qx, double qz, double x0, double x1, double z0,
                           double z1)
{
    if (segmentMeetsBox(px, pz, qx, qz, x0, x1, z0, z1))
        return 0.0;
    double best = std::min(squaredToBox(px, pz, x0, x1, z0, z1), squaredToBox(qx, qz, x0, x1, z0, z1));
    for (const double cx : {x0, x1})
        for (const double cz : {z0, z1})
            best = std::min(best, squaredToSegment(cx, cz, px, pz, qx, qz));
    return best;
}

} // namespace

bool OccupancyGrid::isBlockedOrOutside(std::int32_t x, std::int32_t z) const
{
    return !isFree(x, z);
}

std::vector<std::uint8_t> OccupancyGrid::clearSquares(double radius) const
{
    const std::size_t squares = std::size_t(mWidth) * mHeight;
    std::vector<std::uint8_t> clear(squares, 0);
    const std::int32_t* cost = mCosts.data();
    for (std::size_t i = 0; i < squares; ++i)
        clear[i] = cost[i] != blockedCost;
    if (!(radius > 0.0))
        return clear;
    // A square is clear when no blocked square's box comes nearer its centre than the radius: exactly when
    // its room is not below it. Both sides are multiples of a quarter squared square, exact in double.
    const double reach = radius / mAccuracy;
    const double least = reach * reach;
    const std::uint32_t* room = mRoom.data();
    for (std::size_t i = 0; i < squares; ++i)
        clear[i] = clear[i] && !(double(room[i]) * 0.25 < least);
    return clear;
}

std::int64_t OccupancyGrid::roomAt(std::int32_t x, std::int32_t z) const
{
    return isInside(x, z) ? mRoom[std::size_t(x) + std::size_t(z) * mWidth] : 0;
}

OccupancyGrid::Along OccupancyGrid::roomAlong(const Square& a, const Square& b, double reach) const
{
    // Every point of the way lies in (the closed box of) one of the squares met below, within half a diagonal
    // of its centre; the room of a point differs from that of the centre by at most their distance.
    constexpr double halfDiagonal = 0.70710678118654757;
    constexpr double margin = 1e-6; // rounding of the roots and of the exact test's own arithmetic
    double least = std::numeric_limits<double>::infinity();
    const auto meet = [&](std::int32_t x, std::int32_t z) {
        least = std::min(least, std::sqrt(double(roomAt(x, z))) / 2);
    };
    const double px = a.x + 0.5, pz = a.z + 0.5, qx = b.x + 0.5, qz = b.z + 0.5;
    const std::int32_t firstColumn = std::min(a.x, b.x), lastColumn = std::max(a.x, b.x);
    for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
        // The part of the way over this column, from the centres' columns inward.
        double za = pz, zb = qz;
        if (a.x != b.x) {
            const double x0 = std::max(double(c), std::min(px, qx)), x1 = std::min(c + 1.0, std::max(px, qx));
            za = pz + (x0 - px) / (qx - px) * (qz - pz);
            zb = pz + (x1 - px) / (qx - px) * (qz - pz);
        }
        const std::int32_t from = std::int32_t(std::floor(std::min(za, zb)));
        const std::int32_t to = std::int32_t(std::floor(std::max(za, zb)));
        for (std::int32_t z = std::max(from, std::min(a.z, b.z)); z <= std::min(to, std::max(a.z, b.z)); ++z)
            meet(c, z);
    }
    if (least >= reach + halfDiagonal + margin)
        return Along::Clear;
    if (least + halfDiagonal + margin < reach)
        return Along::Blocked;
    return Along::Unsure;
}

bool OccupancyGrid::keepsClear(const Square& a, const Square& b, double radius) const
{
    if (!(radius > 0.0))
        return lineOfSight(a.x, a.z, b.x, b.z);
    // In squares, from the grid's origin: square (x, z) is the box [x, x + 1] x [z, z + 1].
    const double r = radius / mAccuracy;
    // The room of the squares on the way settles most ways; the boxes near the way settle the rest.
    if (isInside(a.x, a.z) && isInside(b.x, b.z)) {
        const Along along = roomAlong(a, b, r);
        if (along != Along::Unsure)
            return along == Along::Clear;
    }
    const double px = a.x + 0.5, pz = a.z + 0.5, qx = b.x + 0.5, qz = b.z + 0.5;
    const auto limit = [](double value, std::int32_t size) {
        return std::int32_t(std::clamp(std::floor(value), -1.0, double(size)));
    };
    for (std::int32_t c = limit(std::min(px, qx) - r, std::int32_t(mWidth)),
                      lastColumn = limit(std::max(px, qx) + r, std::int32_t(mWidth));
         c <= lastColumn; ++c) {
        // The part of the way that passes within reach of this column.
        double t0 = 0.0, t1 = 1.0;
        if (qx != px) {
            t0 = (c - r - px) / (qx - px);
            t1 = (c + 1 + r - px) / (qx - px);
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
        }
        const double za = pz + t0 * (qz - pz), zb = pz + t1 * (qz - pz);
        for (std::int32_t row = limit(std::min(za, zb) - r, std::int32_t(mHeight)),
                          lastRow = limit(std::max(za, zb) + r, std::int32_t(mHeight));
             row <= lastRow; ++row) {
            if (isBlockedOrOutside(c, row) &&
                squaredSegmentToBox(px, pz, qx, qz, c, c + 1.0, row, row + 1.0) < r * r)
                return false;
        }
    }
    return true;
}
