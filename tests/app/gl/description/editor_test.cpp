// The description editor on a stop of the fixture exhibition: its tool states, its refusals, the links it
// writes, the question on closing, the windows it keeps disabled and the routing of commands.

#include "DescriptionEditorTest.h"

#include "CaseNames.h"
#include "DescriptionPage.h"
#include "ServerInput.h"

#include <wx/app.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <vector>

#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using qem::test::DescriptionEditorTest;
using qem::test::DialogAnswer;

using DescriptionEditor = DescriptionEditorTest;

TEST_F(DescriptionEditor, OpensTheStopsEditorDocumentWithSaveDisabledUntilTheFirstEdit)
{
    open(stopA);
    EXPECT_EQ(text().GetValue(), "Welcome to A");
    EXPECT_EQ(editor->pagePath(), (folder / "Stops" / "A" / "description.html").string());
    EXPECT_EQ(editor->editorDocumentPath(), (folder / "Stops" / "A" / "description.xml").string());
    EXPECT_TRUE(editor->IsShown());
    const wxFont base = text().GetFont();
    EXPECT_EQ(base.GetPointSize(), 18);
    EXPECT_EQ(base.GetFamily(), wxFONTFAMILY_ROMAN);
    update();
    EXPECT_FALSE(enabled(dHTMLEditor::ID_SAVE));
    EXPECT_FALSE(enabled(wxID_UNDO));

    text().SetInsertionPointEnd();
    text().WriteText("!");
    update();
    EXPECT_TRUE(enabled(dHTMLEditor::ID_SAVE));
    EXPECT_TRUE(enabled(wxID_UNDO));
    EXPECT_FALSE(enabled(wxID_REDO));
}

// A stop that takes its own page now gets it from the blank templates, which open with no load error.
TEST_F(DescriptionEditor, ANewStopsBlankPageOpensWithoutError)
{
    Stop* stopB = exhibition->findStop("B");
    std::filesystem::create_directories(folder / "Stops" / "B");
    ASSERT_TRUE(stopB->getDescription().setOwnFile(*exhibition, stopB->getFolder()));
    struct Errors : wxLog
    {
        std::vector<std::string> seen;
        void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
        {
            if (level <= wxLOG_Warning)
                seen.push_back(message.utf8_string());
        }
    } errors;
    wxLog* previous = wxLog::SetActiveTarget(&errors);
    open(stopB);
    wxLog::SetActiveTarget(previous);
    EXPECT_TRUE(errors.seen.empty()) << errors.seen.front();
    EXPECT_EQ(text().GetValue(), "");
    EXPECT_EQ(text().GetBuffer().GetParagraphCount(), 1);
}

// A page with no editor document beside it (written elsewhere) cannot be shown as rich text: the editor opens
// empty and says so over itself, rather than look as if the stop had no text; the page stays until a save.
TEST_F(DescriptionEditor, APageWithoutItsEditorDocumentSaysSo)
{
    std::filesystem::remove(folder / "Stops" / "A" / "description.xml");
    const std::string page = pageText();
    dialogs.answer(DialogAnswer::ok().titled("Description editor"));
    open(stopA);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(
        dialogs.shown()[0].text,
        "The page \"description.html\" of this stop has no editor document beside it (it was not written "
        "with this editor), so its text cannot be shown here.\nThe editor opens empty: saving replaces the "
        "page with what you write.");
    EXPECT_EQ(dialogs.shown()[0].parent, editor);
    EXPECT_EQ(text().GetValue(), "");
    EXPECT_TRUE(closeEditor());
    EXPECT_EQ(pageText(), page);

    // With neither file there is nothing to lose and nothing to say.
    std::filesystem::remove(folder / "Stops" / "A" / "description.html");
    open(stopA);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(text().GetValue(), "");
}

