#include "OverlayLayout.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>

namespace qem {

namespace {

const char* const kGuidancePanel = "QEM/TourPanel";

} // namespace

bool overlaps(const ScreenArea& a, const ScreenArea& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ScreenArea areaOf(Ogre::OverlayElement& element, float windowWidth, float windowHeight)
{
    // The derived place is relative to the window; an element in pixels keeps its size in pixels.
    ScreenArea area;
    area.x = element._getDerivedLeft() * windowWidth;
    area.y = element._getDerivedTop() * windowHeight;
    area.width = element._getWidth() * windowWidth;
    area.height = element._getHeight() * windowHeight;
    return area;
}

std::vector<ScreenArea> shownViewAreas(float windowWidth, float windowHeight)
{
    const RuntimeState& state = runtime();
    std::vector<ScreenArea> areas;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && state.visit.tourOverlay && state.visit.tourOverlay->isVisible() &&
        overlays->hasOverlayElement(kGuidancePanel))
        areas.push_back(areaOf(*overlays->getOverlayElement(kGuidancePanel), windowWidth, windowHeight));
    if (state.description.frame && state.description.frame->isVisible())
        areas.push_back(areaOf(*state.description.frame, windowWidth, windowHeight));
    if (hasInset(state.view.viewMode))
        areas.push_back({float(kInsetOrigin) * windowWidth, float(kInsetOrigin) * windowHeight,
                         float(kInsetSize) * windowWidth, float(kInsetSize) * windowHeight});
    return areas;
}

ScreenArea freeCorner(float width, float height, float windowWidth, float windowHeight, float margin,
                      const std::vector<ScreenArea>& taken)
{
    const float left = margin, right = windowWidth - margin - width;
    const float top = margin, bottom = windowHeight - margin - height;
    const ScreenArea corners[] = {
        {left, bottom, width, height},
        {left, top, width, height},
        {right, top, width, height},
        {right, bottom, width, height},
    };
    for (const ScreenArea& corner : corners)
        if (std::none_of(taken.begin(), taken.end(),
                         [&corner](const ScreenArea& area) { return overlaps(corner, area); }))
            return corner;
    return corners[0];
}

} // namespace qem
