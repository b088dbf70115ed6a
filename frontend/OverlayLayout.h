#pragma once

// What the 3-D views draw over the scene, laid out so that nothing covers another: the guidance text and the
// description panel have their places (the visit and the stop's description fix them); the map inset of view
// modes 2 and 3 moves to a corner they leave free, smaller when it must; the player's frame statistics go to
// a corner that all of them leave free, and never over the inset.

#include "InsetArea.h"

#include <cstddef>
#include <string>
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

/// Where the map inset goes on a window of that size: at the largest size from its own (kDefaultInset) down
/// to 0.2 of the window where one of the corners, tried in the order bottom right, bottom left, top right,
/// top left, leaves it clear of `taken`; in its own place when none does.
InsetArea freeInsetArea(float windowWidth, float windowHeight, const std::vector<ScreenArea>& taken);

/// Every frame of a 3-D view, after the description panel's update: while the view mode shows the inset,
/// moves it where the guidance text, the description panel and `alsoTaken` (the player's statistics) leave
/// it room (freeInsetArea).
void layOutInset(float windowWidth, float windowHeight, const std::vector<ScreenArea>& alsoTaken = {});

/// The guidance text and the description panel's frame, those shown.
std::vector<ScreenArea> shownTextAreas(float windowWidth, float windowHeight);

/// A status text in lines of at most `columns` characters, for a panel of fixed width: broken after a space
/// or a "/" where a line has one, else where the line is full; the text's own line ends are kept.
std::vector<std::string> wrapLines(const std::string& text, std::size_t columns);

/// The map inset of view modes 2 and 3 on a window of that size, when it is shown.
std::vector<ScreenArea> shownInsetArea(float windowWidth, float windowHeight);

/// Where a panel of `width` x `height` goes on a window of `windowWidth` x `windowHeight`: the first corner,
/// in the order bottom left, top left, top right, bottom right, `margin` pixels from the window's edges,
/// where it covers none of `taken`; on a window too small for that, the first where it covers none of
/// `kept` (what must stay in sight whatever else the panel covers); the bottom left corner when each of them
/// would.
ScreenArea freeCorner(float width, float height, float windowWidth, float windowHeight, float margin,
                      const std::vector<ScreenArea>& taken, const std::vector<ScreenArea>& kept = {});

} // namespace qem
