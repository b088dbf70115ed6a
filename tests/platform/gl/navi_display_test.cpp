// The HTML panels drawn for real: the toolkit's HTML renderer into overlays over a render texture, read back.

#include "GlOgre.h"
#include "GuiApplication.h"
#include "NaviDisplay.h"
#include "NaviLink.h"
#include "NaviManager.h"
#include "TempDir.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreOverlaySystem.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <wx/app.h>
#include <wx/base64.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

namespace {

// One process holds the toolkit's GUI application (GTK needs it to draw text), the GL renderer root and the
// overlay system, as the program does.
class DisplayEnvironment : public ::testing::Environment
{
public:
    static Ogre::OverlaySystem* overlays;

    void SetUp() override
    {
        ASSERT_NO_THROW(qem::test::startGuiApplication());
        mGuiStarted = true;
        ASSERT_NO_THROW(qem::test::GlOgre::instance());
        overlays = new Ogre::OverlaySystem();
    }
    void TearDown() override
    {
        if (mGuiStarted)
            wxEntryCleanup();
    }

private:
    bool mGuiStarted = false;
};

Ogre::OverlaySystem* DisplayEnvironment::overlays = nullptr;
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

struct Colour
{
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Colour& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Equal but for rounding in blending.
bool near(const Colour& a, const Colour& b)
{
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

constexpr Colour kGrey{128, 128, 128}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kRed{255, 0, 0},
    kWhite{255, 255, 255}, kYellow{255, 255, 0};

// Counts the pages drawn by the real page views of a display backend.
class CountingBackend : public qem::NaviBackend
{
public:
    CountingBackend(Ogre::Viewport* viewport, int& draws) : mDisplay(viewport), mDraws(draws) {}

    std::unique_ptr<qem::NaviPageView> createPageView() override
    {
        return std::make_unique<CountingView>(mDisplay.createPageView(), mDraws);
    }
    std::unique_ptr<qem::NaviSurface> createSurface(const std::string& name, unsigned char tier) override
    {
        return mDisplay.createSurface(name, tier);
    }
    void viewportSize(Ogre::Viewport* viewport, int& width, int& height) override
    {
        mDisplay.viewportSize(viewport, width, height);
    }

private:
    class CountingView : public qem::NaviPageView
    {
    public:
        CountingView(std::unique_ptr<qem::NaviPageView> view, int& draws)
            : mView(std::move(view)), mDraws(draws)
        {
        }
        void setDocument(const std::string& html, const std::string& folder) override
        {
            mView->setDocument(html, folder);
        }
        int layout(int width) override { return mView->layout(width); }
        int anchorTop(const std::string& name) override { return mView->anchorTop(name); }
        std::string linkAt(int x, int y) override { return mView->linkAt(x, y); }
        void render(int width, int height, int scrollY, bool transparent,
                    std::vector<std::uint8_t>& rgba) override
        {
            ++mDraws;
            mView->render(width, height, scrollY, transparent, rgba);
        }

    private:
        std::unique_ptr<qem::NaviPageView> mView;
        int& mDraws;
    };

    qem::NaviDisplayBackend mDisplay;
    int& mDraws;
};

// Notes every address the toolkit is asked to open by a scheme other than "file" (and opens none).
class RecordingHandler : public wxFileSystemHandler
{
public:
    std::vector<std::string> asked;

    bool CanOpen(const wxString& location) override
    {
        if (GetProtocol(location) != "file")
            asked.emplace_back(location.utf8_str());
        return false;
    }
    wxFSFile* OpenFile(wxFileSystem&, const wxString&) override { return nullptr; }
};

using Args = std::vector<std::string>;

// A 320 x 240 render texture with a grey background; the panel "Display" of 200 x 100 pixels sits at (20,
// 30).
class NaviDisplayTest : public qem::test::GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        sm->addRenderQueueListener(DisplayEnvironment::overlays);
        Ogre::Camera* camera = sm->createCamera("QEM test camera");
        sm->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        mTexture = Ogre::TextureManager::getSingleton().createManual(
            "navi-frame", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 320, 240, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        mTarget = mTexture->getBuffer()->getRenderTarget();
        mTarget->setAutoUpdated(false);
        viewport = mTarget->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue(128 / 255.0f, 128 / 255.0f, 128 / 255.0f));
        viewport->setOverlaysEnabled(true);
    }

