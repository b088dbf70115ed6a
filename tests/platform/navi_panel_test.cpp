/*
 * Drives NaviManager and its Navi panels against a fake backend that writes into one shared
 * Record: every document given to the page view, every layout width and drawing, and each
 * geometry, opacity, visibility and upload that reaches the surface. The fake page view lays a
 * page out in a fixed, predictable way, so a test knows where links and anchors lie and can click
 * them by coordinates. The fixture owns the viewport size and the clock that the manager reads, so
 * a test moves time or resizes the viewport by changing plain fields. Input is injected into the
 * manager, and bound callbacks and redraws are checked after Update, so most tests inject input
 * and then call Update.
 */
#include "NaviLink.h"
#include "NaviManager.h"
#include "NaviText.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the fake backend saw: the documents given to the page view, the drawings and what reached the surface.
struct Record
{
    // Every HTML string passed to setDocument, in order; tests compare its size before and after
    // to tell whether a page was read again.
    std::vector<std::string> documents;
    // The folder passed with each document, kept parallel to documents.
    std::vector<std::string> folders;
    // Each width given to layout, which shows whether room was left for a scroll bar.
    std::vector<int> layoutWidths;
    int renders = 0;
    // Scroll offset of the latest render; -1 until the first one.
    int lastScroll = -1;
    bool lastTransparent = false;
    int uploads = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // -1 until the manager first sets an opacity.
    float alpha = -1.0f;
    bool visible = false;
};

// Lays a document out as rows 20 pixels high and 100 wide: one row for every href="..." and name="..." in the
// order they come, or as many rows as a "<!--rows:N-->" asks for.
class FakePageView : public qem::NaviPageView
{
public:
    explicit FakePageView(Record& record) : mRecord(record) {}

    // Each document replaces the rows of the one before, so a page read again starts from nothing.
    void setDocument(const std::string& html, const std::string& folder) override
    {
        mRecord.documents.push_back(html);
        mRecord.folders.push_back(folder);
        mRows.clear();
        // Tests every position against both prefixes; a row is a link when it came from href and
        // an anchor when it came from name.
        for (std::size_t at = 0; at < html.size(); ++at) {
            for (const char* attribute : {"href=\"", "name=\""}) {
                const std::string key = attribute;
                if (html.compare(at, key.size(), key) == 0) {
                    // The value runs from after the prefix up to the next double quote.
                    const std::size_t end = html.find('"', at + key.size());
                    mRows.push_back({key[0] == 'h', html.substr(at + key.size(), end - at - key.size())});
                }
            }
        }
        // The marker is 9 characters long, so stoi reads the digits after it: "<!--rows:30-->"
        // gives 30 rows, 600 pixels. It changes only the height; anchors and links keep the rows
        // their attributes gave them.
        const std::size_t rows = html.find("<!--rows:");
        mHeight = rows == std::string::npos ? 20 * static_cast<int>(mRows.size())
                                            : 20 * std::stoi(html.substr(rows + 9));
    }
    // The height does not depend on the width here; the width is only recorded.
    int layout(int width) override
    {
        mRecord.layoutWidths.push_back(width);
        return mHeight;
    }
    // Returns 20 times the index of the first anchor row with that name, or -1 when none matches;
    // link rows with the same text are passed over.
    int anchorTop(const std::string& name) override
    {
        for (std::size_t i = 0; i < mRows.size(); ++i)
            if (!mRows[i].isLink && mRows[i].text == name)
                return 20 * static_cast<int>(i);
        return -1;
    }
    // Links span x 0 to 99 and 20 pixels of height per row: (10, 30) is row 1. Anything outside,
    // or on an anchor row, gives an empty string.
    std::string linkAt(int x, int y) override
    {
        const int row = y / 20;
        if (x < 0 || x >= 100 || y < 0 || row >= static_cast<int>(mRows.size()) || !mRows[row].isLink)
            return {};
        return mRows[row].text;
    }
    // One area per link row, in page coordinates before any scrolling.
    std::vector<qem::NaviLinkArea> linkAreas() override
    {
        std::vector<qem::NaviLinkArea> areas;
        for (std::size_t i = 0; i < mRows.size(); ++i)
            if (mRows[i].isLink)
                areas.push_back({mRows[i].text, 0, 20 * static_cast<int>(i), 100, 20});
        return areas;
    }
    void render(int width, int height, int scrollY, bool transparent,
                std::vector<std::uint8_t>& rgba) override
    {
        ++mRecord.renders;
        mRecord.lastScroll = scrollY;
        mRecord.lastTransparent = transparent;
        // Sets every byte to 255, in the width * height * 4 size that FakeSurface::upload checks.
        rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    }

private:
    struct Row
    {
        bool isLink;
        std::string text;
    };
    Record& mRecord;
    std::vector<Row> mRows;
    int mHeight = 0;
};

