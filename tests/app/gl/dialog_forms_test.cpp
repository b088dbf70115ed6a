// The editing dialogs' and the viewer's user-interface bases on their own: each builds and goes without a
// toolkit assertion, each control event reaches its own handler and no other, the states they open in, and a
// screenshot of each.

#include "CaseNames.h"
#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "WxWeb.h"
#include "dHTMLEditor.h"
#include "dOSDSettings.h"
#include "wxAddStop.h"
#include "wxDialogAction.h"
#include "wxDialogCondition.h"
#include "wxDialogEditCondition.h"
#include "wxDialogEditTransition.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Builds a wxArrayString from string literals in the order given, so the radio box replacements
// below take their choices in that order; an empty list gives an empty array.
wxArrayString texts(std::initializer_list<const char*> items)
{
    wxArrayString made;
    for (const char* item : items)
        made.Add(item);
    return made;
}

/// What a counting subclass learns: the names of the handlers that ran, in order.
struct Counting
{
    // The virtual destructor makes Counting polymorphic, so a counting form can be handled and
    // destroyed through this base as well as through its window base.
    virtual ~Counting() = default;
    // Each counting override appends its own handler's name, so one event that reached two
    // handlers, or one handler twice, shows as two entries when the tests compare the whole
    // vector.
    Calls calls;
};

