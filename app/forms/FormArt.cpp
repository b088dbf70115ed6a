/*
 * Draws the forms' pictures in code: each public function hands drawnPicture a size, a background
 * and a painting lambda, which uses the shared colours, the bold font and the helpers below; the
 * gallery sign and centred text are reused across the start, about and name pictures.
 */
#include "FormArt.h"

#include "FormKit.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace qem::forms {

namespace {

const wxColour deepBlue(23, 52, 94);
const wxColour teal(32, 128, 141);
const wxColour sand(230, 218, 190);

wxFont boldFont(int points)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Bold());
}

// Centres by halving the spare room on each axis: text 40 wide in a 100-wide box starts 30 in;
// text wider than the box gets a negative offset and overhangs both sides.
void drawCentredText(wxDC& dc, const wxString& text, const wxRect& box)
{
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2);
}

// Three framed pictures on a wall, the program's sign.
void drawGallery(wxDC& dc, const wxRect& wall)
{
    dc.SetPen(wxPen(sand, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // For an 80-wide wall: frames 20 wide, gap (80 - 60) / 4 = 5, so they start at 5, 30 and 55
    // from the wall's left and the last ends 5 before its right edge.
    const int frameWidth = wall.width / 4;
    const int gap = (wall.width - 3 * frameWidth) / 4;
    for (int i = 0; i < 3; ++i) {
        // The middle frame takes the wall's full height, the outer ones three quarters, centred
        // vertically: on a 34-high wall they are 25 high and 4 down.
        const int height = i == 1 ? wall.height : wall.height * 3 / 4;
        const int x = wall.x + gap + i * (frameWidth + gap);
        const int y = wall.y + (wall.height - height) / 2;
        dc.DrawRectangle(x, y, frameWidth, height);
    }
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
    return drawnPicture(100, 198, *wxWHITE, [](wxDC& dc) {
        dc.GradientFillLinear(wxRect(0, 0, 100, 198), teal, deepBlue, wxDOWN);
        drawGallery(dc, wxRect(10, 18, 80, 34));
        dc.SetFont(boldFont(26));
        dc.SetTextForeground(*wxWHITE);
        const wxString letters[] = {"Q", "E", "M"};
        for (int i = 0; i < 3; ++i)
            drawCentredText(dc, letters[i], wxRect(0, 64 + i * 40, 100, 40));
    });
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
    return drawnPicture(105, 264, *wxWHITE, [](wxDC& dc) {
        dc.GradientFillLinear(wxRect(0, 0, 105, 264), deepBlue, teal, wxDOWN);
        drawGallery(dc, wxRect(8, 24, 89, 44));
        dc.SetFont(boldFont(24));
        dc.SetTextForeground(*wxWHITE);
        drawCentredText(dc, "QEM", wxRect(0, 110, 105, 44));
        drawGallery(dc, wxRect(8, 196, 89, 44));
    });
}

wxBitmap librariesPicture()
{
    return drawnPicture(341, 164, *wxWHITE, [](wxDC& dc) {
        const wxString names[] = {"Ogre 3D", "wxWidgets", "OIS", "Bullet", "TinyXML", "Assimp"};
        dc.SetFont(boldFont(10));
        for (int i = 0; i < 6; ++i) {
            // Two rows of three boxes: column i % 3 steps 111 pixels and row i / 3 steps 76, so
            // the last column ends at 230 + 103 = 333, inside the 341-wide picture.
            const wxRect box(8 + (i % 3) * 111, 14 + (i / 3) * 76, 103, 60);
            dc.SetPen(wxPen(i % 2 ? teal : deepBlue, 2));
            dc.SetBrush(wxBrush(sand));
            dc.DrawRoundedRectangle(box, 6);
            dc.SetTextForeground(deepBlue);
            drawCentredText(dc, names[i], box);
        }
    });
}

} // namespace qem::forms
