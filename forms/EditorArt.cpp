/*
 * Turns XPM text tables compiled into the program into the editor frame's pictures. Each picture
 * function hands its table to wxBitmap, which reads it on every call, so each call returns a new
 * bitmap. Redo has no table of its own and reuses the undo table, mirrored. The icon is made by
 * copying its table's bitmap into a wxIcon.
 */
#include "EditorArt.h"

#include <wx/image.h>

namespace qem::forms {

namespace {

// clang-format off
// The program's deep blue draws the glyphs, white fills the pointer, teal the resize glyph's small square.

const char* const selectXpm[] = {
    "16 16 3 1",
    "  c None",
    "X c #17345E",
    ". c #FFFFFF",
    "   X            ",
    "   XX           ",
    "   X.X          ",
    "   X..X         ",
    "   X...X        ",
    "   X....X       ",
    "   X.....X      ",
    "   X......X     ",
    "   X.......X    ",
    "   X........X   ",
    "   X.....XXXXX  ",
    "   X..X..X      ",
    "   X.X X..X     ",
    "   XX  X..X     ",
    "        X..X    ",
    "         XX     ",
};

// Same layout as every table here: a header string giving width, height, number of colours and
// characters per pixel, then one line per colour, then one string per row.
const char* const moveXpm[] = {
    "16 16 2 1",
    "  c None",
    "X c #17345E",
    "       XX       ",
    "      XXXX      ",
    "     XXXXXX     ",
    "       XX       ",
    "       XX       ",
    "  X    XX    X  ",
    " XX    XX    XX ",
    "XXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXX",
    " XX    XX    XX ",
    "  X    XX    X  ",
    "       XX       ",
    "       XX       ",
    "     XXXXXX     ",
    "      XXXX      ",
    "       XX       ",
};

// Each row string is as long as the header's width, and there are as many rows as its height.
const char* const rotateXpm[] = {
    "16 16 2 1",
    "  c None",
    "X c #17345E",
    "                ",
    "        X       ",
    "        XX      ",
    "     XXXXXX     ",
    "    XXXXXXXX    ",
    "   XXX  XXX     ",
    "  XXX   XX      ",
    "  XX    X       ",
    "  XX            ",
    "  XX            ",
    "  XX        XX  ",
    "  XXX      XXX  ",
    "   XXX    XXX   ",
    "    XXXXXXXX    ",
    "     XXXXXX     ",
    "                ",
};

const char* const resizeXpm[] = {
    "16 16 3 1",
    "  c None",
    "X c #17345E",
    "o c #20808D",
    "                ",
    " XXXXXXXXXXXXXX ",
    " XooooooX     X ",
    " XooooooX     X ",
    " XooooooX     X ",
    " XooooooX     X ",
    " XooooooX     X ",
    " XooooooX     X ",
    " XXXXXXXX     X ",
    " X            X ",
    " X            X ",
    " X            X ",
    " X            X ",
    " X            X ",
    " XXXXXXXXXXXXXX ",
    "                ",
};

// Also the source of redoPicture, so any change here shows on both buttons.
const char* const undoXpm[] = {
    "16 16 2 1",
    "  c None",
    "X c #17345E",
    "                ",
    "    X           ",
    "   XX           ",
    "  XXX           ",
    " XXXXXXXXXXX    ",
    " XXXXXXXXXXXXX  ",
    "  XXX      XXX  ",
    "   XX       XXX ",
    "    X        XX ",
    "             XX ",
    "             XX ",
    "            XXX ",
    "           XXX  ",
    "         XXXX   ",
    "        XXX     ",
    "                ",
};

// Three sand-coloured frames on a wall, teal above and deep blue below, as on the start dialog's picture.
const char* const iconXpm[] = {
    "16 16 3 1",
    "T c #20808D",
    "B c #17345E",
    "S c #E6DABE",
    "TTTTTTTTTTTTTTTT",
    "TTTTTTTTTTTTTTTT",
    "TTTTTTTTTTTTTTTT",
    "TTTTTTSSSSTTTTTT",
    "TSSSSTSTTSTSSSST",
    "TSTTSTSTTSTSTTST",
    "TSTTSTSTTSTSTTST",
    "TSTTSTSTTSTSTTST",
    "BSBBSBSBBSBSBBSB",
    "BSBBSBSBBSBSBBSB",
    "BSBBSBSBBSBSBBSB",
    "BSSSSBSBBSBSSSSB",
    "BBBBBBSSSSBBBBBB",
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBBBBB",
};
// clang-format on

} // namespace

wxBitmap selectPicture()
{
    // Built anew from the table on each call; callers keep the returned bitmap.
    return wxBitmap(selectXpm);
}

wxBitmap movePicture()
{
    return wxBitmap(moveXpm);
}

wxBitmap rotatePicture()
{
    return wxBitmap(rotateXpm);
}

wxBitmap resizePicture()
{
    return wxBitmap(resizeXpm);
}

wxBitmap undoPicture()
{
    return wxBitmap(undoXpm);
}

wxBitmap redoPicture()
{
    // Mirror(true) flips the image left to right, so the undo arrow's curve comes out reversed for
    // redo.
    return wxBitmap(wxBitmap(undoXpm).ConvertToImage().Mirror(true));
}

wxIcon editorIcon()
{
    // A default wxIcon holds no picture until CopyFromBitmap gives it the table's pixels.
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(iconXpm));
    return icon;
}

} // namespace qem::forms
