// The description panel in the 3-D views of the viewer and of the editor at their default sizes (a window of
// 1024 x 768, the viewer's 3-D pane about half of it): every page of the sample lies inside the view, and
// every link of it can be brought into the panel with the mouse alone, through the view's own mouse handling.

#include "EditorSupport.h"
#include "GuiHarness.h"
#include "PanelLinks.h"
#include "TempDir.h"

#include "DORODI.h"
#include "Exhibition.h"
#include "FrontEnds.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderView.h"
#include "RenderWeb.h"
#include "RenderWx.h"
#include "ScriptedDialogs.h"

#include "DescriptionPanel.h"
#include "Navi.h"
#include "RuntimeState.h"
#include "StopDescription.h"
#include "Stops.h"

#include <OgreRenderWindow.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

enum class FrontEnd
{
    Viewer,
    EditorOnTheSample,
};

void PrintTo(FrontEnd frontEnd, std::ostream* out)
{
    *out << (frontEnd == FrontEnd::Viewer ? "Viewer" : "EditorOnTheSample");
}

class PagePanelTest : public ::testing::TestWithParam<FrontEnd>
{
protected:
    void SetUp() override
    {
        qem::test::prepareEditorTests();
        if (GetParam() == FrontEnd::Viewer) {
            viewerMode = true;
            auto* viewer = dynamic_cast<DORODI*>(qem::programFrontEnds(noClose).viewer(
                qem::applicationDir(), qem::test::copyOfSample(temp.path()).string()));
            ASSERT_NE(viewer, nullptr);
            frame = viewer;
            view = viewer->renderView;
            document = viewer->getExhibition();
            // An address opened puts the browser beside the view, which then has half the window.
            viewer->openUrl("about:blank");
        } else {
            // As a first start opens the sample.
            auto* editor = dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(
                qem::test::applicationFolderOfItsOwn(temp.path()), true));
            ASSERT_NE(editor, nullptr);
            frame = editor;
            view = editor->renderView;
            document = editor->exhibition.get();
        }
        ASSERT_NE(document, nullptr);
        qem::test::pumpEvents(600); // laid out at its size
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        qem::test::pumpEvents(100);
        viewerMode = false;
    }

    /// A left click at a point of the view, as the toolkit hands it to the view.
    void click(int x, int y)
    {
        for (const auto& [type, down] : {std::pair{wxEVT_MOTION, false}, std::pair{wxEVT_LEFT_DOWN, true},
                                         std::pair{wxEVT_LEFT_UP, false}}) {
            wxMouseEvent event(type);
            event.SetEventObject(view);
            event.m_x = x;
            event.m_y = y;
            event.m_leftDown = down;
            view->ProcessWindowEvent(event);
        }
    }

    struct NoClose : ListenerClose
    {
        void closeApplication() override { ADD_FAILURE() << "the front end asked the process to end"; }
    } noClose;

    qem::test::TempDir temp;
    wxWindow* frame = nullptr;
    qem::RenderView* view = nullptr;
    Exhibition* document = nullptr;
};

TEST_P(PagePanelTest, EveryPageLiesInTheViewAndEveryLinkIsReachedWithTheMouse)
{
    const Ogre::RenderWindow* window = view->getRenderWindow();
    const int width = int(window->getWidth()), height = int(window->getHeight());
    // The default sizes (the viewer's beside its browser): small views, where the sample's pages are longer
    // than their panels.
    EXPECT_LT(width, GetParam() == FrontEnd::Viewer ? 600 : 800);
    const Stops& stops = document->getStops();
    ASSERT_GE(stops.size(), 6u);
    int scrolled = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& stop = *stops.getStop(int(i));
        SCOPED_TRACE(stop.getName());
        showDescription(stop.getName(), document->getFolder(), &stop.getDescription());
        showDescriptionDisplay(false);
        updateDescriptionDisplay();
        Navi& panel = *qem::runtime().description.panel;
        EXPECT_EQ(qem::test::frameOutsideWindow(width, height), "");
        scrolled += panel.isScrollable() ? 1 : 0;
        EXPECT_EQ(qem::test::linksOutOfReach(panel, [this](int x, int y) { click(x, y); }),
                  std::vector<std::string>());
    }
    EXPECT_GT(scrolled, 0) << "no page needed its scroll bar: the test shows nothing at this size";
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, PagePanelTest,
                         ::testing::Values(FrontEnd::Viewer, FrontEnd::EditorOnTheSample),
                         [](const ::testing::TestParamInfo<FrontEnd>& info) {
                             return info.param == FrontEnd::Viewer ? "Viewer" : "EditorOnTheSample";
                         });

} // namespace
