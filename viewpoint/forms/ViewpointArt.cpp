#include "ViewpointArt.h"

#include "FormKit.h"

#include <wx/dc.h>
#include <wx/image.h>

namespace qem::forms {

wxBitmap moveArrowPicture(bool up, bool enabled)
{
    // The arrow is drawn black on white, which gives how much of each pixel it covers (its edges are
    // smoothed); that becomes the opacity of a picture in the arrow's colour, so the button's face shows
    // around it.
    const int size = 24;
    const wxImage coverage = drawnPicture(size, size, *wxWHITE, [up](wxDC& dc) {
                                 dc.SetPen(*wxBLACK_PEN);
                                 dc.SetBrush(*wxBLACK_BRUSH);
                                 // A shaft and a head, drawn pointing down and mirrored for up.
                                 const auto y = [up](int down) { return up ? 23 - down : down; };
                                 dc.DrawRectangle(9, up ? y(12) : y(3), 6, 10);
                                 const wxPoint head[] = {{3, y(12)}, {20, y(12)}, {12, y(21)}};
                                 dc.DrawPolygon(3, head);
                             }).ConvertToImage();

    const wxColour ink = enabled ? wxColour(23, 52, 94) : wxColour(160, 160, 160);
    wxImage arrow(size, size);
    arrow.SetRGB(wxRect(0, 0, size, size), ink.Red(), ink.Green(), ink.Blue());
    arrow.SetAlpha();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            arrow.SetAlpha(x, y, static_cast<unsigned char>(255 - coverage.GetRed(x, y)));
    return wxBitmap(arrow);
}

} // namespace qem::forms
