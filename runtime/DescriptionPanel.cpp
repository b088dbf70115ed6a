/*
 * Drives the description panel for stops: a Navi web panel from a NaviManager, drawn inside an
 * overlay frame that has a title, a veil and buttons. All of its state lives in
 * runtime().description. createDescriptionOverlay finds the frame's elements and makes the
 * manager, and createDescriptionPanel makes the panel. showDescription loads a stop's page,
 * layoutDescriptionDisplay places it, and updateDescriptionDisplay fits the frame around the panel
 * and updates the manager. Mouse events from wxWidgets or OIS become a DescriptionMouse; the
 * frame's buttons get it first, then the page. destroyDescriptionDisplay resets it all.
 */
#include "DescriptionPanel.h"

#include "ErrorReport.h"
#include "Listener.h"
#include "NaviManager.h"
#include "RuntimeState.h"
#include "StopDescription.h"

#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <OISMouse.h>
#include <wx/event.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using qem::DescriptionPanelState;
using qem::kDescriptionFadeMs;
using qem::logMessage;

const char* const kOverlay = "Core/NaviOverlay";
const char* const kLinkCallback = "linkSelected";
// Loading this blank page in place of the last stop's clears its content out of the panel.
const char* const kEmptyPage = "<html><head></head><body></body></html>";

DescriptionPanelState& panelState()
{
    return qem::runtime().description;
}

/// The render window's size, pixels (the size last read when there is no window).
void windowSize(float& width, float& height)
{
    const qem::RuntimeState& state = qem::runtime();
    if (state.renderWindow) {
        width = static_cast<float>(state.renderWindow->getWidth());
        height = static_cast<float>(state.renderWindow->getHeight());
    } else {
        width = state.view.windowWidth;
        height = state.view.windowHeight;
    }
}

/// A size in whole pixels, truncated; 0 for what no int holds.
int wholePixels(float value)
{
    // The negated test also rejects NaN, which fails both comparisons. For example, 3e9 gives 0,
    // 120.7 gives 120, and -5.5 gives -5, which fitPanel then rejects.
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
        return 0;
    return static_cast<int>(value);
}

int pixels(Ogre::Real value)
{
    // This rounds to the nearest pixel, so overlay values like 11.6 compare as 12 against the
    // panel's whole-pixel overlay.
    return static_cast<int>(std::lround(value));
}

void setVisible(Ogre::OverlayElement* element, bool visible)
{
    if (!element)
        return;
    if (visible)
        element->show();
    else
        element->hide();
}

bool hasPage(const StopDescription* description)
{
    return description && description->source != StopDescription::SourceNone;
}

/// Whether an element is on screen: it and every container above it are visible.
bool onScreen(Ogre::OverlayElement* element)
{
    for (Ogre::OverlayElement* e = element; e; e = e->getParent())
        if (!e->isVisible())
            return false;
    // A null element never enters the loop and reads as off screen.
    return element != nullptr;
}

bool hit(Ogre::OverlayElement* button, float x, float y)
{
    return onScreen(button) && button->contains(x, y);
}

/// Which of the nine places an alignment names; the top left corner for any other value.
RelativePosition relativePosition(int alignment)
{
    // Any value from Left through Center is cast as it is.
    return alignment >= Left && alignment <= Center ? static_cast<RelativePosition>(alignment) : TopLeft;
}

/// Sizes the panel for a description in the window; a size that comes out empty leaves it as it was.
void fitPanel(Navi& panel, const StopDescription& description)
{
    const DescriptionPanelState& state = panelState();
    float width, height;
    windowSize(width, height);
    const qem::PanelSize size =
        qem::descriptionPanelSize(description, width, height, state.border, state.titleHeight);
    // A panel too large for a small window would come out zero or negative here; it keeps its
    // previous size.
    if (size.width > 0 && size.height > 0)
        panel.resize(size.width, size.height);
}