    void TearDown() override
    {
        manager.reset();
        if (mTarget)
            mTarget->removeAllViewports();
        if (mTexture)
            Ogre::TextureManager::getSingleton().remove(mTexture);
        mTexture.reset();
        if (sm)
            sm->removeRenderQueueListener(DisplayEnvironment::overlays);
        GlOgreTest::TearDown();
    }

    /// The panel "Display", 200 pixels wide and `height` high, at (20, 30).
    Navi* makePanel(int height = 100)
    {
        if (!manager)
            manager = std::make_unique<NaviManager>(viewport);
        Navi* navi =
            manager->createNavi("Display", 200, height, NaviPosition(TopLeft, 20, 30), false, 70, 1, nullptr);
        navi->setMovable(false);
        return navi;
    }

    // Renders a frame and reads it back.
    void render()
    {
        mTarget->update();
        mPixels.assign(320 * 240 * 4, 0);
        const Ogre::PixelBox box(320, 240, 1, Ogre::PF_BYTE_RGBA, mPixels.data());
        mTexture->getBuffer()->blitToMemory(box);
    }

    // A pixel of the last frame; (x, y) relative to the panel's corner when `onPanel`.
    Colour pixel(int x, int y, bool onPanel = true) const
    {
        if (onPanel)
            x += 20, y += 30;
        const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * 320 + x) * 4];
        return {p[0], p[1], p[2]};
    }

    void click(int x, int y)
    {
        ASSERT_TRUE(manager->injectMouseMove(20 + x, 30 + y));
        EXPECT_TRUE(manager->injectMouseDown(0));
        EXPECT_TRUE(manager->injectMouseUp(0));
    }

    static std::string page(const std::string& file)
    {
        return (qem::test::fixturesDir() / "platform" / "pages" / file).string();
    }

    Ogre::Viewport* viewport = nullptr;
    std::unique_ptr<NaviManager> manager;

private:
    Ogre::TexturePtr mTexture;
    Ogre::RenderTexture* mTarget = nullptr;
    std::vector<std::uint8_t> mPixels;
};

TEST_F(NaviDisplayTest, APageShowsItsColoursOverTheView)
{
    Navi* navi = makePanel();
    navi->loadURL(page("colours.html"));
    navi->show();
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 15), kGreen); // the table cell, one line high below the margin
    EXPECT_PRED2(near, pixel(100, 90), kBlue);  // the body's background below it
    EXPECT_PRED2(near, pixel(2, 2), kBlue);     // ... and in the margin
    EXPECT_PRED2(near, pixel(199, 99), kBlue);  // the panel's last pixel
    EXPECT_PRED2(near, pixel(200, 50), kGrey);  // just right of it
    EXPECT_PRED2(near, pixel(19, 29, false), kGrey);

    navi->setOpacity(0.5f);
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 90), (Colour{64, 64, 191}));

    // A transparent page lets the view through where it paints nothing.
    navi->setOpacity(1.0f);
    navi->setTransparent(true);
    navi->loadURL(page("transparent.html"));
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 15), kRed);
    EXPECT_PRED2(near, pixel(100, 80), kGrey);

    navi->hide();
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 15), kGrey);
}

