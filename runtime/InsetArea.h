#pragma once

// Where the picture-in-picture inset of view modes 2 and 3 lies on the window.

namespace qem {

/// Where the inset of view modes 2 and 3 lies, in fractions of the window: its left and top edges, and its
/// size, the same fraction of the window's width and of its height.
struct InsetArea
{
    double left = 0.56;
    double top = 0.56;
    double size = 0.44;

    /// Whether a point of the view (fractions of the window) lies in the inset. An edge of the inset inside
    /// the window belongs to the view around it; one on the window's edge to the inset.
    bool contains(double x, double y) const { return within(x, left) && within(y, top); }
    bool operator==(const InsetArea& other) const
    {
        return left == other.left && top == other.top && size == other.size;
    }

private:
    bool within(double v, double from) const
    {
        return (v > from || from <= 0.0) && (v < from + size || from + size >= 1.0);
    }
};

/// The inset's own place: the lower right corner, from 0.56 of the window on both ways. The overlays' layout
/// moves it to another corner, or makes it smaller, where it would lie under a description or the guidance.
inline constexpr InsetArea kDefaultInset{};

} // namespace qem
