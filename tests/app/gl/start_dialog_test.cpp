/*
 * Checks the start dialog `FrameApplication`: how it opens for each stored language and first-run
 * flag, how the language choice switches its texts, which end code and stored language each way of
 * closing gives, where the manual opens, and how it looks on screen. Each test first calls
 * `storeLanguage`, which writes `qem.ini` when a language is given and then opens the
 * configuration, so the dialog reads that setting when it is built. Radio choices and button
 * presses are sent as synthetic events straight to the controls' handlers. For modal runs,
 * `ScriptedDialogs` runs the driving code inside the dialog's own loop.
 */
#include "AppGuiTest.h"
#include "Configuration.h"
#include "CaseNames.h"
#include "FrameApplication.h"
#include "Opener.h"
#include "ScriptedDialogs.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

using qem::test::AppGuiTest;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

// Compared only through `words`, so it does not matter where the dialog breaks the lines when it
// wraps the question.
const char* const englishMessage = "\nSince this is the first time you use QEM, do you want to start with a "
                                   "sample exhibition?\n(you can always "
                                   "find it in the 'Samples' folder inside the main application folder)";
const char* const italianMessage =
    "\nSiccome questa è la prima volta che usi QEM, vuoi iniziare caricando una semplice esposizione di "
    "esempio?\n(puoi sempre trovarla nella cartella \"Samples\" all'interno della cartella "
    "dell'applicazione)";

// A text with every run of blanks and line breaks made one blank: the dialog wraps its question by breaking
// lines.
std::string words(const std::string& text)
{
    // For example, "\nSince this\nis " becomes "Since this is ": blanks before the first word are
    // dropped, and a trailing run leaves one blank.
    std::string joined;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\n';
        if (!blank)
            joined += ch;
        else if (!joined.empty() && joined.back() != ' ')
            joined += ' ';
    }
    return joined;
}

// Fixture shared by the plain tests and by both parameterised suites below.
class StartDialogTest : public AppGuiTest
{
protected:
    void SetUp() override
    {
        AppGuiTest::SetUp();
        // `storeLanguage` writes `qem.ini` inside this folder, so the folder must exist first.
        std::filesystem::create_directories(userFolder);
    }

    // With a null language no file is written, but the configuration is still opened, so it starts
    // with no "language" entry.
    void storeLanguage(const char* language)
    {
        if (language)
            qem::test::writeFile(userFolder / "qem.ini", std::string("language=") + language + "\n");
        qem::openConfiguration();
    }

    static void click(wxWindow* control, wxEventType type = wxEVT_BUTTON)
    {
        // The event carries the control's id and object and is processed synchronously, so the
        // handler has run by the time `click` returns.
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }

    static void choose(FrameApplication& dialog, int language)
    {
        // `SetSelection` emits no `wxEVT_RADIOBOX`, so the event is sent by hand. The selection is
        // set first so that `GetSelection` agrees with the event's int.
        dialog.m_radioLanguage->SetSelection(language);
        wxCommandEvent event(wxEVT_RADIOBOX, dialog.m_radioLanguage->GetId());
        event.SetInt(language);
        event.SetEventObject(dialog.m_radioLanguage);
        dialog.m_radioLanguage->GetEventHandler()->ProcessEvent(event);
    }

