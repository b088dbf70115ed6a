/*
 * Builds walking paths from 3-D points and measures each segment once when constructed, so the
 * lengths are later read rather than recomputed. PolylineGrid keeps a flat table of owned
 * polylines, with slot (x, y) at x + y * width.
 */
#include "structure/Polyline.h"

Polyline::Polyline(std::vector<Ogre::Vector3> points)
{
    // With fewer than two points, mPoints stays empty, so measure records no segment and a length
    // of 0.
    if (points.size() >= 2)
        mPoints = std::move(points);
    measure();
}

Polyline::Polyline(const Ogre::Vector3& a, const Ogre::Vector3& b) : mPoints{a, b}
{
    measure();
}

std::unique_ptr<Polyline> Polyline::reversed() const
{
    // The reversed copy goes through the constructor, so it is measured afresh; its segment
    // lengths come out in reverse order.
    return std::make_unique<Polyline>(std::vector<Ogre::Vector3>(mPoints.rbegin(), mPoints.rend()));
}

void Polyline::measure()
{
    mSegmentLengths.clear();
    mTotalLength = 0;
    for (std::size_t i = 1; i < mPoints.size(); ++i) {
        // Each segment is measured in single precision, as the points are; the total adds up in double.
        const float length = (mPoints[i] - mPoints[i - 1]).length();
        mSegmentLengths.push_back(length);
        mTotalLength += length;
    }
}

PolylineGrid::PolylineGrid(std::uint32_t width, std::uint32_t height)
    : mWidth(width), mHeight(height), mSlots(std::size_t(width) * height)
{
}

const Polyline* PolylineGrid::get(std::uint32_t x, std::uint32_t y) const
{
    if (x >= mWidth || y >= mHeight)
        return nullptr;
    return mSlots[x + std::size_t(y) * mWidth].get();
}

void PolylineGrid::set(std::uint32_t x, std::uint32_t y, std::unique_ptr<Polyline> polyline)
{
    if (x >= mWidth || y >= mHeight)
        return; // the polyline goes with the argument
    mSlots[x + std::size_t(y) * mWidth] = std::move(polyline);
}
