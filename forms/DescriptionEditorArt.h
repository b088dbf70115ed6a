#pragma once

// The description editor's pictures: the tools the toolkit's art has no picture for, and the window's icon.
// Drawn at run time, smoothed, on a transparent ground, so they sit on any theme's tool bar.

#include <wx/bitmap.h>

namespace qem::forms {

enum class EditorPicture
{
    Clear, ///< 15 x 15, as the tool bar has always shown it; the others are 16 x 16
    List,
    Image,
    Action,
    Link,
    IndentLess,
    IndentMore,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Underline,
    Italic,
    Bold,
    Font,
    Icon, ///< the window's icon
};

wxBitmap editorPicture(EditorPicture picture);

} // namespace qem::forms
