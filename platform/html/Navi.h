#pragma once

// One HTML panel drawn inside the 3-D view, made and owned by a NaviManager.
//
// Pages come from local files ("file://" addresses or absolute paths) or are given as text. A missing or
// unreadable file shows an error page; a network address is never fetched (the panel shows a page saying so).
// Pages run no script: the only thing a page can do is have links. A click on a link
//   - "javascript:Client.name('text', ...)" calls the callback bound as "name" with the texts (UTF-8);
//   - to a network address (http, https) hands it to the callback bound as "linkSelected" as
//     ("open", address), the form the description editor writes for address links (nothing when unbound);
//   - to a local page or a "#place" opens it in the panel, with history for back and forward;
//   - of any other kind does nothing.
// Callbacks run inside NaviManager::Update.
//
// A page longer than the panel gets a scroll bar along the panel's right edge, laid out beside it: a press on
// the bar's track above or below its thumb moves the page by a panel's height, dragging the thumb moves the
// page with it, and the wheel scrolls too.
//
// The page is drawn again only when what it shows changed (a new page, a size, a scroll, transparency);
// opacity and fades only change how strongly the last drawing is blended.

#include "NaviBackend.h"
#include "NaviFade.h"
#include "NaviHistory.h"
#include "NaviLink.h"
#include "NaviPosition.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NaviManager;

namespace Ogre {
class Viewport;
}

/// Where a panel is on its viewport, in pixels, and the renderer overlay that shows it.
struct NaviOverlay
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Ogre::Overlay* overlay = nullptr;
};

class Navi
{
public:
    /// A script callback: the panel and the call's arguments.
    using Callback = std::function<void(Navi* caller, const std::vector<std::string>& arguments)>;

    Navi(const Navi&) = delete;
    Navi& operator=(const Navi&) = delete;

    const std::string& getName() const { return mName; }

    /// Opens a page: a "file://" address, an absolute path, or "about:blank". Another address shows a page
    /// that says why it cannot be shown. A "javascript:" address does nothing.
    void loadURL(const std::string& url);
    /// Shows a page given as UTF-8 HTML. Its relative links and images lead nowhere.
    void loadHTML(const std::string& html);
    /// The address of the page shown ("file://...", "about:blank", or what loadURL was given when it could
    /// not be shown); empty for a page given as text.
    std::string getCurrentURL() const;
    /// Goes to the previous or the next page of the history; false when there is none.
    bool back();
    bool forward();

    /// Shows or hides the panel, at once or with a fade over `fadeDurationMS`.
    void show(bool fade = false, unsigned short fadeDurationMS = 300);
    void hide(bool fade = false, unsigned short fadeDurationMS = 300);
    /// Whether the panel was last shown rather than hidden (a panel fading out is not visible).
    bool isVisible() const { return mFade.shown(); }

    void setPosition(const NaviPosition& position);
    const NaviPosition& getPosition() const { return mPosition; }
    /// New size in pixels; ignored unless both are positive.
    void resize(int width, int height);
    void getExtents(int& width, int& height) const;
    /// Where the panel is now on its viewport, and its overlay.
    NaviOverlay getOverlay() const;

    /// Opacity of the whole panel, from 0 to 1.
    void setOpacity(float opacity);
    float getOpacity() const { return mOpacity; }
    /// Whether what the page leaves unpainted (no background colour) lets the view through.
    void setTransparent(bool transparent);
    bool getTransparent() const { return mTransparent; }
    /// Whether the user can drag the panel with the left mouse button (anywhere but on a link).
    void setMovable(bool movable) { mMovable = movable; }
    bool getMovable() const { return mMovable; }

    /// Binds the script function `name` of the page's object "Client"; an empty callback unbinds it.
    void bind(const std::string& name, Callback callback);

    /// The width of the scroll bar, pixels.
    static constexpr int kScrollBarWidth = 12;
    /// Whether the page is longer than the panel, and so has a scroll bar.
    bool isScrollable();
    /// How far the page is scrolled, pixels from its top.
    int getScrollY() const { return mScrollY; }
    /// Every link of the page as the panel lays it out, in viewport pixels at the current scroll (a link
    /// scrolled away lies outside the panel).
    std::vector<qem::NaviLinkArea> linkAreas();

private:
    friend class NaviManager;
    friend struct std::default_delete<Navi>;

    Navi(const std::string& name, int width, int height, const NaviPosition& position, unsigned char tier,
         Ogre::Viewport* viewport, std::unique_ptr<qem::NaviPageView> page,
         std::unique_ptr<qem::NaviSurface> surface);
    ~Navi();

    // Manager side: where the panel is, what is under a point, input, and the per-frame step.
    void place(int viewportWidth, int viewportHeight);
    bool contains(int x, int y) const;
    std::string linkAt(int x, int y);
    void click(const std::string& href);
    void scroll(int pixels);
    /// The scroll bar, in viewport pixels: whether (x, y) is on it; a press at height y on it (true when it
    /// took the thumb, which then follows dragThumb until the button goes up).
    bool onScrollBar(int x, int y);
    bool pressScrollBar(int y);
    void dragThumb(int y);
    void update(double elapsedMs);

    void open(qem::NaviPage page);
    bool goTo(bool (qem::NaviHistory::*step)());
    void showCurrent();
    void runLink(const qem::LinkTarget& target);
    void call(const std::string& name, const std::vector<std::string>& arguments);
    void layOut();
    /// The thumb's top and height in panel pixels; the height is 0 without a scroll bar.
    std::pair<int, int> thumb() const;
    void drawScrollBar();
    void draw();

    std::string mName;
    Ogre::Viewport* mViewport;
    unsigned char mTier;
    std::unique_ptr<qem::NaviPageView> mPage;
    std::unique_ptr<qem::NaviSurface> mSurface;

    NaviPosition mPosition;
    int mX = 0, mY = 0, mWidth, mHeight;
    int mViewportWidth = 0, mViewportHeight = 0;
    float mOpacity = 1.0f;
    bool mTransparent = false;
    bool mMovable = true;
    qem::NaviFade mFade;

    qem::NaviHistory mHistory;
    std::string mFragment;  // the place to scroll to once the page is laid out
    int mLaidOutWidth = -1; // the panel's size the document was laid out for; -1: it is not laid out
    int mLaidOutHeight = -1;
    int mPageWidth = 0; // the width the document takes: the panel's, less the scroll bar's when it has one
    int mContentHeight = 0;
    int mScrollY = 0;
    int mThumbGrab = 0; // where on the thumb it was taken, pixels from its top

    // What the surface was last given, so that only changes reach it.
    bool mDirty = true;
    bool mGeometryChanged = true;
    int mSurfaceWidth = 0, mSurfaceHeight = 0;
    bool mSurfaceHasImage = false;
    float mSurfaceAlpha = -1.0f;
    bool mSurfaceVisible = false;
    bool mDestroyed = false;
    std::vector<std::uint8_t> mPixels;

    std::vector<qem::LinkTarget> mClicks; // links clicked since the last update
    std::map<std::string, Callback> mCallbacks;
};