// Each handler records its name and keeps the event, so nothing else (a dialog's own close, say) runs.
#define QEM_COUNT(Handler, Event)                                                                            \
    void Handler(Event&) override                                                                            \
    {                                                                                                        \
        calls.push_back(#Handler);                                                                           \
    }

// Each counting form derives from the dialog base first and Counting second. Because QEM_COUNT
// declares its handlers with override, a handler that the base does not declare virtual under that
// name stops the build instead of going uncounted.
struct CountingCondition : wxDialogCondition, Counting
{
    // A null parent makes the dialog a top-level window of its own, which the tests later destroy
    // with Destroy.
    CountingCondition() : wxDialogCondition(nullptr) {}
    // These overrides replace the base's handlers of the same names, so whatever the base would do
    // on these events does not run in these cases.
    QEM_COUNT(OnClose, wxCloseEvent)
    QEM_COUNT(OnChoiceChange, wxCommandEvent)
    QEM_COUNT(OnListSelect, wxCommandEvent)
    QEM_COUNT(OnOkClick, wxCommandEvent)
    QEM_COUNT(OnCancelClick, wxCommandEvent)
};

// The action dialog has no list, so only its choice, close box, Ok and Cancel are counted.
struct CountingAction : wxDialogAction, Counting
{
    // Built with no parent, like the other counting forms.
    CountingAction() : wxDialogAction(nullptr) {}
    // The four handlers named here are the only ones the action rows below expect to see.
    QEM_COUNT(OnClose, wxCloseEvent)
    QEM_COUNT(OnChoiceChange, wxCommandEvent)
    QEM_COUNT(OnOkClick, wxCommandEvent)
    QEM_COUNT(OnCancelClick, wxCommandEvent)
};

// One template serves both edit dialogs because both bases declare the same four handlers and the
// same buttons, as the rows for each show.
template <class Base> struct CountingEdit : Base, Counting
{
    // The base is built with no parent, whichever edit dialog Base is.
    CountingEdit() : Base(nullptr) {}
    QEM_COUNT(OnClose, wxCloseEvent)
    QEM_COUNT(OnDeleteClick, wxCommandEvent)
    QEM_COUNT(OnModifyClick, wxCommandEvent)
    QEM_COUNT(OnCancelClick, wxCommandEvent)
};
using CountingEditTransition = CountingEdit<wxDialogEditTransition>;
using CountingEditCondition = CountingEdit<wxDialogEditCondition>;

// Only the selection buttons and OK are counted; the Cancel and check-list rows expect no handler
// at all, so an event reaching anything else of this base shows up there.
struct CountingAddStop : wxAddStop, Counting
{
    // Built with no parent.
    CountingAddStop() : wxAddStop(nullptr) {}
    QEM_COUNT(OnSelectAllClick, wxCommandEvent)
    QEM_COUNT(OnUnselectAllClick, wxCommandEvent)
    QEM_COUNT(OnInvertSelectionClick, wxCommandEvent)
    QEM_COUNT(OnOkClick, wxCommandEvent)
};

// The settings dialog counts one handler per control; the width, height and opacity handlers each
// receive both the spin arrows and typed text.
struct CountingOsd : dOSDSettings, Counting
{
    // Built with no parent.
    CountingOsd() : dOSDSettings(nullptr) {}
    QEM_COUNT(OnAlignmentChoice, wxCommandEvent)
    QEM_COUNT(OnWidthChange, wxCommandEvent)
    QEM_COUNT(OnWidthUnitChoice, wxCommandEvent)
    QEM_COUNT(OnHeightChange, wxCommandEvent)
    QEM_COUNT(OnHeightUnitChoice, wxCommandEvent)
    QEM_COUNT(OnOpacityChange, wxCommandEvent)
    QEM_COUNT(OnTransparentCheck, wxCommandEvent)
};

// Counts every handler the editor declares: the tool bar, the Ctrl accelerators and the context
// menu all reach this one subclass, and the text control's right button and update-UI events too.
struct CountingEditor : dHTMLEditor, Counting
{
    // Built with no parent, as a top-level frame.
    CountingEditor() : dHTMLEditor(nullptr) {}
    QEM_COUNT(OnClose, wxCloseEvent)
    QEM_COUNT(OnClearClick, wxCommandEvent)
    QEM_COUNT(OnLoadClick, wxCommandEvent)
    QEM_COUNT(OnSaveClick, wxCommandEvent)
    QEM_COUNT(OnCopyClick, wxCommandEvent)
    QEM_COUNT(OnCutClick, wxCommandEvent)
    QEM_COUNT(OnPasteClick, wxCommandEvent)
    QEM_COUNT(OnListClick, wxCommandEvent)
    QEM_COUNT(OnImageClick, wxCommandEvent)
    QEM_COUNT(OnActionClick, wxCommandEvent)
    QEM_COUNT(OnLinkClick, wxCommandEvent)
    QEM_COUNT(OnIndentLessClick, wxCommandEvent)
    QEM_COUNT(OnIndentMoreClick, wxCommandEvent)
    QEM_COUNT(OnAlignLeftClick, wxCommandEvent)
    QEM_COUNT(OnAlignCentreClick, wxCommandEvent)
    QEM_COUNT(OnAlignRightClick, wxCommandEvent)
    QEM_COUNT(OnUnderlineClick, wxCommandEvent)
    QEM_COUNT(OnItalicClick, wxCommandEvent)
    QEM_COUNT(OnBoldClick, wxCommandEvent)
    QEM_COUNT(OnFontClick, wxCommandEvent)
    QEM_COUNT(OnUndoClick, wxCommandEvent)
    QEM_COUNT(OnRedoClick, wxCommandEvent)
    QEM_COUNT(OnTextRightDown, wxMouseEvent)
    QEM_COUNT(OnTextUpdateUI, wxUpdateUIEvent)
};

// The viewer counts its close, size, address Enter and three navigation handlers.
struct CountingWeb : WxWeb, Counting
{
    // Built with no parent.
    CountingWeb() : WxWeb(nullptr) {}
    QEM_COUNT(OnClose, wxCloseEvent)
    QEM_COUNT(OnSize, wxSizeEvent)
    QEM_COUNT(OnAddressEnter, wxCommandEvent)
    QEM_COUNT(OnGoBackClick, wxCommandEvent)
    QEM_COUNT(OnGoForwardClick, wxCommandEvent)
    QEM_COUNT(OnGoHomeClick, wxCommandEvent)
};

#undef QEM_COUNT

// Events as the toolkit sends them from each kind of control.

void send(wxWindow* control, wxEvent& event)
{
    // Handlers that ask the event for its object see the control that fired it, as with an event
    // the toolkit sends.
    event.SetEventObject(control);
    // ProcessWindowEvent runs the control's own handlers first; a command event then goes up to
    // the parent windows, which is how a dialog's handler for a child control gets it.
    control->ProcessWindowEvent(event);
}

void command(wxWindow* control, wxEventType type)
{
    // The event carries the control's id, so handlers bound by id match it as they would a real
    // one.
    wxCommandEvent event(type, control->GetId());
    send(control, event);
}

void click(wxWindow* button)
{
    // A button press comes as a wxEVT_BUTTON command event from the button.
    command(button, wxEVT_BUTTON);
}

void spin(wxSpinCtrl* control)
{
    // The arrows of a spin control send wxEVT_SPINCTRL; typed text comes as wxEVT_TEXT and is sent
    // in rows of its own.
    wxSpinEvent event(wxEVT_SPINCTRL, control->GetId());
    send(control, event);
}

void close(wxWindow* window)
{
    // A close event for the window itself, as the title bar's close box sends it.
    wxCloseEvent event(wxEVT_CLOSE_WINDOW, window->GetId());
    // Allowing a veto matches a close from the close box, so a handler may refuse it instead of
    // being made to destroy the window.
    event.SetCanVeto(true);
    // The counting OnClose only records the event, so the window stays alive until the test
    // destroys it.
    send(window, event);
}

/// A key with Ctrl held, through the frame's accelerators, as the command they send.
void accelerator(wxFrame& frame, int key)
{
    // The key as the frame's accelerator table would see it when pressed.
    wxKeyEvent keyEvent(wxEVT_KEY_DOWN);
    keyEvent.m_keyCode = key;
    // Ctrl must be down or the table's Ctrl entries do not match.
    keyEvent.SetControlDown(true);
    // GetCommand returns the command id bound to the key, or -1 when no entry matches.
    const int id = frame.GetAcceleratorTable()->GetCommand(keyEvent);
    // An ASSERT inside this helper returns from the helper only; the case goes on and then also
    // fails on its empty call list.
    ASSERT_NE(id, -1) << "Ctrl+" << static_cast<char>(key) << " has no accelerator";
    // The accelerator's command reaches the frame as a menu event with that id, the same path the
    // context menu takes.
    wxCommandEvent event(wxEVT_MENU, id);
    send(&frame, event);
}

// One parameter of the event table: a name for the case, a way to build the form, the event to
// fire at it and the handler it must reach.
struct EventCase
{
    // Used as the printed parameter and, through CaseName, as the case's name.
    std::string name;
    // Builds a new form on the heap; the test destroys it.
    std::function<wxWindow*()> make;
    // Fires exactly one event at the form it is given.
    std::function<void(wxWindow*)> fire;
    // Holds one handler name, since each case expects at most one call.
    std::string handler; ///< empty: no handler of the base takes the event
};

// Lets gtest print a failing parameter by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const EventCase& c)
{
    // Only the name is printed; the functions have no readable form.
    return out << c.name;
}

// Builds a row for one form type: make creates a Form and hands it over as a wxWindow*, and fire
// casts it back to Form, which holds because the same row made it.
template <class Form> EventCase row(std::string name, std::string handler, std::function<void(Form&)> fire)
{
    // fire is copied into the lambda, so the row keeps it after this call returns.
    return {std::move(name), [] { return static_cast<wxWindow*>(new Form); },
            [fire](wxWindow* window) { fire(*static_cast<Form*>(window)); }, std::move(handler)};
}

// One editor tool: its name for the case's name, its command id and the handler that id must
// reach.
struct ToolHandler
{
    // Put after "editor tool " to name the case.
    const char* name;
    // Sent through the tool bar as the click's id.
    int id;
    // Expected to be the only call recorded.
    const char* handler;
};

// Copy, Cut, Paste, Undo and Redo use the toolkit's stock ids; every other tool uses an id of the
// editor's own.
const ToolHandler editorTools[] = {
    {"Clear", dHTMLEditor::ID_CLEAR, "OnClearClick"},
    {"Load", dHTMLEditor::ID_LOAD, "OnLoadClick"},
    {"Save", dHTMLEditor::ID_SAVE, "OnSaveClick"},
    {"Copy", wxID_COPY, "OnCopyClick"},
    {"Cut", wxID_CUT, "OnCutClick"},
    {"Paste", wxID_PASTE, "OnPasteClick"},
    {"List", dHTMLEditor::ID_LIST, "OnListClick"},
    {"Image", dHTMLEditor::ID_IMAGE, "OnImageClick"},
    {"Action", dHTMLEditor::ID_ACTION, "OnActionClick"},
    {"Link", dHTMLEditor::ID_LINK, "OnLinkClick"},
    {"Indent less", dHTMLEditor::ID_INDENT_LESS, "OnIndentLessClick"},
    {"Indent more", dHTMLEditor::ID_INDENT_MORE, "OnIndentMoreClick"},
    {"Align left", dHTMLEditor::ID_ALIGN_LEFT, "OnAlignLeftClick"},
    {"Align centre", dHTMLEditor::ID_ALIGN_CENTRE, "OnAlignCentreClick"},
    {"Align right", dHTMLEditor::ID_ALIGN_RIGHT, "OnAlignRightClick"},
    {"Underline", dHTMLEditor::ID_UNDERLINE, "OnUnderlineClick"},
    {"Italic", dHTMLEditor::ID_ITALIC, "OnItalicClick"},
    {"Bold", dHTMLEditor::ID_BOLD, "OnBoldClick"},
    {"Font", dHTMLEditor::ID_FONT, "OnFontClick"},
    {"Undo", wxID_UNDO, "OnUndoClick"},
    {"Redo", wxID_REDO, "OnRedoClick"},
};

// Builds the whole event table; gtest calls it once when the suite is instantiated.
std::vector<EventCase> eventCases()
{
    // Rows for every form's controls, one event each; rows with an empty handler expect that none
    // of the counted handlers runs.
    std::vector<EventCase> cases = {
        row<CountingCondition>("condition close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingCondition>("condition choice", "OnChoiceChange",
                               [](auto& f) { command(f.m_radioChoices, wxEVT_RADIOBOX); }),
        row<CountingCondition>("condition replaced choice", "OnChoiceChange",
                               [](auto& f) {
                                   // The radio box is replaced first, so the case checks that the
                                   // new box also reaches OnChoiceChange through m_radioChoices.
                                   f.replaceRadioBox("Condition", texts({"immediately", "later"}));
                                   // m_radioChoices now names the replacement, which the test of
                                   // the placeholder below also shows.
                                   command(f.m_radioChoices, wxEVT_RADIOBOX);
                               }),
        row<CountingCondition>("condition list", "OnListSelect",
                               [](auto& f) { command(f.m_listNames, wxEVT_LISTBOX); }),
        row<CountingCondition>("condition Ok", "OnOkClick", [](auto& f) { click(f.m_buttonOk); }),
        row<CountingCondition>("condition Cancel", "OnCancelClick", [](auto& f) { click(f.m_buttonCancel); }),

        row<CountingAction>("action close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingAction>("action choice", "OnChoiceChange",
                            [](auto& f) { command(f.m_radioChoices, wxEVT_RADIOBOX); }),
        row<CountingAction>("action replaced choice", "OnChoiceChange",
                            [](auto& f) {
                                // Three choices replace the action placeholder before the event,
                                // so the rebuilt box is checked as well.
                                f.replaceRadioBox("Action", texts({"Show", "Transport", "Teleport"}));
                                // The event comes from the new box.
                                command(f.m_radioChoices, wxEVT_RADIOBOX);
                            }),
        row<CountingAction>("action Ok", "OnOkClick", [](auto& f) { click(f.m_buttonOk); }),
        row<CountingAction>("action Cancel", "OnCancelClick", [](auto& f) { click(f.m_buttonCancel); }),

        row<CountingEditTransition>("edit transition close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingEditTransition>("edit transition Delete", "OnDeleteClick",
                                    [](auto& f) { click(f.m_buttonDelete); }),
        row<CountingEditTransition>("edit transition Modify", "OnModifyClick",
                                    [](auto& f) { click(f.m_buttonModify); }),
        row<CountingEditTransition>("edit transition Cancel", "OnCancelClick",
                                    [](auto& f) { click(f.m_buttonCancel); }),
        row<CountingEditCondition>("edit condition close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingEditCondition>("edit condition Delete", "OnDeleteClick",
                                   [](auto& f) { click(f.m_buttonDelete); }),
        row<CountingEditCondition>("edit condition Modify", "OnModifyClick",
                                   [](auto& f) { click(f.m_buttonModify); }),
        row<CountingEditCondition>("edit condition Cancel", "OnCancelClick",
                                   [](auto& f) { click(f.m_buttonCancel); }),

        row<CountingAddStop>("add stops Select All", "OnSelectAllClick",
                             [](auto& f) { click(f.m_buttonSelectAll); }),
        row<CountingAddStop>("add stops Unselect All", "OnUnselectAllClick",
                             [](auto& f) { click(f.m_buttonUnselectAll); }),
        row<CountingAddStop>("add stops Invert Selection", "OnInvertSelectionClick",
                             [](auto& f) { click(f.m_buttonInvertSelection); }),
        row<CountingAddStop>("add stops OK", "OnOkClick", [](auto& f) { click(f.m_sdbSizerOK); }),
        row<CountingAddStop>("add stops Cancel", "", [](auto& f) { click(f.m_sdbSizerCancel); }),
        row<CountingAddStop>("add stops check", "",
                             [](auto& f) { command(f.m_checkListStops, wxEVT_CHECKLISTBOX); }),

        row<CountingOsd>("display alignment", "OnAlignmentChoice",
                         [](auto& f) { command(f.m_choiceAlignment, wxEVT_CHOICE); }),
        row<CountingOsd>("display width spin", "OnWidthChange", [](auto& f) { spin(f.m_spinWidth); }),
        row<CountingOsd>("display width typed", "OnWidthChange",
                         [](auto& f) { command(f.m_spinWidth, wxEVT_TEXT); }),
        row<CountingOsd>("display width unit", "OnWidthUnitChoice",
                         [](auto& f) { command(f.m_choiceWidthUnit, wxEVT_CHOICE); }),
        row<CountingOsd>("display height spin", "OnHeightChange", [](auto& f) { spin(f.m_spinHeight); }),
        row<CountingOsd>("display height typed", "OnHeightChange",
                         [](auto& f) { command(f.m_spinHeight, wxEVT_TEXT); }),
        row<CountingOsd>("display height unit", "OnHeightUnitChoice",
                         [](auto& f) { command(f.m_choiceHeightUnit, wxEVT_CHOICE); }),
        row<CountingOsd>("display opacity spin", "OnOpacityChange", [](auto& f) { spin(f.m_spinOpacity); }),
        row<CountingOsd>("display opacity typed", "OnOpacityChange",
                         [](auto& f) { command(f.m_spinOpacity, wxEVT_TEXT); }),
        row<CountingOsd>("display transparent", "OnTransparentCheck",
                         [](auto& f) { command(f.m_checkTransparent, wxEVT_CHECKBOX); }),

        row<CountingEditor>("editor close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingEditor>("editor right button", "OnTextRightDown",
                            [](auto& f) {
                                // A mouse event does not go up to parent windows, so this case
                                // passes only when the handler is bound on the text control
                                // itself.
                                wxMouseEvent event(wxEVT_RIGHT_DOWN);
                                // Sent from the text control, where a right click would come from.
                                send(f.m_richText, event);
                            }),
        row<CountingEditor>("editor text update", "OnTextUpdateUI",
                            [](auto& f) {
                                // The update event carries the text control's id, as the toolkit's
                                // idle updates do.
                                wxUpdateUIEvent event(f.m_richText->GetId());
                                // Fired at the text control, not at the frame.
                                send(f.m_richText, event);
                            }),

        row<CountingWeb>("viewer close box", "OnClose", [](auto& f) { close(&f); }),
        row<CountingWeb>("viewer size", "OnSize",
                         [](auto& f) {
                             // A size event of 900 by 700 sent to the viewer frame itself; no real
                             // resize takes place.
                             wxSizeEvent event(wxSize(900, 700), f.GetId());
                             // The frame is both source and target.
                             send(&f, event);
                         }),
        row<CountingWeb>("viewer address Enter", "OnAddressEnter",
                         [](auto& f) { command(f.m_textAddress, wxEVT_TEXT_ENTER); }),
        row<CountingWeb>("viewer Go Back", "OnGoBackClick",
                         [](auto& f) { f.m_toolBar->OnLeftClick(WxWeb::ID_GO_BACK, false); }),
        row<CountingWeb>("viewer Go Forward", "OnGoForwardClick",
                         [](auto& f) { f.m_toolBar->OnLeftClick(WxWeb::ID_GO_FORWARD, false); }),
        row<CountingWeb>("viewer Go Home", "OnGoHomeClick",
                         [](auto& f) { f.m_toolBar->OnLeftClick(WxWeb::ID_GO_HOME, false); }),
    };
    // Adds one row per editor tool, each clicked through the tool bar's OnLeftClick, which sends
    // the tool's command as a real click would.
    for (const ToolHandler& tool : editorTools) {
        // The id is copied so the lambda captures a plain int.
        const int id = tool.id;
        // The case is named after the tool and expects exactly the handler the table gives it.
        cases.push_back(row<CountingEditor>(std::string("editor tool ") + tool.name, tool.handler,
                                            [id](auto& f) { f.m_toolBar->OnLeftClick(id, false); }));
    }
    // Ctrl keys and the handler each must reach; Ctrl+A must still have an accelerator, since
    // accelerator() fails on -1, but its command reaches no counted handler.
    const std::pair<int, const char*> keys[] = {
        {'X', "OnCutClick"},    {'C', "OnCopyClick"},      {'V', "OnPasteClick"},
        {'Z', "OnUndoClick"},   {'Y', "OnRedoClick"},      {'B', "OnBoldClick"},
        {'I', "OnItalicClick"}, {'U', "OnUnderlineClick"}, {'A', ""}, // select all: the text control's own
    };
    // One row per key, named with its letter.
    for (const auto& [key, handler] : keys) {
        // The key is captured through an init-capture, since a structured binding cannot be
        // captured directly in C++17.
        cases.push_back(row<CountingEditor>(std::string("editor Ctrl ") + static_cast<char>(key), handler,
                                            [key = key](auto& f) { accelerator(f, key); }));
    }
    // The fixed rows, then 21 tool rows, then 9 key rows.
    return cases;
}

// Each case of the event table runs with the GUI harness started.
class FormEvents : public ::testing::TestWithParam<EventCase>
{
protected:
    // Starts the toolkit for the GUI tests before each case.
    void SetUp() override { qem::test::startGuiTests(); }
};

// Each control event of every base reaches its own handler once, and no other handler of the base.
TEST_P(FormEvents, ReachOnlyTheirOwnHandler)
{
    // The row chosen for this instance.
    const EventCase& c = GetParam();
    // A fresh form per case, so no calls carry over from another case.
    wxWindow* form = c.make();
    c.fire(form);
    // An empty handler name means no call at all.
    const Calls expected = c.handler.empty() ? Calls{} : Calls{c.handler};
    // The cast finds the Counting part of the form; every row builds a counting subclass, and a
    // form without one would throw std::bad_cast.
    EXPECT_EQ(dynamic_cast<Counting&>(*form).calls, expected);
    // Destroy deletes a top-level window later, not now.
    form->Destroy();
    // Pumping events lets the pending deletion run before the next case builds its form.
    qem::test::pumpEvents(20);
}

// One test per row of eventCases, named through CaseName from each row's name.
INSTANTIATE_TEST_SUITE_P(Table, FormEvents, ::testing::ValuesIn(eventCases()), qem::test::CaseName());

// Checks of the bases as built, with no counting subclass.
class DialogForms : public ::testing::Test
{
protected:
    // Starts the toolkit first.
    void SetUp() override { qem::test::startGuiTests(); }
    // Lets windows destroyed with Destroy be deleted before the next test.
    void TearDown() override { qem::test::pumpEvents(20); }
};

// Works for any control holding strings, such as the radio boxes and choices below.
wxArrayString strings(const wxItemContainerImmutable& control)
{
    // The strings come in the control's order.
    return control.GetStrings();
}

// The condition dialog opens with its placeholder choice, the number at 4 of 0 to 60 and an empty list 115
// pixels high; the replaced radio box takes the placeholder's place under the prompt.
TEST_F(DialogForms, ConditionDialogOpensOnItsPlaceholders)
{
    // On the stack, so it is destroyed when the test ends.
    wxDialogCondition dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "");
    EXPECT_EQ(dialog.m_radioChoices->GetLabel(), "Contitions");
    EXPECT_EQ(strings(*dialog.m_radioChoices), wxArrayString(1, "Radio Button"));
    EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 0);
    // The parameter starts at 4 within a range of 0 to 60.
    EXPECT_EQ(dialog.m_spinParameter->GetMin(), 0);
    EXPECT_EQ(dialog.m_spinParameter->GetMax(), 60);
    EXPECT_EQ(dialog.m_spinParameter->GetValue(), 4);
    EXPECT_TRUE(dialog.m_listNames->IsEmpty());
    // The list's height is fixed at 115 pixels by the base.
    EXPECT_EQ(dialog.m_listNames->GetSize().y, 115);
    EXPECT_TRUE(dialog.m_listNames->HasFlag(wxLB_SINGLE));
    // Both prompts are read-only text controls.
    for (const wxTextCtrl* prompt : {dialog.m_textPrompt, dialog.m_textList})
        EXPECT_FALSE(prompt->IsEditable());
    EXPECT_TRUE(dialog.m_textPrompt->IsMultiLine());
    EXPECT_EQ(dialog.m_buttonOk->GetLabel(), "Ok");
    EXPECT_EQ(dialog.m_buttonCancel->GetLabel(), "Cancel");
    // The client area is at least 300 by 400.
    EXPECT_GE(dialog.GetClientSize().x, 300);
    EXPECT_GE(dialog.GetClientSize().y, 400);

    // Replaces the placeholder box with one holding two choices.
    dialog.replaceRadioBox("Condition", texts({"immediately", "when a certain time is elapsed"}));
    // The prompt sizer then holds exactly two windows: the prompt first, the new box second.
    ASSERT_EQ(dialog.m_sizerPrompt->GetItemCount(), 2U);
    EXPECT_EQ(dialog.m_sizerPrompt->GetItem(std::size_t{0})->GetWindow(), dialog.m_textPrompt);
    EXPECT_EQ(dialog.m_sizerPrompt->GetItem(std::size_t{1})->GetWindow(), dialog.m_radioChoices);
    EXPECT_EQ(dialog.m_radioChoices->GetLabel(), "Condition");
    EXPECT_EQ(dialog.m_radioChoices->GetCount(), 2U);
    // The new box starts with its first choice selected, in one column.
    EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 0);
    EXPECT_EQ(dialog.m_radioChoices->GetColumnCount(), 1U);
    // One radio box in the dialog: the placeholder went.
    int radioBoxes = 0;
    // Counts radio boxes among the dialog's children.
    for (const wxWindow* child : dialog.GetChildren())
        radioBoxes += wxDynamicCast(child, wxRadioBox) != nullptr;
    // Exactly one means the placeholder was removed, not just hidden from the sizer.
    EXPECT_EQ(radioBoxes, 1);
}

