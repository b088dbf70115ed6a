#pragma once

// Where the player's frame statistics go: in a corner of the window that none of the other things drawn over
// the 3-D view takes. The guidance text, the description panel and the map inset have their places (the
// visit, the stop's description and the view mode fix them); the statistics move out of their way.

#include <vector>

namespace Ogre {
class OverlayElement;
}

namespace qem {

/// A rectangle on the window, in pixels from its top left corner.
struct ScreenArea
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Whether the two areas share more than an edge.
bool overlaps(const ScreenArea& a, const ScreenArea& b);

/// Where an overlay element is on a window of `windowWidth` x `windowHeight` pixels, as it was last drawn.
ScreenArea areaOf(Ogre::OverlayElement& element, float windowWidth, float windowHeight);

/// The areas the runtime draws over the 3-D view of a window of that size, those of them shown: the guidance
/// text, the description panel's frame, and the map inset of view modes 2 and 3.
std::vector<ScreenArea> shownViewAreas(float windowWidth, float windowHeight);

/// Where a panel of `width` x `height` goes on a window of `windowWidth` x `windowHeight`: the first corner,
/// in the order bottom left, top left, top right, bottom right, `margin` pixels from the window's edges,
/// where it covers none of `taken`; the bottom left corner when each of them would.
ScreenArea freeCorner(float width, float height, float windowWidth, float windowHeight, float margin,
                      const std::vector<ScreenArea>& taken);

} // namespace qem
