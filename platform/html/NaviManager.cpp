/*
 * Keeps the HTML panels of one viewport in creation order and routes frame updates and mouse input
 * to them. Update measures the time since the last frame with the clock, re-places a panel when
 * its viewport's size changed, and then updates it. A panel destroyed while Update runs is hidden
 * and parked in mDoomed until the frame ends. The mouse calls share the last pointer position and
 * the pressed, dragged and thumb-held panels: a press records them, moves act through them, and
 * the release clears them. A release clicks a link only when the press and the release hit the
 * same link on the same panel.
 */
#include "NaviManager.h"

#include "NaviDisplay.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// Pixels a page scrolls for one notch of the wheel (120).
constexpr int kPixelsPerNotch = 48;

std::uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

NaviManager::NaviManager(Ogre::Viewport* viewport)
    : NaviManager(std::make_unique<qem::NaviDisplayBackend>(viewport))
{
}

NaviManager::NaviManager(std::unique_ptr<qem::NaviBackend> backend, Clock clock)
    : mBackend(std::move(backend)), mClock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{
}

NaviManager::~NaviManager()
{
    // Panels before the backend that made their surfaces, the last made first.
    while (!mPanels.empty())
        mPanels.pop_back();
    mDoomed.clear();
}

void NaviManager::Update()
{
    const std::uint64_t now = mClock();
    // The first Update, or a clock that did not advance, gives 0; readings of 1000 then 1016 give
    // 16 milliseconds.
    const double elapsed = mUpdated && now > mLastUpdate ? static_cast<double>(now - mLastUpdate) : 0.0;
    mLastUpdate = now;
    mUpdated = true;

    mUpdating = true;
    // A panel's update can destroy panels and erase them from mPanels, so the loop walks a copy of
    // the pointers rather than the vector.
    std::vector<Navi*> panels;
    for (const auto& panel : mPanels)
        panels.push_back(panel.get());
    for (Navi* navi : panels) {
        // The panel was destroyed earlier in this frame; it is still in memory in mDoomed, so this
        // check is safe to make.
        if (navi->mDestroyed)
            continue;
        int width, height;
        viewportSize(*navi, width, height);
        if (width != navi->mViewportWidth || height != navi->mViewportHeight)
            navi->place(width, height);
        navi->update(elapsed);
    }
    mUpdating = false;
    // Panels destroyed during the loop are freed only here, once no panel's code is on the stack.
    mDoomed.clear();
}

Navi* NaviManager::createNavi(const std::string& name, int width, int height, const NaviPosition& position,
                              bool asyncRender, int maxUpdatesPerSec, unsigned char tier,
                              Ogre::Viewport* viewport)
{
    // A duplicate name throws before the backend makes a page view or a surface.
    if (getNavi(name))
        throw std::invalid_argument("an HTML panel named \"" + name + "\" exists already");
    std::unique_ptr<Navi> navi(new Navi(name, width, height, position, tier, viewport,
                                        mBackend->createPageView(), mBackend->createSurface(name, tier)));
    int viewportWidth, viewportHeight;
    viewportSize(*navi, viewportWidth, viewportHeight);
    navi->place(viewportWidth, viewportHeight);
    mPanels.push_back(std::move(navi));
    return mPanels.back().get();
}

Navi* NaviManager::getNavi(const std::string& name) const
{
    for (const auto& panel : mPanels)
        if (panel->getName() == name)
            return panel.get();
    return nullptr;
}

std::vector<std::unique_ptr<Navi>>::iterator NaviManager::find(const Navi* navi)
{
    return std::find_if(mPanels.begin(), mPanels.end(),
                        [&](const auto& panel) { return panel.get() == navi; });
}

void NaviManager::destroyNavi(Navi* navi)
{
    const auto found = find(navi);
    if (found == mPanels.end())
        return;
    // Clearing these pointers keeps later mouse calls from reaching a freed panel.
    if (mPressed == navi)
        mPressed = nullptr;
    if (mDragged == navi)
        mDragged = nullptr;
    if (mThumbHeld == navi)
        mThumbHeld = nullptr;
    std::unique_ptr<Navi> panel = std::move(*found);
    mPanels.erase(found);
    // Outside Update, `panel` frees the panel when it goes out of scope here.
    if (mUpdating) {
        panel->mDestroyed = true;
        panel->mSurface->setVisible(false);
        mDoomed.push_back(std::move(panel));
    }
}

