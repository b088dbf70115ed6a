// Where the description panel goes and how large it is, for the layouts a stop's description can ask for.

#include "Cameras.h"
#include "DescriptionStandIn.h"
#include "NaviPosition.h"
#include "StopDescription.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using qem::test::DescriptionPanelTest;

// Sets a description's size fields directly, without the percent conversion that setLayout applies
// to relative sizes.
void setSize(StopDescription& d, float width, bool relativeW, float height, bool relativeH)
{
    d.width = width;
    d.relativeW = relativeW;
    d.height = height;
    d.relativeH = relativeH;
}

// One description size, a frame, and the panel size expected for a 1024 x 768 window.
struct SizeCase
{
    const char* name;
    float width;
    bool relativeW;
    float height;
    bool relativeH;
    int border, titleHeight;
    int expectedWidth, expectedHeight;
};

// Width loses four borders and height loses the title bar and three borders. For example, 0.5 x
// 1024 - 16 = 496 and 0.5 x 768 - 20 - 12 = 352. A third is 0.33 x 768 = 253.44, truncated to 253,
// less 32 gives 221. Sizes smaller than the frame come out negative: 10 - 16 = -6 and 30 - 32 =
// -2.
const SizeCase kSizes[] = {
    {"half the width of 1024 less four borders", 0.5f, true, 0.5f, true, 4, 20, 496, 352},
    {"a third of 768, truncated", 0.5f, true, 0.33f, true, 4, 20, 496, 221},
    {"pixels, whatever the window", 400, false, 240, false, 4, 20, 384, 208},
    {"relative width, height in pixels", 1.0f, true, 100, false, 0, 0, 1024, 100},
    {"too small for the frame", 10, false, 30, false, 4, 20, -6, -2},
    {"nothing to show", 0, true, 0, true, 4, 20, -16, -32},
};

// descriptionPanelSize is given the window as 1024 x 768 and each case's border and title height.
TEST(DescriptionLayout, PanelSizeIsTheDescriptionsSizeLessTheFrame)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        StopDescription d;
        setSize(d, c.width, c.relativeW, c.height, c.relativeH);
        const qem::PanelSize size = qem::descriptionPanelSize(d, 1024, 768, c.border, c.titleHeight);
        EXPECT_EQ(size.width, c.expectedWidth);
        EXPECT_EQ(size.height, c.expectedHeight);
    }
}

// A NaN size in pixels yields 0 rather than a negative or undefined count.
TEST(DescriptionLayout, SizesThatNoPixelCountHoldsComeOutEmpty)
{
    StopDescription d;
    setSize(d, std::numeric_limits<float>::quiet_NaN(), false, std::numeric_limits<float>::quiet_NaN(),
            false);
    const qem::PanelSize size = qem::descriptionPanelSize(d, 1024, 768, 4, 20);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}

// However large a description asks to be, its frame (title bar above the panel, border around it) lies
// inside the window wherever it is aligned, as a whole page in a small view must.
TEST(DescriptionLayout, ThePanelsFrameStaysInsideTheWindowWhateverItsSize)
{
    // The frame sizes, each size asked for, every alignment from 0 to 8, and two window sizes are
    // tried in every combination. Each size asked for is far larger than any window: a million
    // pixels, or 1.5 of the window.
    struct Frame
    {
        int border, titleHeight;
    };
    for (const auto& [border, titleHeight] : {Frame{4, 20}, Frame{4, 30}, Frame{0, 0}, Frame{6, 18}})
        for (const auto& [width, relative] : {std::pair{1e6f, false}, std::pair{1.5f, true}})
            for (int alignment = 0; alignment <= 8; ++alignment)
                for (const auto& [windowWidth, windowHeight] : {std::pair{1024, 768}, std::pair{510, 640}}) {
                    SCOPED_TRACE("alignment " + std::to_string(alignment) + ", border " +
                                 std::to_string(border) + ", title " + std::to_string(titleHeight) +
                                 (relative ? ", relative" : ", in pixels") + ", window " +
                                 std::to_string(windowWidth) + " x " + std::to_string(windowHeight));
                    StopDescription d;
                    d.alignment = alignment;
                    setSize(d, width, relative, width, relative);
                    const qem::PanelSize size = qem::descriptionPanelSize(
                        d, float(windowWidth), float(windowHeight), border, titleHeight);
                    // A panel too large for the window is clamped to fit; it is never reduced to
                    // nothing.
                    ASSERT_GT(size.width, 0);
                    ASSERT_GT(size.height, 0);
                    // Its place comes from the alignment's position as placeNavi resolves it for
                    // this window and panel size. The frame then extends a border to either side
                    // and below, and a title bar above.
                    const qem::NaviPoint at =
                        qem::placeNavi(qem::descriptionPosition(alignment, border, titleHeight), windowWidth,
                                       windowHeight, size.width, size.height);
                    EXPECT_GE(at.x - border, 0);
                    EXPECT_GE(at.y - titleHeight, 0);
                    EXPECT_LE(at.x + size.width + border, windowWidth);
                    EXPECT_LE(at.y + size.height + border, windowHeight);
                    // It takes the room it may: at most a few borders short of the window's size.
                    EXPECT_GE(size.width, windowWidth - 4 * border);
                    // Height allows for two title bars as well as the four borders.
                    EXPECT_GE(size.height, windowHeight - 2 * titleHeight - 4 * border);
                }
}

