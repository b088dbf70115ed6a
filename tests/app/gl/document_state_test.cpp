// What the editor tells of its document: the title names it and marks changes its file does not hold, the
// save questions come only for such changes, a failed save keeps the editor open with its edits, and a file
// that is no exhibition is refused in words an author reads, leaving the frame's empty state, never a black
// window.

#include "EditorTest.h"

#include "AtomicFile.h"
#include "CaseNames.h"
#include "Exhibition.h"
#include "Item.h"

#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <cerrno>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::drag;
using qem::test::ScriptedDialogs;
using qem::test::showsLabel;

const char* const kCloseQuestion = "Quit: Do you want to close the application?";
const char* const kSaveQuestion = "Virtual Exhibition: Do you want to save the virtual exhibition?";

/// Saves that fail as a full disk makes them fail, while it lives.
struct FullDisk
{
    FullDisk()
    {
        qem::setFileWriter([](int, std::string_view) {
            errno = ENOSPC;
            return false;
        });
    }
    ~FullDisk() { qem::setFileWriter({}); }
};

class DocumentState : public qem::test::EditorTest
{
protected:
    Item& firstItem() { return *frame->exhibition->getItems().getItems().front(); }

    /// Closes the frame as its close box does, with `answers` to its questions.
    void closeFrame(std::initializer_list<DialogAnswer> answers)
    {
        dialogs = std::make_unique<ScriptedDialogs>(answers);
        frame->Close();
        qem::test::pumpEvents(200);
    }
};

struct CloseCase
{
    const char* name;
    std::function<void(QEMCMS&, Item&)> act;
    bool marked;  ///< the title marks changes (counted since the last save)
    bool changed; ///< the document differs from its file: closing asks to save it
};

std::ostream& operator<<(std::ostream& out, const CloseCase& c)
{
    return out << c.name;
}

class ClosingWith : public DocumentState, public ::testing::WithParamInterface<CloseCase>
{
};

// The title marks a document changed since it was opened or saved, and only a document whose file does not
// hold it as it stands asks to be saved when the editor closes: a move made by hand back to where the item
// stood keeps the mark (the title counts changes) but asks nothing.
TEST_P(ClosingWith, AsksToSaveOnlyAChangedDocument)
{
    const CloseCase& c = GetParam();
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM");
    c.act(*frame, firstItem());
    EXPECT_EQ(frame->GetTitle(), std::string(c.marked ? "*" : "") + "Sample Exhibition - QEM");

    if (c.changed)
        closeFrame({DialogAnswer::yes().titled("Quit"), DialogAnswer::no().titled("Virtual Exhibition")});
    else
        closeFrame({DialogAnswer::yes().titled("Quit")});
    EXPECT_FALSE(alive);
    const std::vector<std::string> asked = shownDialogs();
    const std::vector<std::string> expected = c.changed
                                                  ? std::vector<std::string>{kCloseQuestion, kSaveQuestion}
                                                  : std::vector<std::string>{kCloseQuestion};
    EXPECT_EQ(asked, expected);
}

const CloseCase closeCases[] = {
    {"nothing done", [](QEMCMS&, Item&) {}, false, false},
    {"saved", [](QEMCMS& frame, Item&) { frame.saveExhibition(); }, false, false},
    {"an item moved", [](QEMCMS&, Item& item) { drag(item, 0.5f); }, true, true},
    {"an item moved and saved",
     [](QEMCMS& frame, Item& item) {
         drag(item, 0.5f);
         wxCommandEvent save(wxEVT_MENU, WxQEMCMS::IdSaveExhibition);
         frame.ProcessWindowEvent(save);
     },
     false, false},
    {"an item moved and the move undone",
     [](QEMCMS& frame, Item& item) {
         drag(item, 0.5f);
         wxCommandEvent undo(wxEVT_BUTTON, frame.m_buttonUndo->GetId());
         undo.SetEventObject(frame.m_buttonUndo);
         frame.m_buttonUndo->ProcessWindowEvent(undo);
     },
     false, false},
    {"an item moved and moved back",
     [](QEMCMS&, Item& item) {
         drag(item, 0.5f);
         drag(item, -0.5f);
     },
     true, false},
};
INSTANTIATE_TEST_SUITE_P(Table, ClosingWith, ::testing::ValuesIn(closeCases), qem::test::CaseName());

// A save that fails when the editor closes keeps the editor open, the exhibition as the author left it and
// its file as it was; the next close saves.
TEST_F(DocumentState, AFailedSaveOnCloseKeepsTheEditorOpenWithTheEdits)
{
    const fs::path document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const std::string before = qem::test::readFile(document);
    const Exhibition* opened = frame->exhibition.get();
    drag(firstItem(), 0.5f);
    const Ogre::Vector3 moved = firstItem().getNode()->getPosition();
    {
        FullDisk full;
        closeFrame({DialogAnswer::yes().titled("Quit"), DialogAnswer::yes().titled("Virtual Exhibition"),
                    DialogAnswer::ok()});
    }
    ASSERT_TRUE(alive);
    ASSERT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown()[2].kind, "message");
    EXPECT_NE(dialogs->shown()[2].text.find(document.string()), std::string::npos)
        << dialogs->shown()[2].text;
    EXPECT_EQ(frame->exhibition.get(), opened);
    EXPECT_EQ(firstItem().getNode()->getPosition(), moved);
    EXPECT_EQ(qem::test::readFile(document), before);
    EXPECT_EQ(frame->GetTitle(), "*Sample Exhibition - QEM");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "The exhibition has not been saved.");
    takeScreenshot("kept open", frame);

    closeFrame({DialogAnswer::yes().titled("Quit"), DialogAnswer::yes().titled("Virtual Exhibition")});
    EXPECT_FALSE(alive);
    EXPECT_NE(qem::test::readFile(document), before);
}

