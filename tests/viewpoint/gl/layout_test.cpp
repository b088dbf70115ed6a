/*
 * Checks the generated bases of the viewpoint forms against their design: the stop-viewpoint
 * dialog, the computation panel and its result rows, the problem panel, the constraint dialog, and
 * the solver and evaluator panel. Each test builds a form on the fixture's host window and checks
 * its titles, labels, starting values, and which controls are shown or enabled. It then shows the
 * form and checks sizes and layout, or photographs it and requires the picture to be more than one
 * colour. The helpers flatten window trees and sizers into vectors, so that label order and row
 * contents can be compared whole. Dialogs are destroyed at the end of the tests that create them.
 */
#include "ProblemFields.h"
#include "ViewpointFormsTest.h"
#include "wDialogVOI.h"
#include "wxComputation.h"
#include "wxConstraint.h"
#include "wxProblem.h"
#include "wxProgress.h"
#include "wxSolverEvaluator.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qem::test::ViewpointFormsTest;

/// The labels of the static texts below `window`, in the order they were made.
std::vector<std::string> labelsBelow(wxWindow* window)
{
    // The walk is depth-first with each parent before its descendants. A box holding "Min   x"
    // followed by a subpanel holding "y" gives {"Min   x", "y"}, so the order follows creation
    // within each parent.
    std::vector<std::string> labels;
    for (wxWindow* child : window->GetChildren()) {
        // wxDynamicCast yields null for any window that is not a wxStaticText. Buttons, fields and
        // panels therefore add no label of their own, but they are still descended into.
        if (wxDynamicCast(child, wxStaticText))
            labels.push_back(child->GetLabel().utf8_string());
        // The recursion runs for every child, not only for static texts, so labels inside static
        // boxes and subpanels are found as well.
        for (const std::string& label : labelsBelow(child))
            labels.push_back(label);
    }
    return labels;
}

/// The windows a sizer holds, its nested sizers' included.
std::vector<wxWindow*> windowsIn(wxSizer* sizer)
{
    std::vector<wxWindow*> windows;
    // Only sizer items are walked, never a window's own children. A panel placed in the sizer
    // counts, but the controls inside it do not. Spacers are neither windows nor sizers and are
    // skipped.
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow())
            windows.push_back(item->GetWindow());
        else if (item->IsSizer())
            for (wxWindow* window : windowsIn(item->GetSizer()))
                windows.push_back(window);
    }
    return windows;
}

/// Takes a screenshot of `window` and checks that it drew something.
void photograph(const std::string& name, wxWindow* window)
{
    // The PNG written for `name` is reloaded below. A missing or unreadable file therefore fails
    // here instead of passing unnoticed.
    const std::filesystem::path shot = qem::test::screenshot(name, window);
    wxImage picture;
    // ASSERT_TRUE returns only from this helper, so a caller still reaches its Destroy after a
    // failed load.
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
    // A picture of a single colour fails the test, since a form that drew its controls shows more
    // than its background.
    EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
}

/// A result row filled in as the computation panel fills it.
wxProgress* resultRow(wxWindow* parent, const char* id, int gauge, const char* value)
{
    // The row is owned by `parent` and is not destroyed here. `gauge` is expected within the
    // gauge's range, which is 0 to 100 as ResultRowKeepsItsHeightAndColumnWidths checks.
    auto* row = new wxProgress(parent);
    row->m_textLabel->SetLabel(id);
    row->m_gauge->SetValue(gauge);
    row->m_textValue->SetLabel(value);
    return row;
}

// ---------------------------------------------------------------------------------------------------------
// The stop-viewpoint dialog's base.