// One alignment and the placement it should yield with border 4 and title 20. From the figures, 8
// is two borders, 24 is the title bar plus a border, and negative offsets count in from the right
// or bottom edge. Alignments outside 0 to 8, such as 9 and -1, fall back to TopLeft at 0, 0.
struct PlaceCase
{
    int alignment;
    RelativePosition relative;
    int left, top;
};

// Border 4 and a title bar 20 high: the frame keeps 4 pixels from every edge of the window.
const PlaceCase kPlaces[] = {
    {0, Left, 8, 4},   {1, TopLeft, 8, 24},      {2, TopCenter, 0, 24},    {3, TopRight, -8, 24},
    {4, Right, -8, 4}, {5, BottomRight, -8, -8}, {6, BottomCenter, 0, -8}, {7, BottomLeft, 8, -8},
    {8, Center, 0, 4}, {9, TopLeft, 0, 0},       {-1, TopLeft, 0, 0},
};

// Every alignment must give a relative position; none gives an absolute one.
TEST(DescriptionLayout, AlignmentPlacesThePanelInsideTheWindowsBorder)
{
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment));
        const NaviPosition position = qem::descriptionPosition(c.alignment, 4, 20);
        EXPECT_TRUE(position.usingRelative);
        EXPECT_EQ(position.relative, c.relative);
        EXPECT_EQ(position.left, c.left);
        EXPECT_EQ(position.top, c.top);
    }
}

// No panel exists before the first StopDescription. The first one made creates it, named
// "Display", hidden and not movable, and later descriptions reuse that same panel.
TEST_F(DescriptionPanelTest, TheFirstDescriptionMakesTheOneHiddenPanel)
{
    ASSERT_EQ(panel(), nullptr);
    StopDescription first;
    Navi* made = panel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "Display");
    EXPECT_FALSE(made->isVisible());
    EXPECT_FALSE(made->getMovable());
    StopDescription second;
    EXPECT_EQ(panel(), made);
}

// After destroyDescriptionDisplay, showing, updating and marking shown must all do nothing.
// descriptionShown stays false.
TEST_F(DescriptionPanelTest, WithoutAManagerThereIsNoPanelAndNothingFails)
{
    qem::destroyDescriptionDisplay();
    StopDescription d;
    d.setUrl("file:///nowhere.html");
    showDescription("Hall", "/exhibition", &d);
    showDescriptionDisplay(true);
    updateDescriptionDisplay();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(qem::runtime().description.descriptionShown);
}

// The constructor arguments here are alignment 5, width 50 as a percent, height 400 in pixels,
// opacity 0.75 and transparency. The width is 512 - 16 = 496 and the height is 400 - 12 - 20 =
// 368. Alignment 5 places the panel bottom right at -8, -8. It stays hidden until
// showDescriptionDisplay.
TEST_F(DescriptionPanelTest, ShowingADescriptionLaysThePanelOutForIt)
{
    StopDescription d(5, 50, true, 400, false, 0.75f, true);
    d.setUrl("about:blank");
    showDescription("Hall", "/exhibition", &d);

    int width = 0, height = 0;
    panel()->getExtents(width, height);
    EXPECT_EQ(width, 496);
    EXPECT_EQ(height, 400 - 12 - 20);
    EXPECT_EQ(panel()->getPosition().relative, BottomRight);
    EXPECT_EQ(panel()->getPosition().left, -8);
    EXPECT_EQ(panel()->getPosition().top, -8);
    EXPECT_FLOAT_EQ(panel()->getOpacity(), 0.75f);
    EXPECT_TRUE(panel()->getTransparent());
    EXPECT_FALSE(panel()->isVisible()) << "not marked shown yet";

    showDescriptionDisplay(false);
    EXPECT_TRUE(panel()->isVisible());
    // The panel's place in a 1024 x 768 window.
    EXPECT_EQ(panel()->getOverlay().x, 1024 - 8 - 496);
    EXPECT_EQ(panel()->getOverlay().y, 768 - 8 - 368);
}

// setLayout on the description being shown lays the panel out again at once. Its 50 percent
// becomes 0.5, and the size is 496 by 300 - 32 = 268, with alignment 1 at TopLeft. setLayout on
// another description leaves the panel's size as it was.
TEST_F(DescriptionPanelTest, EditingTheShownDescriptionLaysThePanelOutAgain)
{
    StopDescription d(8, 400, false, 240, false, 1.0f, false);
    d.setUrl("about:blank");
    showDescription("Hall", "/exhibition", &d);
    d.setLayout(true, false, 50, 300, 1, 1.0f, false);
    EXPECT_FLOAT_EQ(d.width, 0.5f);
    int width = 0, height = 0;
    panel()->getExtents(width, height);
    EXPECT_EQ(width, 496);
    EXPECT_EQ(height, 268);
    EXPECT_EQ(panel()->getPosition().relative, TopLeft);

    // Another description's change leaves the panel alone.
    StopDescription other;
    other.setLayout(false, false, 100, 100, 8, 1.0f, false);
    panel()->getExtents(width, height);
    EXPECT_EQ(width, 496);
}

