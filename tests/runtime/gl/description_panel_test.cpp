// The description panel drawn for real over the 3-D view: its page, its frame and its links.

#include "RuntimeGl.h"

#include "RecordingVisitListener.h"
#include "Cameras.h"
#include "DescriptionPanel.h"
#include "RuntimeState.h"
#include "StopDescription.h"
#include "TempDir.h"

#include <Overlay/OgreOverlayElement.h>
#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using qem::test::alike;
using qem::test::colourAt;

const Ogre::ColourValue kGreen(0, 1, 0), kRed(1, 0, 0);

// In the 320 x 240 window, a description of 200 x 150 pixels in the centre: with the frame's border of 4 and
// title bar of 24, the page is 184 x 114 at (68, 67), the frame (64, 43) to (256, 185).
constexpr int kPageLeft = 68, kPageTop = 67, kPageWidth = 184, kPageHeight = 114;

class DescriptionPanelGlTest : public qem::test::RuntimeGlTest
{
protected:
    void SetUp() override
    {
        RuntimeGlTest::SetUp();
        // A green wall behind everything the view shows.
        jumpToPose({2000, 0, 0}, Ogre::Quaternion::IDENTITY);
        addBox({2000, 0, -20}, {100, 100, 1}, kGreen);
        qem::runtime().description.linkListener = &listener;
        description = std::make_unique<StopDescription>(8, 200, false, 150, false, 1.0f, false);
    }
    void TearDown() override
    {
        if (!sm)
            return RuntimeGlTest::TearDown();
        hideDescriptionDisplay(false);
        showDescription("", "", nullptr);
        description.reset();
        qem::runtime().description.linkListener = nullptr;
        RuntimeGlTest::TearDown();
    }

    /// Shows a page of the given body in the panel.
    void showPage(const std::string& body)
    {
        ASSERT_TRUE(qem::test::writeFile(folder / "page.html",
                                         "<html><body bgcolor=\"#ff0000\">" + body + "</body></html>"));
        description->setFile(folder.path().string(), "page.html");
        showDescription("Hall", folder.path().string(), description.get());
        showDescriptionDisplay(false);
        frame();
    }

    /// A frame of the front end's loop: the panel's update, then the window drawn and read back.
    Ogre::Image frame()
    {
        updateDescriptionDisplay();
        return grabWindow();
    }

    /// Lets a fade of the panel run to its end.
    Ogre::Image afterFade()
    {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(qem::kDescriptionFadeMs + 50));
        frame();
        return frame();
    }

    static Ogre::ColourValue at(const Ogre::Image& image, int x, int y)
    {
        return image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
    }

    /// A toolkit mouse event at a pixel of the view, as the editor's 3-D view passes it on.
    static bool mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        return routeDescriptionMouseWx(event);
    }

    qem::test::TempDir folder;
    qem::test::RecordingVisitListener listener;
    std::unique_ptr<StopDescription> description;
};