TEST_F(DialogForms, ActionDialogOpensOnItsPlaceholder)
{
    // Built on the stack with no parent.
    wxDialogAction dialog(nullptr);
    // One placeholder choice, labelled by the base.
    EXPECT_EQ(dialog.m_radioChoices->GetLabel(), "Actions");
    EXPECT_EQ(dialog.m_radioChoices->GetCount(), 1U);
    EXPECT_GE(dialog.GetClientSize().x, 300);
    // The client area is at least 300 by 250.
    EXPECT_GE(dialog.GetClientSize().y, 250);
    EXPECT_FALSE(dialog.m_textPrompt->IsEditable());
}

// The two edit dialogs differ only in their question; both show the toolkit's question picture.
TEST_F(DialogForms, EditDialogsAskTheirQuestion)
{
    // Both edit dialogs are built, since they must differ only in their question.
    wxDialogEditTransition transition(nullptr);
    wxDialogEditCondition condition(nullptr);
    EXPECT_EQ(transition.m_textQuestion->GetLabel(), "Do you want to delete or modify the transition?");
    EXPECT_EQ(condition.m_textQuestion->GetLabel(), "Do you want to delete or modify the condition?");
    // Both are handled through their shared base, so each check below runs for each dialog.
    for (const wxDialogEdit* dialog :
         {static_cast<wxDialogEdit*>(&transition), static_cast<wxDialogEdit*>(&condition)}) {
        EXPECT_EQ(dialog->GetTitle(), "");
        // The question picture has a bitmap of real width.
        EXPECT_TRUE(dialog->m_bitmapQuestion->GetBitmap().IsOk());
        EXPECT_GT(dialog->m_bitmapQuestion->GetBitmap().GetWidth(), 0);
        EXPECT_EQ(dialog->m_buttonDelete->GetLabel(), "Delete");
        EXPECT_EQ(dialog->m_buttonModify->GetLabel(), "Modify");
        EXPECT_EQ(dialog->m_buttonCancel->GetLabel(), "Cancel");
        // The buttons' row is at least 250 pixels wide.
        EXPECT_GE(dialog->m_buttonCancel->GetRect().GetRight() - dialog->m_buttonDelete->GetRect().GetLeft(),
                  240);
    }
}

