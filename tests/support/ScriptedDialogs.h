#pragma once

// Modal dialogs in GUI tests: a script answers them in order, and none ever waits for a person.
//
//     qem::test::ScriptedDialogs dialogs{
//         DialogAnswer::yes().titled("Quit"),          // a message box or the program's question box
//         DialogAnswer::text("Hall"),                  // a text-entry dialog: typed, then OK
//         DialogAnswer::file(fixture / "room.dae"),    // a file dialog: chosen, then OK
//         DialogAnswer::run([](wxDialog& d) { ... }),  // any dialog, shown for real and driven by the test
//         DialogAnswer::act({DialogStep::choose(3),      // one of the program's own dialogs, shown for real:
//                            DialogStep::select("Vase"), // the steps act on its controls as a person would,
//                            DialogStep::press("Ok")}),  // one posted event at a time
//     };
//     ... code that shows the dialogs ...
//     EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
//
// Answered dialogs are never shown: ShowModal returns the answer at once. Dialogs that act or run are shown,
// and those they open in turn take the next answers, at any depth. A dialog with no answer left, or of
// a kind its answer does not fit, fails the test and is ended with cancel. A dialog let run for real is ended
// with cancel, and the test fails, when it is still open after the watchdog's time. Answers never used fail
// the test when the script goes.

#include <wx/modalhook.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxDialog;
class wxFileDialog;
class wxTimer;
class wxWindow;

namespace qem::test {

/// One act of a person on a dialog that is up: on its radio box, spin control, list box (the first of each
/// kind among the dialog's windows) or a button. A step that cannot be done, since its control is missing,
/// hidden or disabled or has no such entry, fails the test and ends the dialog with cancel.
class DialogStep
{
public:
    /// Picks the radio box's choice at `index`; the dialog hears of it as of a click.
    static DialogStep choose(int index);
    /// Types `value` into the spin control (within its range) and commits it.
    static DialogStep spin(int value);
    /// Selects the list box's entry `entry` (the whole text, letter case counts); the dialog hears of it as
    /// of a click.
    static DialogStep select(std::string entry);
    /// Presses the button labelled `label` (as shown, translated, without mnemonics).
    static DialogStep press(std::string label);
    /// Closes the dialog with its close box.
    static DialogStep close();
    /// Runs the test's checks of what the dialog shows at this point.
    static DialogStep check(std::function<void(wxDialog&)> look);

    std::string describe() const;
    /// Acts on the dialog; what stood in the way, or empty.
    std::string perform(wxDialog& dialog) const;

private:
    enum class Kind
    {
        Choose,
        Spin,
        Select,
        Press,
        Close,
        Check
    };
    explicit DialogStep(Kind kind) : mKind(kind) {}

    Kind mKind;
    int mNumber = 0;
    std::string mText;
    std::function<void(wxDialog&)> mLook;
};

/// One answer of a script.
class DialogAnswer
{
public:
    /// OK, or the program's own dialogs' OK code.
    static DialogAnswer ok();
    /// Yes: wxID_YES from a message box, the yes code 2 (wxYES) from the program's question box.
    static DialogAnswer yes();
    /// No: wxID_NO from a message box, the no code 8 (wxNO) from the program's question box.
    static DialogAnswer no();
    static DialogAnswer cancel();
    /// A text-entry dialog: the text is typed in, then OK.
    static DialogAnswer text(std::string value);
    /// A single-choice dialog: the item at `index` (or of that text) is chosen, then OK.
    static DialogAnswer choice(int index);
    static DialogAnswer choice(std::string item);
    /// A file dialog: the path is chosen, then OK. An open dialog only chooses a file that exists.
    static DialogAnswer file(const std::filesystem::path& path);
    /// A folder dialog: the existing folder is chosen, then OK.
    static DialogAnswer folder(const std::filesystem::path& path);
    /// Any dialog ends with `code`, unseen (the start dialog's 0, 1, 2 or -1, for instance).
    static DialogAnswer code(int code);
    /// Any dialog is shown for real; `drive` runs inside its modal run once it is up and must end it (posted
    /// or processed events, EndModal). Dialogs it opens in turn take the next answers.
    static DialogAnswer run(std::function<void(wxDialog&)> drive);
    /// A file dialog is shown for real, then cancelled; meanwhile `listed` receives those of the file names
    /// `names` that its filters list (listsFile), in the order given.
    static DialogAnswer listing(std::vector<std::string> names, std::vector<std::string>& listed);
    /// One of the program's own dialogs is shown for real and the steps act on it in order, each from an
    /// event posted into its modal run; the last must end it (a press of a closing button, the close box).
    /// Dialogs a step opens in turn take the next answers. The dialog ending before its last step, or staying
    /// open after it, fails the test.
    static DialogAnswer act(std::vector<DialogStep> steps);

