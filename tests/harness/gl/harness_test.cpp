/*
 * Checks the GUI test harness. ScriptedDialogs answers both the toolkit's standard dialogs and the
 * program's own wxDialog classes as a person would, and records each dialog shown with its kind,
 * title, text and choices. The answers are used in order, one for each dialog shown, while the
 * ScriptedDialogs object lives. An unscripted dialog, an answer of the wrong kind, a step a person
 * could not take, or a dialog left open each becomes a non-fatal test failure, and the dialog is
 * ended with cancel. An answer still unused when the object is destroyed fails too. Screenshots,
 * and toolkit assertions reported as test failures, are checked as well.
 */
#include "CaseNames.h"
#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <chrono>
#include <functional>

namespace {

using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::ScriptedDialogs;
using qem::test::TempDir;

class Harness : public ::testing::Test
{
protected:
    // Each test starts the GUI harness before it makes any window or dialog.
    void SetUp() override { qem::test::startGuiTests(); }
};

/// A dialog of the program's own kind: a question and two buttons ending it with 2 or 8.
class OwnQuestion : public wxDialog
{
public:
    OwnQuestion() : wxDialog(nullptr, wxID_ANY, "Own question")
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, "Keep going?"), 0, wxALL, 10);
        yes = new wxButton(this, wxID_ANY, "Yes");
        column->Add(yes, 0, wxALL, 10);
        // ShowModal returns wxYES only through this button, which both "own dialog" rows expect.
        // Any other ending, such as the watchdog's, gives wxID_CANCEL.
        yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxYES); });
        SetSizerAndFit(column);
    }
    // Public so that the "own dialog run" answer can send a click to it directly.
    wxButton* yes;
};

/// A dialog of the program's own kind with one control of each kind the steps act on: a prompt, a radio box,
/// a spin control, a list box whose selection enables "Done", and "Deeper", which opens another one nested in
/// it and ends with what that ended with. "Done" ends it with 1000 + 100 x the radio box's choice + 10 x the
/// spin's value + the list's selection.
class OwnForm : public wxDialog
{
public:
    // The depth goes into the title so that nested forms can be told apart: the third one in the
    // nesting test is recorded as "Form 3".
    explicit OwnForm(int depth) : wxDialog(nullptr, wxID_ANY, "Form " + std::to_string(depth))
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* prompt =
            new wxTextCtrl(this, wxID_ANY, "Pick one", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
        column->Add(prompt);
        const wxString choices[] = {"North", "South"};
        // Two choices in one column; the nesting test expects them to be recorded as the dialog's
        // choices, {"North", "South"}.
        radio = new wxRadioBox(this, wxID_ANY, "Side", wxDefaultPosition, wxDefaultSize, 2, choices, 1);
        column->Add(radio);
        spin =
            new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 60, 4);
        column->Add(spin);
        const wxString entries[] = {"Vase", "Statue"};
        list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, entries);
        column->Add(list);
        auto* hidden = new wxStaticText(this, wxID_ANY, "Not shown");
        // A control a person cannot see; the recorded text is still "Pick one".
        hidden->Hide();
        column->Add(hidden);
        done = new wxButton(this, wxID_ANY, "Done");
        // Starts disabled, so pressing "Done" before a list entry is chosen must fail with "the
        // button is hidden or disabled".
        done->Disable();
        column->Add(done);
        auto* deeper = new wxButton(this, wxID_ANY, "Deeper");
        column->Add(deeper);
        SetSizerAndFit(column);

        // Steps must reach the handlers as a person's actions do. The check step expects exactly
        // "radio 1" and then "list Statue"; the spin adds nothing here because no handler is bound
        // to it.
        radio->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) {
            heard.push_back("radio " + std::to_string(event.GetInt()));
        });
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            heard.push_back("list " + event.GetString().utf8_string());
            // "Done" is enabled only while an entry is selected.
            done->Enable(list->GetSelection() != wxNOT_FOUND);
        });
        done->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // With radio choice 1 (South), spin 3 and list entry 1 (Statue): 1000 + 100 + 30 + 1 =
            // 1131, the code the nesting test expects.
            EndModal(1000 + 100 * radio->GetSelection() + 10 * spin->GetValue() + list->GetSelection());
        });
        deeper->Bind(wxEVT_BUTTON, [this, depth](wxCommandEvent&) {
            // The inner form runs modally inside the outer one's handler and takes the next
            // scripted answer. Its end code becomes the outer form's end code, so 1131 climbs up
            // through every level.
            OwnForm inner(depth + 1);
            EndModal(inner.ShowModal());
        });
    }
    wxRadioBox* radio;
    wxSpinCtrl* spin;
    wxListBox* list;
    wxButton* done;
    std::vector<std::string> heard;
};