class FakeSurface : public qem::NaviSurface
{
public:
    explicit FakeSurface(Record& record) : mRecord(record) {}

    void setGeometry(int x, int y, int width, int height) override
    {
        mRecord.x = x, mRecord.y = y, mRecord.width = width, mRecord.height = height;
    }
    void setAlpha(float alpha) override { mRecord.alpha = alpha; }
    void setVisible(bool visible) override { mRecord.visible = visible; }
    // Fails when a drawing does not match the last geometry, so a buffer drawn for an old panel
    // size shows up here.
    void upload(const std::vector<std::uint8_t>& rgba, int width, int height) override
    {
        EXPECT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(width, mRecord.width);
        EXPECT_EQ(height, mRecord.height);
        ++mRecord.uploads;
    }
    Ogre::Overlay* overlay() override { return nullptr; }

private:
    Record& mRecord;
};

class FakeBackend : public qem::NaviBackend
{
public:
    // Holds references to the fixture's viewport fields, so a change to them is seen the next time
    // the manager asks for the size.
    FakeBackend(Record& record, int& viewportWidth, int& viewportHeight)
        : mRecord(record), mWidth(viewportWidth), mHeight(viewportHeight)
    {
    }
    // Every view and surface writes into the same Record, so with several panels the record mixes
    // what all of them did.
    std::unique_ptr<qem::NaviPageView> createPageView() override
    {
        return std::make_unique<FakePageView>(mRecord);
    }
    std::unique_ptr<qem::NaviSurface> createSurface(const std::string&, unsigned char) override
    {
        return std::make_unique<FakeSurface>(mRecord);
    }
    void viewportSize(Ogre::Viewport*, int& width, int& height) override
    {
        width = mWidth;
        height = mHeight;
    }

private:
    Record& mRecord;
    int& mWidth;
    int& mHeight;
};

using Args = std::vector<std::string>;

class NaviPanelTest : public ::testing::Test
{
protected:
    // The clock lambda returns the fixture's now, so a test moves time by adding to it.
    NaviPanelTest()
        : manager(std::make_unique<FakeBackend>(record, viewportWidth, viewportHeight),
                  [this] { return now; })
    {
    }

    // A 200 x 100 panel at the top left, shown.
    Navi* makePanel()
    {
        // The name "Display" is what later tests look the panel up by.
        Navi* navi = manager.createNavi("Display", 200, 100, NaviPosition(TopLeft));
        navi->show();
        return navi;
    }

    // Records every call of the callback bound as `name`.
    void listen(Navi* navi, const std::string& name)
    {
        // The callback puts the bound name in front of the arguments, so each entry of calls reads
        // {name, argument...}.
        navi->bind(name, [this, name](Navi*, const Args& arguments) {
            calls.push_back(arguments);
            calls.back().insert(calls.back().begin(), name);
        });
    }

    // Moves first so the press lands at (x, y); button 0 is the left button, as the first test
    // shows.
    void click(int x, int y)
    {
        manager.injectMouseMove(x, y);
        manager.injectMouseDown(0);
        manager.injectMouseUp(0);
    }

    static std::string page(const std::string& file)
    {
        return (qem::test::fixturesDir() / "platform" / "pages" / file).string();
    }

