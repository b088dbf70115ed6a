// Where the tour graph draws a stop and its transitions and what a click there hits, as plain numbers.

#include "TourGraphGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qem::graph {

std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
}
std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << s.from << "-" << s.to;
}

} // namespace qem::graph

namespace {

using namespace qem::graph;

/// A 128 x 96 thumbnail at (100, 100): half its diagonal (80) plus 2.
const Node kStop{100, 100, 128, 96, 82.0};

TEST(TourGraphGeometry, AStopOf128By96At100And100)
{
    EXPECT_EQ(center(kStop), (Point{164, 148}));
    EXPECT_EQ(circleBox(kStop), (Rect{82, 66, 164, 164}));
    EXPECT_EQ(frameBox(kStop), (Rect{99, 99, 130, 98}));
    EXPECT_EQ(thumbnailBox(kStop), (Rect{100, 100, 128, 96}));
    EXPECT_EQ(nameOrigin(kStop, 41), (Point{144, 196})) << "centred under the thumbnail, 41 / 2 truncated";

    const Arrow entry = entryArrow(kStop);
    EXPECT_EQ(entry[0], (Segment{{228, 100}, {248, 80}}));
    EXPECT_EQ(entry[1], (Segment{{228, 100}, {238, 100}}));
    EXPECT_EQ(entry[2], (Segment{{228, 100}, {228, 90}}));
    EXPECT_EQ(entryLabelBox(kStop), (Rect{248, 65, 170, 15}));

    const Arrow exit = exitArrow(kStop);
    EXPECT_EQ(exit[0], (Segment{{100, 196}, {80, 216}}));
    EXPECT_EQ(exit[1], (Segment{{80, 216}, {80, 206}}));
    EXPECT_EQ(exit[2], (Segment{{80, 216}, {90, 216}}));
    EXPECT_EQ(exitLabelBox(kStop), (Rect{-90, 216, 170, 15}));
}

TEST(TourGraphGeometry, TheRadiusIsTruncatedAndAStopWithoutPictureIsNeverHit)
{
    EXPECT_EQ(circleBox(Node{0, 0, 128, 96, 82.9}), (Rect{-18, -34, 164, 164}));

    const Node noPicture{100, 100, 0, 0, 2.0};
    for (Point p : {Point{100, 100}, Point{99, 99}, Point{101, 101}})
        EXPECT_FALSE(thumbnailBox(noPicture).contains(p)) << p;
}

struct HitCase
{
    const char* name;
    Rect box;
    Point point;
    bool hit;
};

TEST(TourGraphGeometry, MarkerHitBoxesAreHalfOpen)
{
    const HitCase cases[] = {
        {"empty entry box, its corner", entryHitBox(kStop, false), {228, 80}, true},
        {"empty entry box, the arrow's far end", entryHitBox(kStop, false), {248, 80}, false},
        {"empty entry box, last pixel", entryHitBox(kStop, false), {247, 99}, true},
        {"empty entry box, the thumbnail's top row", entryHitBox(kStop, false), {228, 100}, false},
        {"entry label, its corner", entryHitBox(kStop, true), {248, 65}, true},
        {"entry label, right edge", entryHitBox(kStop, true), {418, 70}, false},
        {"entry label, bottom edge", entryHitBox(kStop, true), {300, 80}, false},
        {"entry label is not the empty box", entryHitBox(kStop, true), {228, 80}, false},
        {"empty exit box, its corner", exitHitBox(kStop, false), {80, 196}, true},
        {"empty exit box, the thumbnail's left column", exitHitBox(kStop, false), {100, 200}, false},
        {"exit label, left of the graph", exitHitBox(kStop, true), {-90, 216}, true},
        {"exit label, last pixel", exitHitBox(kStop, true), {79, 230}, true},
        {"exit label, right edge", exitHitBox(kStop, true), {80, 220}, false},
        {"thumbnail, last pixel", thumbnailBox(kStop), {227, 195}, true},
        {"thumbnail, right edge", thumbnailBox(kStop), {228, 150}, false},
        {"thumbnail, bottom edge", thumbnailBox(kStop), {150, 196}, false},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(c.box.contains(c.point), c.hit) << c.name << ": " << c.box << " and " << c.point;
}

TEST(TourGraphGeometry, LabelsCentreOneOrTwoLines)
{
    const Label one = labelLayout({10, 20}, 40, 14, false);
    EXPECT_EQ(one.box, (Rect{10, 20, 170, 15}));
    EXPECT_EQ(one.first, (Point{75, 20}));

    const Label two = labelLayout({10, 20}, 41, 15, true, 60, 14);
    EXPECT_EQ(two.box, (Rect{10, 20, 170, 30}));
    EXPECT_EQ(two.first, (Point{75, 20}));
    EXPECT_EQ(two.second, (Point{65, 33}));
}

TEST(TourGraphGeometry, ATransitionEndsAtTheTargetsCircleSeenFromTheSourcesRadius)
{
    // Level, to the right: the head's strokes leave the tip at a little under 45 degrees.
    const Transition right = transitionShape({164, 148}, {464, 148}, 82.0);
    EXPECT_EQ(right.arrow[0], (Segment{{164, 148}, {382, 148}}));
    EXPECT_EQ(right.arrow[1], (Segment{{382, 148}, {375, 155}}));
    EXPECT_EQ(right.arrow[2], (Segment{{382, 148}, {375, 141}}));
    EXPECT_EQ(right.labelTopLeft, (Point{229, 133}));
    EXPECT_EQ(right.hitBox, (Rect{229, 133, 170, 30}));

    // Straight down.
    const Transition down = transitionShape({164, 148}, {164, 448}, 82.0);
    EXPECT_EQ(down.arrow[0], (Segment{{164, 148}, {164, 366}}));
    EXPECT_EQ(down.arrow[1], (Segment{{164, 366}, {157, 359}}));
    EXPECT_EQ(down.arrow[2], (Segment{{164, 366}, {171, 359}}));

    // The source's radius counts, not the target's.
    EXPECT_EQ(transitionShape({0, 0}, {100, 0}, 10.0).arrow[0].to, (Point{90, 0}));
}

TEST(TourGraphGeometry, TransitionLabelsAreHitOverTwoLinesAndTheEarlierWins)
{
    const Point from{164, 148};
    const std::vector<Successor> successors{{{464, 148}}, {{464, 148}}, {{164, 448}}};
    // The label spans (229, 133) to (399, 163), also where a one-line label draws nothing.
    EXPECT_EQ(transitionIndexAt(from, successors, {229, 133}), 0);
    EXPECT_EQ(transitionIndexAt(from, successors, {300, 160}), 0) << "lower half of the box";
    EXPECT_EQ(transitionIndexAt(from, successors, {300, 163}), -1);
    EXPECT_EQ(transitionIndexAt(from, successors, {399, 140}), -1);
    // The third's label is centred on (164, 298).
    EXPECT_EQ(transitionIndexAt(from, successors, {164, 290}), 2);
    EXPECT_EQ(transitionIndexAt(from, {}, {229, 133}), -1);
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Two stops with transitions both ways: each label leaves the middle to the right of its own direction,
// just far enough that the two boxes stand 4 pixels apart; the hit test follows the labels.
TEST(TourGraphGeometry, TheLabelsOfTransitionsBothWaysStandApart)
{
    const Point west{164, 148}, east{564, 148};
    // Across: the eastward label goes below the middle (364, 148), the westward one above it.
    EXPECT_EQ(transitionShape(west, east, 82.0, true).hitBox, (Rect{279, 150, 170, 30}));
    EXPECT_EQ(transitionShape(east, west, 82.0, true).hitBox, (Rect{279, 116, 170, 30}));
    // Up and down: side by side, to the left of a downward shaft and to the right of an upward one.
    const Point north{164, 148}, south{164, 448};
    EXPECT_EQ(transitionShape(north, south, 82.0, true).hitBox, (Rect{-8, 283, 170, 30}));
    EXPECT_EQ(transitionShape(south, north, 82.0, true).hitBox, (Rect{166, 283, 170, 30}));
    // Slanting ways too, and the arrows stay where they were.
    for (const Point to : {Point{404, 388}, Point{500, 200}, Point{200, 600}, Point{-300, 100}}) {
        const Transition there = transitionShape(west, to, 82.0, true);
        const Transition back = transitionShape(to, west, 82.0, true);
        const Rect wider{there.hitBox.left - 2, there.hitBox.top - 2, 174, 34};
        EXPECT_FALSE(overlap(wider, back.hitBox)) << to;
        EXPECT_EQ(there.arrow, transitionShape(west, to, 82.0).arrow) << to;
    }

    // A stop on another stop's place has no way to turn: its labels stay in the middle.
    EXPECT_EQ(transitionShape(west, west, 82.0, true).labelTopLeft, (Point{79, 133}));

    const std::vector<Successor> successors{{east, true}};
    EXPECT_EQ(transitionIndexAt(west, successors, {300, 150}), 0);
    EXPECT_EQ(transitionIndexAt(west, successors, {300, 149}), -1) << "the gap between the labels";
}

TEST(TourGraphGeometry, HalvesTruncateTowardZeroLeftOfTheGraph)
{
    // The middle of -5 and 0 is -2, not -3: the label starts at -87.
    EXPECT_EQ(transitionIndexAt({-5, 0}, {{0, 0}}, {-87, -15}), 0);
    EXPECT_EQ(transitionIndexAt({-5, 0}, {{0, 0}}, {-88, -15}), -1);
    EXPECT_EQ(center(Node{-101, -101, 3, 3, 0.0}), (Point{-100, -100}));
}

} // namespace