// One row of the table: the answer to script, built from the test's folder; how to show the dialog
// and turn what the program got into text; the text expected; and the kind, title and text the
// record must hold.
struct AnsweredCase
{
    const char* name;
    std::function<DialogAnswer(const TempDir&)> answer;
    std::function<std::string(const TempDir&)> show; // shows the dialog, describes what the program got
    std::function<std::string(const TempDir&)> expected;
    // "message", "text", "choice", "file" or "folder" for the toolkit's dialogs, and the qualified
    // class name for the program's own dialogs.
    const char* kind;
    const char* title;
    const char* text;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const AnsweredCase& c)
{
    return out << c.name;
}

std::string number(int value)
{
    return std::to_string(value);
}

const AnsweredCase answeredCases[] = {
    {"message yes", [](const TempDir&) { return DialogAnswer::yes(); },
     [](const TempDir&) { return number(wxMessageBox("Save it?", "Save", wxYES_NO)); },
     [](const TempDir&) { return number(wxYES); }, "message", "Save", "Save it?"},
    {"message ok", [](const TempDir&) { return DialogAnswer::ok(); },
     [](const TempDir&) { return number(wxMessageBox("Saved.", "Export")); },
     [](const TempDir&) { return number(wxOK); }, "message", "Export", "Saved."},
    {"text entry", [](const TempDir&) { return DialogAnswer::text("Hall è"); },
     [](const TempDir&) {
         // The scripted "Hall è" replaces the default "old". Comparing as UTF-8 checks that the
         // accented letter comes through unchanged.
         return wxGetTextFromUser("Insert the name of the Stop", "Stop", "old").utf8_string();
     },
     [](const TempDir&) { return std::string("Hall è"); }, "text", "Stop", "Insert the name of the Stop"},
    {"choice by index", [](const TempDir&) { return DialogAnswer::choice(1); },
     [](const TempDir&) {
         const wxString cameras[] = {"Front", "Back"};
         // choice(1) picks by index and gets 1, "Back"; the row below picks the same entry by its
         // text.
         return number(wxGetSingleChoiceIndex("Select the Camera:", "Camera", 2, cameras));
     },
     [](const TempDir&) { return std::string("1"); }, "choice", "Camera", "Select the Camera:"},
    {"choice by text", [](const TempDir&) { return DialogAnswer::choice("Back"); },
     [](const TempDir&) {
         const wxString cameras[] = {"Front", "Back"};
         return wxGetSingleChoice("Select the Camera:", "Camera", 2, cameras).utf8_string();
     },
     [](const TempDir&) { return std::string("Back"); }, "choice", "Camera", "Select the Camera:"},
    {"open file", [](const TempDir& dir) { return DialogAnswer::file(dir / "Show.qem"); },
     [](const TempDir&) {
         // wxFD_FILE_MUST_EXIST is why the test writes Show.qem first: the scripted path names a
         // file that exists.
         wxFileDialog dialog(nullptr, "Load Exhibition", "", "", "*.qem", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
         const int code = dialog.ShowModal();
         // Both the end code and the path are checked, so the answer must end the dialog with
         // wxID_OK and also set its path.
         return number(code) + " " + dialog.GetPath().utf8_string();
     },
     [](const TempDir& dir) { return number(wxID_OK) + " " + (dir / "Show.qem").string(); }, "file",
     "Load Exhibition", ""},
    {"save file", [](const TempDir& dir) { return DialogAnswer::file(dir / "new.jpg"); },
     [](const TempDir&) {
         // A save dialog, so the scripted "new.jpg" does not need to exist.
         wxFileDialog dialog(nullptr, "Select the image file", "", "", "*.jpg", wxFD_SAVE);
         const int code = dialog.ShowModal();
         return number(code) + " " + dialog.GetPath().utf8_string();
     },
     [](const TempDir& dir) { return number(wxID_OK) + " " + (dir / "new.jpg").string(); }, "file",
     "Select the image file", ""},
    {"folder", [](const TempDir& dir) { return DialogAnswer::folder(dir.path()); },
     [](const TempDir&) {
         wxDirDialog dialog(nullptr, "Select the folder");
         const int code = dialog.ShowModal();
         return number(code) + " " + dialog.GetPath().utf8_string();
     },
     [](const TempDir& dir) { return number(wxID_OK) + " " + dir.path().string(); }, "folder",
     "Select the folder", ""},
    {"own dialog yes", [](const TempDir&) { return DialogAnswer::yes(); },
     [](const TempDir&) {
         OwnQuestion question;
         return number(question.ShowModal());
     },
     [](const TempDir&) { return number(wxYES); }, "(anonymous namespace)::OwnQuestion", "Own question",
     "Keep going?"},
    {"own dialog run",
     [](const TempDir&) {
         // A run answer gets the live dialog and acts on it in code. The cast holds because this
         // row shows only an OwnQuestion.
         return DialogAnswer::run([](wxDialog& dialog) {
             auto& question = static_cast<OwnQuestion&>(dialog);
             wxCommandEvent click(wxEVT_BUTTON, question.yes->GetId());
             question.yes->GetEventHandler()->ProcessEvent(click);
         });
     },
     [](const TempDir&) {
         OwnQuestion question;
         return number(question.ShowModal());
     },
     [](const TempDir&) { return number(wxYES); }, "(anonymous namespace)::OwnQuestion", "Own question",
     "Keep going?"},
};

class AnsweredDialogs : public Harness, public ::testing::WithParamInterface<AnsweredCase>
{
};

// Each kind of dialog takes its answer, and the program reads it back as from a person; the script records
// the dialog.
TEST_P(AnsweredDialogs, GiveTheProgramTheScriptedAnswer)
{
    const AnsweredCase& c = GetParam();
    const TempDir dir;
    // The one file the "open file" row's must-exist dialog needs.
    qem::test::writeFile(dir / "Show.qem", "<scene/>");
    // Must stay alive while show runs, since it answers the dialog only while it exists.
    ScriptedDialogs dialogs{c.answer(dir)};
    EXPECT_EQ(c.show(dir), c.expected(dir));
    // Exactly one dialog was recorded, and no answer is left over.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, c.kind);
    EXPECT_EQ(dialogs.shown()[0].title, c.title);
    EXPECT_EQ(dialogs.shown()[0].text, c.text);
    EXPECT_EQ(dialogs.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, AnsweredDialogs, ::testing::ValuesIn(answeredCases), qem::test::CaseName());

TEST_F(Harness, AChoiceDialogRecordsItsItems)
{
    ScriptedDialogs dialogs{DialogAnswer::choice(0)};
    const wxString cameras[] = {"Front", "Back", "Map"};
    wxGetSingleChoiceIndex("Select the Camera:", "Camera", 3, cameras);
    // The items are recorded in the order the program passed them.
    EXPECT_EQ(dialogs.shown()[0].choices, (std::vector<std::string>{"Front", "Back", "Map"}));
}

// Steps act on the controls of the program's own dialogs as a person would, each dialog telling its handlers,
// at any depth of nesting; the dialog is recorded with what it shows.
TEST_F(Harness, StepsActOnOwnDialogsAtAnyDepth)
{
    {
        // One answer per depth: Forms 1 and 2 press "Deeper", and Form 3 takes the remaining
        // steps.
        ScriptedDialogs dialogs{
            DialogAnswer::act({DialogStep::press("Deeper")}),
            DialogAnswer::act({DialogStep::press("Deeper")}),
            DialogAnswer::act({DialogStep::choose(1), DialogStep::spin(3), DialogStep::select("Statue"),
                               DialogStep::check([](wxDialog& d) {
                                   EXPECT_EQ(static_cast<OwnForm&>(d).heard,
                                             (std::vector<std::string>{"radio 1", "list Statue"}));
                               }),
                               DialogStep::press("Done")}),
        };
        OwnForm form(1);
        EXPECT_EQ(form.ShowModal(), 1131);
        // The last record, index 2, is the innermost form.
        ASSERT_EQ(dialogs.shown().size(), 3u);
        EXPECT_EQ(dialogs.shown()[2].title, "Form 3");
        EXPECT_EQ(dialogs.shown()[2].text, "Pick one");
        EXPECT_EQ(dialogs.shown()[2].choices, (std::vector<std::string>{"North", "South"}));
    }
    // A close step ends the form with wxID_CANCEL, whatever was chosen before it.
    ScriptedDialogs closing{DialogAnswer::act({DialogStep::choose(1), DialogStep::close()})};
    OwnForm closed(1);
    EXPECT_EQ(closed.ShowModal(), wxID_CANCEL);
}

// A step a person could not take fails the test and ends the dialog, and so do a dialog that ends before its
// last step and one left open after it.
TEST_F(Harness, StepsThatCannotBeTakenFail)
{
    // Declared outside the checked blocks so that the code each dialog ended with can be looked at
    // after them.
    int code = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Done")})};
            OwnForm form(1);
            code = form.ShowModal();
        },
        "press \"Done\": the button is hidden or disabled");
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::select("Lamp")})};
            OwnForm form(1);
            code = form.ShowModal();
        },
        "the list box has no such entry");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::spin(61)})};
            OwnForm form(1);
            code = form.ShowModal();
        },
        "the spin control takes 0 to 60");
    // Choosing an entry does not end the form, so it is still open when the steps run out.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::choose(0)})};
            OwnForm form(1);
            code = form.ShowModal();
        },
        "was still open after its last step");
    EXPECT_EQ(code, wxID_CANCEL);
    // The close comes first and ends the form while "choose" is still waiting.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::close(), DialogStep::choose(0)})};
            OwnForm form(1);
            code = form.ShowModal();
        },
        "before its other steps");
}

