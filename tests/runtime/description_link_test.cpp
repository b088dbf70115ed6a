// The links of description pages reach the front end's listener; the mouse reaches the panel only over it.

#include "DescriptionStandIn.h"
#include "StopDescription.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using qem::test::DescriptionPanelTest;
using qem::test::RecordingVisitListener;
using Calls = std::vector<std::string>;

// One table row: the texts a description link passes, in order, and the calls the recording
// listener should hold afterwards. An empty `expected` means the link reaches no call at all.
struct LinkCase
{
    const char* name;
    std::vector<std::string> arguments;
    Calls expected;
};

// These rows pin down how routing chooses. A first text of "open" always opens its second text,
// even when that text is "0". Otherwise a second text of "0" selects the first text as a link, and
// any other pair runs the second text as an action. Texts after the second are ignored, and fewer
// than two texts make no call.
const LinkCase kLinks[] = {
    {"an address opens", {"open", "http://example.org/"}, {"openUrl http://example.org/"}},
    {"a name and 0 select a link", {"x", "0"}, {"linkSelected x"}},
    {"anything else runs the action", {"link", "8#Main"}, {"runAction 8#Main"}},
    {"an address wins over 0", {"open", "0"}, {"openUrl 0"}},
    {"names keep their letters", {"Citt\xC3\xA0", "0"}, {"linkSelected Citt\xC3\xA0"}},
    {"more texts than two: the first two count", {"y", "0", "extra"}, {"linkSelected y"}},
    {"one text is no link", {"open"}, {}},
    {"no text is no link", {}, {}},
};

TEST(DescriptionLink, EachFormReachesItsCall)
{
    for (const LinkCase& c : kLinks) {
        // All rows share one loop, so the trace names the failing row.
        SCOPED_TRACE(c.name);
        // Each row gets a fresh listener so that calls from an earlier row cannot show up in a
        // later row's list.
        RecordingVisitListener listener;
        qem::routeDescriptionLink(&listener, c.arguments);
        EXPECT_EQ(listener.calls, c.expected);
    }
    // With a null listener the call must simply return, since there is nothing to record.
    qem::routeDescriptionLink(nullptr, {"open", "http://example.org/"}); // no listener: nothing
}

// The fixture owns the description. It is made after the base set-up and reset before the base
// tear-down, in reverse order, so it is gone before the base fixture's panel state is torn down.
class DescriptionLinkTest : public DescriptionPanelTest
{
protected:
    void SetUp() override
    {
        DescriptionPanelTest::SetUp();
        description = std::make_unique<StopDescription>();
    }
    void TearDown() override
    {
        description.reset();
        DescriptionPanelTest::TearDown();
    }

    /// Shows a chosen page holding one link to `href`, laid out at the top left of the window.
    void showPageWithLink(const std::string& href)
    {
        // The `href` is pasted into the anchor unescaped, and the link test checks that this exact
        // text is what the panel received.
        ASSERT_TRUE(qem::test::writeFile(folder / "page.html", "<a href=\"" + href + "\">go</a>"));
        // The arguments are relativeW, relativeH, width, height, alignment, opacity and
        // transparent. With both flags false the panel is a fixed 400 by 300 pixels, fully opaque
        // and not transparent.
        description->setLayout(false, false, 400, 300, 1, 1.0f, false);
        // Points the description at `page.html` inside the temporary folder, which the panel loads
        // as a file address.
        description->setFile(folder.path().string(), "page.html");
        showDescription("Hall", folder.path().string(), description.get());
        // Shown without a fade, so the panel takes the mouse at once.
        showDescriptionDisplay(false);
    }

    bool press(int x, int y)
    {
        qem::DescriptionMouse mouse;
        // Only the press flag is set; every other field keeps the default of `DescriptionMouse`.
        mouse.x = x, mouse.y = y, mouse.leftPress = true;
        // The result tells whether the panel took the event; false leaves the event to the view.
        return qem::routeDescriptionMouse(mouse);
    }
    bool release(int x, int y)
    {
        qem::DescriptionMouse mouse;
        mouse.x = x, mouse.y = y, mouse.leftRelease = true;
        return qem::routeDescriptionMouse(mouse);
    }

    qem::test::TempDir folder;
    std::unique_ptr<StopDescription> description;
};

TEST_F(DescriptionLinkTest, AClickOnALinkReachesTheListenerInTheNextFrame)
{
    showPageWithLink("javascript:Client.linkSelected('link','8#Main')");
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back(), "<a href=\"javascript:Client.linkSelected('link','8#Main')\">go</a>");
    // The panel lies 8 pixels from the left and 24 from the top of the window.
    EXPECT_TRUE(press(20, 40));
    // Releasing at the press point completes the click. The point (20, 40) lies 12 pixels right of
    // and 16 below the panel's corner, well inside 400 by 300.
    EXPECT_TRUE(release(20, 40));
    // The click only hands the link on; the listener is called later, in the frame step.
    EXPECT_TRUE(listener.calls.empty()) << "links run in the frame step";
    frame(16);
    EXPECT_EQ(listener.calls, Calls({"runAction 8#Main"}));
}

TEST_F(DescriptionLinkTest, AnAddressLinkOpensInTheFrontEnd)
{
    showPageWithLink("http://example.org/more.html");
    press(20, 40);
    release(20, 40);
    frame(16);
    EXPECT_EQ(listener.calls, Calls({"openUrl http://example.org/more.html"}));
}

TEST_F(DescriptionLinkTest, TheMouseBesideOrWithoutAShownPanelIsNotTaken)
{
    showPageWithLink("javascript:Client.linkSelected('x','0')");
    // (700, 600) is past the panel's right edge at 408 and its bottom at 324, so the view keeps
    // the event.
    EXPECT_FALSE(press(700, 600)) << "beside the panel";
    EXPECT_FALSE(release(700, 600));

    // Hiding without a fade takes the panel away at once, so even a point inside its old area is
    // not taken.
    hideDescriptionDisplay(false);
    EXPECT_FALSE(press(20, 40)) << "the panel is hidden";
    EXPECT_FALSE(release(20, 40));
    frame(16);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(DescriptionLinkTest, WithoutALinkListenerALinkDoesNothing)
{
    // The fixture's listener is no longer the runtime's link listener, so it must still be empty
    // after the frame.
    qem::runtime().description.linkListener = nullptr;
    showPageWithLink("javascript:Client.linkSelected('x','0')");
    press(20, 40);
    release(20, 40);
    frame(16);
    EXPECT_TRUE(listener.calls.empty());
}

} // namespace