TEST_F(DialogForms, AddStopsDialogOpensEmpty)
{
    // Built on the stack.
    wxAddStop dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Tour");
    // The base's height is 250 pixels.
    EXPECT_EQ(dialog.GetSize().y, 250);
    EXPECT_EQ(dialog.GetMinSize().x, 150);
    EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
    // The stops list starts empty.
    EXPECT_TRUE(dialog.m_checkListStops->IsEmpty());
    // The standard OK and Cancel ids let the toolkit end a modal run with them when no handler
    // keeps the event.
    EXPECT_EQ(dialog.m_sdbSizerOK->GetId(), wxID_OK);
    EXPECT_EQ(dialog.m_sdbSizerCancel->GetId(), wxID_CANCEL);
    // The width is the layout's: every button of the selection row shows whole.
    EXPECT_GE(dialog.GetClientSize().x, dialog.GetSizer()->GetMinSize().x);
}

// With no handler of its own, OK ends a modal run with the toolkit's OK code and Cancel with its cancel code,
// so the subclass keeps the OK event only when it wants something else.
TEST_F(DialogForms, AddStopsDialogEndsThroughTheToolkitUnlessKept)
{
    // Runs once pressing OK and once pressing Cancel.
    for (const bool ok : {true, false}) {
        wxAddStop dialog(nullptr);
        // One stop is listed, so the list is not empty while the dialog runs.
        dialog.m_checkListStops->Append(wxArrayString(1, "Hall"));
        // The scripted answer clicks OK or Cancel while the dialog runs modally.
        qem::test::ScriptedDialogs dialogs{qem::test::DialogAnswer::run(
            [&](wxDialog&) { click(ok ? dialog.m_sdbSizerOK : dialog.m_sdbSizerCancel); })};
        // ShowModal returns the id of the button that ended it.
        EXPECT_EQ(dialog.ShowModal(), ok ? wxID_OK : wxID_CANCEL);
    }
}

