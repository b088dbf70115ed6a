#pragma once

// Fixed-size arrays and grids that own their storage. A zero size and an index out of range throw the integer
// 300 (gridIndexError); the walkable structure lets it pass to its caller.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qem {

/// The integer thrown by the fixed-size arrays and grids on a zero size or an index out of range.
constexpr int gridIndexError = 300;

/// A fixed number of values made with one fill value.
template <typename T> class FixedArray
{
public:
    /// Throws gridIndexError when `length` is 0.
    FixedArray(std::uint32_t length, T value)
    {
        if (length == 0)
            throw gridIndexError;
        mValues.assign(length, value);
    }

    /// Throws gridIndexError when `i` is not below the length (a negative index converts to a large one).
    T& at(std::uint32_t i)
    {
        if (i >= mValues.size())
            throw gridIndexError;
        return mValues[i];
    }
    const T& at(std::uint32_t i) const { return const_cast<FixedArray*>(this)->at(i); }

    void fill(T value) { mValues.assign(mValues.size(), value); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(mValues.size()); }

    /// Unchecked storage for loops that have checked their bounds once.
    T* data() { return mValues.data(); }
    const T* data() const { return mValues.data(); }

private:
    std::vector<T> mValues;
};

/// A width x height table; element (x, y) is stored at x + y * width.
template <typename T> class FixedGrid
{
public:
    /// Throws gridIndexError when `width` or `height` is 0.
    FixedGrid(std::uint32_t width, std::uint32_t height, T value) : mWidth(width), mHeight(height)
    {
        if (width == 0 || height == 0)
            throw gridIndexError;
        mValues.assign(std::size_t(width) * height, value);
    }

    /// Throws gridIndexError when `x` is not below the width or `y` not below the height.
    T& at(std::uint32_t x, std::uint32_t y)
    {
        if (x >= mWidth || y >= mHeight)
            throw gridIndexError;
        return mValues[x + std::size_t(y) * mWidth];
    }
    const T& at(std::uint32_t x, std::uint32_t y) const { return const_cast<FixedGrid*>(this)->at(x, y); }

    void fill(T value) { mValues.assign(mValues.size(), value); }
    std::uint32_t width() const { return mWidth; }
    std::uint32_t height() const { return mHeight; }

    /// Unchecked storage, row after row, for loops that have checked their bounds once.
    T* data() { return mValues.data(); }
    const T* data() const { return mValues.data(); }

private:
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::vector<T> mValues;
};

} // namespace qem

using IntArray = qem::FixedArray<std::int32_t>;
using ByteArray = qem::FixedArray<std::uint8_t>;
using IntGrid = qem::FixedGrid<std::int32_t>;
