/*
 * These tests cover the program's small dialogs: the yes/no question box, the help dialog and its
 * PDF manual, and About. Buttons are pressed by sending their command event straight to their
 * handler. Modal boxes are answered through `ScriptedDialogs`, which runs each scripted answer
 * while the box is up and records the kind, text, title and parent of every box shown during its
 * life.
 */
#include "AppGuiTest.h"
#include "CaseNames.h"
#include "Configuration.h"
#include "DialogHelp.h"
#include "DialogYesNo.h"
#include "Opener.h"
#include "ScriptedDialogs.h"
#include "wxAbout.h"

#include <wx/button.h>
#include <wx/image.h>

namespace {

using qem::test::AppGuiTest;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

// Builds the same button command event a real click produces and hands it to the button's own
// handler, so neither a mapped window nor a mouse is needed.
void click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Only its buttons end the question box: no system menu, no close box.
TEST_F(AppGuiTest, QuestionBoxHasNoCloseBoxAndEndsWithTwoOrEight)
{
    // A new box is made for each answer.
    for (const bool yes : {true, false}) {
        DialogYesNo question(nullptr, "Quit", "Do you want to close the application?");
        EXPECT_TRUE(question.HasFlag(wxCAPTION));
        EXPECT_FALSE(question.HasFlag(wxCLOSE_BOX));
        EXPECT_FALSE(question.HasFlag(wxSYSTEM_MENU));
        EXPECT_EQ(question.GetTitle(), "Quit");
        int code = 0;
        {
            // The answer runs inside `ShowModal`. Only the Yes round takes a screenshot.
            ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog&) {
                if (yes)
                    qem::test::screenshot("question", &question);
                click(yes ? question.m_buttonYes : question.m_buttonNo);
            })};
            code = question.ShowModal();
            // This is read inside the scope, while `dialogs` still holds the record.
            EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
        }
        // `ShowModal` returns the code the pressed button ends the box with: 2 for Yes, 8 for No.
        EXPECT_EQ(code, yes ? 2 : 8);
    }
}

// The question is not wrapped: more lines make the box taller, a longer line makes it wider.
TEST_F(AppGuiTest, QuestionBoxFitsItsQuestion)
{
    const DialogYesNo oneLine(nullptr, "Question", "Do you want to save?");
    const DialogYesNo threeLines(nullptr, "Question", "Do you want to save?\nSecond line\nThird line");
    const DialogYesNo longLine(nullptr, "Question",
                               "Do you want to save the virtual exhibition before another one is loaded?");
    EXPECT_GT(threeLines.GetSize().y, oneLine.GetSize().y);
    // The added lines are shorter than the first, so only a layout that follows the longest line
    // keeps the width equal.
    EXPECT_EQ(threeLines.GetSize().x, oneLine.GetSize().x);
    EXPECT_GT(longLine.GetSize().x, oneLine.GetSize().x);
    EXPECT_EQ(longLine.GetSize().y, oneLine.GetSize().y);
}

struct ManualCase
{
    const char* name;
    const char* stored; // null: no entry
    const char* manual;
};

std::ostream& operator<<(std::ostream& out, const ManualCase& c)
{
    return out << c.name;
}

// Only the exact lowercase "italiano" selects the Italian manual; a capitalised value or a missing
// entry falls back to English.
const ManualCase manualCases[] = {
    {"no language", nullptr, "en/manual.pdf"},
    {"english", "english", "en/manual.pdf"},
    {"italiano", "italiano", "it/manual.pdf"},
    {"Italiano with a capital", "Italiano", "en/manual.pdf"},
};

class HelpManual : public AppGuiTest, public ::testing::WithParamInterface<ManualCase>
{
};

// "Open PDF" opens the manual of the language stored when the help dialog was made.
TEST_P(HelpManual, OpensTheManualOfTheStoredLanguage)
{
    const ManualCase& c = GetParam();
    // A null `stored` writes no file, so the configuration holds no language at all.
    if (c.stored)
        qem::test::writeFile(userFolder / "qem.ini", std::string("language=") + c.stored + "\n");
    qem::openConfiguration();
    const std::string appFolder = qem::applicationDir();
    DialogHelp help(nullptr, appFolder);
    // This write comes after the dialog is built; the expected manual still follows the stored
    // value, so the dialog must have read it at construction.
    wxConfigBase::Get()->Write("language", "italiano"); // later changes do not reach an open dialog
    click(help.m_buttonOpenPdf);
    EXPECT_EQ(opened, std::vector<std::string>{appFolder + c.manual});
}

INSTANTIATE_TEST_SUITE_P(Table, HelpManual, ::testing::ValuesIn(manualCases), qem::test::CaseName());

// Without a program for PDF files, "Open PDF" says so over the help dialog, naming the manual's file so that
// the user can open it another way.
TEST_F(AppGuiTest, OpenPdfWithoutAPdfProgramSaysWhereTheManualIs)
{
    qem::openConfiguration();
    const std::string appFolder = qem::applicationDir();
    DialogHelp help(nullptr, appFolder);
    help.Show();
    // An opener that always fails stands for a computer with no PDF program. The previous opener
    // is returned and put back at the end so that later tests are unaffected.
    const qem::FileOpener recording = qem::setFileOpener([](const wxString&) { return false; });
    {
        ScriptedDialogs dialogs{DialogAnswer::ok().titled("Help")};
        click(help.m_buttonOpenPdf);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, "message");
        EXPECT_EQ(dialogs.shown()[0].text,
                  "No program on this computer opens this kind of file. You can open "
                  "it with a program of your choice; it is here:\n\n" +
                      appFolder + "en/manual.pdf");
        // The box must sit over the help dialog, not over the application.
        EXPECT_EQ(dialogs.shown()[0].parent, &help);
    }
    qem::setFileOpener(recording);
}

// Each Help command makes a new modeless dialog beside its parent; About likewise.
TEST_F(AppGuiTest, EveryHelpCommandOpensAnotherDialog)
{
    qem::openConfiguration();
    // The frame is kept in the fixture's `frames` list.
    auto* parent = new wxFrame(nullptr, wxID_ANY, "QEM", wxDefaultPosition, wxSize(800, 600));
    frames.push_back(parent);
    parent->Show();

    DialogHelp* first = qem::showHelp(parent, qem::applicationDir());
    DialogHelp* second = qem::showHelp(parent, qem::applicationDir());
    EXPECT_NE(first, second);
    for (DialogHelp* help : {first, second}) {
        EXPECT_EQ(help->GetParent(), parent);
        EXPECT_TRUE(help->IsShown());
        EXPECT_FALSE(help->IsModal());
        EXPECT_EQ(help->GetTitle(), "Help");
    }
    // The second dialog is hidden first so that it cannot cover the first in its screenshot.
    second->Hide();
    const std::filesystem::path helpShot = qem::test::screenshot("help", first);
    first->Hide();

    wxAbout* about = qem::showAbout(parent);
    EXPECT_EQ(about->GetParent(), parent);
    EXPECT_TRUE(about->IsShown());
    EXPECT_EQ(about->GetTitle(), "About");
    const std::filesystem::path aboutShot = qem::test::screenshot("about", about);
    // A screenshot of a single colour would mean the dialog painted nothing.
    for (const std::filesystem::path& shot : {helpShot, aboutShot}) {
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
        EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
    }
}

} // namespace