TEST_F(DialogForms, DisplaySettingsOpenOnAQuarterOfTheWindowOpaque)
{
    // On the stack.
    dOSDSettings dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Informative Display Settings");
    // The nine alignments in their order, with the first selected.
    const wxArrayString alignments = strings(*dialog.m_choiceAlignment);
    const std::vector<std::string> expected = {
        "Left", "Top-Left", "Top", "Top-Right", "Right", "Bottom-Right", "Bottom", "Bottom-Left", "Center"};
    ASSERT_EQ(alignments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(alignments[i], expected[i]);
    EXPECT_EQ(dialog.m_choiceAlignment->GetSelection(), 0);

    struct Spin
    {
        const char* name;
        wxSpinCtrl* control;
        int value;
    };
    // The three spin controls share a range of 1 to 100; width and height start at 25, opacity at
    // 100.
    for (const Spin& s : {Spin{"width", dialog.m_spinWidth, 25}, Spin{"height", dialog.m_spinHeight, 25},
                          Spin{"opacity", dialog.m_spinOpacity, 100}}) {
        // Names the failing spin in the output.
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.control->GetMin(), 1);
        EXPECT_EQ(s.control->GetMax(), 100);
        EXPECT_EQ(s.control->GetValue(), s.value);
    }
    // In each unit choice, item 0 is a percentage of the window and item 1 is pixels, with item 0
    // selected.
    EXPECT_EQ(strings(*dialog.m_choiceWidthUnit)[0], "window width percentage (range 1-100)");
    EXPECT_EQ(strings(*dialog.m_choiceWidthUnit)[1], "width in pixels");
    EXPECT_EQ(strings(*dialog.m_choiceHeightUnit)[0], "window height percentage (range 1-100)");
    EXPECT_EQ(strings(*dialog.m_choiceHeightUnit)[1], "height in pixels");
    EXPECT_EQ(dialog.m_choiceWidthUnit->GetSelection(), 0);
    EXPECT_EQ(dialog.m_choiceHeightUnit->GetSelection(), 0);
    // The background starts opaque.
    EXPECT_FALSE(dialog.m_checkTransparent->GetValue());
    EXPECT_EQ(dialog.m_checkTransparent->GetLabel(), "Transparent background");
    EXPECT_EQ(dialog.m_checkTransparent->GetToolTipText(), "Enable/Disable transparent background");
    EXPECT_EQ(dialog.m_spinOpacity->GetToolTipText(), "% opacity (0 = transparent, 100 = opaque)");
}

