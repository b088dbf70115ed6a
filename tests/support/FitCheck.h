#pragma once

// Whether a window shows its controls whole: walks the window tree as it is laid out on the screen.

#include <string>
#include <vector>

class wxWindow;

namespace qem::test {

/// Every control of `window` that is shown (itself or below it, at any depth) and does not show whole: a
/// button, label, check box, radio box, choice, spin control or picture narrower or lower than its best
/// size; a window reaching outside its parent's client area (the insides of scrolled windows aside, whose
/// area scrolls); a notebook tab hidden behind the tab row's scroll arrows. Only the page a notebook shows is
/// looked into. One line each, naming the control by its kind and label, its size and where it stands;
/// empty when everything shows whole.
std::vector<std::string> cutOffControls(const wxWindow& window);

} // namespace qem::test
