#pragma once

// The editor's cursors, made on first use once the toolkit runs and kept until the program ends.

#include <wx/cursor.h>

namespace qem {

/// An empty cursor: setting it gives a window the toolkit's normal arrow back.
const wxCursor& standardCursor();
/// The toolkit's hand: an item or a stop marker under the pointer.
const wxCursor& handCursor();
/// The manipulation modes' cursors, 24 x 24 pictures each marked by a small black-framed white square in its
/// top-left corner, whose first pixel is the hot spot: move (a four-headed arrow), rotate (a circular arrow)
/// and scale (a framed diagonal arrow).
const wxCursor& moveCursor();
const wxCursor& rotateCursor();
const wxCursor& scaleCursor();

} // namespace qem
