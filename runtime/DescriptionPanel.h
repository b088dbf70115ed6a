#pragma once

// The description panel: the one HTML panel "Display" of the process, drawn inside the 3-D view on the render
// window's first viewport, with a frame of overlay elements around it (the overlay "Core/NaviOverlay": a
// title bar with the page's title and the back, forward, minimise and maximise buttons). It shows the page of
// a stop's description (StopDescription.h), fades in and out over 300 ms, takes the mouse over it, and hands
// the links of its pages to the link listener of the runtime state (a front end's ListenerVisit):
//     javascript:Client.linkSelected('open', address)   -> openUrl(address)
//     javascript:Client.linkSelected(name, '0')         -> linkSelected(name)
//     javascript:Client.linkSelected(anything, action)  -> runAction(action), an action in the behaviour text
// Link callbacks run inside updateDescriptionDisplay, that is inside the front end's frame step.
//
// Until the panel manager exists (createDescriptionOverlay) and a description has made the panel, every
// function here does nothing but the manager's per-frame update. All run on the GUI thread.

#include "NaviPosition.h"

#include <string>
#include <vector>

class ListenerVisit;
class StopDescription;
class wxMouseEvent;

namespace Ogre {
class RenderWindow;
}
namespace OIS {
class MouseEvent;
}

/// At scene set-up: finds the frame's overlay and elements (none when the media lack them), reads the frame's
/// border and title height, hides the frame and makes the panel manager on viewport 0 of the window. Without
/// the toolkit's GUI application or the overlay system there is no manager (the reason goes to the
/// renderer's log) and so no panel.
void createDescriptionOverlay(Ogre::RenderWindow* window);
namespace qem {
/// At teardown: destroys the panel and then its manager, and forgets the frame.
void destroyDescriptionDisplay();
} // namespace qem

/// Shows a description: it becomes the current one and the panel is laid out for it and loads its page,
/// fading in over 300 ms when the panel is marked shown and out otherwise. A title of "LIST OF TOURS:" (as
/// translated) hides the frame's buttons. No description, or one without page, loads an empty page and hides
/// the panel. Errors while the page loads are ignored.
void showDescription(const std::string& title, const std::string& exhibitionFolder,
                     StopDescription* description);
/// Marks the panel shown and, when the current description has a page, shows it with the frame (faded over
/// 300 ms, or at once).
void showDescriptionDisplay(bool fade);
/// Marks the panel hidden and hides it with the frame (faded over 300 ms, or at once).
void hideDescriptionDisplay(bool fade);
/// Sizes and places the panel for a description (no description, or one without page: 1 x 1 and clear).
void layoutDescriptionDisplay(StopDescription* description);
/// Every frame: the frame follows the panel, then the panel manager's update (fades, drawing, link
/// callbacks).
void updateDescriptionDisplay();
/// After the render window was resized: the panel is sized again for the window (a relative width or height
/// follows it, and no size is larger than the window lets it be).
void resizeDescriptionDisplay();
/// Offers a mouse event of the editor's or the viewer's 3-D view to the panel; true when the panel took it.
bool routeDescriptionMouseWx(const wxMouseEvent& event);
/// The same for the player's mouse: a move, or a press with the buttons held. Releases reach the panel
/// through routeDescriptionMouse with a release.
bool routeDescriptionMouseOis(const OIS::MouseEvent& event);

namespace qem {

/// The panel's name and its fade time.
inline const std::string kDescriptionPanelName = "Display";
constexpr unsigned short kDescriptionFadeMs = 300;

/// A mouse event for the panel, whichever toolkit it came from: the pointer in pixels of the render window,
/// and what happened (at most one press, release or wheel turn).
struct DescriptionMouse
{
    int x = 0;
    int y = 0;
    bool leftPress = false;
    bool leftRelease = false;
    bool rightPress = false;
    bool rightRelease = false;
    int wheel = 0; ///< the wheel's rotation, 120 a notch
};
/// Offers a mouse event to the panel: a left press on a visible button of the frame works it; otherwise, over
/// the shown panel, the event goes to the page. True when the panel took it.
bool routeDescriptionMouse(const DescriptionMouse& mouse);

/// The panel's size for a description in a window (pixels): the frame of border `border` and title bar of
/// height `titleHeight` fills the description's width and height inside a margin of `border`, but never so
/// large that the frame, placed at the description's alignment (descriptionPosition), would reach out of the
/// window. Either may come out at 0 or below, which leaves the panel's size as it was.
struct PanelSize
{
    int width = 0;
    int height = 0;
};
PanelSize descriptionPanelSize(const StopDescription& description, float windowWidth, float windowHeight,
                               int border, int titleHeight);
/// Where the panel sits for an alignment (0 to 8, RelativePosition's order), moved so that its frame keeps a
/// margin of `border` from the window's edges; another value gives the top left corner with no offsets.
NaviPosition descriptionPosition(int alignment, int border, int titleHeight);

// The panel as the descriptions drive it.

/// Makes the panel at an alignment, hidden, bound to the link listener: once, by the first description made,
/// when the manager exists.
void createDescriptionPanel(int alignment);
/// Loads an address into the panel (errors ignored).
void loadDescriptionPage(const std::string& address);
/// Hides the panel and its frame at once; the panel stays marked shown.
void hideDescriptionPanel();
/// A description goes away: when it is the current one, the panel forgets it, empties and hides at once.
void forgetDescription(const StopDescription* description);

/// What a link of a description page asks for, with the texts it passes: ("open", address) opens an address,
/// (name, "0") is a link selection, (anything, action) runs an action. Told to `listener`; nothing without a
/// listener or with fewer than two texts.
void routeDescriptionLink(ListenerVisit* listener, const std::vector<std::string>& arguments);

} // namespace qem
