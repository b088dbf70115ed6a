/*
 * Keeps a history of pages, hands the current document to a page view to lay out and draw, and
 * pushes the pixels to a surface. Input from the manager (clicks, scrolling, scroll-bar presses)
 * only changes state or queues links. update() runs the queued links, advances the fade, re-places
 * the surface, draws only when something changed and the fade shows something, and last sets alpha
 * and visibility. layOut() works lazily: it lays the page out again only when the panel's size
 * differs from the one last laid out for, applies a pending fragment, then clamps the scroll.
 * linkAt, isScrollable, linkAreas, scroll and draw call it first.
 */
#include "Navi.h"

#include "NaviLink.h"
#include "NaviSource.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Network links reach the program through this callback, as the address links of description pages do.
const char* const kLinkCallback = "linkSelected";
// Only "javascript:" calls on this object reach the bound callbacks; runLink ignores calls on any
// other object.
const char* const kOpenArgument = "open";
const char* const kScriptObject = "Client";

// The scroll bar: the shortest its thumb gets, and its colours (the track, the thumb), opaque on any page.
constexpr int kMinThumb = 16;
// Bytes in RGBA order; alpha 255 keeps the bar opaque even on a transparent panel.
constexpr std::uint8_t kTrack[4] = {222, 222, 222, 255};
constexpr std::uint8_t kThumb[4] = {128, 128, 128, 255};

} // namespace

Navi::Navi(const std::string& name, int width, int height, const NaviPosition& position, unsigned char tier,
           Ogre::Viewport* viewport, std::unique_ptr<qem::NaviPageView> page,
           std::unique_ptr<qem::NaviSurface> surface)
    : mName(name), mViewport(viewport), mTier(tier), mPage(std::move(page)), mSurface(std::move(surface)),
      mPosition(position), mWidth(std::max(1, width)), mHeight(std::max(1, height))
{
    // An empty document gives the view a defined state before the first load.
    mPage->setDocument(std::string(), std::string());
    // Stays hidden until update finds an uploaded image and a fade that is on screen.
    mSurface->setVisible(false);
}

Navi::~Navi() = default;

void Navi::loadURL(const std::string& url)
{
    // "javascript:" addresses run only as clicked links, through runLink; here the history is left
    // unchanged.
    if (qem::addressScheme(url) == "javascript")
        return;
    qem::NaviPage page;
    auto [address, fragment] = qem::splitFragment(url);
    const std::string path = qem::filePathOf(address);
    if (!path.empty()) {
        page.address = qem::fileAddressOf(path);
        page.fragment = fragment;
    } else if (address.find_first_not_of(" \t\r\n") == std::string::npos ||
               qem::resolveLink(address, "").address == "about:blank") {
        page.address = "about:blank";
    } else {
        page.address = url; // shown as a page that says why it cannot be shown
    }
    open(std::move(page));
}

void Navi::loadHTML(const std::string& html)
{
    qem::NaviPage page;
    page.html = html;
    open(std::move(page));
}

std::string Navi::getCurrentURL() const
{
    const qem::NaviPage* page = mHistory.current();
    return page ? page->address : std::string();
}

bool Navi::back()
{
    return goTo(&qem::NaviHistory::back);
}

bool Navi::forward()
{
    return goTo(&qem::NaviHistory::forward);
}

// The scroll of the page being left is saved before the step, so coming back restores it; a failed
// step leaves the shown page untouched.
bool Navi::goTo(bool (qem::NaviHistory::*step)())
{
    if (qem::NaviPage* page = mHistory.current())
        page->scrollY = mScrollY;
    if (!(mHistory.*step)())
        return false;
    showCurrent();
    return true;
}

void Navi::open(qem::NaviPage page)
{
    // Saving the scroll here lets back() return to the same place on the page being left.
    if (qem::NaviPage* current = mHistory.current())
        current->scrollY = mScrollY;
    mHistory.open(std::move(page));
    showCurrent();
}