// The status line says where the exhibition was saved only while that is news: the next change clears it, as
// does loading another exhibition, whose file it would not name; a new exhibition's first save names its own.
TEST_F(DocumentState, TheStatusLineIsClearedByTheNextChangeAndAnotherDocument)
{
    const auto status = [this] { return frame->GetStatusBar()->GetStatusText().utf8_string(); };
    const auto savedIn = [this] {
        return "The exhibition has been saved in \"" + frame->exhibition->getFilePath() + "\".";
    };
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    ASSERT_TRUE(frame->saveExhibition());
    EXPECT_EQ(status(), savedIn());
    qem::test::pumpEvents(700); // the frame renders and idles meanwhile
    EXPECT_EQ(status(), savedIn()) << "cleared with nothing changed";
    drag(firstItem(), 0.5f);
    qem::test::pumpEvents(700);
    EXPECT_EQ(status(), "") << "after an edit";

    ASSERT_TRUE(frame->saveExhibition());
    fs::create_directories(temp / "other");
    const fs::path other = qem::test::copyOfSample(temp / "other");
    frame->loadExhibition(other.string());
    ASSERT_NE(frame->exhibition, nullptr);
    ASSERT_EQ(fs::path(frame->exhibition->getFilePath()), other);
    EXPECT_EQ(status(), "") << "after loading another exhibition";

    ASSERT_TRUE(frame->saveExhibition());
    fs::create_directories(temp / "new");
    frame->createExhibition("Expo", (temp / "new").string(),
                            (qem::test::fixturesDir() / "player" / "one-camera.dae").string());
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(fs::path(frame->exhibition->getFilePath()), temp / "new" / "Expo" / "Expo.qem");
    EXPECT_EQ(status(), savedIn()) << "after creating an exhibition";
}

struct RefusedCase
{
    const char* name;
    std::function<void(const fs::path& sample, const fs::path& file)> write;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

class RefusedLoad : public DocumentState, public ::testing::WithParamInterface<RefusedCase>
{
};

// A file that is no exhibition is refused with what is wrong with it. Without an exhibition the frame shows
// its empty state, with the commands that still work; an exhibition open stays open.
TEST_P(RefusedLoad, SaysWhatIsWrongAndLeavesTheFrameUsable)
{
    const RefusedCase& c = GetParam();
    const fs::path sample = copyOfSample();
    const fs::path file = temp / "refused" / "Refused.qem";
    fs::create_directories(file.parent_path());
    c.write(sample, file);

    ASSERT_NE(startEmpty(), nullptr);
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    frame->loadExhibition(file.string());
    qem::test::pumpEvents(100);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text,
              "The exhibition \"" + file.string() + "\" cannot be loaded: " + c.reason + ".");
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_FALSE(frame->m_splitter->IsSplit());
    EXPECT_TRUE(enabledDocumentCommands().empty());
    EXPECT_TRUE(frame->m_menubar->IsEnabled(WxQEMCMS::IdNewExhibition));
    EXPECT_TRUE(frame->m_menubar->IsEnabled(WxQEMCMS::IdLoadExhibition));
    EXPECT_TRUE(showsLabel(frame, "No exhibition is open.")) << "the empty state, not a black view";
    EXPECT_EQ(frame->GetTitle(), "QEM");
    takeScreenshot("empty state", frame);

    frame->loadExhibition(sample.string());
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_FALSE(showsLabel(frame, "No exhibition is open."));
    const Exhibition* opened = frame->exhibition.get();
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    frame->loadExhibition(file.string());
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(frame->exhibition.get(), opened);
    EXPECT_TRUE(frame->m_splitter->IsSplit());
}

const RefusedCase refusedCases[] = {
    {"cut short",
     [](const fs::path& sample, const fs::path& file) {
         std::ifstream in(sample);
         std::ofstream out(file);
         std::string line;
         for (int n = 0; n < 111 && std::getline(in, line); ++n)
             out << line << '\n';
     },
     "the file ends early at line 111"},
    {"text",
     [](const fs::path&, const fs::path& file) {
         qem::test::writeFile(file, "Opening hours\nMonday to Friday, 9 to 18.\n");
     },
     "it is not an exhibition file"},
    {"another document",
     [](const fs::path&, const fs::path& file) {
         fs::copy_file(qem::test::fixturesDir() / "loaders" / "nested.dae", file);
     },
     "it is not an exhibition file"},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedLoad, ::testing::ValuesIn(refusedCases), qem::test::CaseName());

} // namespace
