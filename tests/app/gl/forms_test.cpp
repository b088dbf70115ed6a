#include "FormKit.h"
#include "GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

namespace {

// The sash takes its place again on the splitter's first idle event, when the frame has its final size, and
// never after: a place the user gives it later stays.
TEST(FormKit, SashTakesItsPlaceOnTheFirstIdleEventOnly)
{
    qem::test::startGuiTests();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Splitter", wxDefaultPosition, wxSize(800, 500));
    auto* splitter = new wxSplitterWindow(frame, wxID_ANY);
    splitter->SplitVertically(new wxPanel(splitter), new wxPanel(splitter));
    qem::forms::setSashOnFirstIdle(splitter, 250);
    frame->Show();
    qem::test::pumpEvents(200);
    EXPECT_EQ(splitter->GetSashPosition(), 250);

    splitter->SetSashPosition(400);
    qem::test::pumpEvents(200);
    EXPECT_EQ(splitter->GetSashPosition(), 400);

    // A first pane whose controls need more room than the position gives it pushes the sash further in; 0,
    // the middle, stays the middle.
    auto* wide = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 400));
    auto* pane = new wxPanel(wide);
    pane->SetSizer(new wxBoxSizer(wxVERTICAL));
    pane->GetSizer()->Add(new wxPanel(pane, wxID_ANY, wxDefaultPosition, wxSize(320, 20)));
    wide->SplitVertically(pane, new wxPanel(wide));
    qem::forms::setSashOnFirstIdle(wide, 250);
    qem::test::pumpEvents(200);
    EXPECT_EQ(wide->GetSashPosition(), 320);
    qem::forms::setSashOnFirstIdle(wide, 0);
    qem::test::pumpEvents(200);
    EXPECT_NEAR(wide->GetSashPosition(), wide->GetClientSize().x / 2, 5);
    wide->Destroy();

    // A splitter that goes before its first idle event takes its one-shot handler with it.
    auto* early = new wxSplitterWindow(frame, wxID_ANY);
    early->SplitVertically(new wxPanel(early), new wxPanel(early));
    qem::forms::setSashOnFirstIdle(early, 100);
    early->Destroy();
    qem::test::pumpEvents(100);
    frame->Destroy();
    qem::test::pumpEvents(50);
}

} // namespace