    // These members are declared before manager because its constructor takes references to
    // record, the viewport size and now; they must be built first.
    Record record;
    int viewportWidth = 800, viewportHeight = 600;
    std::uint64_t now = 1000;
    NaviManager manager;
    std::vector<Args> calls;
};

TEST_F(NaviPanelTest, AClickOnAScriptLinkCallsTheBoundCallbackInsideUpdate)
{
    Navi* navi = makePanel();
    listen(navi, "linkSelected");
    // The links lie in rows 0, 1 and 2, so clicks at y 10, 30 and 50 hit them. The arguments
    // arrive split and unquoted, the UTF-8 bytes unchanged and '#' kept as part of an argument.
    navi->loadHTML("<a href=\"javascript:Client.linkSelected('Citt\xC3\xA0','8#Main')\">x</a>"
                   "<a href=\"javascript:Client.other('a')\">y</a>"
                   "<a href=\"javascript:Client.linkSelected('broken)\">z</a>");
    manager.Update();

    click(10, 10);
    EXPECT_TRUE(calls.empty()) << "callbacks run in Update, not inside the mouse injection";
    manager.Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Args({"linkSelected", "Citt\xC3\xA0", "8#Main"}));

    click(10, 30); // a function nobody bound
    click(10, 50); // malformed
    manager.Update();
    EXPECT_EQ(calls.size(), 1u);

    // Only a left press and release on the same link click it.
    manager.injectMouseMove(10, 10);
    // A right-button press and release (button 1) does nothing; then a left press on the first
    // link released over the second is no click either.
    manager.injectMouseDown(1);
    manager.injectMouseUp(1);
    manager.injectMouseDown(0);
    manager.injectMouseMove(10, 30);
    manager.injectMouseUp(0);
    manager.Update();
    EXPECT_EQ(calls.size(), 1u);

    // Unbound, the link does nothing.
    navi->bind("linkSelected", {});
    click(10, 10);
    manager.Update();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(record.documents.size(), 2u) << "no link here opens a page";
}

// The page came from loadHTML, so its address is empty, and handing the link on does not change
// it.
TEST_F(NaviPanelTest, ANetworkLinkIsHandedToTheProgramAsAnOpenCallAndNeverFetched)
{
    Navi* navi = makePanel();
    navi->loadHTML("<a href=\"http://example.org/?q=1\">web</a>");
    click(10, 10);
    manager.Update(); // nobody bound: nothing happens
    EXPECT_EQ(record.documents.size(), 2u);

    listen(navi, "linkSelected");
    click(10, 10);
    manager.Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Args({"linkSelected", "open", "http://example.org/?q=1"}));
    EXPECT_EQ(record.documents.size(), 2u);
    EXPECT_EQ(navi->getCurrentURL(), "");
}

TEST_F(NaviPanelTest, OrdinaryLinksOpenPagesWithHistory)
{
    Navi* navi = makePanel();
    // Nothing came before, so back fails.
    EXPECT_FALSE(navi->back());
    const std::string nav = qem::fileAddressOf(page("sub/nav.html"));
    const std::string colours = qem::fileAddressOf(page("colours.html"));

    navi->loadURL(page("sub/nav.html"));
    EXPECT_EQ(navi->getCurrentURL(), nav);
    // The view is given the page's own folder, sub, from which "../colours.html" leads up into
    // pages.
    EXPECT_EQ(record.folders.back(), page("sub"));
    click(10, 10); // href="../colours.html"
    manager.Update();
    EXPECT_EQ(navi->getCurrentURL(), colours);
    // Finding the colours page's text in the last document shows the link was read and loaded from
    // disk.
    EXPECT_NE(record.documents.back().find("#00ff00"), std::string::npos);
    EXPECT_FALSE(navi->forward());

    EXPECT_TRUE(navi->back());
    EXPECT_EQ(navi->getCurrentURL(), nav);
    // Going back hands the view nav.html's document again.
    EXPECT_NE(record.documents.back().find("../colours.html"), std::string::npos);
    EXPECT_FALSE(navi->back());
    EXPECT_TRUE(navi->forward());
    EXPECT_EQ(navi->getCurrentURL(), colours);

    // A link is followed from the page it was clicked on, even when another page came before the update.
    navi->back();
    click(10, 10);
    navi->loadHTML("<p>another page</p>");
    manager.Update();
    EXPECT_EQ(navi->getCurrentURL(), colours);

    // Opening a page after going back drops the pages ahead: nav, text, colours becomes nav, text, new text.
    EXPECT_TRUE(navi->back());
    // A page from loadHTML has an empty address.
    EXPECT_EQ(navi->getCurrentURL(), "");
    navi->loadHTML("<p>text</p>");
    EXPECT_FALSE(navi->forward());
    EXPECT_TRUE(navi->back());
    EXPECT_TRUE(navi->back());
    EXPECT_EQ(navi->getCurrentURL(), nav);
    EXPECT_FALSE(navi->back());
}

