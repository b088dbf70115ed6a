#pragma once

// The HTML panels of one viewport: makes and destroys them, runs their fades, draws changed pages and runs
// the links clicked since the last frame in Update, and takes the mouse.
//
// Made on a viewport, the manager draws with the toolkit's HTML renderer into renderer overlays: the process
// needs the toolkit's GUI application (GTK initialised), a render system and the overlay system. Mouse
// positions are pixels of the manager's viewport.

#include "Navi.h"
#include "NaviBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Viewport;
}

class NaviManager
{
public:
    /// The time in milliseconds from any fixed start.
    using Clock = std::function<std::uint64_t()>;

    /// Panels drawn into overlays on `viewport`. Throws std::runtime_error when the viewport is null or the
    /// toolkit's GUI application or the renderer's overlay system is missing.
    explicit NaviManager(Ogre::Viewport* viewport);
    /// Panels that draw and show through `backend`, timed by `clock` (the steady clock when empty).
    explicit NaviManager(std::unique_ptr<qem::NaviBackend> backend, Clock clock = {});
    /// Destroys the panels that are left.
    ~NaviManager();
    NaviManager(const NaviManager&) = delete;
    NaviManager& operator=(const NaviManager&) = delete;

    /// Once per frame: runs the links clicked since the last call (callbacks run here), moves the fades,
    /// follows a change of the viewport's size and draws the pages that changed.
    void Update();

    /// A new hidden panel of `width` x `height` pixels showing an empty page. Panels of a higher `tier` lie
    /// above those of a lower one, later ones above earlier ones of the same tier. `viewport` places the
    /// panel on another viewport than the manager's. A page is drawn in the Update after it changed, and only
    /// then, so `asyncRender` and `maxUpdatesPerSec` are accepted and have nothing to change. Throws
    /// std::invalid_argument when the manager already has a panel of that name.
    Navi* createNavi(const std::string& name, int width, int height, const NaviPosition& position,
                     bool asyncRender = false, int maxUpdatesPerSec = 70, unsigned char tier = 1,
                     Ogre::Viewport* viewport = nullptr);
    /// The panel of that name, or null.
    Navi* getNavi(const std::string& name) const;
    /// Destroys a panel of this manager (null or a stranger is ignored). A panel destroyed by its own
    /// callback stays in memory until Update returns.
    void destroyNavi(Navi* navi);
    void destroyNavi(const std::string& name);

    /// The pointer moved to (x, y). True when it is over a visible panel (or dragging one).
    bool injectMouseMove(int x, int y);
    /// Button 0 (left) or 1 (right) went down or up at the last pointer position. True when a panel took it.
    /// A left press and release on the same link of a panel click the link; a left press on a panel's scroll
    /// bar scrolls it, or takes its thumb, which follows the pointer until the button goes up.
    bool injectMouseDown(int buttonID);
    bool injectMouseUp(int buttonID);
    /// The address of the link that a click at (x, y) would follow: on the topmost visible panel there, as
    /// its page is drawn now. Empty where no link is.
    std::string linkAt(int x, int y) const;
    /// The wheel turned by `relScroll` (positive away from the user, 120 a notch): scrolls the page under the
    /// pointer. True when a panel took it.
    bool injectMouseWheel(int relScroll);

private:
    Navi* panelAt(int x, int y) const;
    void viewportSize(const Navi& navi, int& width, int& height) const;
    std::vector<std::unique_ptr<Navi>>::iterator find(const Navi* navi);

    std::unique_ptr<qem::NaviBackend> mBackend;
    Clock mClock;
    std::uint64_t mLastUpdate = 0;
    bool mUpdated = false;
    bool mUpdating = false;

    std::vector<std::unique_ptr<Navi>> mPanels; // in creation order
    std::vector<std::unique_ptr<Navi>> mDoomed; // destroyed during Update

    int mMouseX = 0, mMouseY = 0;
    Navi* mPressed = nullptr; // the panel a left press went to
    std::string mPressedLink;
    Navi* mDragged = nullptr;   // the panel being dragged
    Navi* mThumbHeld = nullptr; // the panel whose scroll bar's thumb is held
    bool mLeftHeld = false;     // the left button went down and not up again
    int mDragX = 0, mDragY = 0;
};
