/*
 * Draws the description editor's tool pictures and its window icon at run time. editorPicture
 * picks the size and hands it to paintedPicture. paintedPicture makes an image whose alpha starts
 * fully transparent, opens an antialiased graphics context on it, and calls paint. paint switches
 * on the picture and uses small helpers for lines, filled polygons, stacks of text lines and
 * centred letters. Coordinates are pixels of the small square, and half-pixel offsets such as 2.5
 * put 1-pixel strokes on pixel centres.
 */
#include "DescriptionEditorArt.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

namespace qem::forms {

namespace {

// The shared colours of the drawn pictures.
const wxColour ink(40, 40, 40);
const wxColour blue(30, 90, 200);
const wxColour green(40, 150, 60);
const wxColour red(200, 40, 40);

/// A picture of the given size, transparent where `paint` leaves it.
wxBitmap paintedPicture(int width, int height, const std::function<void(wxGraphicsContext&)>& paint)
{
    // A new wxImage is opaque black; InitAlpha adds an alpha channel, and the memset zeroes it so
    // every pixel paint leaves alone stays transparent.
    wxImage image(width, height);
    image.InitAlpha();
    // One alpha byte per pixel; width is widened first, so the product is computed as size_t.
    std::memset(image.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    {
        // The context writes its drawing back into the image when it is destroyed at the end of
        // this block, which must happen before wxBitmap(image) is made.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        paint(*gc);
    }
    return wxBitmap(image);
}

void line(wxGraphicsContext& gc, const wxColour& colour, double width, double x1, double y1, double x2,
          double y2)
{
    // The pen takes an integer width, so 1.5 becomes 1.
    gc.SetPen(wxPen(colour, static_cast<int>(width)));
    gc.StrokeLine(x1, y1, x2, y2);
}

/// A shape of straight sides through `corners`, filled without an outline.
void fillPolygon(wxGraphicsContext& gc, const wxColour& colour,
                 std::initializer_list<wxPoint2DDouble> corners)
{
    // corners needs at least one point, because the first is used unconditionally; CloseSubpath
    // then joins the last point back to the first.
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(*corners.begin());
    for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner)
        path.AddLineToPoint(*corner);
    path.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.FillPath(path);
}

/// Four lines of text, each starting at `left(length)`.
void textLines(wxGraphicsContext& gc, const std::function<double(double)>& left)
{
    // Lines of 12, 8, 12 and 6 pixels, 3.7 apart from y 2.5, so the fourth lies at 2.5 + 3 * 3.7 =
    // 13.6.
    const double lengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i)
        line(gc, ink, 1.5, left(lengths[i]), 2.5 + i * 3.7, left(lengths[i]) + lengths[i], 2.5 + i * 3.7);
}

void letter(wxGraphicsContext& gc, const wxString& text, const wxFont& font, const wxColour& colour)
{
    gc.SetFont(font, colour);
    double width = 0, height = 0;
    gc.GetTextExtent(text, &width, &height);
    // Centred in the 16-pixel square from the measured extent, then raised 1 pixel: a letter 6
    // wide and 12 high is drawn at (5, 1).
    gc.DrawText(text, (16 - width) / 2, (16 - height) / 2 - 1);
}

wxFont letterFont(wxFontFamily family)
{
    // Ten points; the Font picture builds its own 11-point bold instead.
    return wxFont(wxFontInfo(10).Family(family));
}

/// An arrow along the left side, pointing left or right, beside short lines of text.
void indent(wxGraphicsContext& gc, bool more)
{
    // The text lines all run from x 7 to 15, leaving x 1 to 5.5 for the arrow.
    for (int i = 0; i < 4; ++i)
        line(gc, ink, 1.5, 7, 2.5 + i * 3.7, 15, 2.5 + i * 3.7);
    // more gives a triangle with its tip at (5.5, 8), pointing right; otherwise the tip is at (1,
    // 8), pointing left.
    if (more)
        fillPolygon(gc, blue, {{1, 4.5}, {5.5, 8}, {1, 11.5}});
    else
        fillPolygon(gc, blue, {{5.5, 4.5}, {1, 8}, {5.5, 11.5}});
}

void paint(EditorPicture picture, wxGraphicsContext& gc)
{
    switch (picture) {
    case EditorPicture::Clear:
        gc.SetPen(wxPen(ink, 1));
        gc.SetBrush(*wxWHITE_BRUSH);
        // A page from x 2.5 to 12.5 and y 0.5 to 14.5, which fits inside Clear's 15-pixel square.
        gc.DrawRectangle(2.5, 0.5, 10, 14);
        // Two red strokes between opposite corners inside the page cross each other.
        line(gc, red, 2, 4, 3, 11, 12);
        line(gc, red, 2, 11, 3, 4, 12);
        break;
    case EditorPicture::List:
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(blue));
        for (int i = 0; i < 3; ++i) {
            // Each 3-pixel dot spans y 1.5 to 4.5 plus i * 5, and its line runs through the dot's
            // centre at y 3 plus i * 5.
            gc.DrawEllipse(1, 1.5 + i * 5, 3, 3);
            line(gc, ink, 1.5, 6, 3 + i * 5, 15, 3 + i * 5);
        }
        break;
    case EditorPicture::Image:
        gc.SetPen(wxPen(ink, 1));
        gc.SetBrush(wxBrush(wxColour(170, 210, 250)));
        gc.DrawRectangle(0.5, 2.5, 15, 11);
        // A filled outline of hills along the frame's bottom edge.
        fillPolygon(gc, green, {{1, 13}, {6, 7}, {10, 11}, {12, 9}, {15, 13}});
        gc.SetBrush(wxBrush(wxColour(240, 200, 40)));
        gc.DrawEllipse(10, 4, 3, 3);
        break;
    case EditorPicture::Action:
        // A command: a start mark over a link's underline.
        fillPolygon(gc, green, {{4, 1}, {13, 6.5}, {4, 12}});
        line(gc, blue, 2, 1, 14.5, 15, 14.5);
        break;
    case EditorPicture::Link:
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.SetPen(wxPen(blue, 2));
        // The links span x 1 to 9 and 7 to 15, overlapping by 2 pixels.
        gc.DrawRoundedRectangle(1, 5, 8, 6, 3);
        gc.DrawRoundedRectangle(7, 5, 8, 6, 3);
        break;
    case EditorPicture::IndentLess:
        indent(gc, false);
        break;
    case EditorPicture::IndentMore:
        indent(gc, true);
        break;
    case EditorPicture::AlignLeft:
        // Left starts every line at x 2; centre starts at (16 - length) / 2, so a 12-pixel line
        // spans 2 to 14; right ends every line at x 14.
        textLines(gc, [](double) { return 2.0; });
        break;
    case EditorPicture::AlignCentre:
        textLines(gc, [](double length) { return (16 - length) / 2; });
        break;
    case EditorPicture::AlignRight:
        textLines(gc, [](double length) { return 14 - length; });
        break;
    case EditorPicture::Underline:
        letter(gc, "U", letterFont(wxFONTFAMILY_SWISS), ink);
        line(gc, ink, 1.5, 3, 14.5, 13, 14.5);
        break;
    case EditorPicture::Italic:
        letter(gc, "I", letterFont(wxFONTFAMILY_ROMAN).Italic().Bold(), ink);
        break;
    case EditorPicture::Bold:
        letter(gc, "B", letterFont(wxFONTFAMILY_SWISS).Bold(), ink);
        break;
    case EditorPicture::Font:
        letter(gc, "A", wxFont(wxFontInfo(11).Family(wxFONTFAMILY_ROMAN).Bold()), blue);
        break;
    case EditorPicture::Icon:
        // A page of text with its corner turned.
        gc.SetPen(wxPen(ink, 1));
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.DrawRectangle(2.5, 0.5, 11, 15);
        for (int i = 0; i < 4; ++i)
            line(gc, blue, 1, 4.5, 4.5 + i * 3, i == 3 ? 9 : 11.5, 4.5 + i * 3);
        break;
    }
}

} // namespace

wxBitmap editorPicture(EditorPicture picture)
{
    // Clear alone is 15 x 15; the 16 used for every other picture is also the square that letter
    // centres in.
    const int size = picture == EditorPicture::Clear ? 15 : 16;
    return paintedPicture(size, size, [picture](wxGraphicsContext& gc) { paint(picture, gc); });
}

} // namespace qem::forms
