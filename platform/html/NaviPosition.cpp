/*
 * Works out where a panel's top left corner goes on its viewport. placeNavi returns an absolute
 * position unchanged. For a relative place it sets the panel against the named edges, or centres
 * it in the free space, and then adds the position's offsets.
 */
#include "NaviPosition.h"

namespace qem {

namespace {

// Half of the free space, rounded down also when the panel is larger than the viewport.
int halfOf(int space)
{
    // For negative space the result is still rounded down. For example, a panel 5 pixels wider
    // than the viewport gives space -5, and (1 + 5) / 2 = 3 gives -3, where plain integer division
    // would give -2.
    return space >= 0 ? space / 2 : -((1 - space) / 2);
}

} // namespace

NaviPoint placeNavi(const NaviPosition& position, int viewportWidth, int viewportHeight, int width,
                    int height)
{
    if (!position.usingRelative)
        return {position.left, position.top};

    // right and bottom put the panel flush with the viewport's right and bottom edges; both are
    // negative when the panel is larger than the viewport.
    const int right = viewportWidth - width;
    const int bottom = viewportHeight - height;
    NaviPoint point;
    switch (position.relative) {
    case Left:
        point = {0, halfOf(bottom)};
        break;
    case TopLeft:
        point = {0, 0};
        break;
    case TopCenter:
        point = {halfOf(right), 0};
        break;
    case TopRight:
        point = {right, 0};
        break;
    case Right:
        point = {right, halfOf(bottom)};
        break;
    case BottomRight:
        point = {right, bottom};
        break;
    case BottomCenter:
        point = {halfOf(right), bottom};
        break;
    case BottomLeft:
        point = {0, bottom};
        break;
    case Center:
        point = {halfOf(right), halfOf(bottom)};
        break;
    default:
        point = {0, 0};
        break;
    }
    point.x += position.left;
    point.y += position.top;
    return point;
}

} // namespace qem