// A new width of 10 would give 10 - 16 below zero, so the panel keeps its earlier 400 - 16 = 384
// by 240 - 32 = 208.
TEST_F(DescriptionPanelTest, ASizeTooSmallForTheFrameKeepsThePanelsSize)
{
    StopDescription d(1, 400, false, 240, false, 1.0f, false);
    d.setUrl("about:blank");
    showDescription("Hall", "/exhibition", &d);
    d.setLayout(false, false, 10, 240, 1, 1.0f, false);
    int width = 0, height = 0;
    panel()->getExtents(width, height);
    EXPECT_EQ(width, 384);
    EXPECT_EQ(height, 208);
}

// Both ways of telling of a resized window must redo a relative width from
// runtime().view.windowWidth. 50 percent of 800 is 400, less 16 gives 384. The 200 pixel height
// stays 200 - 32 = 168.
TEST_F(DescriptionPanelTest, ARelativeSizeFollowsTheWindow)
{
    // Told directly, and as the front ends tell of a resized window: through the view's new aspect ratio.
    const struct
    {
        const char* name;
        void (*resized)();
    } ways[] = {{"resizeDescriptionDisplay", &resizeDescriptionDisplay},
                {"updateAspectRatio", &updateAspectRatio}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        qem::runtime().view.windowWidth = 1024;
        StopDescription d(1, 50, true, 200, false, 1.0f, false);
        d.setUrl("about:blank");
        showDescription("Hall", "/exhibition", &d);
        qem::runtime().view.windowWidth = 800;
        way.resized();
        int width = 0, height = 0;
        panel()->getExtents(width, height);
        EXPECT_EQ(width, 400 - 16);
        EXPECT_EQ(height, 200 - 12 - 20);
    }
}

// A description with no page loads an empty HTML document, shrinks the panel to 1 x 1 at opacity 0
// and hides it. descriptionShown stays true all the same, so the panel reappears when a
// description with a page is shown.
TEST_F(DescriptionPanelTest, ADescriptionWithoutPageShowsAnEmptyHiddenPanelEvenWhileShown)
{
    StopDescription page(1, 50, true, 33, true, 1.0f, false);
    page.setUrl("about:blank");
    showDescription("Hall", "/exhibition", &page);
    showDescriptionDisplay(false);
    ASSERT_TRUE(panel()->isVisible());

    StopDescription none;
    showDescription("Garden", "/exhibition", &none);
    EXPECT_TRUE(qem::runtime().description.descriptionShown);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(documents.back(), "<html><head></head><body></body></html>");
    int width = 0, height = 0;
    panel()->getExtents(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_FLOAT_EQ(panel()->getOpacity(), 0.0f);

    // Showing again while marked shown does nothing; the page comes back with a description that has one.
    showDescriptionDisplay(true);
    EXPECT_FALSE(panel()->isVisible());
    showDescription("Hall", "/exhibition", &page);
    EXPECT_TRUE(panel()->isVisible());
}

// showDescriptionDisplay(true) sets both descriptionShown and open, and hideDescriptionDisplay
// clears descriptionShown. setNone on the shown description hides the panel without another show
// call.
TEST_F(DescriptionPanelTest, ShowAndHideMarkThePanel)
{
    StopDescription d;
    d.setUrl("about:blank");
    showDescription("Hall", "/exhibition", &d);
    showDescriptionDisplay(true);
    EXPECT_TRUE(qem::runtime().description.descriptionShown);
    EXPECT_TRUE(qem::runtime().description.open);
    EXPECT_TRUE(panel()->isVisible());
    hideDescriptionDisplay(true);
    EXPECT_FALSE(qem::runtime().description.descriptionShown);
    EXPECT_FALSE(panel()->isVisible());

    // Removing the shown page's description empties the panel at once.
    showDescriptionDisplay(false);
    d.setNone();
    EXPECT_FALSE(panel()->isVisible());
}

// Destroying the shown description clears runtime().description.current and hides the panel. The
// following frame must therefore not reach the destroyed object.
TEST_F(DescriptionPanelTest, DestroyingTheShownDescriptionLeavesNoneShown)
{
    auto d = std::make_unique<StopDescription>();
    d->setUrl("about:blank");
    showDescription("Hall", "/exhibition", d.get());
    showDescriptionDisplay(false);
    d.reset();
    EXPECT_EQ(qem::runtime().description.current, nullptr);
    EXPECT_FALSE(panel()->isVisible());
    frame(16); // no description to follow any more
}

} // namespace