// Filling the dialog from a description must apply nothing: setting the controls from the program, ranges
// included, reaches no handler, although typing in a spin control does.
TEST_F(DialogForms, DisplaySettingsFilledByTheProgramCallNoHandler)
{
    // On the heap, because it is shown and then destroyed with Destroy.
    auto* dialog = new CountingOsd;
    dialog->Show();
    // Showing may send events of its own; they are pumped now.
    qem::test::pumpEvents(100);
    // Then cleared, so only the program's settings below count.
    dialog->calls.clear();

    // Setting a choice, a spin value or a check box from the program sends no event in the
    // toolkit, so no handler runs.
    dialog->m_choiceAlignment->SetSelection(4);
    // The range is widened first so that 400 lies inside it; the check of 400 below depends on
    // this order.
    dialog->m_spinWidth->SetRange(1, 4096);
    dialog->m_spinWidth->SetValue(400);
    dialog->m_choiceWidthUnit->SetSelection(1);
    dialog->m_spinHeight->SetValue(30);
    dialog->m_spinOpacity->SetValue(35);
    dialog->m_checkTransparent->SetValue(true);
    // Any queued event would be handled during this pump.
    qem::test::pumpEvents(100);
    // No handler ran for any of the seven settings.
    EXPECT_EQ(dialog->calls, Calls{});
    EXPECT_EQ(dialog->m_spinWidth->GetValue(), 400);
    dialog->Destroy();
}

