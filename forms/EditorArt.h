#pragma once

// The editor frame's own pictures: the six 16 x 16 glyphs of the Items page's manipulation buttons, on a
// transparent ground so that the button's colour shows around them, and the frame's icon. They are XPM text
// compiled into the program, which the toolkit reads as it is.

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace qem::forms {

/// Select mode: an arrow pointer.
wxBitmap selectPicture();
/// Move mode: a four-headed arrow.
wxBitmap movePicture();
/// Rotate mode: a circular arrow.
wxBitmap rotatePicture();
/// Resize mode: an outlined square with a smaller square in its upper left corner.
wxBitmap resizePicture();
/// Undo: an arrow curving back to the left.
wxBitmap undoPicture();
/// Redo: the undo arrow's mirror image, curving to the right.
wxBitmap redoPicture();
/// The editor frame's icon, 16 x 16: the program's sign of three framed pictures on a wall.
wxIcon editorIcon();

} // namespace qem::forms