TEST_F(NaviPanelTest, AFragmentLinkScrollsAndBackScrollsReturns)
{
    Navi* navi = makePanel();
    // The link is row 0, anchor x row 1 and anchor end row 2, so end sits at 40; the marker makes
    // the page 600 high.
    navi->loadHTML("<a href=\"#end\">down</a><!--rows:30--><a name=\"x\"></a><a name=\"end\"></a>");
    manager.Update();
    EXPECT_EQ(record.lastScroll, 0);
    const std::size_t documents = record.documents.size();

    click(10, 10);
    manager.Update();
    EXPECT_EQ(record.lastScroll, 40) << "the anchor's row";
    EXPECT_EQ(record.documents.size(), documents) << "the page is not read again";

    // Back and forward within one page restore the scroll offset without reading the page again.
    navi->back();
    manager.Update();
    EXPECT_EQ(record.lastScroll, 0);
    navi->forward();
    manager.Update();
    EXPECT_EQ(record.lastScroll, 40);

    // The wheel scrolls within the page: 48 pixels a notch, never past either end (600 - 100 = 500).
    manager.injectMouseMove(50, 50);
    // -120 is one notch down: 40 + 48 = 88.
    EXPECT_TRUE(manager.injectMouseWheel(-120));
    manager.Update();
    EXPECT_EQ(record.lastScroll, 88);
    // Clamped at 600 - 100 = 500.
    manager.injectMouseWheel(-120 * 100);
    manager.Update();
    EXPECT_EQ(record.lastScroll, 500);
    manager.injectMouseWheel(120 * 100);
    manager.Update();
    EXPECT_EQ(record.lastScroll, 0);
}

TEST_F(NaviPanelTest, PagesThatCannotBeShownGiveAPageThatSaysWhy)
{
    Navi* navi = makePanel();
    const struct
    {
        const char* name;
        std::string url;
        const char* says;
        std::string address;
    } cases[] = {
        {"MissingFile", page("missing <b>.html"), "Page not found",
         qem::fileAddressOf(page("missing <b>.html"))},
        {"Folder", page("sub"), "Page not found", qem::fileAddressOf(page("sub"))},
        {"Network", "https://example.org/x", "Network address", "https://example.org/x"},
        {"OtherScheme", "ftp://example.org/x", "cannot show the address", "ftp://example.org/x"},
        {"RelativePath", "Stops/Hall/description.html", "cannot show the address",
         "Stops/Hall/description.html"},
        // Addresses from a document written in Latin-1.
        {"NetworkInLatin1", "https://example.org/caff\xE8", "Network address",
         "https://example.org/caff\xE8"},
        {"OtherSchemeInLatin1", "ftp://example.org/caff\xE8", "cannot show the address",
         "ftp://example.org/caff\xE8"},
        {"MissingFileInLatin1", page("caff\xE8.html"), "Page not found",
         qem::fileAddressOf(page("caff\xEF\xBF\xBD.html"))},
    };
    // Each case is loaded and updated, then checked for its address, its message, escaping and
    // valid UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navi->loadURL(c.url);
        manager.Update();
        EXPECT_EQ(navi->getCurrentURL(), c.address);
        EXPECT_NE(record.documents.back().find(c.says), std::string::npos) << record.documents.back();
        // The missing-file address contains "<b>", so finding it raw would mean it went into the
        // page unescaped.
        EXPECT_EQ(record.documents.back().find("<b>.html"), std::string::npos) << "the address is escaped";
        EXPECT_TRUE(qem::isValidUtf8(record.documents.back())) << "the view reads the page as UTF-8";
    }
    // The network page links to the address, so that a click hands it to the program.
    navi->loadURL("https://example.org/x");
    listen(navi, "linkSelected");
    click(10, 10);
    manager.Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Args({"linkSelected", "open", "https://example.org/x"}));

    navi->loadURL("javascript:Client.linkSelected('a','b')");
    manager.Update();
    EXPECT_EQ(calls.size(), 1u) << "loading a script address runs nothing";
    EXPECT_EQ(navi->getCurrentURL(), "https://example.org/x");
    // An empty address becomes about:blank, with no Update needed.
    navi->loadURL("");
    EXPECT_EQ(navi->getCurrentURL(), "about:blank");
}

