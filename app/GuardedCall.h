#pragma once

// Event handlers of the front ends run the model and the runtime inside a guard: whatever those throw (the
// renderer's exceptions, the camera engine's thrown texts, the standard library's) is shown to the user and
// goes no further, so that no exception ever leaves a toolkit handler.

#include <functional>

class wxWindow;

namespace qem {

/// Runs `body`; an exception it throws is shown in an error box parented to `parent`. False when one was
/// thrown.
bool guardedCall(wxWindow* parent, const std::function<void()>& body);

} // namespace qem