TEST_F(ViewpointFormsTest, StopViewpointDialogStartsWithItsZoneRowAndIconViewsHidden)
{
    // The dialog hangs on the fixture's host. Destroy at the end defers its deletion to idle time.
    auto* dialog = new wDialogVOI(host);
    EXPECT_EQ(dialog->GetTitle(), "Compute Stop Viewpoint");
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog->m_splitterOuter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(dialog->m_splitterInner->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(dialog->m_splitterInner->GetWindow1(), dialog->m_panelComputation);
    EXPECT_EQ(dialog->m_panelComputation->GetSizer(), dialog->m_sizerComputation);
    // The base puts nothing in the computation pane; its sizer is created empty.
    EXPECT_TRUE(dialog->m_sizerComputation->IsEmpty());
    dialog->Show();
    // Pumping events gives the dialog its size and runs its idle-time handlers before visibility
    // and sizes are read.
    qem::test::pumpEvents(200);

    // The zone is chosen by its thumbnail; "Zone:" and its choice are there for the subclass, never seen.
    const std::vector<wxWindow*> zoneRow = windowsIn(dialog->m_sizerZone);
    // The row must hold exactly the label and the choice, in that order. Any extra window fails
    // here, before the indexing below.
    ASSERT_EQ(zoneRow.size(), 2u);
    EXPECT_EQ(zoneRow[0]->GetLabel(), "Zone:");
    EXPECT_EQ(zoneRow[1], dialog->m_choiceZone);
    // IsShown is used rather than IsShownOnScreen, because each window itself must be hidden, not
    // merely sit inside a hidden parent.
    for (wxWindow* window : zoneRow)
        EXPECT_FALSE(window->IsShown()) << window->GetLabel();
    // IsShownOnScreen holds only when the list and every one of its parents are shown, so this
    // checks that the thumbnails really appear.
    EXPECT_TRUE(dialog->m_listCtrlZones->IsShownOnScreen());

    // The icon views exist but stay hidden and disabled, while the list boxes below are the ones
    // shown.
    for (wxListCtrl* icons : {dialog->m_listCtrlAvailable, dialog->m_listCtrlIncluded}) {
        EXPECT_FALSE(icons->IsShown());
        EXPECT_FALSE(icons->IsEnabled());
        EXPECT_TRUE(icons->HasFlag(wxLC_ICON) && icons->HasFlag(wxLC_SINGLE_SEL));
    }
    for (wxListBox* list : {dialog->m_listBoxAvailable, dialog->m_listBoxIncluded}) {
        EXPECT_TRUE(list->IsShownOnScreen());
        // 115 pixels is a lower bound only; the lists may grow with the dialog.
        EXPECT_GE(list->GetSize().y, 115);
    }
    // Each list box's parent is its static box, so the parent's label is the box caption.
    EXPECT_EQ(dialog->m_listBoxAvailable->GetParent()->GetLabel(), "Items");
    EXPECT_EQ(dialog->m_listBoxIncluded->GetParent()->GetLabel(), "Items to include into the view");

    // Pairs each move button with the label and tooltip its design gives it.
    struct Move
    {
        wxButton* button;
        const char* label;
        const char* tip;
    };
    for (const Move& move : {Move{dialog->m_buttonInclude, ">", "Include selected item"},
                             Move{dialog->m_buttonRemove, "<", "Remove selected item"},
                             Move{dialog->m_buttonIncludeAll, ">>>", "Include all items"},
                             Move{dialog->m_buttonRemoveAll, "<<<", "Remove all items"}}) {
        EXPECT_EQ(move.button->GetLabel(), move.label);
        EXPECT_EQ(move.button->GetToolTipText(), move.tip);
        // 50 pixels wide, or the toolkit's best width for a button when that is more.
        EXPECT_EQ(move.button->GetSize().x, std::max(50, move.button->GetBestSize().x)) << move.label;
    }

    // The order buttons show arrows on a transparent ground, pointing their ways, in grey when disabled.
    const auto pixels = [](const wxBitmap& picture) {
        const wxImage image = picture.ConvertToImage();
        // The image holds 3 bytes per pixel: a 24 by 24 image gives 1728 RGB bytes, plus 576 alpha
        // bytes when it has alpha.
        std::vector<unsigned char> all(image.GetData(),
                                       image.GetData() + 3 * image.GetWidth() * image.GetHeight());
        if (image.HasAlpha())
            all.insert(all.end(), image.GetAlpha(), image.GetAlpha() + image.GetWidth() * image.GetHeight());
        return all;
    };
    for (wxBitmapButton* order : {dialog->m_buttonMoveDown, dialog->m_buttonMoveUp}) {
        for (const wxBitmap& picture : {order->GetBitmapLabel(), order->GetBitmapDisabled()}) {
            EXPECT_EQ(picture.GetSize(), wxSize(24, 24));
            const wxImage image = picture.ConvertToImage();
            ASSERT_TRUE(image.HasAlpha());
            // The corner pixel must be fully transparent, and the centre at (12, 12) of the 24 by
            // 24 image fully opaque.
            EXPECT_EQ(image.GetAlpha(0, 0), 0) << "the corner is transparent";
            EXPECT_EQ(image.GetAlpha(12, 12), 255) << "the middle is the arrow's";
        }
        // The disabled picture must differ from the normal one in at least one byte, or a disabled
        // button would look enabled.
        EXPECT_NE(pixels(order->GetBitmapLabel()), pixels(order->GetBitmapDisabled()));
    }
    // The two arrows must differ, so the buttons cannot show the same direction.
    EXPECT_NE(pixels(dialog->m_buttonMoveDown->GetBitmapLabel()),
              pixels(dialog->m_buttonMoveUp->GetBitmapLabel()));
    dialog->Destroy();
}

// The sashes go to 165 pixels from the top and to the middle once the dialog has its size, and only then: the
// upper pane keeps its height when the dialog grows, and a place the author gives a sash stays.
TEST_F(ViewpointFormsTest, StopViewpointDialogSetsItsSashesOnceOnTheFirstIdleEvent)
{
    auto* dialog = new wDialogVOI(host);
    dialog->Show();
    // Pumping lets the first idle event place both sashes before they are read.
    qem::test::pumpEvents(300);
    // The design's size, with the row of "Close" under the splitter on top.
    EXPECT_EQ(dialog->GetSize(), wxSize(550, 400 + dialog->m_buttonClose->GetBestSize().y + 10));
    EXPECT_EQ(dialog->m_splitterOuter->GetSashPosition(), 165);
    // A tolerance of one pixel is allowed because halving an odd client width rounds.
    EXPECT_NEAR(dialog->m_splitterInner->GetSashPosition(), dialog->m_splitterInner->GetClientSize().x / 2,
                1);

    // Growing the dialog and pumping again must leave the outer sash at 165, since the placement
    // ran only once.
    dialog->SetSize(wxSize(700, 560));
    qem::test::pumpEvents(300);
    EXPECT_EQ(dialog->m_splitterOuter->GetSashPosition(), 165);

    // Positions set after the first idle event must survive further idle events.
    dialog->m_splitterOuter->SetSashPosition(120);
    dialog->m_splitterInner->SetSashPosition(200);
    qem::test::pumpEvents(300);
    EXPECT_EQ(dialog->m_splitterOuter->GetSashPosition(), 120);
    EXPECT_EQ(dialog->m_splitterInner->GetSashPosition(), 200);
    dialog->Destroy();
}

TEST_F(ViewpointFormsTest, StopViewpointDialogScreenshot)
{
    auto* dialog = new wDialogVOI(host);
    for (const char* item : {"Vase", "Statue", "Painting"})
        dialog->m_listBoxAvailable->Append(item);
    dialog->m_listBoxIncluded->Append("Amphora");
    dialog->m_listCtrlZones->InsertItem(0, "Entire Environment");
    // Disabling one order button puts its grey, disabled arrow into the picture.
    dialog->m_buttonMoveUp->Disable();
    dialog->Show();
    // The dialog must be shown and drawn before it is photographed, and destroyed only after.
    photograph("stop-viewpoint", dialog);
    dialog->Destroy();
}

// ---------------------------------------------------------------------------------------------------------
// The computation panel's base and its result rows.

TEST_F(ViewpointFormsTest, ComputationPanelStartsWithEmptyPreviewAndNoRows)
{
    auto* panel = new wxComputation(host);
    // The minimum sizes are lower bounds, since this toolkit's controls may need more room than
    // the design.
    EXPECT_GE(panel->GetMinSize().x, 250);
    EXPECT_GE(panel->GetMinSize().y, 200);
    EXPECT_EQ(panel->m_buttonFindBestCamera->GetLabel(), "Find Best Camera");
    EXPECT_EQ(panel->m_buttonEvaluateCamera->GetLabel(), "Evaluate Camera");
    EXPECT_EQ(panel->m_textQuality->GetLabel(), "Viewpoint quality:");
    EXPECT_EQ(panel->m_gaugeQuality->GetRange(), 100);
    EXPECT_EQ(panel->m_gaugeQuality->GetValue(), 0);
    EXPECT_EQ(panel->m_textQualityValue->GetLabel(), "0");
    // An empty wxStaticBitmap holds an invalid bitmap, so IsOk stays false until a picture is set.
    EXPECT_FALSE(panel->m_bitmapPreview->GetBitmap().IsOk());
    EXPECT_EQ(panel->m_panelRows->GetSizer(), panel->m_sizerRows);
    // The rows sizer belongs to the inner rows panel, so result rows must be created with
    // m_panelRows as their parent, as ComputationPanelScreenshot does.
    EXPECT_TRUE(panel->m_sizerRows->IsEmpty());
    show(panel);

    EXPECT_TRUE(panel->m_buttonFindBestCamera->IsEnabled() && panel->m_buttonEvaluateCamera->IsEnabled());
    // The quality label starts hidden, while its gauge and value are on screen.
    EXPECT_FALSE(panel->m_textQuality->IsShown());
    for (wxWindow* shown : std::vector<wxWindow*>{
             panel->m_buttonFindBestCamera, panel->m_buttonEvaluateCamera, panel->m_bitmapPreview,
             panel->m_gaugeQuality, panel->m_textQualityValue, panel->m_staticline, panel->m_scrolledResults})
        EXPECT_TRUE(shown->IsShownOnScreen());
    // The preview keeps 128 by 96 pixels even with no bitmap in it.
    EXPECT_EQ(panel->m_bitmapPreview->GetSize(), wxSize(128, 96));

    // The preview stands right of the buttons; the quality label, once shown, falls below them.
    panel->m_textQuality->Show();
    panel->Layout();
    const wxRect find = panel->m_buttonFindBestCamera->GetRect();
    const wxRect evaluate = panel->m_buttonEvaluateCamera->GetRect();
    // GetRight is the last pixel the button covers, so "greater" means the preview and the button
    // do not overlap.
    EXPECT_GT(panel->m_bitmapPreview->GetPosition().x, find.GetRight());
    EXPECT_EQ(panel->m_textQuality->GetPosition().x, find.x);
    EXPECT_GT(panel->m_textQuality->GetPosition().y, evaluate.GetBottom());
}

// A result row is 25 pixels high whatever room it gets; its label 85 and its number 35 pixels wide, the gauge
// taking the rest.
TEST_F(ViewpointFormsTest, ResultRowKeepsItsHeightAndColumnWidths)
{
    auto* row = new wxProgress(host);
    EXPECT_TRUE(row->m_textLabel->GetLabel().empty());
    EXPECT_TRUE(row->m_textValue->GetLabel().empty());
    EXPECT_EQ(row->m_gauge->GetRange(), 100);
    EXPECT_EQ(row->m_gauge->GetValue(), 0);
    // The host offers 200 pixels of height, and the row must still take only 25.
    show(row, wxSize(400, 200));
    EXPECT_EQ(row->GetSize().y, 25);
    EXPECT_EQ(row->m_textLabel->GetSize().x, 85);
    EXPECT_EQ(row->m_textValue->GetSize().x, 35);
    // Besides the two fixed columns, 2 × 2 pixels go to borders, so the gauge gets 400 − 85 − 35 −
    // 4 = 276 pixels.
    EXPECT_EQ(row->m_gauge->GetSize().x, 400 - 85 - 35 - 2 * 2);
}

TEST_F(ViewpointFormsTest, ComputationPanelScreenshotWithResultRows)
{
    auto* panel = new wxComputation(host);
    const struct
    {
        const char* id;
        int gauge;
        const char* value;
    } rows[] = {{"InView 0", 100, "3.000"}, {"Occlusion 0", 50, "0.500"}, {"Size 0", 12, "0.120"}};
    for (const auto& result : rows)
        panel->m_sizerRows->Add(resultRow(panel->m_panelRows, result.id, result.gauge, result.value), 0,
                                wxEXPAND, 0);
    // The gauge and its text are set separately; nothing derives one from the other.
    panel->m_gaugeQuality->SetValue(87);
    panel->m_textQualityValue->SetLabel("0.875");
    // The size gives the three 25-pixel rows room under the preview and buttons.
    show(panel, wxSize(300, 330));
    photograph("computation", panel);
}

TEST_F(ViewpointFormsTest, ResultRowScreenshot)
{
    wxProgress* row = resultRow(host, "Orientation 0", 50, "0.500");
    show(row, wxSize(300, 25));
    photograph("result-row", row);
}

// ---------------------------------------------------------------------------------------------------------
// The problem panel's base.

TEST_F(ViewpointFormsTest, ProblemPanelStartsWithEmptyFieldsAndOnlyAddEnabled)
{
    auto* panel = new wxProblem(host);
    // At least the design's size, more where this toolkit's controls need it.
    EXPECT_GE(panel->GetMinSize().x, 250);
    EXPECT_GE(panel->GetMinSize().y, 475);
    // The panel is created at exactly its minimum size.
    EXPECT_EQ(panel->GetSize(), panel->GetMinSize());
    EXPECT_EQ(panel->m_buttonAdd->GetParent()->GetLabel(), "Problem");
    // Spelled as the author reads them, blanks included.
    EXPECT_EQ(labelsBelow(panel),
              (std::vector<std::string>{"Position Bounds", "Min   x", "y", "z", "Max  x", "y", "z",
                                        "LookAt Bounds", "Min   x", "y", "z", "Max  x", "y", "z",
                                        "Roll (min, max)", "yFOV (min, max)"}));
    for (wxButton* bounds : {panel->m_buttonPositionSceneBounds, panel->m_buttonLookAtSceneBounds})
        EXPECT_EQ(bounds->GetLabel(), "Get scene bounds");
    // The test kit supplies every number field of the panel; all of them start empty.
    for (wxTextCtrl* field : qem::test::problemNumberFields(*panel))
        EXPECT_TRUE(field->IsEmpty());
    EXPECT_EQ(panel->m_listBoxConstraints->GetToolTipText(),
              "type (id, targets, min, desired, max, weight, t1, t2)");
    // With single selection, Remove and Edit each act on exactly one constraint.
    EXPECT_FALSE(panel->m_listBoxConstraints->HasMultipleSelection());
    EXPECT_EQ(panel->m_buttonAdd->GetLabel(), "Add");
    EXPECT_EQ(panel->m_buttonRemove->GetLabel(), "Remove");
    EXPECT_EQ(panel->m_buttonEdit->GetLabel(), "Edit");
    // With no constraint present or selected, only Add is enabled.
    EXPECT_TRUE(panel->m_buttonAdd->IsEnabled());
    EXPECT_FALSE(panel->m_buttonRemove->IsEnabled());
    EXPECT_FALSE(panel->m_buttonEdit->IsEnabled());

    // The list takes the height the panel has to spare.
    const int width = panel->GetMinSize().x;
    show(panel, wxSize(width, 700));
    const int height = panel->m_listBoxConstraints->GetSize().y;
    host->SetClientSize(wxSize(width, 900));
    qem::test::pumpEvents(200);
    // Adding 200 pixels to the host must add exactly 200 to the list, for example 300 becoming
    // 500. The list is therefore the only item taking the spare height.
    EXPECT_EQ(panel->m_listBoxConstraints->GetSize().y, height + 200);
}

TEST_F(ViewpointFormsTest, ProblemPanelScreenshot)
{
    auto* panel = new wxProblem(host);
    for (wxTextCtrl* field :
         {panel->m_textCtrlPositionMinX, panel->m_textCtrlPositionMinY, panel->m_textCtrlPositionMinZ,
          panel->m_textCtrlRollMin, panel->m_textCtrlRollMax})
        field->ChangeValue("0.00");
    panel->m_textCtrlFovMax->ChangeValue("0.79");
    panel->m_listBoxConstraints->Append(
        "HOrientation (Orientation 0, [chair], 90.00, 180.00, 270.00, 0.20, 0.00, 0.00)");
    panel->m_listBoxConstraints->Append("Size (Size 0, [chair], 0.00, 0.75, 1.00, 1.50, 0.00, 0.00)");
    show(panel);
    photograph("problem", panel);
}

// ---------------------------------------------------------------------------------------------------------
// The constraint dialog's base.

TEST_F(ViewpointFormsTest, ConstraintDialogStartsWithItsFieldTextsAndTypeRows)
{
    auto* dialog = new wxConstraint(host);
    EXPECT_EQ(dialog->GetTitle(), "Constraint");
    EXPECT_GE(dialog->GetMinSize().x, 250);
    EXPECT_GE(dialog->GetMinSize().y, 390);
    // The dialog must carry a caption, a system menu and a close box.
    EXPECT_TRUE(dialog->HasFlag(wxCLOSE_BOX) && dialog->HasFlag(wxSYSTEM_MENU) && dialog->HasFlag(wxCAPTION));
    EXPECT_EQ(dialog->m_textCtrlId->GetParent()->GetLabel(), "Properties");

    struct Field
    {
        wxTextCtrl* field;
        const char* text;
    };
    // Weight defaults to "1" and both times to "0"; the id and the three bounds start empty.
    for (const Field& f : {Field{dialog->m_textCtrlId, ""}, Field{dialog->m_textCtrlWeight, "1"},
                           Field{dialog->m_textCtrlDesired, ""}, Field{dialog->m_textCtrlMin, ""},
                           Field{dialog->m_textCtrlMax, ""}, Field{dialog->m_textCtrlStartTime, "0"},
                           Field{dialog->m_textCtrlEndTime, "0"}})
        EXPECT_EQ(f.field->GetValue(), f.text);
    // Only the six number labels sit in m_panelNumbers; the id's label lies outside it.
    EXPECT_EQ(
        labelsBelow(dialog->m_panelNumbers),
        (std::vector<std::string>{"Weight", "Desired Val", "Min val", "Max val", "Start Time", "End Time"}));
    for (wxTextCtrl* number : {dialog->m_textCtrlWeight, dialog->m_textCtrlDesired, dialog->m_textCtrlMin,
                               dialog->m_textCtrlMax, dialog->m_textCtrlStartTime, dialog->m_textCtrlEndTime})
        EXPECT_EQ(number->GetParent(), dialog->m_panelNumbers) << "the number panel enables them as a whole";

    EXPECT_TRUE(dialog->m_choiceType->IsEmpty());
    EXPECT_TRUE(dialog->m_choiceObject1->IsEmpty());
    EXPECT_TRUE(dialog->m_choiceObject2->IsEmpty());
    EXPECT_EQ(dialog->m_checkHorizontal->GetLabel(), "Horizontal");
    EXPECT_TRUE(dialog->m_checkHorizontal->GetValue());
    EXPECT_TRUE(dialog->m_checkHorizontal->HasFlag(wxALIGN_RIGHT)) << "its label left of the box";
    // The list is built from a count and a pointer: six descriptors, with the first, "LEFT",
    // selected.
    EXPECT_EQ(dialog->m_choiceDescriptor->GetStrings(),
              (wxArrayString{
                  6, std::vector<wxString>{"LEFT", "RIGHT", "ABOVE", "BELOW", "FRONT", "BEHIND"}.data()}));
    EXPECT_EQ(dialog->m_choiceDescriptor->GetSelection(), 0);
    EXPECT_EQ(dialog->m_buttonCancel->GetLabel(), "Cancel");
    EXPECT_EQ(dialog->m_buttonOk->GetLabel(), "OK");

    // Each row of the type section shows and hides as a whole, its label with its control.
    struct Row
    {
        wxBoxSizer* sizer;
        wxWindow* control;
        const char* label;
    };
    dialog->Show();
    qem::test::pumpEvents(100);
    // The horizontal row has no label, marked by nullptr, so one window is expected where the
    // other rows expect two.
    for (const Row& row : {Row{dialog->m_sizerHorizontal, dialog->m_checkHorizontal, nullptr},
                           Row{dialog->m_sizerDescriptor, dialog->m_choiceDescriptor, "Descriptor:"},
                           Row{dialog->m_sizerObject1, dialog->m_choiceObject1, "Object:"},
                           Row{dialog->m_sizerObject2, dialog->m_choiceObject2, "Object:"}}) {
        const std::vector<wxWindow*> windows = windowsIn(row.sizer);
        ASSERT_EQ(windows.size(), row.label ? 2u : 1u);
        // The control always comes last in its row, after its label.
        EXPECT_EQ(windows.back(), row.control);
        if (row.label) {
            EXPECT_EQ(windows.front()->GetLabel(), row.label);
        }
        // ShowItems(false) hides every window in the row, including those in nested sizers.
        // ShowItems(true) restores the row before the next is tried.
        row.sizer->ShowItems(false);
        for (wxWindow* window : windows)
            EXPECT_FALSE(window->IsShown());
        row.sizer->ShowItems(true);
    }
    dialog->Destroy();
}

TEST_F(ViewpointFormsTest, ConstraintDialogScreenshot)
{
    auto* dialog = new wxConstraint(host);
    dialog->m_textCtrlId->ChangeValue("Orientation 0");
    dialog->m_choiceType->Append("Orientation");
    // Selecting the single entries makes the choices show their text in the picture.
    dialog->m_choiceType->SetSelection(0);
    dialog->m_choiceObject1->Append("chair");
    dialog->m_choiceObject1->SetSelection(0);
    dialog->Show();
    photograph("constraint", dialog);
    dialog->Destroy();
}

// ---------------------------------------------------------------------------------------------------------
// The solver and evaluator panel's base.

TEST_F(ViewpointFormsTest, SolverPanelStartsOnTheFirstEntryOfEachChoiceWithEmptyFields)
{
    auto* panel = new wxSolverEvaluator(host);
    EXPECT_EQ(panel->m_textSolverType->GetLabel(), "Type:");
    EXPECT_EQ(panel->m_textEvaluatorType->GetLabel(), "Type:");
    EXPECT_EQ(panel->m_textSolverType->GetParent()->GetLabel(), "Solver");
    EXPECT_EQ(panel->m_textEvaluatorType->GetParent()->GetLabel(), "Camera Evaluator");
    struct Choice
    {
        wxChoice* choice;
        std::vector<wxString> entries;
    };
    for (const Choice& c :
         {Choice{panel->m_choiceSolverType, {"PSOSolver"}}, Choice{panel->m_choiceStrategy, {"Any"}},
          Choice{panel->m_choiceEvaluator, {"GeometricFirstLazy", "PixelAccurate"}}}) {
        // Each choice holds exactly its listed entries, in order, and starts on the first.
        EXPECT_EQ(c.choice->GetStrings(), (wxArrayString{c.entries.size(), c.entries.data()}));
        EXPECT_EQ(c.choice->GetSelection(), 0);
    }

    // The parameter grid: a label and its field a row, the strategy last; its items show and hide together.
    const std::vector<wxWindow*> grid = windowsIn(panel->m_sizerParameters);
    const std::vector<wxWindow*> controls = {panel->m_textCtrlParticles,  panel->m_textCtrlC1,
                                             panel->m_textCtrlC2,         panel->m_textCtrlMaxInertia,
                                             panel->m_textCtrlMinInertia, panel->m_textCtrlMaxIterations,
                                             panel->m_choiceStrategy};
    const char* const labels[] = {
        "Num particles:", "C1:", "C2:", "Max Inertia:", "Min Inertia:", "Max Iterations:", "Strategy:"};
    // The grid has two columns, labels on the left and their controls on the right.
    EXPECT_EQ(panel->m_sizerParameters->GetCols(), 2);
    // Seven controls mean fourteen windows. This assertion guards the indexing below.
    ASSERT_EQ(grid.size(), 2 * controls.size());
    // Row 2, for example, is grid[4] "C2:" followed by grid[5], m_textCtrlC2.
    for (std::size_t row = 0; row < controls.size(); ++row) {
        EXPECT_EQ(grid[2 * row]->GetLabel(), labels[row]);
        EXPECT_EQ(grid[2 * row + 1], controls[row]) << labels[row];
    }
    // The last entry, the strategy, is a choice, not a text field. The loop stops before it, so
    // the static_cast is applied only to the six text fields.
    for (std::size_t row = 0; row + 1 < controls.size(); ++row)
        EXPECT_TRUE(static_cast<wxTextCtrl*>(controls[row])->IsEmpty()) << labels[row];
    show(panel);
    // Hiding the grid's items must hide all fourteen windows at once.
    panel->m_sizerParameters->ShowItems(false);
    for (wxWindow* window : grid)
        EXPECT_FALSE(window->IsShown());
}

TEST_F(ViewpointFormsTest, SolverPanelScreenshot)
{
    auto* panel = new wxSolverEvaluator(host);
    const char* const values[] = {"300", "0.50", "0.50", "1.00", "0.50", "200"};
    wxTextCtrl* const fields[] = {panel->m_textCtrlParticles,  panel->m_textCtrlC1,
                                  panel->m_textCtrlC2,         panel->m_textCtrlMaxInertia,
                                  panel->m_textCtrlMinInertia, panel->m_textCtrlMaxIterations};
    // `values` and `fields` pair up by index, and both hold six entries.
    for (int i = 0; i < 6; ++i)
        fields[i]->ChangeValue(values[i]);
    show(panel);
    photograph("solver-evaluator", panel);
}

} // namespace
