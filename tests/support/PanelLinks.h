#pragma once

// Whether a visitor reaches every link of the description panel's page with the mouse alone, as the 3-D views
// show it.

#include <functional>
#include <string>
#include <vector>

class Navi;

namespace qem::test {

/// The hrefs of the links of the panel's page that never lie whole inside the panel beside its scroll bar,
/// while `press` (a left press and release at a point of the render window, in pixels, through a front end's
/// own mouse handling) presses the scroll bar's track at its lower end until the page moves no further. Empty
/// when every link was seen.
std::vector<std::string> linksOutOfReach(Navi& panel, const std::function<void(int x, int y)>& press);

/// The hrefs of the links of the panel's page that do not lie whole inside the panel (beside its scroll bar,
/// when it has one) as it shows the page now, without scrolling. Empty when every link shows whole.
std::vector<std::string> linksNotWhole(Navi& panel);

/// Where the description panel's frame (title bar and border) is not inside a window of that size: empty
/// when it is, else its rectangle as text.
std::string frameOutsideWindow(int windowWidth, int windowHeight);

} // namespace qem::test