Ogre::OverlayElement* findElement(Ogre::OverlayManager& overlays, const std::string& name)
{
    // A missing element is logged and stored as null, and every later use checks for null.
    if (overlays.hasOverlayElement(name))
        return overlays.getOverlayElement(name);
    logMessage("The description panel's frame has no element \"" + name + "\".");
    return nullptr;
}

} // namespace

void createDescriptionOverlay(Ogre::RenderWindow* window)
{
    DescriptionPanelState& state = panelState();
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr()) {
        if (Ogre::Overlay* overlay = overlays->getByName(kOverlay)) {
            state.frame = findElement(*overlays, "Navi/NaviPanel");
            state.title = findElement(*overlays, "Navi/NaviText");
            state.veil = findElement(*overlays, "Navi/NaviVeil");
            state.buttonBack = findElement(*overlays, "Navi/ButtonBack");
            state.buttonForward = findElement(*overlays, "Navi/ButtonForward");
            state.buttonMinimize = findElement(*overlays, "Navi/ButtonMinimize");
            state.buttonMaximize = findElement(*overlays, "Navi/ButtonMaximize");
            // Every margin of the layout derives from these two: the border is the back button's
            // left offset and the title height is the title element's height.
            state.border = state.buttonBack ? pixels(state.buttonBack->getLeft()) : 0;
            state.titleHeight = state.title ? pixels(state.title->getHeight()) : 0;
            setVisible(state.frame, false);
            setVisible(state.veil, false);
            overlay->show();
        } else {
            logMessage(std::string("The overlay \"") + kOverlay +
                       "\" is missing: the description panel has no frame.");
        }
    }
    // The overlay part above runs on every call, but the manager is made only once, and only for a
    // window that has a viewport.
    if (state.manager || !window || window->getNumViewports() == 0)
        return;
    try {
        // The manager is allocated here and deleted by destroyDescriptionDisplay.
        state.manager = new NaviManager(window->getViewport(0));
    } catch (const std::exception& e) {
        logMessage(std::string("The description panel cannot be shown: ") + e.what());
    }
}

void qem::destroyDescriptionDisplay()
{
    DescriptionPanelState& state = panelState();
    if (state.manager) {
        // The panel is destroyed through its manager before the manager itself goes.
        if (state.panel)
            state.manager->destroyNavi(state.panel);
        delete state.manager;
    }
    // Resetting drops the pointers to the overlay elements without deleting them.
    state = DescriptionPanelState();
}

void showDescription(const std::string& title, const std::string& exhibitionFolder,
                     StopDescription* description)
{
    DescriptionPanelState& state = panelState();
    // The description is recorded even without a panel, so showDescriptionDisplay can later tell
    // whether there is a page.
    state.current = description;
    Navi* panel = state.panel;
    if (!panel)
        return;
    layoutDescriptionDisplay(description);
    try {
        if (hasPage(description)) {
            panel->loadURL(description->getUrl(exhibitionFolder));
            // The panel fades to the user's shown or hidden choice, and the frame follows it.
            if (state.descriptionShown)
                panel->show(true, kDescriptionFadeMs);
            else
                panel->hide(true, kDescriptionFadeMs);
            setVisible(state.frame, state.descriptionShown);
            // The tours page offers no history and cannot be folded away.
            const bool buttons = title != _("LIST OF TOURS:").utf8_string();
            setVisible(state.buttonBack, buttons);
            setVisible(state.buttonForward, buttons);
            setVisible(state.buttonMinimize, buttons);
            // The panel starts unfolded (open), so only the minimize button is offered.
            setVisible(state.buttonMaximize, false);
            state.open = true;
            if (state.title)
                state.title->setCaption(Ogre::DisplayString(title));
        } else {
            panel->loadHTML(kEmptyPage);
            panel->hide(true, kDescriptionFadeMs);
            setVisible(state.frame, false);
        }
    } catch (const std::exception& e) {
        logMessage(std::string("The description page could not be shown: ") + e.what());
    }
}

