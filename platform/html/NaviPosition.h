#pragma once

// Where an HTML panel sits on its viewport: one of nine places relative to the viewport's edges, moved by an
// offset in pixels, or an absolute place.

/// The nine places, in the order callers store them as numbers (0 to 8).
enum RelativePosition
{
    Left,
    TopLeft,
    TopCenter,
    TopRight,
    Right,
    BottomRight,
    BottomCenter,
    BottomLeft,
    Center
};

struct NaviPosition
{
    /// A place relative to the viewport, moved right by `offsetLeft` and down by `offsetTop` pixels. A value
    /// outside the nine places counts as the top left corner.
    NaviPosition(RelativePosition relative = Center, int offsetLeft = 0, int offsetTop = 0)
        : usingRelative(true), relative(relative), left(offsetLeft), top(offsetTop)
    {
    }
    /// The panel's top left corner at this point of the viewport, in pixels.
    NaviPosition(int absoluteLeft, int absoluteTop)
        : usingRelative(false), relative(TopLeft), left(absoluteLeft), top(absoluteTop)
    {
    }

    bool usingRelative;
    RelativePosition relative;
    /// The offsets of a relative place, or the absolute point.
    int left;
    int top;
};

namespace qem {

struct NaviPoint
{
    int x = 0;
    int y = 0;
};

/// The top left corner, in viewport pixels, of a panel of `width` x `height` placed at `position` on a
/// viewport of `viewportWidth` x `viewportHeight`. Centring rounds towards the top left.
NaviPoint placeNavi(const NaviPosition& position, int viewportWidth, int viewportHeight, int width,
                    int height);

} // namespace qem