// The list of tours as the program writes it (the document's tests hold it to this page): only its style
// sheet asks for the dark page, the pale text and the centred links without an underline.
TEST_F(NaviDisplayTest, APageLooksAsItsStyleSheetSays)
{
    // Tall enough for the whole page: a longer one would give part of its width to a scroll bar.
    Navi* navi = makePanel(200);
    navi->setTransparent(true); // as the description panel is made; the page's background still shows
    navi->loadURL((qem::test::fixturesDir() / "document" / "tours-page" / "two-tours.html").string());
    navi->show();
    manager->Update();
    render();
    const Colour dark{0x29, 0x3C, 0x24}, pale{0xEA, 0xEC, 0xA4};
    EXPECT_PRED2(near, pixel(2, 2), dark);
    EXPECT_PRED2(near, pixel(199, 199), dark);

    // The links' letters: pale, in the middle of the panel, below the page's padding.
    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (near(pixel(x, y), pale)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text in the page's own colour";
    EXPECT_NEAR((left + right) / 2.0, 100.0, 4.0) << "centred";
    EXPECT_GE(top, 25 + 8) << "below the padding and the margin";
    EXPECT_EQ(manager->linkAt(20 + (left + right) / 2, 30 + top + 4),
              "javascript:Client.linkSelected('link','8#Main')");
    // An underline would be a row of the text's colour from one end of a word to the other.
    for (int y = top; y <= bottom; ++y) {
        int run = 0, longest = 0;
        for (int x = left; x <= right; ++x) {
            run = near(pixel(x, y), pale) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, (right - left + 1) * 3 / 4) << "row " << y;
    }
}

TEST_F(NaviDisplayTest, AClickOnAScriptLinkCallsTheBoundCallbackWithItsTexts)
{
    Navi* navi = makePanel();
    std::vector<Args> calls;
    navi->bind("linkSelected", [&](Navi* caller, const Args& arguments) {
        EXPECT_EQ(caller, navi);
        calls.push_back(arguments);
    });
    navi->loadURL(page("call.html"));
    navi->show();
    manager->Update();

    click(30, 25); // on the big link of the first line
    EXPECT_TRUE(calls.empty());
    manager->Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Args({"Citt\xC3\xA0", "8#Tour \"A\""}));

    click(30, 90); // below the link
    manager->Update();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NaviDisplayTest, AClickOnAnOrdinaryLinkOpensThePageAndBackReturns)
{
    Navi* navi = makePanel();
    navi->loadURL(page("sub/nav.html"));
    navi->show();
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 90), kYellow);

    click(30, 25);
    manager->Update();
    EXPECT_EQ(navi->getCurrentURL(), qem::fileAddressOf(page("colours.html")));
    render();
    EXPECT_PRED2(near, pixel(100, 90), kBlue);

    EXPECT_TRUE(navi->back());
    manager->Update();
    EXPECT_EQ(navi->getCurrentURL(), qem::fileAddressOf(page("sub/nav.html")));
    render();
    EXPECT_PRED2(near, pixel(100, 90), kYellow);
}

TEST_F(NaviDisplayTest, AMissingFileShowsTheErrorPage)
{
    Navi* navi = makePanel();
    navi->loadURL(page("colours.html"));
    navi->show();
    manager->Update();
    navi->loadURL(page("no such page.html"));
    manager->Update();
    render();
    EXPECT_EQ(navi->getCurrentURL(), qem::fileAddressOf(page("no such page.html")));
    // The page is longer than the panel: its white lies beside the scroll bar.
    EXPECT_PRED2(near, pixel(199 - Navi::kScrollBarWidth, 99), kWhite);
    int dark = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            dark += pixel(x, y).r + pixel(x, y).g + pixel(x, y).b < 200 ? 1 : 0;
    EXPECT_GT(dark, 50) << "the error page's text";
}

TEST_F(NaviDisplayTest, AnUnchangedPageIsNotDrawnAgainAndAFadeOnlyBlends)
{
    int draws = 0;
    std::uint64_t now = 0;
    manager = std::make_unique<NaviManager>(std::make_unique<CountingBackend>(viewport, draws),
                                            [&] { return now; });
    Navi* navi = makePanel();
    navi->loadURL(page("colours.html"));
    manager->Update();
    EXPECT_EQ(draws, 0) << "hidden";

    navi->show(true, 300);
    manager->Update();
    EXPECT_EQ(draws, 0) << "nothing of it shows yet";
    render();
    EXPECT_PRED2(near, pixel(100, 90), kGrey);
    now += 150;
    manager->Update();
    EXPECT_EQ(draws, 1);
    render();
    EXPECT_PRED2(near, pixel(100, 90), (Colour{64, 64, 191}));
    now += 150;
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(100, 90), kBlue);

    for (int i = 0; i < 10; ++i) {
        now += 30;
        manager->Update();
    }
    EXPECT_EQ(draws, 1);

    navi->resize(180, 100);
    manager->Update();
    EXPECT_EQ(draws, 2);
    render();
    EXPECT_PRED2(near, pixel(179, 99), kBlue);
    EXPECT_PRED2(near, pixel(181, 99), kGrey);
}

