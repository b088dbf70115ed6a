#pragma once

// Where the tour graph draws a stop of a tour and what a click there hits, as plain numbers: the thumbnail
// and its circle and frame, the name under it, the entry and exit arrows with their label boxes, and the
// arrow and two-line label of each transition. The drawing (TourGraphDrawing.h) and the hit tests both take
// their coordinates from here, so what is drawn and what is hit never drift apart.
//
// Coordinates are the graph's virtual pixels. Halves are integer divisions and reals become integers by
// truncation, both toward zero; rectangles are half-open (the right and bottom edges lie outside).

#include <array>
#include <vector>

namespace qem::graph {

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(Point point) const
    {
        return left <= point.x && point.x < left + width && top <= point.y && point.y < top + height;
    }
    bool operator==(const Rect& other) const
    {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};

struct Segment
{
    Point from;
    Point to;
    bool operator==(const Segment& other) const { return from == other.from && to == other.to; }
};

/// An arrow as drawn: its shaft first, then the two strokes of its head.
using Arrow = std::array<Segment, 3>;

/// Every label box is this wide; one line of text is this high, two lines twice as high.
constexpr int kLabelWidth = 170;
constexpr int kLineHeight = 15;
/// A label's text keeps this far from its box's sides: a text that would come closer is shortened.
constexpr int kLabelPadding = 3;
constexpr int kLabelTextWidth = kLabelWidth - 2 * kLabelPadding;

/// What the geometry needs of a stop in a tour: the thumbnail's top-left corner and size (0 x 0 without a
/// thumbnail) and the radius of the circle around it.
struct Node
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double radius = 0.0;
};

/// (x + width / 2, y + height / 2).
Point center(const Node& node);
/// The thumbnail, (x, y, width, height): what a click on the stop hits.
Rect thumbnailBox(const Node& node);
/// The square around the circle: the centre give or take the radius in whole pixels.
Rect circleBox(const Node& node);
/// One pixel outside the thumbnail on every side.
Rect frameBox(const Node& node);
/// Where the name goes, `textWidth` wide: centred under the thumbnail.
Point nameOrigin(const Node& node, int textWidth);

/// The entry arrow: from 20 pixels up and right into the thumbnail's top-right corner, its head in the
/// corner.
Arrow entryArrow(const Node& node);
/// The exit arrow: out of the thumbnail's bottom-left corner 20 pixels down and left, its head at the far
/// end.
Arrow exitArrow(const Node& node);
/// The box of the entry condition's text, up and right of the entry arrow.
Rect entryLabelBox(const Node& node);
/// What a click on the entry marker hits: the label box with a condition, the arrow's 20 x 20 square without.
Rect entryHitBox(const Node& node, bool hasCondition);
/// The box of the exit condition's text, down and left of the exit arrow.
Rect exitLabelBox(const Node& node);
Rect exitHitBox(const Node& node, bool hasCondition);

/// A label box and where its one or two lines of text start, from the box's top-left corner and the sizes
/// of the texts. `twoLines` makes the box two lines high; the second line's size is read only then.
struct Label
{
    Rect box;
    Point first;
    Point second;
};
Label labelLayout(Point topLeft, int firstWidth, int firstHeight, bool twoLines, int secondWidth = 0,
                  int secondHeight = 0);

/// The arrow and label of a transition from the stop centred at `from` (circle radius `radius`) to the one
/// centred at `to`: the shaft from centre to the target's circle, seen from the source's radius, the head
/// there, and the label box centred between the two centres. The label's hit box is two lines high even when
/// only one line is drawn.
///
/// `twoWay`: the target has a transition back, whose label would lie exactly on this one. Each of the two
/// labels then moves off the middle, square to the shaft, to the right of its own direction (so the two go
/// to opposite sides), just far enough that the two no longer overlap.
struct Transition
{
    Arrow arrow;
    Point labelTopLeft;
    Rect hitBox;
};
Transition transitionShape(Point from, Point to, double radius, bool twoWay = false);

/// A successor of a stop as the hit test sees it: its centre, and whether it has a transition back.
struct Successor
{
    Point center;
    bool twoWay = false;
};

/// The index of the first of `successors` (in order) whose transition label from the stop centred at `from`
/// contains `point`; -1 for none.
int transitionIndexAt(Point from, const std::vector<Successor>& successors, Point point);

} // namespace qem::graph