void showDescriptionDisplay(bool fade)
{
    DescriptionPanelState& state = panelState();
    if (!state.panel || state.descriptionShown)
        return;
    state.descriptionShown = true;
    // The flag is set even without a page, so a page shown later appears straight away.
    if (!hasPage(state.current))
        return;
    setVisible(state.frame, true);
    state.panel->show(fade, kDescriptionFadeMs);
    // Without a fade, the frame is fitted now rather than on the next update.
    if (!fade)
        updateDescriptionDisplay();
}

void hideDescriptionDisplay(bool fade)
{
    DescriptionPanelState& state = panelState();
    if (!state.panel || !state.descriptionShown)
        return;
    state.descriptionShown = false;
    state.panel->hide(fade, kDescriptionFadeMs);
    setVisible(state.frame, false);
}

void layoutDescriptionDisplay(StopDescription* description)
{
    const DescriptionPanelState& state = panelState();
    Navi* panel = state.panel;
    if (!panel)
        return;
    if (!hasPage(description)) {
        // With no page, the panel shrinks to one pixel at the top left and turns fully
        // transparent.
        panel->resize(1, 1);
        panel->setPosition(NaviPosition(TopLeft));
        panel->setOpacity(0.0f);
        return;
    }
    fitPanel(*panel, *description);
    panel->setPosition(qem::descriptionPosition(description->alignment, state.border, state.titleHeight));
    panel->setOpacity(description->opacity);
    panel->setTransparent(description->transparent);
}

void updateDescriptionDisplay()
{
    DescriptionPanelState& state = panelState();
    if (state.panel && state.frame && hasPage(state.current)) {
        const NaviOverlay at = state.panel->getOverlay();
        const int b = state.border;
        const int title = state.titleHeight;
        Ogre::OverlayElement& frame = *state.frame;
        // The frame sits a border to the left of the panel and a title height above it. Comparing
        // in rounded pixels writes it only when it has really moved.
        if (pixels(frame.getLeft()) + b != at.x || pixels(frame.getTop()) + title != at.y)
            frame.setPosition(static_cast<Ogre::Real>(at.x - b), static_cast<Ogre::Real>(at.y - title));
        if (pixels(frame.getWidth()) - 2 * b != at.width)
            frame.setWidth(static_cast<Ogre::Real>(at.width + 2 * b));
        // Folded away, only the title bar stays.
        const int frameHeight = state.open ? title + at.height + b : title;
        if (pixels(frame.getHeight()) != frameHeight)
            frame.setHeight(static_cast<Ogre::Real>(frameHeight));
        // A page with a transparent background lies on a light veil: its text, dark as pages have it, would
        // be lost on the frame's dark fill.
        if (Ogre::OverlayElement* veil = state.veil) {
            const bool veiled = state.open && state.current->transparent;
            setVisible(veil, veiled);
            // The veil is placed in the frame's coordinates at (border, title), with the panel's
            // size.
            if (veiled && (pixels(veil->getLeft()) != b || pixels(veil->getTop()) != title ||
                           pixels(veil->getWidth()) != at.width || pixels(veil->getHeight()) != at.height)) {
                veil->setPosition(static_cast<Ogre::Real>(b), static_cast<Ogre::Real>(title));
                veil->setDimensions(static_cast<Ogre::Real>(at.width), static_cast<Ogre::Real>(at.height));
            }
        }
    }
    // The manager is updated even when no page is shown.
    if (state.manager)
        state.manager->Update();
}

void resizeDescriptionDisplay()
{
    const DescriptionPanelState& state = panelState();
    const StopDescription* description = state.current;
    // A size in pixels follows the window too: the panel stays inside it.
    if (!state.panel || !hasPage(description))
        return;
    fitPanel(*state.panel, *description);
}

bool routeDescriptionMouseWx(const wxMouseEvent& event)
{
    qem::DescriptionMouse mouse;
    mouse.x = event.GetX();
    mouse.y = event.GetY();
    mouse.leftPress = event.LeftDown();
    mouse.leftRelease = event.LeftUp();
    mouse.rightPress = event.RightDown();
    mouse.rightRelease = event.RightUp();
    // The wheel counts only for wheel events, not for other mouse events.
    if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        mouse.wheel = event.GetWheelRotation();
    return qem::routeDescriptionMouse(mouse);
}