TEST_F(DescriptionPanelGlTest, ShowsThePageInItsFrameOverTheView)
{
    const Ogre::Image before = frame();
    ASSERT_TRUE(alike(at(before, 160, 124), kGreen));

    showPage("");
    const Ogre::Image shown = frame();
    EXPECT_TRUE(alike(at(shown, kPageLeft + 5, kPageTop + kPageHeight - 5), kRed));
    EXPECT_TRUE(alike(at(shown, kPageLeft + kPageWidth - 5, kPageTop + 5), kRed));
    // The frame: its title bar above the page and its border beside it, neither the page nor the view.
    for (const auto& [x, y] : {std::pair{160, 45}, std::pair{65, 124}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_FALSE(alike(at(shown, x, y), kGreen, 0.2f));
        EXPECT_FALSE(alike(at(shown, x, y), kRed, 0.2f));
    }
    // Both are opaque, in the frame's own dark tone: nothing of the view mixes into them (the edges of a door
    // behind the title bar would draw a second bar into it).
    for (const auto& [x, y] : {std::pair{200, 45}, std::pair{65, 124}, std::pair{160, 183}})
        EXPECT_TRUE(alike(at(shown, x, y), Ogre::ColourValue(0.05f, 0.07f, 0.12f), 0.02f)) << x << ", " << y;
    EXPECT_TRUE(alike(at(shown, 20, 20), kGreen)) << "outside the frame the view shows";

    // Hidden with a fade, it is gone once the fade has run.
    hideDescriptionDisplay(true);
    const Ogre::Image hidden = afterFade();
    EXPECT_TRUE(alike(at(hidden, 160, 124), kGreen));
    EXPECT_TRUE(alike(at(hidden, 160, 45), kGreen));
}

/// The relative luminance of a colour of the window (sRGB), as contrast ratios are reckoned.
double luminance(const Ogre::ColourValue& colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// A page whose background is transparent keeps its dark text readable over the frame's dark fill, whatever
// the view shows behind it: the text stands against the page's background with the contrast of text that
// reads (4.5 to 1), while the view still shows through the page. An opaque page needs no veil.
TEST_F(DescriptionPanelGlTest, TheTextOfATransparentPageStaysReadable)
{
    ASSERT_TRUE(qem::test::writeFile(folder / "page.html",
                                     "<html><body><font size=\"7\">WWW MMM<br>HHH NNN</font></body></html>"));
    const Ogre::ColourValue kBlack(0.02f, 0.02f, 0.02f), kWhite(1, 1, 1);
    std::vector<double> backgrounds;
    float nearer = -15.0f;
    for (const Ogre::ColourValue& wall : {kGreen, kBlack, kWhite}) {
        SCOPED_TRACE(Ogre::StringConverter::toString(wall));
        addBox({2000, 0, nearer += 2.0f}, {100, 100, 1}, wall); // in front of the walls before it
        description = std::make_unique<StopDescription>(8, 200, false, 150, false, 1.0f, true);
        description->setFile(folder.path().string(), "page.html");
        showDescription("Hall", folder.path().string(), description.get());
        showDescriptionDisplay(false);
        const Ogre::Image shown = afterFade();
        EXPECT_TRUE(alike(at(shown, 20, 20), wall)) << "the wall fills the view";

        std::vector<double> page;
        for (int y = kPageTop + 2; y < kPageTop + kPageHeight - 2; ++y)
            for (int x = kPageLeft + 2; x < kPageLeft + kPageWidth - 2; ++x)
                page.push_back(luminance(at(shown, x, y)));
        std::sort(page.begin(), page.end());
        const double text = page.front();
        const double background = page[page.size() / 2]; // most of the page is its background
        EXPECT_GE((background + 0.05) / (text + 0.05), 4.5)
            << "text " << text << ", background " << background;
        backgrounds.push_back(background);
        hideDescriptionDisplay(false);
    }
    EXPECT_GT(backgrounds[2], backgrounds[1] + 0.02) << "the white wall shows through more than the black";

    description = std::make_unique<StopDescription>(8, 200, false, 150, false, 1.0f, false);
    description->setFile(folder.path().string(), "page.html");
    showDescription("Hall", folder.path().string(), description.get());
    showDescriptionDisplay(false);
    frame();
    ASSERT_NE(qem::runtime().description.veil, nullptr);
    EXPECT_FALSE(qem::runtime().description.veil->isVisible());
}

TEST_F(DescriptionPanelGlTest, AClickOnALinkReachesTheListener)
{
    showPage("<font size=\"7\"><a href=\"javascript:Client.linkSelected('Hall','0')\">GO GO GO GO</a><br>"
             "<a href=\"javascript:Client.linkSelected('link','8#Main')\">RUN RUN RUN</a></font>");
    // The first line of the page: well inside the first link.
    EXPECT_TRUE(mouse(wxEVT_MOTION, kPageLeft + 30, kPageTop + 20));
    EXPECT_TRUE(mouse(wxEVT_LEFT_DOWN, kPageLeft + 30, kPageTop + 20));
    EXPECT_TRUE(mouse(wxEVT_LEFT_UP, kPageLeft + 30, kPageTop + 20));
    EXPECT_TRUE(listener.calls.empty());
    frame();
    EXPECT_EQ(listener.calls, std::vector<std::string>({"linkSelected Hall"}));

    // Beside the panel the view keeps the mouse.
    EXPECT_FALSE(mouse(wxEVT_LEFT_DOWN, 20, 20));
    EXPECT_FALSE(mouse(wxEVT_LEFT_UP, 20, 20));
}

TEST_F(DescriptionPanelGlTest, TheMinimiseButtonFoldsThePageAwayAndMaximiseBringsItBack)
{
    showPage("");
    const qem::DescriptionPanelState& state = qem::runtime().description;
    ASSERT_TRUE(state.open);
    // The minimise button at the title bar's right end.
    EXPECT_TRUE(mouse(wxEVT_LEFT_DOWN, 243, 55));
    EXPECT_FALSE(state.open);
    Ogre::Image folded = afterFade();
    EXPECT_TRUE(alike(at(folded, 160, 124), kGreen)) << "the page is gone";
    EXPECT_FALSE(alike(at(folded, 160, 45), kGreen, 0.2f)) << "the title bar stays";
    EXPECT_NEAR(state.frame->getHeight(), state.titleHeight, 0.5);
    EXPECT_TRUE(state.buttonMaximize->isVisible());

    EXPECT_TRUE(mouse(wxEVT_LEFT_DOWN, 243, 55));
    EXPECT_TRUE(state.open);
    const Ogre::Image open = afterFade();
    EXPECT_TRUE(alike(at(open, kPageLeft + 5, kPageTop + kPageHeight - 5), kRed));
}

} // namespace