void Navi::showCurrent()
{
    const qem::NaviPage& page = *mHistory.current();
    const qem::NaviDocument document = qem::fetchDocument(page);
    mPage->setDocument(document.html, document.folder);
    // -1 never equals a panel width, so the next layOut lays the new document out.
    mLaidOutWidth = -1;
    mScrollY = std::max(0, page.scrollY);
    // A negative saved scroll marks an entry to be placed by its fragment; otherwise the saved
    // scroll wins and the fragment is dropped.
    mFragment = page.scrollY < 0 ? page.fragment : std::string();
    mDirty = true;
}

void Navi::show(bool fade, unsigned short fadeDurationMS)
{
    mFade.show(fade, fadeDurationMS);
}

void Navi::hide(bool fade, unsigned short fadeDurationMS)
{
    mFade.hide(fade, fadeDurationMS);
}

void Navi::setPosition(const NaviPosition& position)
{
    mPosition = position;
    place(mViewportWidth, mViewportHeight);
}

void Navi::resize(int width, int height)
{
    // A no-op size asks for no redraw and no new surface geometry.
    if (width <= 0 || height <= 0 || (width == mWidth && height == mHeight))
        return;
    mWidth = width;
    mHeight = height;
    mDirty = true;
    mGeometryChanged = true;
    place(mViewportWidth, mViewportHeight);
}

void Navi::getExtents(int& width, int& height) const
{
    width = mWidth;
    height = mHeight;
}

NaviOverlay Navi::getOverlay() const
{
    NaviOverlay overlay;
    overlay.x = mX;
    overlay.y = mY;
    overlay.width = mWidth;
    overlay.height = mHeight;
    overlay.overlay = mSurface->overlay();
    return overlay;
}

