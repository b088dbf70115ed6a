#pragma once

// One stop of a tour as the tour graph draws it, and what a click on it hits: the thumbnail in a circle with
// the stop's name under it, the entry and exit arrows with the conditions' texts in label boxes, and an arrow
// with a two-line label (condition, action) for each transition. Positions come from TourGraphGeometry.h; the
// device context is prepared by the caller (scroll origin, font), so everything is in the graph's virtual
// pixels.
//
// A highlighted stop and its labels are outlined black and filled white; the others grey (100, 100, 100) on
// light grey (192, 192, 192). Texts are black, in the device context's font; a label's text that would not
// fit inside its box ends in "…". Lines and shapes are drawn without antialiasing.

#include "TourGraphGeometry.h"

#include <memory>
#include <string>

class Behavior;
class StopInstance;
class wxBitmap;
class wxDC;

namespace qem::graph {

/// Makes `dc` draw lines and shapes crisp, without antialiasing (texts keep theirs), as the graph draws
/// everything.
void drawCrisp(wxDC& dc);

/// The instance's place, thumbnail size and radius.
Node nodeOf(const StopInstance& instance);

struct TextPicture;

/// A label as drawn: its box, and each line's text as shown, shortened with "…" where the whole text would
/// not fit between the box's sides, with the rectangle the text takes (empty for a second line not drawn).
struct LabelShown
{
    Rect box;
    std::string first;
    std::string second;
    Rect firstText;
    Rect secondText;
};

/// Draws stops of a tour and their transitions. Each text (a stop's name, a condition's or an action's) is
/// laid out once and kept as a picture of black glyphs on nothing, so that a repaint lays out no text again:
/// text layout is by far the dearest part of a graph's drawing. The pictures follow the device context's
/// font; clear() forgets them (another tour is shown).
class Painter
{
public:
    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Draws the instance with `thumbnail` (its picture, made once by the caller): circle, frame, picture,
    /// name, entry and exit arrows and condition labels. False, drawing nothing, when the bitmap is not
    /// valid.
    bool drawStopInstance(wxDC& dc, const StopInstance& instance, const wxBitmap& thumbnail,
                          bool highlighted);
    /// Draws an arrow and a label for each of the instance's transitions.
    void drawTransitions(wxDC& dc, const StopInstance& instance, bool highlighted);
    /// A label box at `topLeft`: one line, or two when `second` is not empty.
    void drawLabel(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
                   Point topLeft);
    /// Where drawLabel puts the label and its texts, in the device context's font.
    LabelShown layoutLabel(const wxDC& dc, const std::string& first, const std::string& second,
                           Point topLeft);
    void clear();

private:
    /// Takes the device context's font; what was kept in another font is forgotten.
    void useFont(const wxDC& dc);
    /// The picture of `text` in the device context's font, made now when there is none.
    const TextPicture& textPicture(const wxDC& dc, const std::string& text);
    /// `text` as a label shows it in the device context's font, shortened to fit when it must be.
    const std::string& fittedText(const wxDC& dc, const std::string& text);
    static void drawText(wxDC& dc, const TextPicture& text, Point at);

    struct Kept;
    std::unique_ptr<Kept> mKept;
};

/// Draws a label box at `topLeft` with its texts laid out now: what Painter draws from its pictures.
void drawLabelNow(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
                  Point topLeft);

/// The whole texts of the label at `point` of the instance, as its tooltip shows them: a transition's
/// condition and action on two lines, or the entry or exit condition; empty where no label is.
std::string labelTextAt(StopInstance& instance, Point point);

/// The first of the instance's transitions, in order, whose label box contains `point`; none otherwise.
Behavior* transitionAt(StopInstance& instance, Point point);
/// Whether `point` hits the entry label, or the entry arrow's box when there is no entry condition.
bool hitsEntryLabel(const StopInstance& instance, Point point);
/// The same for the exit label and arrow.
bool hitsExitLabel(const StopInstance& instance, Point point);

} // namespace qem::graph
