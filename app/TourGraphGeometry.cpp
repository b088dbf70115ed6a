#include "TourGraphGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qem::graph {

namespace {

/// The entry and exit arrows are 20 pixels long, their heads' strokes 10.
constexpr int kMarker = 20;
constexpr int kHead = 10;
/// The entry label starts at the arrow's far end and stands above it; the exit label ends at the arrow's far
/// end and hangs below the thumbnail.
constexpr int kEntryLabelRise = 35;
/// The labels of two transitions both ways between two stops stand this far apart, so that the texts, a pixel
/// or two higher than their lines, do not touch.
constexpr int kTwoWayGap = 4;
/// A transition's head strokes leave the shaft at a little under 45 degrees.
constexpr float kHeadAngle = 0.7853f;

int truncated(double value)
{
    return static_cast<int>(value);
}

} // namespace

Point center(const Node& node)
{
    return {node.x + node.width / 2, node.y + node.height / 2};
}

Rect thumbnailBox(const Node& node)
{
    return {node.x, node.y, node.width, node.height};
}

Rect circleBox(const Node& node)
{
    const Point c = center(node);
    const int r = truncated(node.radius);
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

Rect frameBox(const Node& node)
{
    return {node.x - 1, node.y - 1, node.width + 2, node.height + 2};
}

Point nameOrigin(const Node& node, int textWidth)
{
    return {node.x + node.width / 2 - textWidth / 2, node.y + node.height};
}

Arrow entryArrow(const Node& node)
{
    const Point corner{node.x + node.width, node.y};
    return {{{corner, {corner.x + kMarker, corner.y - kMarker}},
             {corner, {corner.x + kHead, corner.y}},
             {corner, {corner.x, corner.y - kHead}}}};
}

Arrow exitArrow(const Node& node)
{
    const Point corner{node.x, node.y + node.height};
    const Point end{corner.x - kMarker, corner.y + kMarker};
    return {{{corner, end}, {end, {end.x, corner.y + kHead}}, {end, {corner.x - kHead, end.y}}}};
}

Rect entryLabelBox(const Node& node)
{
    return {node.x + node.width + kMarker, node.y - kEntryLabelRise, kLabelWidth, kLineHeight};
}

Rect entryHitBox(const Node& node, bool hasCondition)
{
    if (hasCondition)
        return entryLabelBox(node);
    return {node.x + node.width, node.y - kMarker, kMarker, kMarker};
}

Rect exitLabelBox(const Node& node)
{
    return {node.x - kMarker - kLabelWidth, node.y + node.height + kMarker, kLabelWidth, kLineHeight};
}

Rect exitHitBox(const Node& node, bool hasCondition)
{
    if (hasCondition)
        return exitLabelBox(node);
    return {node.x - kMarker, node.y + node.height, kMarker, kMarker};
}

Label labelLayout(Point topLeft, int firstWidth, int firstHeight, bool twoLines, int secondWidth,
                  int secondHeight)
{
    Label label;
    label.box = {topLeft.x, topLeft.y, kLabelWidth, twoLines ? 2 * kLineHeight : kLineHeight};
    const int middle = topLeft.x + kLabelWidth / 2;
    label.first = {middle - firstWidth / 2, topLeft.y + 7 - firstHeight / 2};
    if (twoLines)
        label.second = {middle - secondWidth / 2, topLeft.y + 20 - secondHeight / 2};
    return label;
}

namespace {

/// Where a two-way transition's label moves from the middle: square to the shaft from `from` to `to`, to the
/// right of the direction of travel (y grows downwards), by the least distance at which the label and the
/// one going the other way, moved as far to the other side, stand kTwoWayGap pixels apart: half a label's
/// width across a shaft that runs up or down, half its height along one that runs across, whichever comes
/// first, and half the gap. Whole pixels are rounded away from the middle.
Point twoWayOffset(Point from, Point to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return {0, 0};
    const double right[2] = {-dy / length, dx / length};
    const double halves[2] = {(kLabelWidth + kTwoWayGap) / 2.0, kLineHeight + kTwoWayGap / 2.0};
    double distance = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(right[axis]) > 1e-9)
            distance = std::min(distance, halves[axis] / std::abs(right[axis]));
    const auto away = [&](double component) {
        const int pixels = static_cast<int>(std::ceil(std::abs(component * distance) - 1e-6));
        return component < 0 ? -pixels : pixels;
    };
    return {away(right[0]), away(right[1])};
}

Point labelTopLeft(Point from, Point to, bool twoWay)
{
    const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const Point offset = twoWay ? twoWayOffset(from, to) : Point{0, 0};
    return {middle.x - kLabelWidth / 2 + offset.x, middle.y - kLineHeight + offset.y};
}

} // namespace

Transition transitionShape(Point from, Point to, double radius, bool twoWay)
{
    const float angle = std::atan2(static_cast<float>(to.y - from.y), static_cast<float>(to.x - from.x));
    const Point tip{to.x - truncated(radius * std::cos(angle)), to.y - truncated(radius * std::sin(angle))};
    const float back = angle - kHeadAngle;
    const int c = truncated(kHead * std::cos(back));
    const int e = truncated(kHead * std::sin(back));

    Transition shape;
    shape.arrow = {{{from, tip}, {tip, {tip.x - c, tip.y - e}}, {tip, {tip.x + e, tip.y - c}}}};
    shape.labelTopLeft = labelTopLeft(from, to, twoWay);
    shape.hitBox = {shape.labelTopLeft.x, shape.labelTopLeft.y, kLabelWidth, 2 * kLineHeight};
    return shape;
}

int transitionIndexAt(Point from, const std::vector<Successor>& successors, Point point)
{
    for (std::size_t i = 0; i < successors.size(); ++i) {
        const Point topLeft = labelTopLeft(from, successors[i].center, successors[i].twoWay);
        if (Rect{topLeft.x, topLeft.y, kLabelWidth, 2 * kLineHeight}.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace qem::graph
