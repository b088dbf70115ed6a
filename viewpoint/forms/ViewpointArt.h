#pragma once

// The pictures the viewpoint windows show, drawn at run time like the rest of the forms' art.

#include <wx/bitmap.h>

namespace qem::forms {

/// A 24 x 24 arrow on a transparent ground for the buttons that move an entry of a list: pointing down, or up
/// when `up`; in the program's blue, or in grey for the button's disabled state.
wxBitmap moveArrowPicture(bool up, bool enabled);

} // namespace qem::forms