TEST_F(NaviDisplayTest, PagesOpenLocalFilesOnly)
{
    Navi* navi = makePanel();
    navi->show();
    qem::test::TempDir folder;
    wxImage picture(40, 20);
    picture.SetRGB(wxRect(0, 0, 40, 20), 0, 255, 0);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8((folder / "dot.png").string()), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(qem::test::writeFile(folder / "page.html",
                                     "<html><body bgcolor=\"#0000ff\"><img src=\"dot.png\"><br>"
                                     "<img src=\"http://127.0.0.1:9/x.png\"><img src=\"memory:x.png\">"
                                     "<img src=\"ftp://example.org/x.png\"></body></html>"));

    auto* handler = new RecordingHandler;
    wxFileSystem::AddHandler(handler);
    wxFileSystem().OpenFile("http://127.0.0.1:9/probe.png"); // the recorder hears what the toolkit is asked
    ASSERT_EQ(handler->asked.size(), 1u);
    handler->asked.clear();

    navi->loadURL((folder / "page.html").string());
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(28, 18), kGreen); // the picture beside the page, at the margin
    EXPECT_PRED2(near, pixel(100, 90), kBlue);
    navi->loadHTML("<img src=\"http://127.0.0.1:9/y.png\"><img src=\"https://example.org/z.png\">");
    manager->Update();
    EXPECT_TRUE(handler->asked.empty()) << handler->asked.front();

    // A picture file opened as a page shows on a page of its own.
    navi->loadURL((folder / "dot.png").string());
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(28, 18), kGreen);
    EXPECT_PRED2(near, pixel(100, 90), kWhite);

    delete wxFileSystem::RemoveHandler(handler);
}

/// The PNG file of a green picture of that size; empty when it could not be written.
std::string greenPicture(int width, int height)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 0, 255, 0);
    wxMemoryOutputStream png;
    if (!picture.SaveFile(png, wxBITMAP_TYPE_PNG))
        return {};
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The rich-text editor's pages hold their pictures in "data:" addresses: those of a picture type show, read
// in memory; the same bytes under any other type do not.
TEST_F(NaviDisplayTest, PicturesHeldInThePageShow)
{
    Navi* navi = makePanel();
    navi->show();
    const std::string bytes = greenPicture(40, 20);
    ASSERT_FALSE(bytes.empty());
    const std::string base64 = wxBase64Encode(bytes.data(), bytes.size()).utf8_string();

    navi->loadHTML("<html><body bgcolor=\"#0000ff\"><img src=\"data:image/png;base64," + base64 +
                   "\"></body></html>");
    manager->Update();
    render();
    EXPECT_PRED2(near, pixel(28, 18), kGreen);
    EXPECT_PRED2(near, pixel(100, 90), kBlue);

    navi->loadHTML("<html><body bgcolor=\"#0000ff\"><img src=\"data:application/octet-stream;base64," +
                   base64 + "\"><img src=\"data:text/html,<b>x</b>\"></body></html>");
    manager->Update();
    render();
    EXPECT_FALSE(near(pixel(28, 18), kGreen));
}

struct ShapeCase
{
    const char* dimensions;
    int width;
    int height;
};

// A picture given only its width or only its height keeps its proportions, whether it is a file beside the
// page or held in it; one given both takes both. Drawn otherwise, a 640 x 480 picture given a width of 100
// would be 480 pixels high and fill the panel.
TEST_F(NaviDisplayTest, APictureGivenOneDimensionKeepsItsShape)
{
    Navi* navi = makePanel();
    navi->show();
    qem::test::TempDir folder;
    const std::string bytes = greenPicture(640, 480);
    ASSERT_TRUE(qem::test::writeFile(folder / "wide.png", bytes));
    const std::string held =
        "data:image/png;base64," + wxBase64Encode(bytes.data(), bytes.size()).utf8_string();

    const ShapeCase cases[] = {
        {"width=\"100\"", 100, 75}, {"height=\"60\"", 80, 60}, {"width=40 height=80", 40, 80}};
    int page = 0;
    for (const std::string& source : {std::string("wide.png"), held}) {
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(c.dimensions + std::string(source == held ? " held in the page" : " in a file"));
            const auto file = folder / ("page" + std::to_string(++page) + ".html");
            ASSERT_TRUE(qem::test::writeFile(file, "<html><body bgcolor=\"#0000ff\"><img src=\"" + source +
                                                       "\" " + c.dimensions + "></body></html>"));
            navi->loadURL(file.string());
            manager->Update();
            render();
            // The picture stands at the page's margin, 8 pixels in.
            EXPECT_PRED2(near, pixel(8 + c.width - 2, 8 + c.height - 2), kGreen);
            EXPECT_PRED2(near, pixel(8 + c.width + 2, 8 + c.height / 2), kBlue);
            EXPECT_PRED2(near, pixel(8 + c.width / 2, 8 + c.height + 2), kBlue);
        }
    }
}

} // namespace
