/*
 * Builds the editor's cursors: the toolkit's arrow and hand, and three cursors drawn from the XPM
 * pictures below. Each accessor holds its cursor in a function-local static. The cursor is made on
 * the first call, which must come after the toolkit's image support is running. It is destroyed
 * only at program exit, so the returned references stay valid throughout.
 */
#include "Cursors.h"

#include <wx/image.h>

namespace qem {

namespace {

// clang-format off
// The manipulation cursors: black on a transparent ground, each with the hot spot's marker in its corner.

const char* const moveXpm[] = {
    "24 24 3 1",
    "  c None",
    "X c #000000",
    ". c #FFFFFF",
    "XXX                     ",
    "X.X                     ",
    "XXX                     ",
    "                        ",
    "                        ",
    "             X          ",
    "            XXX         ",
    "           XXXXX        ",
    "          XXXXXXX       ",
    "             X          ",
    "        X    X    X     ",
    "       XX    X    XX    ",
    "      XXX    X    XXX   ",
    "     XXXXXXXXXXXXXXXXX  ",
    "      XXX    X    XXX   ",
    "       XX    X    XX    ",
    "        X    X    X     ",
    "             X          ",
    "          XXXXXXX       ",
    "           XXXXX        ",
    "            XXX         ",
    "             X          ",
    "                        ",
    "                        ",
};

// Same form as the move picture: 24 x 24, a transparent ground, black and white, and the corner
// marker that holds the hot spot.
const char* const rotateXpm[] = {
    "24 24 3 1",
    "  c None",
    "X c #000000",
    ". c #FFFFFF",
    "XXX                     ",
    "X.X                     ",
    "XXX                     ",
    "                        ",
    "                        ",
    "                        ",
    "          XXXXXXX       ",
    "        XXXXXXXXXX      ",
    "       XXX              ",
    "       XX           X   ",
    "      XX           XXX  ",
    "      XX          XXXXX ",
    "      XX         XXXXXXX",
    "      XX           XX   ",
    "      XX           XX   ",
    "      XX           XX   ",
    "      XX           XX   ",
    "       XX         XX    ",
    "       XXX       XXX    ",
    "        XXXXXXXXXXX     ",
    "          XXXXXXX       ",
    "                        ",
    "                        ",
    "                        ",
};

// Same form again; only the drawn arrow and frame differ.
const char* const scaleXpm[] = {
    "24 24 3 1",
    "  c None",
    "X c #000000",
    ". c #FFFFFF",
    "XXX                     ",
    "X.X                     ",
    "XXX                     ",
    "                        ",
    "                        ",
    "                        ",
    "      XXXXXXXXXXXXXXXX  ",
    "      X              X  ",
    "      X              X  ",
    "      X  XXXX        X  ",
    "      X  XXX         X  ",
    "      X  X XX        X  ",
    "      X  X  XX       X  ",
    "      X      XX      X  ",
    "      X       XX     X  ",
    "      X        XX  X X  ",
    "      X         XX X X  ",
    "      X          XXX X  ",
    "      X         XXXX X  ",
    "      X              X  ",
    "      X              X  ",
    "      XXXXXXXXXXXXXXXX  ",
    "                        ",
    "                        ",
};
// clang-format on

/// A cursor of one of the pictures above, its hot spot the picture's top-left pixel.
wxCursor pictureCursor(const char* const* xpm)
{
    // The picture is read through the toolkit's XPM support into an image, whose transparent
    // colour becomes the cursor's mask.
    wxImage picture(xpm);
    // The hot spot travels as image options, which the cursor constructor reads. They must be set
    // before the cursor is built, or the toolkit's default hot spot applies instead.
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    return wxCursor(picture);
}

} // namespace

const wxCursor& standardCursor()
{
    // A default-constructed cursor holds no picture; setting it restores the window's normal
    // arrow.
    static const wxCursor cursor;
    return cursor;
}

const wxCursor& handCursor()
{
    static const wxCursor cursor(wxCURSOR_HAND);
    return cursor;
}

const wxCursor& moveCursor()
{
    // Built once, on the first call; later calls return the same object. In C++11 and later,
    // initialising a function-local static happens only once, even if calls race.
    static const wxCursor cursor = pictureCursor(moveXpm);
    return cursor;
}

const wxCursor& rotateCursor()
{
    static const wxCursor cursor = pictureCursor(rotateXpm);
    return cursor;
}

const wxCursor& scaleCursor()
{
    static const wxCursor cursor = pictureCursor(scaleXpm);
    return cursor;
}

} // namespace qem
