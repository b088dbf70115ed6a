#pragma once

// What an HTML panel draws with and shows on. The panel's own logic (pages, history, links, places, fades,
// when to draw) needs neither; the display backend (NaviDisplay.h) draws with the toolkit's HTML renderer
// into renderer overlays, and tests put recording fakes in their place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Overlay;
class Viewport;
} // namespace Ogre

namespace qem {

/// Where a link of a laid-out document is: its href and the rectangle its words take, in pixels.
struct NaviLinkArea
{
    std::string href;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A laid-out HTML document that can be drawn and hit-tested.
class NaviPageView
{
public:
    virtual ~NaviPageView() = default;

    /// Takes a new document (UTF-8 HTML). `fileFolder` is the local folder its relative images come from,
    /// empty for a document with no file address (which then loads no relative images). Fetches nothing else.
    virtual void setDocument(const std::string& html, const std::string& fileFolder) = 0;
    /// Lays the document out for a width in pixels; returns its height.
    virtual int layout(int width) = 0;
    /// The top of the named anchor in the laid-out document, or -1 when there is none.
    virtual int anchorTop(const std::string& name) = 0;
    /// The href of the link at a point of the laid-out document, as written in the page (entities decoded);
    /// empty when there is no link there.
    virtual std::string linkAt(int x, int y) = 0;
    /// Every link of the laid-out document in document order, one area for each run of words that link to
    /// the same href; none from a view that cannot tell.
    virtual std::vector<NaviLinkArea> linkAreas() { return {}; }
    /// Draws the rows [scrollY, scrollY + height) of the laid-out document into `rgba` (width x height
    /// pixels, four bytes each, top row first, straight alpha). With `transparent`, what the page leaves
    /// unpainted has alpha 0; otherwise the page's background colour, or white, fills it.
    virtual void render(int width, int height, int scrollY, bool transparent,
                        std::vector<std::uint8_t>& rgba) = 0;
};

/// Where a panel shows: a rectangle of a viewport in pixels holding the last drawn image, faded by an alpha.
class NaviSurface
{
public:
    virtual ~NaviSurface() = default;

    virtual void setGeometry(int x, int y, int width, int height) = 0;
    /// Multiplies the image's alpha (the panel's opacity times its fade).
    virtual void setAlpha(float alpha) = 0;
    virtual void setVisible(bool visible) = 0;
    /// A new image of the surface's size (see NaviPageView::render).
    virtual void upload(const std::vector<std::uint8_t>& rgba, int width, int height) = 0;
    /// The renderer overlay that shows the panel, or null.
    virtual Ogre::Overlay* overlay() = 0;
};

/// Makes the page views and surfaces of a panel manager and tells the size of its viewports.
class NaviBackend
{
public:
    virtual ~NaviBackend() = default;

    virtual std::unique_ptr<NaviPageView> createPageView() = 0;
    /// A surface for the panel `name`, above the surfaces of lower tiers.
    virtual std::unique_ptr<NaviSurface> createSurface(const std::string& name, unsigned char tier) = 0;
    /// The size in pixels of a viewport; null means the manager's own viewport.
    virtual void viewportSize(Ogre::Viewport* viewport, int& width, int& height) = 0;
};

} // namespace qem
