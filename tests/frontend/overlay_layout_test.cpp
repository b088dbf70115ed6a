// The layout of what the 3-D views draw over the scene: where the map inset goes when the guidance text and a
// description take room, the corner of the frame statistics, and their status text in lines that fit their
// panel.

#include "OverlayLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qem::InsetArea;
using qem::ScreenArea;

struct InsetCase
{
    const char* name;
    std::vector<ScreenArea> taken; ///< on a window of 1024 x 768
    InsetArea expected;
};

// The sample's descriptions as the player at 1024 x 768 places them, with the guidance at the other edge.
const ScreenArea kPageBottomRight{620, 504, 398, 259};
const ScreenArea kGuidanceTopLeft{5, 5, 424, 66};
const ScreenArea kGuidanceBottomLeft{5, 697, 424, 66};
const ScreenArea kPageTopRight{620, 5, 398, 259};
const ScreenArea kToursPageCentred{308, 254, 408, 260};

const InsetCase kInsetCases[] = {
    {"nothing drawn: its own place", {}, qem::kDefaultInset},
    {"a page at the bottom right: bottom left", {kPageBottomRight, kGuidanceTopLeft}, {0.0, 0.56, 0.44}},
    {"a page at the top right and the guidance below: top left",
     {kPageTopRight, kGuidanceBottomLeft, ScreenArea{700, 600, 10, 10}},
     {0.0, 0.0, 0.44}},
    {"the guidance alone at the bottom: its own place", {kGuidanceBottomLeft}, qem::kDefaultInset},
    // No corner is free at its own size: the largest that is, at the first corner that has room.
    {"a page in the middle: smaller, at the bottom right", {kToursPageCentred}, {0.68, 0.68, 0.32}},
    {"the whole window taken: its own place", {ScreenArea{0, 0, 1024, 768}}, qem::kDefaultInset},
};

TEST(OverlayLayout, TheInsetGoesToTheLargestFreeCorner)
{
    for (const InsetCase& c : kInsetCases) {
        SCOPED_TRACE(c.name);
        const InsetArea inset = qem::freeInsetArea(1024, 768, c.taken);
        EXPECT_NEAR(inset.left, c.expected.left, 1e-9);
        EXPECT_NEAR(inset.top, c.expected.top, 1e-9);
        EXPECT_NEAR(inset.size, c.expected.size, 1e-9);
        if (!(c.expected == qem::kDefaultInset) || c.taken.empty()) {
            const ScreenArea area{float(inset.left * 1024), float(inset.top * 768), float(inset.size * 1024),
                                  float(inset.size * 768)};
            for (const ScreenArea& taken : c.taken)
                EXPECT_FALSE(qem::overlaps(area, taken));
        }
    }
}

struct CornerCase
{
    const char* name;
    std::vector<ScreenArea> taken; ///< on a window of 640 x 480, the inset among them
    std::vector<ScreenArea> kept;  ///< the inset
    ScreenArea expected;           ///< where a panel of 270 x 138 goes, 6 pixels from the edges
};

const ScreenArea kSmallInsetBottomLeft{0, 269, 282, 211};
const ScreenArea kSmallPageRight{374, 160, 260, 180};
const ScreenArea kSmallGuidanceTop{5, 5, 500, 66};

const CornerCase kCornerCases[] = {
    {"nothing drawn: bottom left", {}, {}, {6, 336, 270, 138}},
    {"the inset at the bottom left: top left",
     {kSmallInsetBottomLeft},
     {kSmallInsetBottomLeft},
     {6, 6, 270, 138}},
    // Every corner covers something: the first that leaves the inset whole.
    {"no corner free: over the guidance, never over the inset",
     {kSmallInsetBottomLeft, kSmallPageRight, kSmallGuidanceTop},
     {kSmallInsetBottomLeft},
     {6, 6, 270, 138}},
    {"no corner free and nothing kept: bottom left",
     {kSmallInsetBottomLeft, kSmallPageRight, kSmallGuidanceTop},
     {},
     {6, 336, 270, 138}},
};

// The frame statistics take a corner that nothing else is drawn in; on a window too small for that, one that
// leaves the map inset whole.
TEST(OverlayLayout, TheStatisticsTakeAFreeCornerAndNeverCoverTheInset)
{
    for (const CornerCase& c : kCornerCases) {
        SCOPED_TRACE(c.name);
        const ScreenArea corner = qem::freeCorner(270, 138, 640, 480, 6, c.taken, c.kept);
        EXPECT_FLOAT_EQ(corner.x, c.expected.x);
        EXPECT_FLOAT_EQ(corner.y, c.expected.y);
        EXPECT_FLOAT_EQ(corner.width, c.expected.width);
        EXPECT_FLOAT_EQ(corner.height, c.expected.height);
    }
}

struct WrapCase
{
    const char* name;
    std::string text;
    std::size_t columns;
    std::vector<std::string> lines;
};

const WrapCase kWrapCases[] = {
    {"nothing", "", 10, {""}},
    {"short", "Headlight ON", 30, {"Headlight ON"}},
    {"after spaces and slashes",
     "Screenshot saved: /usr/lib/qem/shot.png",
     16,
     {"Screenshot", "saved: /usr/lib/", "qem/shot.png"}},
    {"a word longer than a line", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"its own line ends", "one\ntwo", 30, {"one", "two"}},
    {"characters, not bytes", "Citt\xC3\xA0 Citt\xC3\xA0", 5, {"Citt\xC3\xA0", "Citt\xC3\xA0"}},
};

TEST(OverlayLayout, TheStatusTextIsBrokenIntoLinesOfItsPanel)
{
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::wrapLines(c.text, c.columns), c.lines);
    }
}

} // namespace
