// The browser panel alone in a frame, loading the pages of a web server on the loopback address: addresses
// as typed, links followed, and steps back and forward through the web view's history.

#include "GuiHarness.h"
#include "LocalHttpServer.h"
#include "TempDir.h"
#include "WebLoads.h"
#include "wxAwesomium.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/webview.h>

#include <memory>

namespace {

using qem::test::WebLoads;

class BrowserPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        server = std::make_unique<qem::test::LocalHttpServer>(qem::test::fixturesDir() / "browser");
        frame = new wxFrame(nullptr, wxID_ANY, "Browser panel", wxPoint(0, 0), wxSize(640, 480));
        panel = new wxAwesomium(frame, wxSize(500, 300));
        loads = std::make_unique<WebLoads>(panel->getWebView());
        frame->Show();
        ASSERT_TRUE(loads->waitFor("about:blank")) << "the web view never loaded its first page";
    }

    void TearDown() override
    {
        loads.reset();
        frame->Destroy();
        qem::test::pumpEvents(50);
    }

    /// Follows the page's link of the given id as a click would.
    void follow(const char* id)
    {
        ASSERT_TRUE(
            panel->getWebView()->RunScript(wxString("document.getElementById('") + id + "').click();"));
    }

    std::unique_ptr<qem::test::LocalHttpServer> server;
    wxFrame* frame = nullptr;
    wxAwesomium* panel = nullptr;
    std::unique_ptr<WebLoads> loads;
};

TEST_F(BrowserPanelTest, LoadsATypedAddressFollowsItsLinkAndStepsBackAndForward)
{
    panel->loadURL(server->address("a.html"));
    ASSERT_TRUE(loads->waitFor(server->url("a.html")));
    EXPECT_EQ(loads->titleOnceItIs("Page A"), "Page A");
    qem::test::screenshot("page a", frame);
    // Behind the first address lies only the empty page the panel started with: no step back to it.
    EXPECT_FALSE(panel->canGoBack());
    panel->goToHistoryOffset(-1);
    EXPECT_TRUE(loads->during(500).empty());
    EXPECT_EQ(panel->getWebView()->GetCurrentURL(), server->url("a.html"));

    follow("next");
    ASSERT_TRUE(loads->waitFor(server->url("b.html")));
    EXPECT_EQ(loads->titleOnceItIs("Page B"), "Page B");

    EXPECT_TRUE(panel->canGoBack());
    panel->goToHistoryOffset(-1);
    ASSERT_TRUE(loads->waitFor(server->url("a.html")));
    EXPECT_EQ(panel->getWebView()->GetCurrentURL(), server->url("a.html"));
    EXPECT_FALSE(panel->canGoBack());
    EXPECT_TRUE(panel->canGoForward());

    panel->goToHistoryOffset(1);
    ASSERT_TRUE(loads->waitFor(server->url("b.html")));
    EXPECT_EQ(panel->getWebView()->GetCurrentURL(), server->url("b.html"));

    // There is nothing further forward: the page stays.
    panel->goToHistoryOffset(1);
    EXPECT_TRUE(loads->during(500).empty());
    EXPECT_EQ(panel->getWebView()->GetCurrentURL(), server->url("b.html"));
}

TEST_F(BrowserPanelTest, BackWithNoHistoryDoesNothing)
{
    panel->goToHistoryOffset(-1);
    panel->goToHistoryOffset(0);
    EXPECT_TRUE(loads->during(500).empty());
    EXPECT_EQ(panel->getWebView()->GetCurrentURL(), "about:blank");
    EXPECT_TRUE(server->requests().empty());
}

} // namespace