void NaviManager::destroyNavi(const std::string& name)
{
    destroyNavi(getNavi(name));
}

void NaviManager::viewportSize(const Navi& navi, int& width, int& height) const
{
    mBackend->viewportSize(navi.mViewport, width, height);
}

Navi* NaviManager::panelAt(int x, int y) const
{
    Navi* top = nullptr;
    // Because the test is >=, a tie goes to the later panel: of two overlapping tier-1 panels, the
    // second wins, and any tier-2 panel beats both.
    for (const auto& panel : mPanels) // later panels of the same tier lie above
        if (panel->contains(x, y) && (!top || panel->mTier >= top->mTier))
            top = panel.get();
    return top;
}

bool NaviManager::injectMouseMove(int x, int y)
{
    mMouseX = x;
    mMouseY = y;
    // A held thumb takes the move before a panel drag does.
    if (mThumbHeld) {
        mThumbHeld->dragThumb(y);
        return true;
    }
    if (mDragged) {
        // The offset kept from the press keeps the grab point under the pointer.
        mDragged->setPosition(NaviPosition(x - mDragX, y - mDragY));
        return true;
    }
    return panelAt(x, y) != nullptr;
}

bool NaviManager::injectMouseDown(int buttonID)
{
    Navi* navi = panelAt(mMouseX, mMouseY);
    if (!navi)
        return false;
    if (buttonID == 0) {
        // Some input sources report the left button as pressed again at each move while it is held: that is
        // no new press on the scroll bar, and nothing at all while its thumb is held.
        const bool held = mLeftHeld;
        mLeftHeld = true;
        if (mThumbHeld)
            return true;
        if (navi->onScrollBar(mMouseX, mMouseY)) {
            // Only a fresh press acts on the bar, and the thumb is held only when pressScrollBar
            // returns true.
            if (!held && navi->pressScrollBar(mMouseY))
                mThumbHeld = navi;
            return true;
        }
        mPressed = navi;
        mPressedLink = navi->linkAt(mMouseX, mMouseY);
        // A press on a movable panel starts a drag only where it hits no link.
        if (mPressedLink.empty() && navi->getMovable()) {
            mDragged = navi;
            mDragX = mMouseX - navi->mX;
            mDragY = mMouseY - navi->mY;
        }
    }
    return true;
}

bool NaviManager::injectMouseUp(int buttonID)
{
    Navi* navi = panelAt(mMouseX, mMouseY);
    // Any button but the left one only reports whether a panel lies under the pointer.
    if (buttonID != 0)
        return navi != nullptr;

    const bool dragged = mDragged != nullptr || mThumbHeld != nullptr;
    mDragged = nullptr;
    mThumbHeld = nullptr;
    mLeftHeld = false;
    Navi* pressed = mPressed;
    mPressed = nullptr;
    // If the pointer leaves the link before the release, the link under it differs and no click is
    // made.
    if (pressed && pressed == navi && !mPressedLink.empty() && navi->linkAt(mMouseX, mMouseY) == mPressedLink)
        navi->click(mPressedLink);
    mPressedLink.clear();
    // Also true when a drag or a press ends outside every panel.
    return navi != nullptr || pressed != nullptr || dragged;
}

std::string NaviManager::linkAt(int x, int y) const
{
    Navi* navi = panelAt(x, y);
    return navi ? navi->linkAt(x, y) : std::string();
}

bool NaviManager::injectMouseWheel(int relScroll)
{
    Navi* navi = panelAt(mMouseX, mMouseY);
    if (!navi)
        return false;
    // The scroll is relScroll × 48 / 120 with the sign flipped: one notch of 120 scrolls −48
    // pixels, 60 scrolls −24, and integer division turns a relScroll of 2 into 0.
    navi->scroll(-relScroll * kPixelsPerNotch / 120);
    return true;
}
