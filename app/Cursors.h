#pragma once

// The editor's cursors, made on first use once the toolkit runs and kept until the program ends.

#include <wx/cursor.h>

namespace qem {

/// An empty cursor: setting it gives a window the toolkit's normal arrow back.
const wxCursor& standardCursor();
/// The toolkit's hand: an item or a stop marker under the pointer.
const wxCursor& handCursor();

} // namespace qem
