#include "structure/OccupancyGrid.h"

#include "structure/DijkstraSearch.h"

#include "ImageFile.h"
#include "OccupancyQuery.h"

#include <OgrePixelFormat.h>

#include <algorithm>
#include <array>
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
    measureDistances(false);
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
    if (radius < 1) {
        std::int32_t* cost = mCosts.data();
        for (std::size_t i = 0, n = std::size_t(mWidth) * mHeight; i < n; ++i)
            if (cost[i] != blockedCost)
                cost[i] = 0;
    }
    measureDistances(radius >= 1);
    drawImage(radius < 1);
    return writeImage();
}

namespace {

/// The two measures the grid takes of the distance from a square to the nearest blocked square, both squared
/// Euclidean distances in whole numbers. Along one axis, a square d rows or columns away lies
/// - Centres: d^2 away from centre to centre, in squares (the clearance);
/// - Sides: (2d - 1)^2 away from the square's centre to the nearer side of the other square, in half squares,
///   and 0 for the square's own row or column (the room: the distance to the nearest point of a square).
/// Either way the squared distance between two squares is the sum of what the two axes give (the nearest
/// point of a square lies, along each axis, on its nearer side or level with the centre), which is what lets
/// the transform take the columns first and the rows after.
enum class Measure
{
    Centres,
    Sides,
};

template <Measure measure> constexpr std::int64_t across(std::int64_t d)
{
    if constexpr (measure == Measure::Centres)
        return d * d;
    else
        return d == 0 ? 0 : (2 * d - 1) * (2 * d - 1);
}

/// The least whole number whose square is at least `squared` (not negative).
std::int64_t rootAbove(std::int64_t squared)
{
    std::int64_t root = std::int64_t(std::sqrt(double(squared)));
    while (root * root < squared)
        ++root;
    while (root > 0 && (root - 1) * (root - 1) >= squared)
        --root;
    return root;
}

/// The lower envelope of parabolas (Y - p)^2 + h over integer sites p added in increasing order, read at the
/// integer positions from `first` (at least 0) to before `end`, in Meijster, Roerdink and Hesselink's exact
/// integer form: the envelope's parabola k is the lowest from position mFrom[k] to its successor's. Exact in
/// 64 bits while positions are at most 2^31 and heights below 2^62, as a grid's are.
class ParabolaEnvelope
{
public:
    explicit ParabolaEnvelope(std::size_t sites) : mAt(sites), mHeight(sites), mFrom(sites + 1) {}

    void clear(std::int64_t first, std::int64_t end)
    {
        mTop = -1;
        mFirst = first;
        mEnd = end;
    }

    void add(std::int64_t at, std::int64_t height)
    {
        // A parabola that lies above the new one where it starts to be the lowest lies above it from there on
        // (they cross once, the new one lower to the right).
        while (mTop >= 0) {
            const std::int64_t from = mFrom[std::size_t(mTop)];
            const std::int64_t old = from - mAt[std::size_t(mTop)], fresh = from - at;
            if (old * old + mHeight[std::size_t(mTop)] <= fresh * fresh + height)
                break;
            --mTop;
        }
        std::int64_t from = mFirst;
        if (mTop >= 0) {
            // The first position past their crossing, which lies at or after mFrom[mTop] (>= 0): a quotient
            // of numbers that are not negative, so truncation rounds it down.
            const std::int64_t p = mAt[std::size_t(mTop)];
            from = 1 + ((at - p) * (at + p) + height - mHeight[std::size_t(mTop)]) / (2 * (at - p));
        }
        if (from < mEnd) {
            ++mTop;
            mAt[std::size_t(mTop)] = at;
            mHeight[std::size_t(mTop)] = height;
            mFrom[std::size_t(mTop)] = from;
        }
    }

