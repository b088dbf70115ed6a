/*
 * Measures the overlays drawn over the 3-D view as pixel rectangles and picks free corners for the
 * map inset and for a panel. The shown text areas come from the shared runtime state and the
 * overlay manager. freeInsetArea and freeCorner try fixed lists of candidate corners, in order,
 * against the areas already taken, using overlaps through clearOf. layOutInset joins the two: it
 * gathers what is taken, then writes a new inset place back to the runtime only when it differs.
 * RenderOgre calls it, or placeStatistics, once a frame.
 */
#include "OverlayLayout.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>

namespace qem {

namespace {

const char* const kGuidancePanel = "QEM/TourPanel";

} // namespace

bool overlaps(const ScreenArea& a, const ScreenArea& b)
{
    // The comparisons are strict, so areas that only touch do not count: a at x 0 width 10 and b
    // at x 10 give 0 < 10 but not 10 < 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ScreenArea areaOf(Ogre::OverlayElement& element, float windowWidth, float windowHeight)
{
    // The derived place is relative to the window; an element in pixels keeps its size in pixels.
    ScreenArea area;
    // The derived values are fractions of the window: a left of 0.25 on an 800-pixel window gives
    // x 200.
    area.x = element._getDerivedLeft() * windowWidth;
    area.y = element._getDerivedTop() * windowHeight;
    area.width = element._getWidth() * windowWidth;
    area.height = element._getHeight() * windowHeight;
    return area;
}

std::vector<ScreenArea> shownTextAreas(float windowWidth, float windowHeight)
{
    const RuntimeState& state = runtime();
    std::vector<ScreenArea> areas;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // The guidance panel counts only when the overlay manager exists, the tour overlay is set and
    // visible, and the panel element is defined.
    if (overlays && state.visit.tourOverlay && state.visit.tourOverlay->isVisible() &&
        overlays->hasOverlayElement(kGuidancePanel))
        areas.push_back(areaOf(*overlays->getOverlayElement(kGuidancePanel), windowWidth, windowHeight));
    if (state.description.frame && state.description.frame->isVisible())
        areas.push_back(areaOf(*state.description.frame, windowWidth, windowHeight));
    return areas;
}

namespace {

ScreenArea insetOn(const InsetArea& inset, float windowWidth, float windowHeight)
{
    // The inset's one size is a fraction of each side, so it is square only on a square window:
    // 0.44 on 1000 x 500 gives 440 x 220 pixels.
    return {float(inset.left) * windowWidth, float(inset.top) * windowHeight, float(inset.size) * windowWidth,
            float(inset.size) * windowHeight};
}

bool clearOf(const ScreenArea& area, const std::vector<ScreenArea>& taken)
{
    return std::none_of(taken.begin(), taken.end(),
                        [&area](const ScreenArea& t) { return overlaps(area, t); });
}

} // namespace

std::vector<ScreenArea> shownInsetArea(float windowWidth, float windowHeight)
{
    const ViewState& view = runtime().view;
    if (!hasInset(view.viewMode))
        return {};
    return {insetOn(view.inset, windowWidth, windowHeight)};
}

std::vector<ScreenArea> shownViewAreas(float windowWidth, float windowHeight)
{
    std::vector<ScreenArea> areas = shownTextAreas(windowWidth, windowHeight);
    for (const ScreenArea& inset : shownInsetArea(windowWidth, windowHeight))
        areas.push_back(inset);
    return areas;
}

InsetArea freeInsetArea(float windowWidth, float windowHeight, const std::vector<ScreenArea>& taken)
{
    constexpr int kLargest = 44, kSmallest = 20, kStep = 2; // hundredths of the window
    // Thirteen sizes from 0.44 down to 0.20, each with four corners, so at most 52 candidates; the
    // first clear one wins.
    for (int hundredths = kLargest; hundredths >= kSmallest; hundredths -= kStep) {
        const double size = hundredths / 100.0;
        // A left or top of 1 - size puts the inset flush with the right or bottom edge: size 0.44
        // gives 0.56.
        const double far = 1.0 - size;
        const InsetArea corners[] = {{far, far, size}, {0.0, far, size}, {far, 0.0, size}, {0.0, 0.0, size}};
        for (const InsetArea& corner : corners)
            if (clearOf(insetOn(corner, windowWidth, windowHeight), taken))
                return corner;
    }
    // When nothing fits, the default place is returned even though it overlaps something.
    return kDefaultInset;
}

void layOutInset(float windowWidth, float windowHeight, const std::vector<ScreenArea>& alsoTaken)
{
    if (!hasInset(runtime().view.viewMode) || windowWidth <= 0.0f || windowHeight <= 0.0f)
        return;
    std::vector<ScreenArea> taken = shownTextAreas(windowWidth, windowHeight);
    taken.insert(taken.end(), alsoTaken.begin(), alsoTaken.end());
    const InsetArea place = freeInsetArea(windowWidth, windowHeight, taken);
    // Written back only on a change, so a layout that stays the same each frame changes nothing.
    if (!(place == runtime().view.inset))
        setInsetArea(place);
}

std::vector<std::string> wrapLines(const std::string& text, std::size_t columns)
{
    std::vector<std::string> lines;
    // A width of 0 becomes 1, so every pass of the loop below cuts at least one character.
    columns = std::max<std::size_t>(columns, 1);
    const wxString whole = wxString::FromUTF8(text);
    for (wxString rest : wxSplit(whole, '\n', '\0')) {
        while (rest.length() > columns) {
            // The search looks only at positions 0 to columns-1, and the cut falls after the break
            // character. For "abc def ghi" at 5 columns, the space at 3 gives "abc", then "def",
            // then "ghi".
            const std::size_t space = rest.find_last_of(" /", columns - 1);
            // A break character at position 0 would cut off just that character, so the line is
            // broken at its full width instead.
            const std::size_t cut = space == wxString::npos || space == 0 ? columns : space + 1;
            wxString line = rest.substr(0, cut);
            line.Trim();
            lines.push_back(line.utf8_string());
            rest = rest.substr(cut);
            rest.Trim(false);
        }
        lines.push_back(rest.utf8_string());
    }
    // When the split gives no pieces, one empty line is still returned, so callers can count on at
    // least one line.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

ScreenArea freeCorner(float width, float height, float windowWidth, float windowHeight, float margin,
                      const std::vector<ScreenArea>& taken, const std::vector<ScreenArea>& kept)
{
    const float left = margin, right = windowWidth - margin - width;
    const float top = margin, bottom = windowHeight - margin - height;
    const ScreenArea corners[] = {
        {left, bottom, width, height},
        {left, top, width, height},
        {right, top, width, height},
        {right, bottom, width, height},
    };
    // Every corner is tried against `taken` before any is tried against `kept`.
    for (const std::vector<ScreenArea>* avoided : {&taken, &kept})
        for (const ScreenArea& corner : corners)
            if (clearOf(corner, *avoided))
                return corner;
    return corners[0];
}

} // namespace qem