    /// Runs the dialog modally, driven by `drive` inside its run; its end code.
    static int runModal(FrameApplication& dialog, std::function<void(FrameApplication&)> drive)
    {
        // The scripted answer calls `drive` once the modal loop has started. `dialogs` stays alive
        // until `ShowModal` returns, and that is the end code the caller gets.
        ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog&) { drive(dialog); })};
        return dialog.ShowModal();
    }

    // `question` true means the sample question state: message, Yes and No shown, Viewer and
    // Editor hidden. False means the reverse.
    static void expectState(const FrameApplication& dialog, bool question)
    {
        EXPECT_EQ(dialog.m_textMessage->IsShown(), question);
        EXPECT_EQ(dialog.m_buttonYes->IsShown(), question);
        EXPECT_EQ(dialog.m_buttonNo->IsShown(), question);
        EXPECT_EQ(dialog.m_buttonViewer->IsShown(), !question);
        EXPECT_EQ(dialog.m_buttonEditor->IsShown(), !question);
    }

    static void expectTexts(const FrameApplication& dialog, bool italian)
    {
        // Radio index 1 is Italian and 0 is English throughout these tests.
        EXPECT_EQ(dialog.languageId(), italian ? wxLANGUAGE_ITALIAN : wxLANGUAGE_ENGLISH);
        EXPECT_EQ(dialog.m_buttonManual->GetLabel().utf8_string(),
                  italian ? "Manuale (PDF)" : "Manual (PDF)");
        EXPECT_EQ(dialog.m_radioLanguage->GetLabel().utf8_string(),
                  italian ? "Seleziona la lingua" : "Select the language");
        EXPECT_EQ(dialog.m_buttonYes->GetLabel().utf8_string(), italian ? "Sì" : "Yes");
        EXPECT_EQ(words(dialog.m_textMessage->GetLabel().utf8_string()),
                  words(italian ? italianMessage : englishMessage));
        EXPECT_EQ(dialog.m_buttonNo->GetLabel().utf8_string(), "No");
    }

    static std::string title(const FrameApplication& dialog) { return dialog.GetTitle().utf8_string(); }
};

// `stored` null means no `qem.ini` is written. `italian` and `title` are what the dialog must
// show.
struct OpeningCase
{
    const char* name;
    bool firstRun;
    const char* stored;
    bool italian;
    const char* title;
};

std::ostream& operator<<(std::ostream& out, const OpeningCase& c)
{
    return out << c.name;
}

// Only the exact value "italiano" gives Italian. "Italiano" with a capital falls back to English,
// like no entry at all.
const OpeningCase openingCases[] = {
    {"first run, no language", true, nullptr, false, "WELCOME TO QEM"},
    {"first run, italiano", true, "italiano", true, "BENVENUTO IN QEM"},
    {"first run, english", true, "english", false, "WELCOME TO QEM"},
    {"later run, no language", false, nullptr, false, "SELECT THE APPLICATION"},
    {"later run, italiano", false, "italiano", true, "SELEZIONA L'APPLICAZIONE"},
    {"later run, another value", false, "Italiano", false, "SELECT THE APPLICATION"},
};

class StartDialogOpening : public StartDialogTest, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(StartDialogOpening, ShowsTheStateAndTheTextsOfTheStoredLanguage)
{
    const OpeningCase& c = GetParam();
    storeLanguage(c.stored);
    FrameApplication dialog(qem::applicationDir(), c.firstRun);

    EXPECT_EQ(title(dialog), c.title);
    // Index 1 is Italian and 0 is English.
    EXPECT_EQ(dialog.m_radioLanguage->GetSelection(), c.italian ? 1 : 0);
    expectState(dialog, c.firstRun);
    expectTexts(dialog, c.italian);
    EXPECT_GE(dialog.GetSize().x, 310);
    EXPECT_GE(dialog.GetSize().y, 290);
    // The message must be at least its best height, so no line of the question is cut off.
    EXPECT_GE(dialog.m_textMessage->GetSize().y, dialog.m_textMessage->GetBestSize().y)
        << "the whole question shows";
}

INSTANTIATE_TEST_SUITE_P(Table, StartDialogOpening, ::testing::ValuesIn(openingCases), qem::test::CaseName());

// A window manager's frame, which the toolkit learns of only once the dialog shows, takes its room from the
// size the dialog asked for: the shown dialog grows again until its controls have their room. Here the test
// takes the room itself.
TEST_F(StartDialogTest, TheShownDialogGrowsBackToHoldItsControls)
{
    storeLanguage(nullptr);
    FrameApplication dialog(qem::applicationDir(), true);
    dialog.Show();
    qem::test::pumpEvents(200);
    // The size the sizer needs. The test then takes 40 pixels of height away, as a window
    // manager's frame would.
    const wxSize needed = dialog.GetSizer()->ComputeFittingClientSize(&dialog);
    dialog.SetClientSize(needed - wxSize(0, 40));
    qem::test::pumpEvents(300);
    EXPECT_GE(dialog.GetClientSize().y, needed.y) << "the manual's button shows whole";
    EXPECT_GE(dialog.GetClientSize().x, needed.x);
    dialog.Hide();
}