// A test never waits for a person: a dialog nobody scripted, an answer of the wrong kind and a dialog let
// run that nobody ends each fail the test and are ended with cancel.
TEST_F(Harness, FailsInsteadOfWaiting)
{
    // The whole test must finish within ten seconds, showing that no failure waits for a person.
    const auto started = std::chrono::steady_clock::now();
    int code = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            code = wxMessageBox("Nobody answers this", "Unscripted", wxYES_NO);
        },
        "unscripted message dialog \"Unscripted\"");
    // An unscripted message box returns wxCANCEL, the message-box code, while dialogs shown with
    // ShowModal return wxID_CANCEL.
    EXPECT_EQ(code, wxCANCEL);

    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::text("Hall")};
            code = wxMessageBox("A question", "Question", wxYES_NO);
        },
        "does not fit the message dialog");
    EXPECT_EQ(code, wxCANCEL);

    // The run answer does nothing, so only the 300 ms watchdog ends the dialog.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs{DialogAnswer::run([](wxDialog&) {})};
            dialogs.setWatchdog(std::chrono::milliseconds(300));
            OwnQuestion question;
            code = question.ShowModal();
        },
        "was still open after 300 ms");
    EXPECT_EQ(code, wxID_CANCEL);

    // No dialog is shown, so the answer titled "Export" is still unused when the object is
    // destroyed; the failure names the answer's kind and title.
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs dialogs{DialogAnswer::ok().titled("Export")}; },
                            "never used: ok for \"Export\"");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(Harness, ToolkitAssertionsFailTheTest)
{
    // A toolkit assertion must become an ordinary non-fatal gtest failure that carries its
    // message.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a broken promise"), "a broken promise");
}

// A screenshot of a window is a PNG of the window's size.
TEST_F(Harness, ScreenshotsOfAWindowAreArtefacts)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Shot", wxDefaultPosition, wxSize(320, 200));
    frame->SetBackgroundColour(*wxWHITE);
    // Dark text on the white background keeps the picture from being one colour.
    new wxStaticText(frame, wxID_ANY, "QEM", wxPoint(20, 20));
    frame->Show();
    const std::filesystem::path shot = qem::test::screenshot("frame", frame);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
    EXPECT_EQ(shot.parent_path(), qem::test::artefactsDir());
    // The file is named after the test suite, the test and the name given.
    EXPECT_EQ(shot.filename(), "Harness.ScreenshotsOfAWindowAreArtefacts.frame.png");
    EXPECT_EQ(picture.GetSize(), frame->GetScreenRect().GetSize());
    EXPECT_FALSE(qem::test::isOneColour(picture));
    // Top-level windows are made with new and ended with Destroy rather than delete.
    frame->Destroy();
}

} // namespace
