#pragma once

// The pictures the program's own dialogs show, drawn at run time in the program's colours (no image files
// to ship or lose). Each returns a new bitmap of the size its dialog lays out for.

#include <wx/bitmap.h>

namespace qem::forms {

/// The start dialog's picture on its left: 100 x 198.
wxBitmap startDialogPicture();
/// The name on the start dialog's viewer button: 145 x 19.
wxBitmap viewerNamePicture();
/// The name on the start dialog's editor button: 145 x 19.
wxBitmap editorNamePicture();
/// The about box's picture on its left: 105 x 264.
wxBitmap aboutPicture();
/// The about box's picture of the libraries the program is built on: 341 x 164.
wxBitmap librariesPicture();

} // namespace qem::forms