TEST_F(StartDialogTest, NoMovesToTheChoiceInTheChosenLanguageAndStoresNothing)
{
    storeLanguage(nullptr);
    FrameApplication dialog(qem::applicationDir(), true);
    choose(dialog, 1);
    click(dialog.m_buttonNo);

    // Pressing No leaves the first-run state: `firstRun()` turns false and the dialog shows the
    // application choice.
    EXPECT_FALSE(dialog.firstRun());
    expectState(dialog, false);
    EXPECT_EQ(title(dialog), "SELEZIONA L'APPLICAZIONE");
    choose(dialog, 0);
    EXPECT_EQ(title(dialog), "SELECT THE APPLICATION");
    // Choosing a language and pressing No neither writes the entry into the configuration nor
    // creates `qem.ini`.
    EXPECT_FALSE(wxConfigBase::Get()->Exists("language"));
    EXPECT_FALSE(std::filesystem::exists(userFolder / "qem.ini"));
}

TEST_F(StartDialogTest, TheLanguageChoiceSwitchesEveryTextAndStoresNothing)
{
    storeLanguage("english");
    FrameApplication dialog(qem::applicationDir(), true);
    choose(dialog, 1);
    expectTexts(dialog, true);
    EXPECT_EQ(title(dialog), "BENVENUTO IN QEM");
    choose(dialog, 0);
    expectTexts(dialog, false);
    EXPECT_EQ(title(dialog), "WELCOME TO QEM");
    // Switching the radio box in both directions leaves the stored "english" untouched.
    EXPECT_EQ(storedLanguage(), "english");
}

enum class Closing
{
    Viewer,
    Editor,
    Yes,
    CloseBox
};

struct ClosingCase
{
    const char* name;
    bool firstRun;
    int language; // the radio choice made before closing
    Closing closing;
    // Expected return of `ShowModal`: 0 for Viewer, 1 for Editor, 2 for Yes and -1 for the close
    // box, as the table below gives.
    int code;
    const char* stored; // "" when nothing is stored
};

std::ostream& operator<<(std::ostream& out, const ClosingCase& c)
{
    return out << c.name;
}

const ClosingCase closingCases[] = {
    {"viewer in English", false, 0, Closing::Viewer, 0, "english"},
    {"editor in Italian", false, 1, Closing::Editor, 1, "italiano"},
    {"yes in Italian", true, 1, Closing::Yes, 2, "italiano"},
    {"close box in Italian", true, 1, Closing::CloseBox, -1, ""},
};

class StartDialogClosing : public StartDialogTest, public ::testing::WithParamInterface<ClosingCase>
{
};

