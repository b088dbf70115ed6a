#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <vector>

/// A walking path through 3-D points with the length of each segment and the total length. Whoever asks for a
/// polyline owns it; the planners hand new ones out as unique pointers.
class Polyline
{
public:
    /// Takes the points in order. Fewer than two points give a polyline without points and of length 0.
    explicit Polyline(std::vector<Ogre::Vector3> points);
    /// The single segment from `a` to `b`.
    Polyline(const Ogre::Vector3& a, const Ogre::Vector3& b);

    /// The same points in reverse order.
    std::unique_ptr<Polyline> reversed() const;

    /// Point `i`; throws std::out_of_range when `i` is not below the point count.
    const Ogre::Vector3& getPoint(std::uint32_t i) const { return mPoints.at(i); }
    std::uint32_t getPointCount() const { return std::uint32_t(mPoints.size()); }
    /// Every point, in order.
    const std::vector<Ogre::Vector3>& getPoints() const { return mPoints; }
    /// The sum of the segment lengths.
    double getLength() const { return mTotalLength; }
    /// The length of segment `i` (from point i to point i + 1); throws std::out_of_range past the last
    /// segment.
    double getSegmentLength(std::uint32_t i) const { return mSegmentLengths.at(i); }

private:
    void measure();

    std::vector<double> mSegmentLengths;
    double mTotalLength = 0;
    std::vector<Ogre::Vector3> mPoints;
};

/// A width x height table of owned polylines, every slot empty at first. It never throws: reading outside the
/// table gives none, and a polyline stored outside it is destroyed at once.
class PolylineGrid
{
public:
    PolylineGrid(std::uint32_t width, std::uint32_t height);

    /// The polyline in slot (x, y), or none.
    const Polyline* get(std::uint32_t x, std::uint32_t y) const;
    /// Stores `polyline` (or none) in slot (x, y), destroying the one the slot held.
    void set(std::uint32_t x, std::uint32_t y, std::unique_ptr<Polyline> polyline);

    std::uint32_t width() const { return mWidth; }
    std::uint32_t height() const { return mHeight; }

private:
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::vector<std::unique_ptr<Polyline>> mSlots;
};
