/*
 * Tests the rectangles of the description panel's links against the panel's current rectangle,
 * minus the scroll bar's column when the panel can scroll. It also scrolls the panel through a
 * press supplied by the caller, to find which links ever show whole.
 */
#include "PanelLinks.h"

#include "Navi.h"
#include "RuntimeState.h"

#include <Overlay/OgreOverlayElement.h>

#include <set>

namespace qem::test {

namespace {

/// Whether the link lies whole inside the panel beside its scroll bar, as the panel shows its page now.
bool shownWhole(Navi& panel, const qem::NaviLinkArea& link)
{
    const NaviOverlay at = panel.getOverlay();
    // The edges are inclusive: a link whose right edge equals the scroll bar's left edge still
    // shows whole.
    const int right = at.x + at.width - (panel.isScrollable() ? Navi::kScrollBarWidth : 0);
    return link.x >= at.x && link.x + link.width <= right && link.y >= at.y &&
           link.y + link.height <= at.y + at.height;
}

} // namespace

std::vector<std::string> linksNotWhole(Navi& panel)
{
    std::vector<std::string> cut;
    for (const qem::NaviLinkArea& link : panel.linkAreas())
        if (!shownWhole(panel, link))
            cut.push_back(link.href);
    return cut;
}

std::vector<std::string> linksOutOfReach(Navi& panel, const std::function<void(int x, int y)>& press)
{
    // A href counts as reached if any link carrying it showed whole at any step; the result comes
    // out in set order, not page order.
    std::set<std::string> all, seen;
    // Stops after 200 presses, when the panel cannot scroll, or when a press leaves the scroll
    // offset where it was.
    for (int step = 0; step < 200; ++step) {
        const NaviOverlay at = panel.getOverlay();
        for (const qem::NaviLinkArea& link : panel.linkAreas()) {
            all.insert(link.href);
            if (shownWhole(panel, link))
                seen.insert(link.href);
        }
        if (!panel.isScrollable())
            break;
        const int before = panel.getScrollY();
        // The press lands in the middle of the scroll bar's column, two pixels above the panel's
        // bottom edge.
        press(at.x + at.width - Navi::kScrollBarWidth / 2, at.y + at.height - 2);
        if (panel.getScrollY() == before)
            break;
    }
    std::vector<std::string> missed;
    for (const std::string& href : all)
        if (!seen.count(href))
            missed.push_back(href);
    return missed;
}

std::string frameOutsideWindow(int windowWidth, int windowHeight)
{
    Ogre::OverlayElement* frame = runtime().description.frame;
    if (!frame)
        return "no frame";
    // The derived left and top are scaled to pixels by the window size, while the element's width
    // and height are added as they are.
    const float left = frame->_getDerivedLeft() * float(windowWidth);
    const float top = frame->_getDerivedTop() * float(windowHeight);
    const float right = left + frame->getWidth();
    const float bottom = top + frame->getHeight();
    if (left >= 0 && top >= 0 && right <= float(windowWidth) && bottom <= float(windowHeight))
        return {};
    return "(" + std::to_string(left) + ", " + std::to_string(top) + ") to (" + std::to_string(right) + ", " +
           std::to_string(bottom) + ")";
}

} // namespace qem::test