bool routeDescriptionMouseOis(const OIS::MouseEvent& event)
{
    const OIS::MouseState& state = event.state;
    qem::DescriptionMouse mouse;
    mouse.x = state.X.abs;
    mouse.y = state.Y.abs;
    mouse.leftPress = state.buttonDown(OIS::MB_Left);
    // OIS reports which buttons are held rather than presses, so no release is given; the left
    // button wins over the right, and the wheel counts only when no button is held.
    mouse.rightPress = !mouse.leftPress && state.buttonDown(OIS::MB_Right);
    mouse.wheel = mouse.leftPress || mouse.rightPress ? 0 : state.Z.rel;
    return qem::routeDescriptionMouse(mouse);
}

namespace qem {

bool routeDescriptionMouse(const DescriptionMouse& mouse)
{
    DescriptionPanelState& state = panelState();
    Navi* panel = state.panel;
    if (!panel || !state.manager)
        return false;

    if (mouse.leftPress) {
        // The frame's buttons hit-test in fractions of the window.
        float width, height;
        windowSize(width, height);
        // For example, x 400 in an 800-pixel window gives 0.5; a window of zero size gives 0.
        const float x = width > 0.0f ? static_cast<float>(mouse.x) / width : 0.0f;
        const float y = height > 0.0f ? static_cast<float>(mouse.y) / height : 0.0f;
        if (hit(state.buttonBack, x, y)) {
            panel->back();
            return true;
        }
        if (hit(state.buttonForward, x, y)) {
            panel->forward();
            return true;
        }
        // Each fold button acts only in its own state, and a hidden button also fails the onScreen
        // test.
        if (!state.open && hit(state.buttonMaximize, x, y)) {
            setVisible(state.buttonMinimize, true);
            setVisible(state.buttonMaximize, false);
            state.open = true;
            panel->show(true, kDescriptionFadeMs);
            return true;
        }
        if (state.open && hit(state.buttonMinimize, x, y)) {
            setVisible(state.buttonMaximize, true);
            setVisible(state.buttonMinimize, false);
            state.open = false;
            panel->hide(true, kDescriptionFadeMs);
            return true;
        }
    }

    // A false return leaves the event to the caller. The page gets it only while the description
    // is shown and injectMouseMove returns true.
    if (!state.descriptionShown || !state.manager->injectMouseMove(mouse.x, mouse.y))
        return false;
    // Only one action is passed on per event, in this order of precedence.
    if (mouse.leftPress)
        state.manager->injectMouseDown(0);
    else if (mouse.leftRelease)
        state.manager->injectMouseUp(0);
    else if (mouse.rightPress)
        state.manager->injectMouseDown(1);
    else if (mouse.rightRelease)
        state.manager->injectMouseUp(1);
    else if (mouse.wheel != 0)
        state.manager->injectMouseWheel(mouse.wheel);
    return true;
}

PanelSize descriptionPanelSize(const StopDescription& description, float windowWidth, float windowHeight,
                               int border, int titleHeight)
{
    // Relative sizes are fractions of the window, for example 0.5 of 1000 gives 500; otherwise
    // they are pixels.
    const float width = description.width * (description.relativeW ? windowWidth : 1.0f);
    const float height = description.height * (description.relativeH ? windowHeight : 1.0f);
    // Never larger than the window, with the whole frame inside it wherever it is aligned: a description
    // as large as the window leaves a border around the frame; centred upright, the frame's title bar and
    // border must fit above and below the panel's middle too.
    const float b = static_cast<float>(border);
    const float title = static_cast<float>(titleHeight);
    float tallest = windowHeight - 3.0f * b - title;
    const int alignment = description.alignment;
    // For example, with a window 800 high, a border of 8 and a title of 60: 800-24-60 = 716,
    // 800-32 = 768 and 816-120 = 696, so a centred panel is at most 696 high.
    if (alignment == Left || alignment == Right || alignment == Center)
        tallest = std::min({tallest, windowHeight - 4.0f * b, windowHeight + 2.0f * b - 2.0f * title});
    PanelSize size;
    // For example, 500 wide with a border of 8 gives 468: the panel stands 2 borders in from the
    // side, and the frame's border is on both sides.
    size.width = wholePixels(std::min(width, windowWidth) - 4.0f * b);
    size.height = wholePixels(std::min(height - 3.0f * b - title, tallest));
    return size;
}

NaviPosition descriptionPosition(int alignment, int border, int titleHeight)
{
    const int b = border;
    const int top = titleHeight + b; // below a title bar that keeps a border from the window's top
    switch (alignment) {
    case Left:
        // Left, Right and Center panels sit one border below the middle; the side ones stand two
        // borders in from the edge.
        return NaviPosition(Left, 2 * b, b);
    case TopLeft:
        return NaviPosition(TopLeft, 2 * b, top);
    case TopCenter:
        return NaviPosition(TopCenter, 0, top);
    case TopRight:
        return NaviPosition(TopRight, -2 * b, top);
    case Right:
        return NaviPosition(Right, -2 * b, b);
    case BottomRight:
        return NaviPosition(BottomRight, -2 * b, -2 * b);
    case BottomCenter:
        return NaviPosition(BottomCenter, 0, -2 * b);
    case BottomLeft:
        return NaviPosition(BottomLeft, 2 * b, -2 * b);
    case Center:
        return NaviPosition(Center, 0, b);
    default:
        // An unknown alignment gets the top left corner with no offsets.
        return NaviPosition(relativePosition(alignment));
    }
}

void createDescriptionPanel(int alignment)
{
    DescriptionPanelState& state = panelState();
    if (!state.manager || state.panel)
        return;
    // A panel the manager already holds under this name is reused rather than made again.
    Navi* panel = state.manager->getNavi(kDescriptionPanelName);
    if (!panel)
        panel = state.manager->createNavi(kDescriptionPanelName, 1, 1,
                                          NaviPosition(relativePosition(alignment)), false, 70, 1);
    // The listener is read at each call, so one set after the panel was made is still used.
    panel->bind(kLinkCallback, [](Navi*, const std::vector<std::string>& arguments) {
        routeDescriptionLink(panelState().linkListener, arguments);
    });
    // The panel starts hidden, cannot be moved by the user, and has a transparent background until
    // layoutDescriptionDisplay applies the page's setting.
    panel->hide(false);
    panel->setMovable(false);
    panel->setTransparent(true);
    state.panel = panel;
}

void loadDescriptionPage(const std::string& address)
{
    Navi* panel = panelState().panel;
    if (!panel)
        return;
    try {
        panel->loadURL(address);
    } catch (const std::exception& e) {
        logMessage("The description page could not be loaded: " + std::string(e.what()));
    }
}

void hideDescriptionPanel()
{
    DescriptionPanelState& state = panelState();
    if (state.panel)
        state.panel->hide(false);
    setVisible(state.frame, false);
}

void forgetDescription(const StopDescription* description)
{
    DescriptionPanelState& state = panelState();
    // Only the description now shown is forgotten; a call with any other one changes nothing.
    if (!description || state.current != description)
        return;
    state.current = nullptr;
    if (!state.panel)
        return;
    layoutDescriptionDisplay(nullptr);
    state.panel->loadHTML(kEmptyPage);
    hideDescriptionPanel();
}

void routeDescriptionLink(ListenerVisit* listener, const std::vector<std::string>& arguments)
{
    // ("open", address) opens the address. Otherwise a second argument of "0" selects the first as
    // a link, and any other second argument is run as an action. Fewer than two arguments are
    // ignored.
    if (!listener || arguments.size() < 2)
        return;
    const std::string& first = arguments[0];
    const std::string& second = arguments[1];
    if (first == "open")
        listener->openUrl(second);
    else if (second == "0")
        listener->linkSelected(first);
    else
        listener->runAction(second);
}

} // namespace qem