TEST_F(DescriptionEditor, IndentStaysBetweenNoneAndThreeSteps)
{
    open(stopA);
    update();
    EXPECT_FALSE(enabled(dHTMLEditor::ID_INDENT_LESS)) << "at 0";
    EXPECT_TRUE(enabled(dHTMLEditor::ID_INDENT_MORE));

    for (int step = 0; step < 3; ++step)
        click(dHTMLEditor::ID_INDENT_MORE);
    wxRichTextAttr paragraph;
    text().GetStyle(text().GetInsertionPoint(), paragraph);
    EXPECT_EQ(paragraph.GetLeftIndent(), 300);
    EXPECT_EQ(paragraph.GetLeftSubIndent(), 0);
    update();
    EXPECT_TRUE(enabled(dHTMLEditor::ID_INDENT_LESS));
    EXPECT_FALSE(enabled(dHTMLEditor::ID_INDENT_MORE)) << "at 300";

    wxRichTextAttr half;
    half.SetLeftIndent(50, 0);
    text().SetStyleEx(wxRichTextRange(0, 1), half, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    click(dHTMLEditor::ID_INDENT_LESS);
    text().GetStyle(text().GetInsertionPoint(), paragraph);
    EXPECT_EQ(paragraph.GetLeftIndent(), 0) << "one step less from 50";
}

struct Refusal
{
    const char* name;
    std::string selected; // empty: no selection
    int tool;
    std::vector<DialogAnswer> answers;
    std::vector<std::pair<std::string, std::string>> shown; // title, text
};

std::ostream& operator<<(std::ostream& out, const Refusal& c)
{
    return out << c.name;
}

class DescriptionEditorRefusals : public DescriptionEditorTest, public ::testing::WithParamInterface<Refusal>
{
};

// Commands that need a selection, or an address, say why they cannot run (and what to select) and change
// nothing; a cancelled address says nothing at all. Every question and message stands over the editor, so
// that the editor, not the editor frame it keeps disabled, is in front when they go.
TEST_P(DescriptionEditorRefusals, ExplainAndChangeNothing)
{
    const Refusal& c = GetParam();
    auto* editorFrame = new wxFrame(nullptr, wxID_ANY, "QEM");
    editorFrame->Show();
    wxTheApp->SetTopWindow(editorFrame);
    open(stopA, editorFrame);
    write("a selected # text", c.selected);
    for (const DialogAnswer& answer : c.answers)
        dialogs.answer(answer);
    click(c.tool);

    ASSERT_EQ(dialogs.shown().size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        EXPECT_EQ(dialogs.shown()[i].title, c.shown[i].first);
        EXPECT_EQ(dialogs.shown()[i].parent, editor) << dialogs.shown()[i].title;
        if (!c.shown[i].second.empty()) {
            EXPECT_EQ(dialogs.shown()[i].text, c.shown[i].second);
        }
    }
    EXPECT_EQ(text().GetValue(), "a selected # text");
    for (long at = 0; at < text().GetLastPosition(); ++at)
        EXPECT_EQ(linkAt(at), "") << at;
    EXPECT_TRUE(editor->IsShown());
    EXPECT_TRUE(editor->IsEnabled());
    EXPECT_FALSE(editorFrame->IsEnabled());
    dialogs.answer(DialogAnswer::no().titled("Description editor")); // the text written above is not kept
    EXPECT_TRUE(closeEditor());
    wxTheApp->SetTopWindow(nullptr);
    editorFrame->Destroy();
}

const Refusal kRefusals[] = {
    {"ActionWithoutSelection",
     "",
     dHTMLEditor::ID_ACTION,
     {DialogAnswer::ok()},
     {{"No selection found", "It is not possible to insert the command.\nSelect the text that the command "
                             "link should show, then insert the command."}}},
    {"LinkWithoutSelection",
     "",
     dHTMLEditor::ID_LINK,
     {DialogAnswer::ok()},
     {{"No selection found", "It is not possible to insert the URL.\nSelect the text that the link should "
                             "show, then insert the URL."}}},
    {"LinkWithEmptyUrl",
     "selected",
     dHTMLEditor::ID_LINK,
     {DialogAnswer::text(""), DialogAnswer::ok()},
     {{"Insert URL", ""}, {"Empty url", "It is not possible to insert the URL."}}},
    {"LinkCancelled", "selected", dHTMLEditor::ID_LINK, {DialogAnswer::cancel()}, {{"Insert URL", ""}}},
    {"ActionOnAHash",
     "selected #",
     dHTMLEditor::ID_ACTION,
     {DialogAnswer::ok()},
     {{"Invalid selection",
       "It is not possible to insert the command: the text of a command cannot contain \"#\"."}}},
};

INSTANTIATE_TEST_SUITE_P(Commands, DescriptionEditorRefusals, ::testing::ValuesIn(kRefusals),
                         qem::test::CaseName());

TEST_F(DescriptionEditor, ActionAndLinkToolsNeedASelection)
{
    open(stopA);
    update();
    EXPECT_FALSE(enabled(dHTMLEditor::ID_ACTION));
    EXPECT_FALSE(enabled(dHTMLEditor::ID_LINK));
    select("Welcome");
    update();
    EXPECT_TRUE(enabled(dHTMLEditor::ID_ACTION));
    EXPECT_TRUE(enabled(dHTMLEditor::ID_LINK));
}

// A command link names itself by its text and always carries the plain action "0"; an address link opens
// the address, completed with "http://" when it names no scheme. The text stays, blue and underlined.
TEST_F(DescriptionEditor, LinksCarryTheirTextOrAddress)
{
    open(stopA);
    write("see l'opera and the web and the mail");
    select("l'opera");
    click(dHTMLEditor::ID_ACTION);
    dialogs.answer(DialogAnswer::text("example.org/a b").titled("Insert URL"));
    dialogs.answer(DialogAnswer::text("mailto:a@b").titled("Insert URL"));
    select("web");
    click(dHTMLEditor::ID_LINK);
    select("mail");
    click(dHTMLEditor::ID_LINK);

    EXPECT_EQ(text().GetValue(), "see l'opera and the web and the mail");
    const std::string command = linkAt(5);
    EXPECT_EQ(command, qem::commandLinkAddress("l'opera"));
    EXPECT_EQ(command.substr(command.size() - 6), "','0')");
    EXPECT_EQ(linkAt(21), "javascript:Client.linkSelected('open','http://example.org/a b')");
    EXPECT_EQ(linkAt(33), "javascript:Client.linkSelected('open','mailto:a@b')");
    EXPECT_EQ(linkAt(12), "") << "the text between the links";

    wxRichTextAttr style;
    text().GetStyle(5, style);
    EXPECT_EQ(style.GetTextColour(), *wxBLUE);
    EXPECT_TRUE(style.GetFontUnderlined());
}

// The author types on after a link as at a keyboard: a new line typed at the end of the last link, and words
// typed right after a link on its line, are plain text, neither part of the link nor blue and underlined;
// what is typed inside a link stays part of it.
TEST_F(DescriptionEditor, TextTypedAfterALinkIsPlain)
{
    open(stopA);
    write("see the web");
    select("web");
    dialogs.answer(DialogAnswer::text("example.org").titled("Insert URL"));
    click(dHTMLEditor::ID_LINK);
    ASSERT_NE(linkAt(8), "");
    editor->Raise();
    qem::test::pumpEvents(200);
    qem::test::ServerInput person;
    person.focus(gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(editor->GetHandle()))));
    text().SetFocus();
    text().SetInsertionPointEnd();
    qem::test::pumpEvents(200);
    person.tap(XK_Return);
    for (const unsigned long key : {XK_n, XK_e, XK_w})
        person.tap(key);
    qem::test::pumpEvents(300);
    text().SetInsertionPoint(11); // right after the link, on its line
    qem::test::pumpEvents(100);
    person.tap(XK_s);
    qem::test::pumpEvents(300);

    EXPECT_EQ(text().GetValue(), "see the webs\nnew");
    EXPECT_EQ(linkAt(8), "javascript:Client.linkSelected('open','http://example.org')") << "the link itself";
    for (const long typed : {11L, 13L, 14L, 15L}) {
        SCOPED_TRACE("at " + std::to_string(typed));
        EXPECT_EQ(linkAt(typed), "");
        wxRichTextAttr style;
        text().GetStyle(typed, style);
        EXPECT_NE(style.GetTextColour(), *wxBLUE);
        EXPECT_FALSE(style.GetFontUnderlined());
    }
    // Inside a link, what is typed belongs to it.
    text().SetInsertionPoint(9);
    qem::test::pumpEvents(100);
    person.tap(XK_x);
    qem::test::pumpEvents(300);
    EXPECT_EQ(text().GetValue(), "see the wxebs\nnew");
    EXPECT_EQ(linkAt(9), "javascript:Client.linkSelected('open','http://example.org')");
}