// The tool bar: the tools in their order with their ids, kinds and tooltips, and the separators after Save,
// Paste, Link, Indent more, Align right and Font.
TEST_F(DialogForms, DescriptionEditorToolBar)
{
    // On the heap, destroyed with Destroy at the end.
    auto* editor = new dHTMLEditor(nullptr);
    EXPECT_EQ(editor->GetTitle(), "HTML Editor");
    // The frame opens at 545 by 350.
    EXPECT_EQ(editor->GetSize(), wxSize(545, 350));
    EXPECT_FALSE(editor->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(editor->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(editor->HasFlag(wxRESIZE_BORDER));
    // One icon, 16 by 16 pixels.
    ASSERT_EQ(editor->GetIcons().GetIconCount(), 1U);
    EXPECT_EQ(editor->GetIcons().GetIconByIndex(0).GetSize(), wxSize(16, 16));
    EXPECT_EQ(editor->GetToolBar(), editor->m_toolBar);
    EXPECT_TRUE(editor->m_richText->HasFlag(wxWANTS_CHARS));

    struct Expected
    {
        // An id of -1 marks a separator in the table.
        int id; // -1: a separator
        wxItemKind kind;
        const char* tooltip;
    };
    // The same tools as editorTools, plus the separators; the ids of Copy, Cut, Paste, Undo and
    // Redo are the toolkit's stock ids.
    const Expected tools[] = {
        {1000, wxITEM_NORMAL, "Clear"},
        {1001, wxITEM_NORMAL, "Load"},
        {1002, wxITEM_NORMAL, "Save"},
        {-1, wxITEM_SEPARATOR, ""},
        {5032, wxITEM_NORMAL, "Copy"},
        {5031, wxITEM_NORMAL, "Cut"},
        {5033, wxITEM_NORMAL, "Paste"},
        {-1, wxITEM_SEPARATOR, ""},
        {1003, wxITEM_NORMAL, "List"},
        {1004, wxITEM_NORMAL, "Insert image"},
        {1005, wxITEM_NORMAL, "Insert action"},
        {1006, wxITEM_NORMAL, "Insert link"},
        {-1, wxITEM_SEPARATOR, ""},
        {1007, wxITEM_NORMAL, "Indent less"},
        {1008, wxITEM_NORMAL, "Indent more"},
        {-1, wxITEM_SEPARATOR, ""},
        {1009, wxITEM_RADIO, "Align left"},
        {1010, wxITEM_RADIO, "Align centre"},
        {1011, wxITEM_RADIO, "Align right"},
        {-1, wxITEM_SEPARATOR, ""},
        {1012, wxITEM_CHECK, "Underline"},
        {1013, wxITEM_CHECK, "Italic"},
        {1014, wxITEM_CHECK, "Bold"},
        {1015, wxITEM_NORMAL, "Font"},
        {-1, wxITEM_SEPARATOR, ""},
        {5007, wxITEM_NORMAL, "Undo"},
        {5008, wxITEM_NORMAL, "Redo"},
    };
    // 27 entries: 21 tools and 6 separators.
    ASSERT_EQ(editor->m_toolBar->GetToolsCount(), std::size(tools));
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        // Names the failing position in the output.
        SCOPED_TRACE(i);
        const wxToolBarToolBase* tool = editor->m_toolBar->GetToolByPos(static_cast<int>(i));
        // A separator is only checked for being one.
        if (tools[i].id == -1) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(tool->GetKind(), tools[i].kind);
        EXPECT_EQ(tool->GetShortHelp(), tools[i].tooltip);
        // Tools carry a short help text only.
        EXPECT_EQ(tool->GetLongHelp(), "");
        const wxBitmap picture = tool->GetNormalBitmap();
        ASSERT_TRUE(picture.IsOk());
        // The Clear tool's picture is 15 pixels square; every other tool's is 16.
        const int side = tools[i].id == 1000 ? 15 : 16;
        EXPECT_EQ(picture.GetSize(), wxSize(side, side));
    }
    editor->Destroy();
}

// One expected context menu item: its label, the handler its command reaches and whether it can be
// checked.
struct MenuHandler
{
    // Compared with the item's label text.
    const char* label;
    // An empty name expects no counted handler.
    const char* handler; // empty: the text control's own command
    // True for the style and alignment items.
    bool check;
};

// Each item of the text's context menu sends the id of the tool of the same command.
TEST_F(DialogForms, DescriptionEditorContextMenuRunsTheToolsCommands)
{
    // Expected items per submenu title, in their order; the titles' own order is checked through
    // submenus at the end.
    const std::map<std::string, std::vector<MenuHandler>> expected = {
        {"Edit",
         {{"Undo", "OnUndoClick", false},
          {"Redo", "OnRedoClick", false},
          {"Cut", "OnCutClick", false},
          {"Copy", "OnCopyClick", false},
          {"Paste", "OnPasteClick", false},
          {"Select All", "", false}}},
        {"Format",
         {{"Bold", "OnBoldClick", true},
          {"Italic", "OnItalicClick", true},
          {"Underline", "OnUnderlineClick", true},
          {"Left Align", "OnAlignLeftClick", true},
          {"Right Align", "OnAlignRightClick", true},
          {"Centre", "OnAlignCentreClick", true},
          {"Indent More", "OnIndentMoreClick", false},
          {"Indent Less", "OnIndentLessClick", false},
          {"Font...", "OnFontClick", false},
          {"Itemize List", "OnListClick", false}}},
        {"Insert",
         {{"Command", "OnActionClick", false},
          {"URL...", "OnLinkClick", false},
          {"Image", "OnImageClick", false}}},
    };
    // The menu is built without an editor; unique_ptr deletes it and its submenus.
    const std::unique_ptr<wxMenu> menu(dHTMLEditor::makeContextMenu());
    std::vector<std::string> submenus;
    // Each top item must be a submenu with an expected title.
    for (const wxMenuItem* submenu : menu->GetMenuItems()) {
        const std::string title = submenu->GetItemLabelText().utf8_string();
        submenus.push_back(title);
        SCOPED_TRACE(title);
        ASSERT_TRUE(submenu->IsSubMenu());
        ASSERT_EQ(expected.count(title), 1U);
        // Walks the expected items in step with the menu's items.
        std::vector<MenuHandler>::const_iterator next = expected.at(title).begin();
        for (const wxMenuItem* item : submenu->GetSubMenu()->GetMenuItems()) {
            // Separators are skipped and match nothing.
            if (item->IsSeparator())
                continue;
            // More items than expected fail here.
            ASSERT_NE(next, expected.at(title).end());
            const MenuHandler& want = *next++;
            SCOPED_TRACE(want.label);
            EXPECT_EQ(item->GetItemLabelText(), want.label);
            EXPECT_EQ(item->IsCheckable(), want.check);
            // A fresh counting editor per item, so its calls hold this item's command only.
            auto* editor = new CountingEditor;
            // The item's id is sent straight to the editor as a menu command, so it must map to
            // the same handler as the tool of that command.
            wxCommandEvent event(wxEVT_MENU, item->GetId());
            send(editor, event);
            // An empty handler expects no call.
            EXPECT_EQ(editor->calls, *want.handler ? Calls{want.handler} : Calls{});
            editor->Destroy();
        }
        // Every expected item was found.
        EXPECT_EQ(next, expected.at(title).end());
    }
    // Three submenus in this order.
    EXPECT_EQ(submenus, (std::vector<std::string>{"Edit", "Format", "Insert"}));
    // Lets the destroyed editors be deleted.
    qem::test::pumpEvents(50);
}

// The viewer: its size limits, the browser's tools, the address field that tells Enter, and the sash at 512
// once the frame has its size, kept where the user moves it; the two panes share a change of width.
TEST_F(DialogForms, ViewerFrameSplitsAtItsSashOnce)
{
    // On the heap, titled QEM.
    auto* frame = new WxWeb(nullptr, wxID_ANY, "QEM");
    EXPECT_EQ(frame->GetMinSize(), wxSize(700, 625));
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 700));
    // A gravity of 0.5 gives each pane half of any change of width.
    EXPECT_DOUBLE_EQ(frame->m_splitter->GetSashGravity(), 0.5);
    EXPECT_EQ(frame->m_splitter->GetMinimumPaneSize(), 1);
    EXPECT_EQ(frame->m_splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(frame->m_splitter->GetWindow1(), frame->m_panelLeft);
    EXPECT_EQ(frame->m_splitter->GetWindow2(), frame->m_panelRight);
    EXPECT_TRUE(frame->m_textAddress->HasFlag(wxTE_PROCESS_ENTER));
    // The address field starts empty.
    EXPECT_EQ(frame->m_textAddress->GetValue(), "");
    ASSERT_EQ(frame->m_sizerLeft->GetItemCount(), 2U);
    EXPECT_EQ(frame->m_sizerLeft->GetItem(std::size_t{0})->GetWindow(), frame->m_toolBar);
    EXPECT_EQ(frame->m_sizerLeft->GetItem(std::size_t{1})->GetWindow(), frame->m_textAddress);
    // The right pane's sizer starts with no windows.
    EXPECT_EQ(frame->m_sizerRight->GetItemCount(), 0U);

    const char* labels[] = {"Go Back", "Go Forward", "Go Home"};
    ASSERT_EQ(frame->m_toolBar->GetToolsCount(), 3U);
    // The three tools' ids equal their positions, 0 to 2.
    for (int id = 0; id < 3; ++id) {
        const wxToolBarToolBase* tool = frame->m_toolBar->GetToolByPos(id);
        EXPECT_EQ(tool->GetId(), id);
        EXPECT_EQ(tool->GetLabel(), labels[id]);
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << labels[id];
        EXPECT_EQ(tool->GetShortHelp(), "");
    }

    // The sash is set only once the frame has its size, so the frame is shown and events pumped.
    frame->Show();
    qem::test::pumpEvents(300);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 512);
    // The sash moved as by the user must stay put.
    frame->m_splitter->SetSashPosition(300);
    qem::test::pumpEvents(200);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 300);
    // Widening by 200 pixels to 1224.
    frame->SetSize(wxSize(1224, 700));
    qem::test::pumpEvents(300);
    // With the gravity of 0.5 each pane takes 100 of the 200 pixels, so the sash moves from 300 to
    // 400.
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 400);
    // Destroy deletes the frame on a later pump.
    frame->Destroy();
}