// The closing buttons store the language (flushed to the file at once) and make it the interface language;
// the close box ends with -1 and stores nothing.
TEST_P(StartDialogClosing, EndsWithItsCodeAndStoresTheLanguage)
{
    const ClosingCase& c = GetParam();
    storeLanguage(nullptr);
    FrameApplication dialog(qem::applicationDir(), c.firstRun);
    // Kept so the test can tell whether closing installed a new locale.
    const wxLocale* before = wxGetLocale();

    const int code = runModal(dialog, [&](FrameApplication& d) {
        choose(d, c.language);
        switch (c.closing) {
        case Closing::Viewer:
            click(d.m_buttonViewer);
            break;
        case Closing::Editor:
            click(d.m_buttonEditor);
            break;
        case Closing::Yes:
            click(d.m_buttonYes);
            break;
        case Closing::CloseBox:
            d.Close();
            break;
        }
    });

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(storedLanguage(), c.stored);
    // A non-empty `stored` means the closing button stored a language. An empty one means the
    // close box stored nothing.
    if (*c.stored) {
        ASSERT_NE(wxGetLocale(), before);
        const bool italian = c.language == 1;
        // A translated string shows that the new locale uses the chosen language's catalogue.
        EXPECT_EQ(wxGetTranslation("Load Exhibition").utf8_string(),
                  italian ? "Carica un'esposizione" : "Load Exhibition");
    } else {
        EXPECT_EQ(wxGetLocale(), before);
        EXPECT_FALSE(wxConfigBase::Get()->Exists("language"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StartDialogClosing, ::testing::ValuesIn(closingCases), qem::test::CaseName());

// The manual opens in the language shown on the radio box, even when another one is stored.
TEST_F(StartDialogTest, TheManualFollowsTheRadioBox)
{
    storeLanguage("english");
    const std::string appFolder = qem::applicationDir();
    FrameApplication dialog(appFolder, false);
    choose(dialog, 1);
    click(dialog.m_buttonManual);
    choose(dialog, 0);
    click(dialog.m_buttonManual);
    // `opened` records each request in order. The path is `applicationDir()` joined directly with
    // "it/" or "en/", so that folder string already ends in a separator.
    EXPECT_EQ(opened, (std::vector<std::string>{appFolder + "it/manual.pdf", appFolder + "en/manual.pdf"}));
    EXPECT_EQ(storedLanguage(), "english");
}

// Without a program for PDF files, the manual button says so in the language shown, and where the manual is.
TEST_F(StartDialogTest, WithoutAPdfProgramTheManualButtonSaysWhereTheManualIs)
{
    storeLanguage(nullptr);
    const std::string appFolder = qem::applicationDir();
    FrameApplication dialog(appFolder, false);
    choose(dialog, 1);
    // `setFileOpener` returns the previous opener, which is put back once the test is done. The
    // replacement always fails, as when no program opens PDF files.
    const qem::FileOpener recording = qem::setFileOpener([](const wxString&) { return false; });
    {
        // The inner block ends `dialogs` before the opener is restored. Only one box, titled in
        // Italian, is expected.
        ScriptedDialogs dialogs{DialogAnswer::ok().titled("Manuale (PDF)")};
        click(dialog.m_buttonManual);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Su questo computer nessun programma apre questo tipo di file. Puoi "
                  "aprirlo con un programma a tua scelta; si trova qui:\n\n" +
                      appFolder + "it/manual.pdf");
    }
    qem::setFileOpener(recording);
}

// A real click of the pointer on "No", through the X server, shows the application choice.
TEST_F(StartDialogTest, ARealClickOnNoShowsTheChoice)
{
    storeLanguage(nullptr);
    FrameApplication dialog(qem::applicationDir(), true);
    bool choiceShown = false;
    // A real pointer move and click go through `wxUIActionSimulator` instead of synthetic events,
    // so hit-testing and layout are exercised too.
    const int code = runModal(dialog, [&](FrameApplication& d) {
        qem::test::pumpEvents(200);
        wxUIActionSimulator pointer;
        const wxRect no = d.m_buttonNo->GetScreenRect();
        pointer.MouseMove(no.GetPosition() + no.GetSize() / 2);
        qem::test::pumpEvents(50);
        pointer.MouseClick();
        // Polls at most 100 rounds until the Viewer button appears, since a real click arrives
        // asynchronously.
        for (int i = 0; i < 100 && !d.m_buttonViewer->IsShown(); ++i)
            qem::test::pumpEvents(20);
        choiceShown = d.m_buttonViewer->IsShown() && !d.m_buttonNo->IsShown();
        EXPECT_EQ(title(d), "SELECT THE APPLICATION");
        qem::test::screenshot("choice after the click", &d);
        d.Close();
    });
    EXPECT_TRUE(choiceShown);
    // -1 because `d.Close()` ends the modal run rather than a button.
    EXPECT_EQ(code, -1);
}

// Both states in both languages, kept as artefacts; each picture is the dialog's size and not one flat
// colour.
TEST_F(StartDialogTest, Screenshots)
{
    storeLanguage(nullptr);
    // Four dialogs in all: question and choice, each in English and Italian, named for example
    // "question en" or "choice it".
    for (const bool firstRun : {true, false})
        for (const int language : {0, 1}) {
            FrameApplication dialog(qem::applicationDir(), firstRun);
            choose(dialog, language);
            dialog.Show();
            const std::string name =
                std::string(firstRun ? "question" : "choice") + (language ? " it" : " en");
            const std::filesystem::path shot = qem::test::screenshot(name, &dialog);
            wxImage picture;
            ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
            // The saved picture must match the dialog's screen rectangle, frame included, and must
            // not be one plain colour.
            EXPECT_EQ(picture.GetSize(), dialog.GetScreenRect().GetSize());
            EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
            dialog.Hide();
        }
}

} // namespace