void Navi::setOpacity(float opacity)
{
    // NaN is dropped; anything else is clamped, so 1.5 becomes 1.
    if (!std::isnan(opacity))
        mOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

void Navi::setTransparent(bool transparent)
{
    if (transparent == mTransparent)
        return;
    mTransparent = transparent;
    mDirty = true;
}

void Navi::bind(const std::string& name, Callback callback)
{
    if (callback)
        mCallbacks[name] = std::move(callback);
    else
        mCallbacks.erase(name);
}

void Navi::place(int viewportWidth, int viewportHeight)
{
    mViewportWidth = viewportWidth;
    mViewportHeight = viewportHeight;
    const qem::NaviPoint point = qem::placeNavi(mPosition, viewportWidth, viewportHeight, mWidth, mHeight);
    // Only an actual move flags the geometry, so update does not touch the surface every frame.
    if (point.x != mX || point.y != mY) {
        mX = point.x;
        mY = point.y;
        mGeometryChanged = true;
    }
}

bool Navi::contains(int x, int y) const
{
    // Only a panel last shown takes hits, so one fading out lets input through.
    return mFade.shown() && x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

std::string Navi::linkAt(int x, int y)
{
    layOut();
    // Columns from mPageWidth on belong to the scroll bar and hold no links; adding mScrollY turns
    // the panel's y into document rows.
    if (x - mX >= mPageWidth)
        return {};
    return mPage->linkAt(x - mX, y - mY + mScrollY);
}

bool Navi::isScrollable()
{
    layOut();
    return mContentHeight > mHeight;
}

std::vector<qem::NaviLinkArea> Navi::linkAreas()
{
    layOut();
    std::vector<qem::NaviLinkArea> areas = mPage->linkAreas();
    for (qem::NaviLinkArea& area : areas) {
        area.x += mX;
        // From document to viewport pixels: a link at document y 500 on a panel at y 100 scrolled
        // by 300 lands at 300.
        area.y += mY - mScrollY;
    }
    return areas;
}

void Navi::click(const std::string& href)
{
    // Resolved now, against the page that was clicked, even if another one is opened before the update.
    mClicks.push_back(qem::resolveLink(href, getCurrentURL()));
}

void Navi::scroll(int pixels)
{
    layOut();
    // Kept within [0, content − panel height]: with content 1000 and panel 400, a scroll of 550 +
    // 100 stops at 600.
    const int scrollY = std::clamp(mScrollY + pixels, 0, std::max(0, mContentHeight - mHeight));
    if (scrollY != mScrollY) {
        mScrollY = scrollY;
        mDirty = true;
    }
}

bool Navi::onScrollBar(int x, int y)
{
    return contains(x, y) && isScrollable() && x >= mX + mPageWidth;
}

bool Navi::pressScrollBar(int y)
{
    const auto [top, height] = thumb();
    const int at = y - mY;
    if (at >= top && at < top + height) {
        mThumbGrab = at - top;
        return true;
    }
    // A press on the track beside the thumb pages by one panel height and starts no drag.
    scroll(at < top ? -mHeight : mHeight);
    return false;
}

void Navi::dragThumb(int y)
{
    const auto [top, height] = thumb();
    const int travel = mHeight - height;
    if (travel <= 0)
        return;
    // The thumb's top goes where the pointer holds it; the page follows in proportion.
    const int wanted = std::clamp(y - mY - mThumbGrab, 0, travel);
    const int range = mContentHeight - mHeight;
    // Panel 400, content 1600, thumb 100: the travel is 300 and the range 1200, so a thumb top of
    // 150 scrolls to 600.
    scroll(static_cast<int>(std::lround(double(wanted) * range / travel)) - mScrollY);
}

std::pair<int, int> Navi::thumb() const
{
    if (mContentHeight <= mHeight)
        return {0, 0};
    // The thumb's height is proportional to how much of the page shows: 400 · 400 / 1600 = 100,
    // kept between 16 and the panel's height.
    const int height = std::min(
        mHeight,
        std::max(kMinThumb, static_cast<int>(std::lround(double(mHeight) * mHeight / mContentHeight))));
    const int range = mContentHeight - mHeight;
    const int top = static_cast<int>(std::lround(double(mHeight - height) * mScrollY / range));
    return {top, height};
}

void Navi::layOut()
{
    if (mLaidOutWidth != mWidth || mLaidOutHeight != mHeight) {
        // A page longer than the panel is laid out again beside its scroll bar.
        mPageWidth = mWidth;
        mContentHeight = mPage->layout(mPageWidth);
        // Below two bar widths (24 pixels), a panel keeps its full width and draws no room for a
        // bar.
        if (mContentHeight > mHeight && mWidth > 2 * kScrollBarWidth) {
            mPageWidth = mWidth - kScrollBarWidth;
            // At least one row longer than the panel, so a narrower layout that turned out shorter
            // still keeps the bar it was laid out beside.
            mContentHeight = std::max(mHeight + 1, mPage->layout(mPageWidth));
        }
        mLaidOutWidth = mWidth;
        mLaidOutHeight = mHeight;
    }
    if (!mFragment.empty()) {
        const int top = mPage->anchorTop(mFragment);
        if (top >= 0)
            mScrollY = top;
        // Cleared even when the anchor is missing, so a fragment moves the scroll once and later
        // layouts leave the user's scrolling alone.
        mFragment.clear();
    }
    mScrollY = std::clamp(mScrollY, 0, std::max(0, mContentHeight - mHeight));
}

void Navi::call(const std::string& name, const std::vector<std::string>& arguments)
{
    const auto found = mCallbacks.find(name);
    // A name with no bound callback is ignored.
    if (found == mCallbacks.end())
        return;
    const Callback callback = found->second; // a copy: the callback may bind another one in its place
    callback(this, arguments);
}

void Navi::runLink(const qem::LinkTarget& target)
{
    switch (target.kind) {
    case qem::LinkTarget::Call:
        if (target.call.object == kScriptObject)
            call(target.call.function, target.call.arguments);
        break;
    case qem::LinkTarget::Network:
        call(kLinkCallback, {kOpenArgument, target.address});
        break;
    case qem::LinkTarget::Page: {
        qem::NaviPage page;
        std::tie(page.address, page.fragment) = qem::splitFragment(target.address);
        open(std::move(page));
        break;
    }
    case qem::LinkTarget::Fragment: {
        if (!mHistory.current())
            break;
        // A new history entry for the same document, with a scroll of -1 so that going back and
        // forth returns to the fragment; nothing is fetched again.
        qem::NaviPage page = *mHistory.current(); // the same document, at another place
        page.fragment = target.address;
        page.scrollY = -1;
        mHistory.current()->scrollY = mScrollY;
        mHistory.open(std::move(page));
        mFragment = target.address;
        const int scrollY = mScrollY;
        layOut();
        // A redraw is asked for only when the jump moved the scroll.
        if (mScrollY != scrollY)
            mDirty = true;
        break;
    }
    case qem::LinkTarget::Ignored:
        break;
    }
}

void Navi::update(double elapsedMs)
{
    // Links first, so that a page they open is drawn in the same frame. A callback may destroy this panel.
    std::vector<qem::LinkTarget> clicks;
    // Swapped out, so links clicked by callbacks queue for the next update rather than growing the
    // vector being walked.
    clicks.swap(mClicks);
    for (const qem::LinkTarget& target : clicks) {
        runLink(target);
        if (mDestroyed)
            return;
    }

    mFade.advance(elapsedMs);

    if (mGeometryChanged) {
        if (mWidth != mSurfaceWidth || mHeight != mSurfaceHeight)
            mSurfaceHasImage = false; // the surface starts a new, empty image
        mSurface->setGeometry(mX, mY, mWidth, mHeight);
        mSurfaceWidth = mWidth;
        mSurfaceHeight = mHeight;
        mGeometryChanged = false;
    }
    // A page is drawn once something of it shows: a panel just starting to fade in is still invisible.
    if (mDirty && mFade.factor() > 0.0)
        draw();

    // mSurfaceAlpha starts at -1, so the first update always sets the alpha; after that the
    // surface hears only of changes.
    const float alpha = static_cast<float>(mOpacity * mFade.factor());
    if (alpha != mSurfaceAlpha) {
        mSurface->setAlpha(alpha);
        mSurfaceAlpha = alpha;
    }
    // The surface shows only once an image of its current size was uploaded, so a resized panel
    // never shows an empty one.
    const bool visible = mFade.onScreen() && mSurfaceHasImage;
    if (visible != mSurfaceVisible) {
        mSurface->setVisible(visible);
        mSurfaceVisible = visible;
    }
}

void Navi::drawScrollBar()
{
    const auto [top, height] = thumb();
    if (height == 0)
        return;
    for (int y = 0; y < mHeight; ++y) {
        // Each pixel of the bar's columns is overwritten after render; at a width of 300, pixel
        // (290, 2) starts at byte (2·300 + 290)·4 = 3560.
        const std::uint8_t* colour = y >= top && y < top + height ? kThumb : kTrack;
        for (int x = mPageWidth; x < mWidth; ++x) {
            // A column of the track's colour on either side keeps the thumb apart from the page.
            const bool edge = x == mPageWidth || x == mWidth - 1;
            std::copy(edge ? kTrack : colour, (edge ? kTrack : colour) + 4,
                      &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4]);
        }
    }
}

void Navi::draw()
{
    layOut();
    // The page is rendered over the whole panel width; drawScrollBar then paints the bar's columns
    // over it.
    mPage->render(mWidth, mHeight, mScrollY, mTransparent, mPixels);
    drawScrollBar();
    mSurface->upload(mPixels, mWidth, mHeight);
    mDirty = false;
    mSurfaceHasImage = true;
}
