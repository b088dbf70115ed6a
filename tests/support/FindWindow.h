#pragma once

// Windows the program makes for itself, found from the window that holds them.

#include <wx/window.h>

namespace qem::test {

/// The first window of type `Window` below `window` (each child, then what it holds, depth first), or none.
template <class Window> Window* findDescendant(const wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* found = dynamic_cast<Window*>(child))
            return found;
        if (Window* inner = findDescendant<Window>(*child))
            return inner;
    }
    return nullptr;
}

} // namespace qem::test