struct Closing
{
    const char* name;
    std::function<void(wxRichTextCtrl&)> edit;
    std::vector<DialogAnswer> answers;
    bool asked;
    bool saved;
};

std::ostream& operator<<(std::ostream& out, const Closing& c)
{
    return out << c.name;
}

class DescriptionEditorClosing : public DescriptionEditorTest, public ::testing::WithParamInterface<Closing>
{
};

// The question comes only when the text has an edit to undo or redo; yes saves; the editor goes either way.
TEST_P(DescriptionEditorClosing, AsksOnlyAfterAnEdit)
{
    const Closing& c = GetParam();
    const std::string before = pageText();
    open(stopA);
    c.edit(text());
    for (const DialogAnswer& answer : c.answers)
        dialogs.answer(answer);
    EXPECT_TRUE(closeEditor());
    ASSERT_EQ(dialogs.shown().size(), c.asked ? 1U : 0U);
    if (c.asked) {
        EXPECT_EQ(dialogs.shown()[0].title, "Description editor");
        EXPECT_NE(dialogs.shown()[0].text.find("Do you want to save the description?"), std::string::npos);
    }
    EXPECT_EQ(pageText() != before, c.saved);
}

void appendText(wxRichTextCtrl& control)
{
    control.SetInsertionPointEnd();
    control.WriteText(" and more");
}

