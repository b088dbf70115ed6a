#pragma once

// Windows the program makes for itself, found from the window that holds them.

#include <wx/window.h>

#include <vector>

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

/// Every window of type `Window` below `window`, in the order findDescendant visits them.
template <class Window> std::vector<Window*> findDescendants(const wxWindow& window)
{
    std::vector<Window*> found;
    for (wxWindow* child : window.GetChildren()) {
        if (auto* match = dynamic_cast<Window*>(child))
            found.push_back(match);
        const std::vector<Window*> inner = findDescendants<Window>(*child);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

} // namespace qem::test
