#pragma once

// What the expert may have typed into a problem that no search can use, found before a search runs.

#include <wx/string.h>

class ZOVProblem;

namespace qem {

/// Why a search cannot run on the problem as its bounds and ranges stand, in words naming the field of the
/// problem panel to mend; empty when it can. Refused: a maximum below its minimum (either box along any axis,
/// the roll or the field-of-view range), a box of camera positions with no size along some axis (the camera
/// would have no room to move there), and a vertical field of view outside 0 to 180 degrees. A problem
/// without boxes is the computation's own concern and passes.
wxString searchRefusal(const ZOVProblem& problem);

} // namespace qem
