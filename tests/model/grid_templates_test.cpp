// The fixed-size arrays and grids, the polyline and the polyline table.

#include "structure/FixedGrid.h"
#include "structure/Polyline.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case pairs an action with a name; the name appears in the trace when a case fails.
struct ThrowCase
{
    const char* name;
    std::function<void()> action;
};

TEST(FixedGrid, ZeroSizesAndIndicesOutOfRangeThrow300)
{
    // Negative indices are passed cast to std::uint32_t, which wraps them to the largest values,
    // far past any size.
    const ThrowCase cases[] = {
        {"IntArray(0)", [] { IntArray(0, 1); }},
        {"ByteArray(0)", [] { ByteArray(0, 1); }},
        {"IntGrid(0, 5)", [] { IntGrid(0, 5, 0); }},
        {"IntGrid(5, 0)", [] { IntGrid(5, 0, 0); }},
        {"IntGrid(3, 3).at(3, 0)", [] { IntGrid(3, 3, 0).at(3, 0); }},
        {"IntGrid(3, 3).at(0, 3)", [] { IntGrid(3, 3, 0).at(0, 3); }},
        {"IntGrid(3, 3).at(-1, 0)", [] { IntGrid(3, 3, 0).at(std::uint32_t(-1), 0); }},
        {"IntArray(4).at(4)", [] { IntArray(4, 0).at(4); }},
        {"IntArray(4).at(-1)", [] { IntArray(4, 0).at(std::uint32_t(-1)); }},
        {"ByteArray(2).at(2)", [] { ByteArray(2, 0).at(2); }},
        {"const IntGrid(2, 2).at(2, 1)",
         [] {
             const IntGrid grid(2, 2, 0);
             grid.at(2, 1);
         }},
    };
    // Only an int is caught; a case that throws another type fails the test as an uncaught
    // exception.
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "no throw";
        } catch (int code) {
            EXPECT_EQ(code, 300);
        }
    }
}

TEST(FixedGrid, ElementXYIsStoredAtXPlusYTimesWidth)
{
    // The third argument fills every element, as (0, 1) still reading 7 shows.
    IntGrid grid(3, 2, 7);
    grid.at(2, 1) = 42;
    grid.at(1, 0) = 5;
    // Storage runs row by row: (2, 1) of a 3-wide grid is element 2 + 1 * 3 = 5.
    EXPECT_EQ(grid.data()[2 + 1 * 3], 42);
    EXPECT_EQ(grid.data()[1], 5);
    EXPECT_EQ(grid.at(0, 1), 7);
    grid.fill(-1);
    EXPECT_EQ(grid.at(2, 1), -1);

    ByteArray bytes(3, 9);
    // Reading back 200 requires the bytes to be unsigned; a signed char would read back as a
    // negative value.
    bytes.at(2) = 200;
    EXPECT_EQ(bytes.at(2), 200);
    bytes.fill(0);
    EXPECT_EQ(bytes.at(2), 0);
}

TEST(Polyline, MeasuresSegmentsAndTotal)
{
    // The repeated last point adds a zero-length segment that is kept: four points give three
    // segments.
    const Polyline line({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}, {3, 4, 2}});
    ASSERT_EQ(line.getPointCount(), 4u);
    EXPECT_DOUBLE_EQ(line.getSegmentLength(0), 5.0);
    EXPECT_DOUBLE_EQ(line.getSegmentLength(1), 2.0);
    EXPECT_DOUBLE_EQ(line.getSegmentLength(2), 0.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 7.0);
    EXPECT_EQ(line.getPoint(1), Ogre::Vector3(3, 4, 0));
    // Valid segment indices run up to the point count less two. Out-of-range indices throw
    // std::out_of_range, not the int 300 of the fixed arrays.
    EXPECT_THROW(line.getSegmentLength(3), std::out_of_range);
    EXPECT_THROW(line.getPoint(4), std::out_of_range);

    // The two-point constructor builds a single segment.
    const Polyline two({1, 1, 1}, {1, 1, 4});
    EXPECT_EQ(two.getPointCount(), 2u);
    EXPECT_DOUBLE_EQ(two.getLength(), 3.0);
}

TEST(Polyline, SegmentsAreSinglePrecisionAndTheTotalDouble)
{
    // 0.1 is not exact in a float: each segment carries the float's length, and the total adds up without a
    // further float rounding.
    std::vector<Ogre::Vector3> points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(0.1f * float(i), 0, 0);
    const Polyline line(points);
    double expected = 0;
    for (int i = 0; i < 10; ++i) {
        // Each expected length is the float length of a float difference, added into a double
        // total.
        const float length = (points[i + 1] - points[i]).length();
        EXPECT_DOUBLE_EQ(line.getSegmentLength(std::uint32_t(i)), double(length));
        expected += length;
    }
    EXPECT_DOUBLE_EQ(line.getLength(), expected);
}

TEST(Polyline, FewerThanTwoPointsGiveAnEmptyLine)
{
    // A single point is discarded, not kept: the count is 0, not 1.
    for (const std::vector<Ogre::Vector3>& points : {std::vector<Ogre::Vector3>{}, {{1, 2, 3}}}) {
        const Polyline line(points);
        EXPECT_EQ(line.getPointCount(), 0u);
        EXPECT_EQ(line.getLength(), 0.0);
    }
}

TEST(Polyline, ReversedHasThePointsBackwardsAndTheSameLength)
{
    const Polyline line({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}});
    const std::unique_ptr<Polyline> back = line.reversed();
    ASSERT_EQ(back->getPointCount(), 3u);
    EXPECT_EQ(back->getPoint(0), Ogre::Vector3(1, 0, 3));
    EXPECT_EQ(back->getPoint(2), Ogre::Vector3(0, 0, 0));
    // Segment 0 of the reversed line is the original's last segment, 3 long.
    EXPECT_DOUBLE_EQ(back->getSegmentLength(0), 3.0);
    EXPECT_DOUBLE_EQ(back->getLength(), line.getLength());
}

TEST(PolylineGrid, OwnsItsPolylinesAndNeverThrows)
{
    // The first index ranges over 2 and the second over 3, so (1, 2) is the last slot.
    PolylineGrid table(2, 3);
    EXPECT_EQ(table.get(1, 2), nullptr);
    table.set(1, 2, std::make_unique<Polyline>(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X));
    ASSERT_NE(table.get(1, 2), nullptr);
    EXPECT_DOUBLE_EQ(table.get(1, 2)->getLength(), 1.0);

    // Replacing a slot destroys what it held (a leak checker sees it); none empties it.
    table.set(1, 2, std::make_unique<Polyline>(Ogre::Vector3::ZERO, Ogre::Vector3(0, 2, 0)));
    EXPECT_DOUBLE_EQ(table.get(1, 2)->getLength(), 2.0);
    table.set(1, 2, nullptr);
    EXPECT_EQ(table.get(1, 2), nullptr);

    // Reads out of range return null instead of throwing, unlike the fixed grids.
    EXPECT_EQ(table.get(2, 0), nullptr);
    EXPECT_EQ(table.get(0, 3), nullptr);
    // A set out of range is dropped without a throw.
    table.set(2, 0, std::make_unique<Polyline>(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X));
    EXPECT_EQ(table.get(0, 1), nullptr); // not wrapped into the next row

    // A zero-size table is accepted, although zero-size fixed grids throw.
    PolylineGrid empty(0, 0);
    EXPECT_EQ(empty.get(0, 0), nullptr);
}

} // namespace