    /// The dialog must have this title (a file or folder dialog: this message).
    DialogAnswer titled(std::string title) &&;
    /// Runs once the dialog has been answered, before ShowModal returns (a chosen file deleted meanwhile).
    DialogAnswer then(std::function<void()> after) &&;

    std::string describe() const;

private:
    friend class ScriptedDialogs;
    enum class Kind
    {
        Ok,
        Yes,
        No,
        Cancel,
        Text,
        Choice,
        File,
        Folder,
        Code,
        Run,
        Act
    };
    explicit DialogAnswer(Kind kind) : mKind(kind) {}

    Kind mKind;
    std::string mText;
    int mNumber = 0;
    std::function<void(wxDialog&)> mDrive;
    std::vector<DialogStep> mSteps;
    std::function<void()> mAfter;
    std::optional<std::string> mTitle;
};

/// Whether the file dialog lists a file named `fileName` under one of its filters (asked of the toolkit's
/// own file chooser), as a person browsing a folder that holds it would see it.
bool listsFile(const wxFileDialog& dialog, const std::string& fileName);

/// What a test learns of a dialog that was shown.
struct ShownDialog
{
    std::string kind;  ///< "message", "text", "choice", "file", "folder", or the class name of any other
    std::string title; ///< a file or folder dialog's message
    /// A message box's message; the labels and read-only texts any other dialog shows, one a line.
    std::string text;
    /// A single-choice dialog's items; the choices of the radio box any other dialog shows.
    std::vector<std::string> choices;
    /// Where a file dialog starts, and a folder dialog answered with a folder (known once it is up).
    std::string folder;
    /// The dialog's style (a file dialog's wxFD_ flags among them).
    long style = 0;
    /// The window it was given as its parent (none: the toolkit puts it over whichever window it likes, and
    /// brings that one up when the dialog goes). Only to compare with: it may be gone by the time a test
    /// looks.
    const wxWindow* parent = nullptr;
};

class ScriptedDialogs : public wxModalDialogHook
{
public:
    ScriptedDialogs();
    explicit ScriptedDialogs(std::initializer_list<DialogAnswer> script);
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    /// Adds an answer at the end of the script.
    ScriptedDialogs& answer(DialogAnswer answer);
    /// Every dialog that asked for an answer, in order, answered or not.
    const std::vector<ShownDialog>& shown() const { return mShown; }
    /// The answers not used yet.
    std::size_t remaining() const { return mScript.size(); }
    /// How long a dialog let run may stay open (20 s unless changed).
    void setWatchdog(std::chrono::milliseconds time) { mWatchdogTime = time; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Running
    {
        wxDialog* dialog;
        std::function<void()> after;
    };

    int answerDialog(wxDialog* dialog, const ShownDialog& shown, DialogAnswer& answer);
    void onWatchdog();

    std::vector<DialogAnswer> mScript;
    std::vector<ShownDialog> mShown;
    std::vector<Running> mRunning; ///< dialogs let run, innermost last
    std::chrono::milliseconds mWatchdogTime{20000};
    std::unique_ptr<wxTimer> mWatchdog;
};

} // namespace qem::test