    /// Calls read(p, h, from, to) for every parabola of the envelope, in order, with the positions [from, to)
    /// where it is the lowest.
    template <typename Read> void forEach(const Read& read)
    {
        mFrom[std::size_t(mTop + 1)] = mEnd;
        for (std::size_t k = 0; std::int64_t(k) <= mTop; ++k)
            read(mAt[k], mHeight[k], mFrom[k], mFrom[k + 1]);
    }

private:
    std::vector<std::int64_t> mAt, mHeight, mFrom;
    std::int64_t mTop = -1;
    std::int64_t mFirst = 0;
    std::int64_t mEnd = 0;
};

/// The row stage of the distance transform. The column stage gives every square the rows g to the nearest
/// blocked square of its column; along the row, square x then lies min over the columns u of across(x - u) +
/// across(g(u)) from the nearest blocked square. Measured to the sides (the room), the outside of the grid
/// counts as blocked; between centres (the clearance) it does not, and squared distances are capped at `cap`
/// squares (no farther than the grid's span, so that a grid without a blocked square reads as capped).
///
/// Rows come one after the other, bottom up. The distance to a set moves by at most the distance moved, so a
/// row's distances exceed the largest of the row before by at most one square: no square need look farther
/// along its row. Where that is near (the usual case, walls being close), the few columns within reach are
/// tried in 16-bit lanes, eight to a vector with the baseline instruction set, and the offsets stop as soon
/// as no square can gain. Otherwise the row takes the lower envelope of its parabolas, in time linear in the
/// row however far it looks.
template <Measure measure> class RowMinima
{
public:
    RowMinima(std::size_t width, std::int64_t cap)
        : mWidth(width), mCapRows(cap), mCapped(cap == kNoCap ? kNoCap : across<measure>(cap)),
          mLargest(measure == Measure::Sides ? 0 : mCapped), mHeights(width + 2 * std::size_t(kOffsets)),
          mNear(width), mEnvelope(width + 2), mReads(width + 1), mFar(width)
    {
    }

    static constexpr std::int64_t kNoCap = std::numeric_limits<std::int64_t>::max();

    /// The next row up, from g of each of its columns: emit(squared) is given the row's squared distances
    /// (capped), one per square, 16-bit or 64-bit values.
    template <typename Emit> void next(const std::int32_t* g, const Emit& emit)
    {
        const std::int64_t root = rootAbove(mLargest) + (measure == Measure::Sides ? 2 : 1);
        const std::int64_t bound = std::min(mCapped, root * root);
        if (bound <= across<measure>(kOffsets + 1)) {
            emit(near(g, bound));
        } else {
            emit(far(g));
        }
    }

private:
    // The most offsets whose sums with a height of the 16-bit reach still fit 16 bits.
    static constexpr std::int32_t kOffsets = measure == Measure::Centres ? 127 : 63;
    static_assert(across<measure>(kOffsets + 1) + across<measure>(kOffsets) <= 32767);

    const std::int16_t* near(const std::int32_t* g, std::int64_t bound)
    {
        // Heights of `bound` or more read as `bound`: no square's distance exceeds it, so they never count.
        std::int32_t rows = 0;
        while (across<measure>(rows) < bound)
            ++rows;
        const std::int16_t high = std::int16_t(bound);
        std::int16_t* h = mHeights.data() + kOffsets;
        const std::int16_t beyond = measure == Measure::Sides ? 0 : high;
        std::fill(h - kOffsets, h, beyond);
        std::fill(h + mWidth, h + mWidth + kOffsets, beyond);
        for (std::size_t x = 0; x < mWidth; ++x) {
            const std::int16_t r = std::int16_t(std::min(g[x], rows));
            std::int16_t height;
            if constexpr (measure == Measure::Centres) {
                height = std::int16_t(r * r);
            } else {
                const std::int16_t side = std::int16_t(2 * r - 1);
                height = r == 0 ? std::int16_t(0) : std::int16_t(side * side);
            }
            h[x] = std::min(height, high);
        }

        std::int16_t* best = mNear.data();
        std::int16_t largest = 0;
        for (std::size_t x = 0; x < mWidth; ++x) {
            best[x] = h[x];
            largest = std::max(largest, h[x]);
        }
        for (std::int32_t d = 1; d <= kOffsets; ++d) {
            const std::int64_t add = across<measure>(d);
            if (add >= largest)
                break; // farther columns add more than any square's best so far
            const std::int16_t step = std::int16_t(add);
            std::int16_t most = 0;
            const std::int16_t* left = h - d;
            const std::int16_t* right = h + d;
            for (std::size_t x = 0; x < mWidth; ++x) {
                const std::int16_t there = std::int16_t(std::min(left[x], right[x]) + step);
                best[x] = std::min(best[x], there);
                most = std::max(most, best[x]);
            }
            largest = most;
        }
        mLargest = largest;
        return best;
    }

    const std::int64_t* far(const std::int32_t* g)
    {
        // Positions in the unit of the measure, shifted so that none is negative: column u's site lies at
        // step * (u + 1). Measured to the sides, square x reads the envelope at its two sides (positions 2x +
        // 1 and 2x + 3, read i at 2i + 1), where each column u != x gives across(x - u) or, from the far
        // side, more; its own column it takes whole. Between centres it reads at its centre (read i at i +
        // 1).
        constexpr std::int64_t step = measure == Measure::Sides ? 2 : 1;
        const std::int64_t width = std::int64_t(mWidth);
        const std::int64_t reads = measure == Measure::Sides ? width + 1 : width;
        mEnvelope.clear(1, measure == Measure::Sides ? 2 * width + 2 : width + 1);
        if constexpr (measure == Measure::Sides)
            mEnvelope.add(0, 0); // the outside, column -1
        for (std::int64_t u = 0; u < width; ++u)
            if (g[u] < mCapRows)
                mEnvelope.add(step * (u + 1), across<measure>(g[u]));
        if constexpr (measure == Measure::Sides)
            mEnvelope.add(step * (width + 1), 0); // the outside, column W

        std::int64_t* read = mReads.data();
        std::fill(read, read + reads, mCapped);
        mEnvelope.forEach([read](std::int64_t p, std::int64_t h, std::int64_t from, std::int64_t to) {
            for (std::int64_t i = measure == Measure::Sides ? from / 2 : from - 1;; ++i) {
                const std::int64_t at = measure == Measure::Sides ? 2 * i + 1 : i + 1;
                if (at >= to)
                    break;
                read[i] = (at - p) * (at - p) + h;
            }
        });
        std::int64_t largest = 0;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::int64_t own = g[x] < mCapRows ? across<measure>(g[x]) : mCapped;
            const std::int64_t sides = measure == Measure::Sides ? std::min(read[x], read[x + 1]) : read[x];
            mFar[std::size_t(x)] = std::min({own, sides, mCapped});
            largest = std::max(largest, mFar[std::size_t(x)]);
        }
        mLargest = largest;
        return mFar.data();
    }