const Closing kClosings[] = {
    {"Untouched", [](wxRichTextCtrl&) {}, {}, false, false},
    {"EditedAndKept", appendText, {DialogAnswer::no()}, true, false},
    {"EditedAndSaved", appendText, {DialogAnswer::yes()}, true, true},
    {"EditUndone",
     [](wxRichTextCtrl& control) {
         appendText(control);
         control.Undo();
     },
     {},
     false,
     false},
    {"EditUndoneAndRedone",
     [](wxRichTextCtrl& control) {
         appendText(control);
         control.Undo();
         control.Redo();
     },
     {DialogAnswer::no()},
     true,
     false},
    {"MovedAndSelectedOnly",
     [](wxRichTextCtrl& control) {
         control.SetSelection(0, 3);
         control.SetInsertionPoint(2);
     },
     {},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Edits, DescriptionEditorClosing, ::testing::ValuesIn(kClosings),
                         qem::test::CaseName());

// Closing asks about what the last save did not write: nothing right after a Save; a text cleared with the
// tool (which the control keeps no undo of) counts as an edit.
TEST_F(DescriptionEditor, AsksToSaveOnlyWhatItsLastSaveDidNotWrite)
{
    open(stopA);
    write("Saved at once");
    click(dHTMLEditor::ID_SAVE);
    update();
    EXPECT_FALSE(enabled(dHTMLEditor::ID_SAVE));
    EXPECT_TRUE(closeEditor());
    EXPECT_TRUE(dialogs.shown().empty());
    const std::string saved = pageText();
    EXPECT_NE(saved.find("Saved at once"), std::string::npos);

    open(stopA);
    click(dHTMLEditor::ID_CLEAR);
    update();
    EXPECT_TRUE(enabled(dHTMLEditor::ID_SAVE));
    dialogs.answer(DialogAnswer::no().titled("Description editor"));
    EXPECT_TRUE(closeEditor());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(pageText(), saved);
}

// Load replaces the text with another document; Save still writes the stop's own files.
TEST_F(DescriptionEditor, LoadReplacesTheTextButNotWhereSaveWrites)
{
    const std::filesystem::path other = dir.path() / "other.xml";
    std::filesystem::copy_file(folder / "Stops" / "A" / "description.xml", other);
    open(stopA);
    write("Another text");
    ASSERT_TRUE(text().SaveFile(wxString::FromUTF8(other.string()), wxRICHTEXT_TYPE_XML));
    const std::string otherBefore = read(other);
    write("Welcome back");

    dialogs.answer(DialogAnswer::file(other).titled("Choose a filename"));
    click(dHTMLEditor::ID_LOAD);
    EXPECT_EQ(text().GetValue(), "Another text");

    text().SetInsertionPointEnd();
    text().WriteText(" for A");
    click(dHTMLEditor::ID_SAVE);
    EXPECT_NE(pageText().find("Another text for A"), std::string::npos);
    EXPECT_EQ(read(other), otherBefore);
}

TEST_F(DescriptionEditor, OtherWindowsStayDisabledWhileItIsOpen)
{
    auto* editorFrame = new wxFrame(nullptr, wxID_ANY, "editor");
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    editorFrame->Show();
    other->Show();
    open(stopA, editorFrame);
    EXPECT_FALSE(editorFrame->IsEnabled());
    EXPECT_FALSE(other->IsEnabled());
    EXPECT_TRUE(editor->IsEnabled());

    EXPECT_TRUE(closeEditor());
    EXPECT_TRUE(editorFrame->IsEnabled());
    EXPECT_TRUE(other->IsEnabled());
    editorFrame->Destroy();
    other->Destroy();
}

/// Counts the frame's own runs of the bold and select-all commands.
class CountingEditor : public FrameHTML
{
public:
    using FrameHTML::FrameHTML;
    int bold = 0;

protected:
    void OnBoldClick(wxCommandEvent& event) override
    {
        ++bold;
        FrameHTML::OnBoldClick(event);
    }
};

// A command reaches the focused text first; what it leaves, the frame runs, once.
TEST_F(DescriptionEditor, CommandsGoToTheFocusedTextFirstAndRunOnce)
{
    auto* counting = new CountingEditor(nullptr, *exhibition, stopA);
    editor = counting;
    qem::test::pumpEvents(50);
    text().SetFocus();
    qem::test::pumpEvents(50);
    ASSERT_EQ(wxWindow::FindFocus(), &text());

    select("Welcome");
    click(dHTMLEditor::ID_BOLD);
    EXPECT_EQ(counting->bold, 1);
    EXPECT_TRUE(text().IsSelectionBold()) << "toggled once, not twice";

    // Select all has no handler of the frame: the text runs it itself, from the tool bar as from a key.
    text().SetInsertionPoint(0);
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    selectAll.SetEventObject(editor);
    editor->ProcessWindowEvent(selectAll);
    EXPECT_EQ(text().GetStringSelection(), "Welcome to A");

    // Ctrl+B through the frame's accelerators.
    wxCommandEvent key(wxEVT_MENU, dHTMLEditor::ID_BOLD);
    key.SetEventObject(editor);
    editor->ProcessWindowEvent(key);
    EXPECT_EQ(counting->bold, 2);
}

TEST_F(DescriptionEditor, ToolsFollowTheSelectionsStyle)
{
    open(stopA);
    select("Welcome");
    text().ApplyBoldToSelection();
    text().ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
    update();
    EXPECT_TRUE(pressed(dHTMLEditor::ID_BOLD));
    EXPECT_FALSE(pressed(dHTMLEditor::ID_ITALIC));
    EXPECT_TRUE(pressed(dHTMLEditor::ID_ALIGN_RIGHT));
    EXPECT_FALSE(pressed(dHTMLEditor::ID_ALIGN_LEFT));
    EXPECT_TRUE(enabled(wxID_COPY));
    EXPECT_TRUE(enabled(wxID_CUT));

    click(dHTMLEditor::ID_ALIGN_CENTRE);
    click(dHTMLEditor::ID_ITALIC);
    update();
    EXPECT_TRUE(pressed(dHTMLEditor::ID_ALIGN_CENTRE));
    EXPECT_TRUE(pressed(dHTMLEditor::ID_ITALIC));

    text().SelectNone();
    update();
    EXPECT_FALSE(enabled(wxID_COPY));
}

// Bullet list without a selection: the current paragraph becomes a list item and its text stays.
TEST_F(DescriptionEditor, ListMakesTheCurrentParagraphAnItem)
{
    open(stopA);
    text().SetInsertionPoint(3);
    click(dHTMLEditor::ID_LIST);
    EXPECT_EQ(text().GetValue(), "Welcome to A");
    wxRichTextAttr paragraph;
    text().GetStyle(3, paragraph);
    EXPECT_EQ(paragraph.GetListStyleName(), "Bullet List");
    EXPECT_EQ(paragraph.GetLeftIndent(), 60);
}

TEST_F(DescriptionEditor, Screenshot)
{
    auto* editorFrame = new wxFrame(nullptr, wxID_ANY, "QEM", wxPoint(0, 0), wxSize(700, 500));
    editorFrame->Show();
    open(stopA, editorFrame);
    write("A stop of the exhibition\nIts room holds the vase and l'opera.\nFirst thing\nSecond thing\n");
    select("A stop of the exhibition");
    text().ApplyBoldToSelection();
    click(dHTMLEditor::ID_ALIGN_CENTRE);
    select("l'opera");
    click(dHTMLEditor::ID_ACTION);
    select("First thing\nSecond thing");
    click(dHTMLEditor::ID_LIST);
    text().SetInsertionPointEnd();
    update();
    qem::test::pumpEvents(200);
    const std::filesystem::path shot = qem::test::screenshot("editor", editor);
    EXPECT_FALSE(shot.empty());
    editorFrame->Destroy();
}

} // namespace