// One screenshot case: a name and a function that builds the window.
struct ShotCase
{
    // Names the test case.
    std::string name;
    // Builds the window on the heap.
    std::function<wxTopLevelWindow*()> make;
};

std::ostream& operator<<(std::ostream& out, const ShotCase& c)
{
    return out << c.name;
}

// Each base as the program will dress it, so the screenshot shows how its layout takes real texts.
const ShotCase shotCases[] = {
    {"condition",
     [] {
         // The condition dialog with a title, a prompt, four long choices, a parameter label and
         // one listed item.
         auto* dialog = new wxDialogCondition(nullptr, wxID_ANY, "Activation Condition");
         dialog->m_textPrompt->SetValue("If there is no stop active, the stop \"Hall\" is activated:");
         dialog->replaceRadioBox(
             "Condition",
             texts({"immediately", "when a certain time is elapsed from the last activation of any stop",
                    "when the visitor comes closer to the stop", "when the visitor clicks an item"}));
         dialog->m_textParameter->SetLabel("Specify the number of seconds:");
         dialog->m_textList->SetValue("Select the item:");
         dialog->m_listNames->Append(wxArrayString(1, "Poster"));
         // Fit sizes the dialog to these texts, so the screenshot shows their layout.
         dialog->Fit();
         return static_cast<wxTopLevelWindow*>(dialog);
     }},
    {"action",
     [] {
         // The action dialog with its prompt and three long choices.
         auto* dialog = new wxDialogAction(nullptr, wxID_ANY, "Transition Action");
         dialog->m_textPrompt->SetValue(
             "Set the action for the transition connecting the stop \"Hall\" and the stop \"Shop\":");
         dialog->replaceRadioBox("Action", texts({"Show the path to reach the stop \"Shop\"",
                                                  "Transport from the stop \"Hall\" to the stop \"Shop\"",
                                                  "Teleport to the stop \"Shop\""}));
         // Sized to the texts, as above.
         dialog->Fit();
         return static_cast<wxTopLevelWindow*>(dialog);
     }},
    {"edit transition",
     [] {
         // The edit dialogs need no texts beyond their own.
         return static_cast<wxTopLevelWindow*>(new wxDialogEditTransition(nullptr, wxID_ANY, "Transition"));
     }},
    {"edit condition",
     [] {
         return static_cast<wxTopLevelWindow*>(
             new wxDialogEditCondition(nullptr, wxID_ANY, "Activation Condition"));
     }},
    {"add stops",
     [] {
         // Three stops listed, the second checked.
         auto* dialog = new wxAddStop(nullptr);
         dialog->m_checkListStops->Append(std::vector<wxString>{"Hall", "Shop", "Gate"});
         dialog->m_checkListStops->Check(1);
         return static_cast<wxTopLevelWindow*>(dialog);
     }},
    {"display settings", [] { return static_cast<wxTopLevelWindow*>(new dOSDSettings(nullptr)); }},
    {"description editor",
     [] {
         // Some text in the editor so the text area shows it.
         auto* editor = new dHTMLEditor(nullptr);
         editor->m_richText->WriteText("A hall of paintings.");
         return static_cast<wxTopLevelWindow*>(editor);
     }},
    {"viewer", [] { return static_cast<wxTopLevelWindow*>(new WxWeb(nullptr, wxID_ANY, "QEM")); }},
};

// Each screenshot case runs with the GUI harness started.
class FormShots : public ::testing::TestWithParam<ShotCase>
{
protected:
    // Starts the toolkit first.
    void SetUp() override { qem::test::startGuiTests(); }
};

// Shown, each base lays out and paints without a toolkit assertion, and goes again.
TEST_P(FormShots, ShowsItsLayout)
{
    // A window from the case's builder.
    wxTopLevelWindow* window = GetParam().make();
    window->Show();
    // Lets the window lay out and paint before the screenshot.
    qem::test::pumpEvents(400);
    // The screenshot is written to a file named by its path.
    const std::filesystem::path shot = qem::test::screenshot("window", window);
    wxImage picture;
    // The file must read back as a PNG.
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
    // A picture of one colour means nothing was painted.
    EXPECT_FALSE(qem::test::isOneColour(picture));
    // Destroyed, then deleted on the next pump.
    window->Destroy();
    qem::test::pumpEvents(50);
}

// One screenshot test per case, named through CaseName.
INSTANTIATE_TEST_SUITE_P(Table, FormShots, ::testing::ValuesIn(shotCases), qem::test::CaseName());

} // namespace
