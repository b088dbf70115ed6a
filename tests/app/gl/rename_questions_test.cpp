// The editor's Rename commands ask for the new name in a dialog that opens holding the current one, selected,
// so that typing replaces it; the name given back as it was changes nothing and is not refused as taken.

#include "CaseNames.h"
#include "EditorTest.h"
#include "Exhibition.h"
#include "FindWindow.h"

#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

// One row per Rename command: `list` and `rename` pick that command's list box and button from the
// editor frame, `entry` is a name the sample holds, `caption` is the title the scripted answer
// waits for, and `question` is a text the dialog's message must contain.
struct RenameCase
{
    const char* name;
    std::function<wxListBox*(QEMCMS&)> list;
    std::function<wxButton*(QEMCMS&)> rename;
    std::string entry;
    std::string caption;
    std::string question;
};

std::ostream& operator<<(std::ostream& out, const RenameCase& c)
{
    return out << c.name;
}

/// What a rename dialog showed when it opened.
struct Opened
{
    std::string value;
    // Both ends start at -1, so a dialog without a text field fails the selection checks instead
    // of passing them.
    long from = -1;
    long to = -1;
    bool focused = false;
};

class RenameQuestions : public qem::test::EditorTest, public ::testing::WithParamInterface<RenameCase>
{
};

// Selects the sample's entry, then presses the command's button with one scripted answer ready.
// The file on disk is read before and after, so any save would show.
TEST_P(RenameQuestions, OpenHoldingTheCurrentNameSelected)
{
    const RenameCase& c = GetParam();
    const std::filesystem::path document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const std::string before = qem::test::readFile(document);
    wxListBox* list = c.list(*frame);
    ASSERT_NO_FATAL_FAILURE(qem::test::selectEntry(list, c.entry));

    // Shown for real, then OK with the name as it stands.
    Opened opened;
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::run([&](wxDialog& dialog) {
            // Events are pumped first so that the dialog has set its focus and selection before
            // they are read.
            qem::test::pumpEvents(100);
            const auto* field = qem::test::findDescendant<wxTextCtrl>(dialog);
            if (field) {
                opened.value = field->GetValue().utf8_string();
                field->GetSelection(&opened.from, &opened.to);
                opened.focused = wxWindow::FindFocus() == field;
            }
            // OK with the field untouched gives back the same name.
            dialog.EndModal(wxID_OK);
        }).titled(c.caption)});
    qem::test::clickButton(c.rename(*frame));

    EXPECT_EQ(opened.value, c.entry);
    EXPECT_EQ(opened.from, 0);
    // The end of the selection counts characters, not bytes: for "Lamp Corner" it must be 11.
    EXPECT_EQ(opened.to, static_cast<long>(wxString::FromUTF8(c.entry).length()))
        << "the whole name selected";
    EXPECT_TRUE(opened.focused) << "typing would not replace the name";
    // A refusal of the unchanged name as taken would show a second box, so exactly one box is
    // allowed.
    ASSERT_EQ(dialogs->shown().size(), 1u) << "the name as it was was refused";
    EXPECT_NE(dialogs->shown()[0].text.find(c.question), std::string::npos) << dialogs->shown()[0].text;
    EXPECT_EQ(list->GetStringSelection().utf8_string(), c.entry);
    EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM") << "the document changed";
    EXPECT_EQ(qem::test::readFile(document), before);
}

// The three commands differ only in their list, their button, the sample entry used and the word
// naming the kind.
const RenameCase kCases[] = {
    {"Item", [](QEMCMS& f) { return f.m_listItems; }, [](QEMCMS& f) { return f.m_buttonRenameItem; },
     "Column", "Item", "Insert the new name of the Item"},
    {"Stop", [](QEMCMS& f) { return f.m_listStops; }, [](QEMCMS& f) { return f.m_buttonRenameStop; },
     "Lamp Corner", "Stop", "Insert the new name of the Stop"},
    {"Tour", [](QEMCMS& f) { return f.m_listTours; }, [](QEMCMS& f) { return f.m_buttonRenameTour; },
     "Sculptures", "Tour", "Insert the new name of the Tour"},
};
INSTANTIATE_TEST_SUITE_P(Table, RenameQuestions, ::testing::ValuesIn(kCases), qem::test::CaseName());

} // namespace
