/*
 * Draws the start dialog's and the about box's pictures into new bitmaps through drawnPicture,
 * using three fixed colours. signPicture paints a top-to-bottom gradient, walls of three outlined
 * frames, and white bold text centred in given boxes. namePicture writes a name in deep blue on
 * the system's button-face colour. librariesPicture lays six rounded, sand-filled boxes of library
 * names in a three-by-two grid.
 */
#include "FormArt.h"

#include "FormKit.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <utility>
#include <vector>

namespace qem::forms {

namespace {

const wxColour deepBlue(23, 52, 94);
const wxColour teal(32, 128, 141);
const wxColour sand(230, 218, 190);

wxFont boldFont(int points)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Bold());
}

void drawCentredText(wxDC& dc, const wxString& text, const wxRect& box)
{
    const wxSize size = dc.GetTextExtent(text);
    // Text larger than its box gets negative offsets and overflows equally on both sides.
    dc.DrawText(text, box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2);
}

// Three framed pictures on a wall, the program's sign.
void drawGallery(wxDC& dc, const wxRect& wall)
{
    dc.SetPen(wxPen(sand, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // A wall 80 wide gives frames 20 wide and gaps of (80 - 60) / 4 = 5, so the frames start at x
    // + 5, x + 30 and x + 55.
    const int frameWidth = wall.width / 4;
    const int gap = (wall.width - 3 * frameWidth) / 4;
    for (int i = 0; i < 3; ++i) {
        // The middle frame is as tall as the wall and the outer two are three quarters of it, each
        // centred vertically.
        const int height = i == 1 ? wall.height : wall.height * 3 / 4;
        const int x = wall.x + gap + i * (frameWidth + gap);
        const int y = wall.y + (wall.height - height) / 2;
        dc.DrawRectangle(x, y, frameWidth, height);
    }
}

// The program's sign: a gradient from `top` to `bottom`, galleries in the given places and the texts in white
// bold type of `points`, each centred in its box.
wxBitmap signPicture(wxSize size, const wxColour& top, const wxColour& bottom,
                     const std::vector<wxRect>& galleries, int points,
                     const std::vector<std::pair<wxString, wxRect>>& texts)
{
    return drawnPicture(size.x, size.y, *wxWHITE, [&](wxDC& dc) {
        // The gradient covers the whole bitmap, so the white background of drawnPicture never
        // shows.
        dc.GradientFillLinear(wxRect(size), top, bottom, wxDOWN);
        for (const wxRect& wall : galleries)
            drawGallery(dc, wall);
        dc.SetFont(boldFont(points));
        dc.SetTextForeground(*wxWHITE);
        for (const auto& [text, box] : texts)
            drawCentredText(dc, text, box);
    });
}

wxBitmap namePicture(const wxString& name)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return drawnPicture(145, 19, face, [&](wxDC& dc) {
        dc.SetFont(boldFont(10));
        dc.SetTextForeground(deepBlue);
        drawCentredText(dc, name, wxRect(0, 0, 145, 19));
    });
}

} // namespace

wxBitmap startDialogPicture()
{
    return signPicture({100, 198}, teal, deepBlue, {{10, 18, 80, 34}}, 26,
                       {{"Q", {0, 64, 100, 40}}, {"E", {0, 104, 100, 40}}, {"M", {0, 144, 100, 40}}});
}

wxBitmap viewerNamePicture()
{
    return namePicture("QEM Viewer");
}

wxBitmap editorNamePicture()
{
    return namePicture("QEM Editor");
}

wxBitmap aboutPicture()
{
    return signPicture({105, 264}, deepBlue, teal, {{8, 24, 89, 44}, {8, 196, 89, 44}}, 24,
                       {{"QEM", {0, 110, 105, 44}}});
}

wxBitmap librariesPicture()
{
    return drawnPicture(341, 164, *wxWHITE, [](wxDC& dc) {
        const wxString names[] = {"Ogre 3D", "wxWidgets", "OIS", "Bullet", "TinyXML", "Assimp"};
        dc.SetFont(boldFont(10));
        for (int i = 0; i < 6; ++i) {
            // Boxes 103 x 60 on a pitch of 111 by 76; index 4 is column 1, row 1, at (119, 90).
            const wxRect box(8 + (i % 3) * 111, 14 + (i / 3) * 76, 103, 60);
            // Odd indices get a teal outline, even ones deep blue.
            dc.SetPen(wxPen(i % 2 ? teal : deepBlue, 2));
            dc.SetBrush(wxBrush(sand));
            dc.DrawRoundedRectangle(box, 6);
            dc.SetTextForeground(deepBlue);
            drawCentredText(dc, names[i], box);
        }
    });
}

} // namespace qem::forms
