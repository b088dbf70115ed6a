#include "FitCheck.h"
#include "FormKit.h"
#include "GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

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

// The check the display tests lean on to say that a window shows its controls whole: it names a control
// squeezed below its best size and one standing outside its parent, and only those.
TEST(FitCheck, NamesTheControlsThatDoNotShowWhole)
{
    qem::test::startGuiTests();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Fit", wxDefaultPosition, wxSize(500, 400));
    auto* panel = new wxPanel(frame);
    const auto place = [](wxWindow* control, const wxPoint& at, const wxSize& size) {
        control->SetSize(wxRect(at, size.IsFullySpecified() ? size : control->GetBestSize()));
    };
    place(new wxButton(panel, wxID_ANY, "Whole"), {10, 10}, wxDefaultSize);
    place(new wxButton(panel, wxID_ANY, "Squeezed button"), {10, 60}, {60, 20});
    place(new wxStaticText(panel, wxID_ANY, "Outside"), {2000, 10}, wxDefaultSize);
    auto* hidden = new wxButton(panel, wxID_ANY, "Hidden and squeezed");
    place(hidden, {10, 100}, {60, 20});
    hidden->Hide();
    // An ellipsized label ends in an ellipsis instead of losing its end.
    place(new wxStaticText(panel, wxID_ANY, "A label that ends in an ellipsis", wxDefaultPosition,
                           wxDefaultSize, wxST_ELLIPSIZE_END),
          {10, 130}, {40, 20});
    // Only the page a notebook shows is looked into.
    auto* notebook = new wxNotebook(panel, wxID_ANY, wxPoint(10, 170), wxSize(300, 150));
    notebook->AddPage(new wxPanel(notebook), "Shown");
    auto* other = new wxPanel(notebook);
    place(new wxButton(other, wxID_ANY, "On the other page"), {10, 10}, {60, 20});
    notebook->AddPage(other, "Other");
    frame->Show();
    qem::test::pumpEvents(200);

    const std::vector<std::string> cut = qem::test::cutOffControls(*frame);
    ASSERT_EQ(cut.size(), 2u) << ::testing::PrintToString(cut);
    EXPECT_NE(cut[0].find("\"Squeezed button\""), std::string::npos) << cut[0];
    EXPECT_NE(cut[0].find("less than its best size"), std::string::npos) << cut[0];
    EXPECT_NE(cut[1].find("\"Outside\""), std::string::npos) << cut[1];
    EXPECT_NE(cut[1].find("reaches outside"), std::string::npos) << cut[1];
    frame->Destroy();
    qem::test::pumpEvents(50);
}

} // namespace