// With an 800 x 600 viewport and a 200 x 100 panel, centring gives x = (800 - 200) / 2 = 300 and y
// = (600 - 100) / 2 = 250, the right edge gives x = 600 and the bottom y = 500. Offsets are added,
// so BottomRight with -8, -8 gives 592, 492; with the relative value 9, which no enumerator in the
// table uses, the offsets are the place itself.
TEST(NaviPosition, PlacesThePanelRelativeToTheViewport)
{
    const struct
    {
        NaviPosition position;
        int x, y;
    } cases[] = {
        {NaviPosition(Left), 0, 250},           {NaviPosition(TopLeft), 0, 0},
        {NaviPosition(TopCenter), 300, 0},      {NaviPosition(TopRight), 600, 0},
        {NaviPosition(Right), 600, 250},        {NaviPosition(BottomRight), 600, 500},
        {NaviPosition(BottomCenter), 300, 500}, {NaviPosition(BottomLeft), 0, 500},
        {NaviPosition(Center), 300, 250},       {NaviPosition(BottomRight, -8, -8), 592, 492},
        {NaviPosition(TopLeft, 8, 20), 8, 20},  {NaviPosition(static_cast<RelativePosition>(9), 5, 6), 5, 6},
        {NaviPosition(40, 30), 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "relative " << c.position.relative << " offsets "
                                        << c.position.left << "," << c.position.top);
        const qem::NaviPoint point = qem::placeNavi(c.position, 800, 600, 200, 100);
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
    // Odd space and a panel larger than the viewport: centring rounds towards the top left.
    EXPECT_EQ(qem::placeNavi(NaviPosition(Center), 801, 601, 200, 100).x, 300);
    EXPECT_EQ(qem::placeNavi(NaviPosition(Center), 100, 100, 203, 103).x, -52);
}

TEST_F(NaviPanelTest, ThePanelFollowsItsPlaceWhenItOrTheViewportChanges)
{
    Navi* navi = makePanel();
    // 800 - 200 - 8 = 592 and 600 - 100 - 8 = 492, read straight after setPosition.
    navi->setPosition(NaviPosition(BottomRight, -8, -8));
    NaviOverlay overlay = navi->getOverlay();
    EXPECT_EQ(overlay.x, 592);
    EXPECT_EQ(overlay.y, 492);
    EXPECT_EQ(overlay.width, 200);

    // A zero height is refused, and the old size stays whole.
    navi->resize(300, 0); // refused
    int width, height;
    navi->getExtents(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    // 800 - 300 - 8 = 492 and 600 - 200 - 8 = 392; the new place shows without an Update.
    navi->resize(300, 200);
    overlay = navi->getOverlay();
    EXPECT_EQ(overlay.x, 492);
    EXPECT_EQ(overlay.y, 392);

    // The viewport size is asked for in Update: 1024 - 300 - 8 = 716 and 768 - 200 - 8 = 560.
    viewportWidth = 1024, viewportHeight = 768;
    manager.Update();
    overlay = navi->getOverlay();
    EXPECT_EQ(overlay.x, 716);
    EXPECT_EQ(overlay.y, 560);
    EXPECT_EQ(record.x, 716) << "the surface follows in the update";
    EXPECT_EQ(record.width, 300);
}

TEST_F(NaviPanelTest, AFadeChangesOnlyTheOpacityAndTakesItsTime)
{
    // Created without makePanel, so the panel starts hidden.
    Navi* navi = manager.createNavi("Display", 200, 100, NaviPosition(Center));
    navi->setOpacity(0.8f);
    navi->loadHTML("<p>page</p>");
    manager.Update();
    EXPECT_EQ(record.renders, 0) << "a hidden page is not drawn";
    EXPECT_FALSE(record.visible);

    navi->show(true, 300);
    EXPECT_TRUE(navi->isVisible());
    manager.Update();
    EXPECT_EQ(record.renders, 0) << "a page fading in is drawn once something of it shows";
    EXPECT_FALSE(record.visible);
    // No time has gone by yet, so the fade stands at 0 and the surface stays hidden.
    EXPECT_FLOAT_EQ(record.alpha, 0.0f);
    const struct
    {
        int ms;
        float alpha;
    } fadeIn[] = {{100, 0.8f / 3}, {50, 0.4f}, {150, 0.8f}, {100, 0.8f}};
    for (const auto& step : fadeIn) {
        now += step.ms;
        manager.Update();
        EXPECT_NEAR(record.alpha, step.alpha, 1e-6);
        EXPECT_TRUE(record.visible);
    }
    EXPECT_EQ(record.renders, 1) << "the fade never draws the page again";
    EXPECT_EQ(record.uploads, 1);

    navi->hide(true, 300);
    EXPECT_FALSE(navi->isVisible());
    // Fading out from 0.8 over 300 ms, 150 ms in, gives 0.4.
    now += 150;
    manager.Update();
    EXPECT_NEAR(record.alpha, 0.4f, 1e-6);
    EXPECT_TRUE(record.visible) << "still fading out";
    // The fade keeps its rate of 0.8 per 300 ms from where it stands, so from 0.4 it is back at
    // 0.8 after 150 ms.
    navi->show(true, 300); // turning back half-way takes half the time
    now += 150;
    manager.Update();
    EXPECT_NEAR(record.alpha, 0.8f, 1e-6);
    navi->hide(true, 300);
    // At 299 ms the surface is still shown; it is hidden only once the full 300 have passed.
    now += 299;
    manager.Update();
    EXPECT_TRUE(record.visible);
    now += 1;
    manager.Update();
    EXPECT_FALSE(record.visible);
    EXPECT_FLOAT_EQ(record.alpha, 0.0f);

    // Without a fade the opacity is set at once, and the drawing made before hiding is used again.
    navi->show(false);
    manager.Update();
    EXPECT_NEAR(record.alpha, 0.8f, 1e-6);
    EXPECT_EQ(record.renders, 1);
}

TEST_F(NaviPanelTest, ThePageIsDrawnOnlyWhenWhatItShowsChanged)
{
    Navi* navi = makePanel();
    navi->loadHTML("<p>page</p>");
    // Five updates 16 ms apart draw the unchanged page once.
    for (int i = 0; i < 5; ++i, now += 16)
        manager.Update();
    EXPECT_EQ(record.renders, 1);

    navi->setOpacity(0.5f);
    navi->setPosition(NaviPosition(Center));
    navi->setMovable(false);
    manager.Update();
    EXPECT_EQ(record.renders, 1) << "opacity and place blend and move the old drawing";
    EXPECT_FLOAT_EQ(record.alpha, 0.5f);

    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"NewPage", [&] { navi->loadHTML("<p>other</p>"); }},
        {"SamePageAgain", [&] { navi->loadHTML("<p>other</p>"); }},
        {"Transparency", [&] { navi->setTransparent(true); }},
        {"Size", [&] { navi->resize(220, 100); }},
        {"Back", [&] { navi->back(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const int before = record.renders;
        c.change();
        manager.Update();
        manager.Update();
        EXPECT_EQ(record.renders, before + 1);
    }
    // The transparency set in the loop reaches the renderer.
    EXPECT_TRUE(record.lastTransparent);
}

TEST_F(NaviPanelTest, TheMouseIsTakenOnlyOverAVisiblePanelAndDragsAMovableOne)
{
    Navi* navi = makePanel();
    // The link spans x 0 to 99 in row 0, and five rows make the page exactly 100 high, so there is
    // no scroll bar.
    navi->loadHTML("<a href=\"x.html\">x</a><!--rows:5-->");
    manager.Update();
    // (199, 99) is the last pixel of the 200 x 100 panel; x = 200 is outside, and a press or wheel
    // there is not taken.
    EXPECT_TRUE(manager.injectMouseMove(199, 99));
    EXPECT_FALSE(manager.injectMouseMove(200, 50));
    EXPECT_FALSE(manager.injectMouseDown(0));
    EXPECT_FALSE(manager.injectMouseWheel(120));

    // Dragging from a place with no link moves the panel to an absolute place.
    manager.injectMouseMove(150, 50);
    EXPECT_TRUE(manager.injectMouseDown(0));
    EXPECT_TRUE(manager.injectMouseMove(400, 300)); // taken even off the panel's old place
    EXPECT_TRUE(manager.injectMouseUp(0));
    EXPECT_EQ(navi->getOverlay().x, 250);
    EXPECT_EQ(navi->getOverlay().y, 250);
    EXPECT_FALSE(navi->getPosition().usingRelative);

    navi->setMovable(false);
    // (400, 300) now lies on the panel, which spans 250 to 449 and 250 to 349, yet nothing moves.
    manager.injectMouseMove(400, 300);
    manager.injectMouseDown(0);
    manager.injectMouseMove(500, 400);
    manager.injectMouseUp(0);
    EXPECT_EQ(navi->getOverlay().x, 250);

    navi->hide();
    EXPECT_FALSE(manager.injectMouseMove(300, 300));
}

// A page longer than its panel is laid out beside a scroll bar: a press on the bar's track moves the page by
// the panel's height, the thumb drags it (also off the panel) until the button goes up; a short page takes
// the whole width.
TEST_F(NaviPanelTest, APageLongerThanThePanelScrollsByItsScrollBar)
{
    Navi* navi = makePanel(); // 200 x 100
    navi->loadHTML("<!--rows:5-->");
    manager.Update();
    EXPECT_FALSE(navi->isScrollable());
    EXPECT_EQ(record.layoutWidths.back(), 200);

    // A 400-pixel page in a 100-pixel panel: thumb 100 * 100 / 400 = 25 high, 75 pixels of travel
    // for 300 pixels of scroll.
    navi->loadHTML("<a href=\"first.html\">x</a><!--rows:20-->"); // 400 pixels: the thumb is 25 high
    manager.Update();
    ASSERT_TRUE(navi->isScrollable());
    EXPECT_EQ(record.layoutWidths.back(), 200 - Navi::kScrollBarWidth);
    // The middle column of the bar at the panel's right edge.
    const int bar = 200 - Navi::kScrollBarWidth / 2;

    // At scroll 0 the thumb covers y 0 to 24, so y 90 is below it and the page moves down by the
    // panel's 100.
    click(bar, 90); // below the thumb
    EXPECT_EQ(navi->getScrollY(), 100);
    // At scroll 100 the thumb's top is 100 * 75 / 300 = 25, so y 5 is above it.
    click(bar, 5); // above it, now that it stands at 25
    EXPECT_EQ(navi->getScrollY(), 0);

    // Taken 10 pixels below its top and moved down by 38 of its 75 pixels of travel.
    manager.injectMouseMove(bar, 10);
    EXPECT_TRUE(manager.injectMouseDown(0));
    EXPECT_TRUE(manager.injectMouseMove(bar, 48));
    // 38 pixels of thumb travel is 38 * 300 / 75 = 152 pixels of scroll.
    EXPECT_EQ(navi->getScrollY(), 38 * 300 / 75);
    // An input source that reports the held button as pressed at each move presses nothing more.
    EXPECT_TRUE(manager.injectMouseDown(0));
    EXPECT_TRUE(manager.injectMouseMove(bar, 500)) << "the thumb is held off the panel too";
    EXPECT_EQ(navi->getScrollY(), 300);
    EXPECT_TRUE(manager.injectMouseUp(0));
    manager.injectMouseMove(bar, 10);
    EXPECT_EQ(navi->getScrollY(), 300) << "let go";

    // A press held on the track moves the page once.
    manager.injectMouseDown(0);
    manager.injectMouseDown(0);
    manager.injectMouseUp(0);
    EXPECT_EQ(navi->getScrollY(), 200);

    // The page is drawn as scrolled, and its links are where it puts them.
    manager.Update();
    EXPECT_EQ(record.lastScroll, 200);
    const std::vector<qem::NaviLinkArea> links = navi->linkAreas();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].href, "first.html");
    // The link of row 0 lies at 0 - 200 once scrolled.
    EXPECT_EQ(links[0].y, -200);
    EXPECT_TRUE(manager.injectMouseMove(10, 10));
    EXPECT_FALSE(manager.injectMouseMove(200, 10)) << "the bar ends with the panel";
}

TEST_F(NaviPanelTest, UpperPanelsTakeTheMouse)
{
    // high gets 3 against 2, and later shares low's 2 but is created after it.
    Navi* low = manager.createNavi("low", 200, 100, NaviPosition(TopLeft), false, 0, 2);
    Navi* high = manager.createNavi("high", 200, 100, NaviPosition(TopLeft), false, 0, 3);
    Navi* later = manager.createNavi("later", 200, 100, NaviPosition(TopLeft), false, 0, 2);
    for (Navi* navi : {low, high, later}) {
        navi->show();
        navi->loadHTML("<a href=\"javascript:Client.hit()\">x</a>");
        // Each callback checks it was called for its own panel.
        navi->bind("hit", [this, navi](Navi* caller, const Args&) {
            EXPECT_EQ(caller, navi);
            calls.push_back({navi->getName()});
        });
    }
    click(10, 10);
    manager.Update();
    high->hide();
    click(10, 10);
    manager.Update();
    // The first click reaches high, the top value; with high hidden, later is taken ahead of low.
    EXPECT_EQ(calls, std::vector<Args>({{"high"}, {"later"}}));
}

TEST_F(NaviPanelTest, APanelCanBeDestroyedByItsOwnCallback)
{
    Navi* navi = makePanel();
    // The links lie in rows 0 and 1; both clicks are queued before the Update that runs them.
    navi->loadHTML("<a href=\"javascript:Client.close()\">x</a><a href=\"javascript:Client.close()\">y</a>");
    int closed = 0;
    navi->bind("close", [&](Navi* caller, const Args&) {
        ++closed;
        manager.destroyNavi(caller);
    });
    click(10, 10);
    click(10, 30);
    manager.Update();
    EXPECT_EQ(closed, 1) << "what the panel still had to do is dropped";
    EXPECT_EQ(manager.getNavi("Display"), nullptr);
    // Destroying the panel hides its surface.
    EXPECT_FALSE(record.visible);
    manager.Update();
    EXPECT_FALSE(manager.injectMouseMove(10, 10));

    Navi* again = manager.createNavi("Display", 10, 10, NaviPosition());
    // A name still in use is refused with std::invalid_argument.
    EXPECT_THROW(manager.createNavi("Display", 10, 10, NaviPosition()), std::invalid_argument);
    manager.destroyNavi(again);
    manager.destroyNavi(again); // a stranger now: ignored
    EXPECT_EQ(manager.getNavi("Display"), nullptr);
}

} // namespace