    std::size_t mWidth;
    std::int64_t mCapRows;
    std::int64_t mCapped;
    std::int64_t mLargest; ///< the largest squared distance of the row before, or what bounds the first row
    std::vector<std::int16_t> mHeights, mNear;
    ParabolaEnvelope mEnvelope;
    std::vector<std::int64_t> mReads, mFar;
};

} // namespace

// One exact Euclidean distance transform of the blocked squares gives both measures of each square: the room
// (to the nearest point of a blocked square or the outside) and the clearance (to the nearest blocked
// square's centre, which decides its cost). The columns go first, top down then bottom up: each square's rows
// to the nearest blocked square of its column above and below. Each row then takes both measures from them
// (RowMinima) as soon as the sweep up has reached it, while the row is at hand. The room of a square lies at
// most half the shorter side from the outside, and a grid has at most 2^31 squares, so every room fits 32
// bits.
void OccupancyGrid::measureDistances(bool clearance)
{
    const std::size_t width = mWidth, height = mHeight;
    mRoom.resize(width * height);
    std::int32_t* cost = mCosts.data();

    // Columns, top down: each square holds 1 + the row of the nearest blocked square at or above it in its
    // column, 0 where there is none, in the room's place until its row is measured. (The passes are written
    // as selections, without branches, so that the compiler vectorises them.)
    std::uint32_t* mark = mRoom.data();
    for (std::size_t x = 0; x < width; ++x)
        mark[x] = cost[x] == blockedCost ? 1 : 0;
    for (std::size_t z = 1; z < height; ++z) {
        std::uint32_t* row = mark + z * width;
        const std::uint32_t* above = row - width;
        const std::int32_t* own = cost + z * width;
        const std::uint32_t here = std::uint32_t(z + 1);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t last = above[x];
            row[x] = own[x] == blockedCost ? here : last;
        }
    }

    // The cap: radius + 1 squares and more give the kernel's 0.
    const std::int64_t reach =
        std::min<std::int64_t>(std::int64_t(mRadius) + 1, std::int64_t(width + height));
    RowMinima<Measure::Sides> room(width, RowMinima<Measure::Sides>::kNoCap);
    RowMinima<Measure::Centres> clear(width, clearance ? reach : 1);

    // The kernel by squared distance: trunc(max - 10 * distance), the root in single precision, 0 where that
    // is not positive and from the cap on; the blocked squares (distance 0) keep their cost.
    const std::int64_t capped = reach * reach;
    const std::int32_t max = mMax;
    const auto kernelAt = [max](std::int64_t squared) {
        const float distance = std::sqrt(float(squared));
        const double value = std::trunc(max - 10.0 * double(distance));
        return value > 0 ? std::int32_t(value) : 0;
    };
    std::vector<std::int32_t> kernel(clearance ? std::size_t(std::min<std::int64_t>(capped, 1 << 16)) + 1
                                               : 0);
    for (std::size_t squared = 0; squared < kernel.size(); ++squared)
        kernel[squared] = squared == 0                     ? blockedCost
                          : std::int64_t(squared) < capped ? kernelAt(std::int64_t(squared))
                                                           : 0;

    // Rows, bottom up: `below` holds the row of the nearest blocked square at or below, `height` for none.
    std::vector<std::int32_t> below(width, std::int32_t(height));
    std::vector<std::int32_t> sides(width), centres(width);
    const std::int32_t far =
        std::int32_t(std::min<std::int64_t>(reach, std::numeric_limits<std::int32_t>::max()));
    for (std::size_t z = height; z-- > 0;) {
        std::uint32_t* row = mark + z * width;
        const std::int32_t level = std::int32_t(z), here = level + 1, bottom = std::int32_t(height);
        for (std::size_t x = 0; x < width; ++x) {
            const std::int32_t last = std::int32_t(row[x]);
            const std::int32_t next = last == here ? level : below[x];
            below[x] = next;
            // Rows to the nearest blocked square above and below, or to the outside (row -1 or H).
            const std::int32_t up = here - last, down = next - level;
            sides[x] = std::min(up, down);
            centres[x] = std::min(std::min(last > 0 ? up : far, next < bottom ? down : far), far);
        }
        room.next(sides.data(), [row, width](const auto* squared) {
            for (std::size_t x = 0; x < width; ++x)
                row[x] = std::uint32_t(squared[x]);
        });
        if (clearance) {
            std::int32_t* costs = cost + z * width;
            const std::size_t table = kernel.size();
            clear.next(centres.data(), [&](const auto* squared) {
                if constexpr (sizeof(*squared) == sizeof(std::int16_t)) {
                    // Near distances lie within the cap and the table.
                    for (std::size_t x = 0; x < width; ++x)
                        costs[x] = kernel[std::size_t(squared[x])];
                } else {
                    for (std::size_t x = 0; x < width; ++x) {
                        const std::int64_t d = squared[x];
                        costs[x] = std::size_t(d) < table ? kernel[std::size_t(d)]
                                   : d >= capped          ? 0
                                                          : kernelAt(d);
                    }
                }
            });
        }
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
    // Costs lie between 0 and max: their colours are looked up rather than divided out square by square, the
    // blocked squares' black first.
    using Colour = std::array<std::uint8_t, 4>;
    std::vector<Colour> colours(std::size_t(plain ? 0 : std::min(mMax, 1 << 16)) + 2);
    colours[0] = {0, 0, 0, 0};
    for (std::size_t value = 0; value + 1 < colours.size(); ++value)
        colours[value + 1] = {255, plain ? std::uint8_t(255) : green(std::int32_t(value)), 255, 0};
    const auto colourOf = [&](std::int32_t value) -> Colour {
        const std::size_t at = value == blockedCost ? 0 : std::size_t(value) + 1;
        if (at < colours.size())
            return colours[at];
        return {255, plain ? std::uint8_t(255) : green(value), 255, 0};
    };
    // One store of four bytes a pixel, the fourth overwritten by the next pixel; the last pixel takes three.
    const std::size_t squares = std::size_t(mWidth) * mHeight;
    for (std::size_t i = 0; i + 1 < squares; ++i, pixel += 3)
        std::memcpy(pixel, colourOf(cost[i]).data(), 4);
    std::memcpy(pixel, colourOf(cost[squares - 1]).data(), 3);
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
