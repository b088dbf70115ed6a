/*
 * Answers modal dialogs in GUI tests through wxWidgets' modal dialog hook. Each ShowModal reaches
 * Enter, which records a ShownDialog read from the dialog's controls and takes the script's front
 * answer. That answer either becomes ShowModal's result at once or lets the dialog run and is
 * carried out from inside its modal loop through posted CallAfter calls. Dialogs let run sit on a
 * stack; Exit pops the innermost, runs its `then` callback and restarts or stops the one-shot
 * watchdog, which cancels a dialog still open when it fires. File and folder answers spin the GTK
 * main context until the native chooser reports the wanted path.
 */
#include "ScriptedDialogs.h"

#include "CallbackTimer.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace qem::test {

namespace {

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

std::string className(const wxDialog& dialog)
{
    // Demangles the dynamic type so an unknown dialog's kind reads as its C++ class name; if
    // demangling fails the raw typeid name is kept. The unique_ptr hands the buffer __cxa_demangle
    // allocates back to std::free.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(dialog).name();
}

// The labels and read-only texts (prompts) a person sees, in window order; hidden ones are left out.
void collectLabels(const wxWindow* window, std::vector<std::string>& labels)
{
    // Recurses depth first through every shown child, so labels inside panels come out in window
    // order; a hidden child's whole subtree is skipped.
    for (const wxWindow* child : window->GetChildren()) {
        if (!child->IsShown())
            continue;
        if (const auto* label = dynamic_cast<const wxStaticText*>(child))
            labels.push_back(utf8(label->GetLabel()));
        else if (const auto* prompt = dynamic_cast<const wxTextCtrl*>(child); prompt && !prompt->IsEditable())
            labels.push_back(utf8(prompt->GetValue()));
        collectLabels(child, labels);
    }
}

/// The first window of the kind among `window`'s, depth first; with `shown`, the first one shown.
template <class Control> Control* findControl(const wxWindow* window, bool shown = false)
{
    // A child's own descendants are searched before its later siblings. With `shown`, a hidden
    // window hides its whole subtree from the search; without it, hidden windows count too.
    for (wxWindow* child : window->GetChildren()) {
        if (shown && !child->IsShown())
            continue;
        if (auto* control = dynamic_cast<Control*>(child))
            return control;
        if (Control* inner = findControl<Control>(child, shown))
            return inner;
    }
    return nullptr;
}

const wxListBox* findListBox(const wxWindow* window)
{
    // Hidden list boxes count here, unlike in the Select step.
    return findControl<const wxListBox>(window);
}

ShownDialog describeDialog(wxDialog* dialog)
{
    ShownDialog shown;
    shown.style = dialog->GetWindowStyleFlag();
    shown.parent = dialog->GetParent();
    // The order of checks matters: message, file and folder dialogs return early with their own
    // fields, while text, choice and any other dialogs fall through to having their labels
    // collected.
    if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        shown.kind = "message";
        shown.title = utf8(dialog->GetTitle());
        shown.text = utf8(message->GetMessage());
        if (!message->GetExtendedMessage().empty())
            shown.text += "\n" + utf8(message->GetExtendedMessage());
        return shown;
    }
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
        shown.kind = "file";
        // A file or folder dialog's title is its message, as ShownDialog documents.
        shown.title = utf8(file->GetMessage());
        shown.folder = utf8(file->GetDirectory());
        return shown;
    }
    if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) {
        shown.kind = "folder";
        shown.title = utf8(folder->GetMessage());
        return shown;
    }
    if (dynamic_cast<wxTextEntryDialog*>(dialog))
        shown.kind = "text";
    else if (dynamic_cast<wxSingleChoiceDialog*>(dialog))
        shown.kind = "choice";
    else
        shown.kind = className(*dialog);
    shown.title = utf8(dialog->GetTitle());
    std::vector<std::string> labels;
    collectLabels(dialog, labels);
    // Joins the labels one to a line, e.g. {"Name:", "Size"} gives "Name:\nSize" with no trailing
    // newline.
    for (std::size_t i = 0; i < labels.size(); ++i)
        shown.text += (i ? "\n" : "") + labels[i];
    // Only a single-choice dialog reports its list box items; any other dialog reports the items
    // of its first shown radio box instead.
    if (const wxListBox* list = findListBox(dialog); list && shown.kind == "choice")
        for (const wxString& item : list->GetStrings())
            shown.choices.push_back(utf8(item));
    if (const wxRadioBox* radio = findControl<const wxRadioBox>(dialog, true);
        radio && shown.kind != "choice")
        for (unsigned i = 0; i < radio->GetCount(); ++i)
            shown.choices.push_back(utf8(radio->GetString(i)));
    return shown;
}

/// Whether a person could act on the control: it and the windows it stands in are shown and enabled.
bool usable(const wxWindow& control)
{
    return control.IsShown() && control.IsEnabled();
}

/// Acts on a dialog's controls one step at a time, each step from an event posted into the dialog's modal
/// run, as a person's clicks come one after the other.
void performSteps(wxDialog* dialog, std::shared_ptr<const std::vector<DialogStep>> steps, std::size_t next)
{
    // `steps` is shared so every posted call keeps the vector alive after the answer that held it
    // is gone; `next` is always below its size, since an empty list is cancelled before the first
    // call.
    const DialogStep& step = (*steps)[next];
    const std::string problem = step.perform(*dialog);
    // A step that cannot be done ends the dialog with cancel if it still runs; later steps are
    // dropped.
    if (!problem.empty()) {
        ADD_FAILURE() << "In the dialog \"" << utf8(dialog->GetTitle()) << "\", " << step.describe() << ": "
                      << problem << "; it was ended with cancel";
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        return;
    }
    // Four outcomes after a successful step: not last and ended (failure), last and still open
    // (failure, then cancel), not last and open (post the next step), last and ended (done). With
    // three steps ending in press("Ok"), steps 0 and 1 each post the next and step 2 ends the
    // dialog.
    const bool last = next + 1 == steps->size();
    if (!last && !dialog->IsModal()) {
        ADD_FAILURE() << "The dialog \"" << utf8(dialog->GetTitle()) << "\" ended at " << step.describe()
                      << ", before its other steps";
    } else if (last && dialog->IsModal()) {
        ADD_FAILURE() << "The dialog \"" << utf8(dialog->GetTitle())
                      << "\" was still open after its last step, " << step.describe()
                      << "; it was ended with cancel";
        dialog->EndModal(wxID_CANCEL);
    } else if (!last) {
        // Posted only after perform has returned, so any nested dialog the step opened has already
        // been answered and closed before the next step runs.
        dialog->CallAfter([dialog, steps, next] { performSteps(dialog, steps, next + 1); });
    }
}

// Lets GTK run until `done` holds or a few seconds pass; the native file chooser settles asynchronously.
template <class Done> bool settle(Done done)
{
    // At most 400 rounds of draining all pending GTK events and sleeping 5 ms, about two seconds
    // of sleep; the last check after the loop gives the final word.
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        wxMilliSleep(5);
    }
    return done();
}

bool samePath(const wxString& chosen, const fs::path& wanted)
{
    // weakly_canonical normalises a path whose tail does not exist yet, as a save dialog's can, so
    // the two sides compare equal despite "." or ".." parts; an empty chosen path never matches.
    std::error_code ignored;
    return !chosen.empty() &&
           fs::weakly_canonical(fs::path(utf8(chosen)), ignored) == fs::weakly_canonical(wanted, ignored);
}

// A single-choice dialog hands out the chosen text only when its OK button was pressed, so it runs and the
// button is pressed in it, after the item at `index` (unless -1) was selected.
int pressOk(wxDialog* dialog, int index)
{
    // Returns wxID_NONE so Enter lets the dialog run; the posted call selects the item (or keeps
    // the dialog's own selection for -1) and then sends an OK button event, whose handler stores
    // the choice and ends the modal run.
    dialog->CallAfter([dialog, index] {
        if (index >= 0)
            static_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(index);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(ok);
    });
    return wxID_NONE;
}

} // namespace

// Choose and Spin keep their number in mNumber; Select and Press keep their text in mText.
DialogStep DialogStep::choose(int index)
{
    DialogStep step(Kind::Choose);
    step.mNumber = index;
    return step;
}

DialogStep DialogStep::spin(int value)
{
    DialogStep step(Kind::Spin);
    step.mNumber = value;
    return step;
}

DialogStep DialogStep::select(std::string entry)
{
    DialogStep step(Kind::Select);
    step.mText = std::move(entry);
    return step;
}

DialogStep DialogStep::press(std::string label)
{
    DialogStep step(Kind::Press);
    step.mText = std::move(label);
    return step;
}

DialogStep DialogStep::close()
{
    return DialogStep(Kind::Close);
}

DialogStep DialogStep::check(std::function<void(wxDialog&)> look)
{
    DialogStep step(Kind::Check);
    step.mLook = std::move(look);
    return step;
}

std::string DialogStep::describe() const
{
    switch (mKind) {
    case Kind::Choose:
        return "choose " + std::to_string(mNumber);
    case Kind::Spin:
        return "spin " + std::to_string(mNumber);
    case Kind::Select:
        return "select \"" + mText + "\"";
    case Kind::Press:
        return "press \"" + mText + "\"";
    case Kind::Close:
        return "close";
    case Kind::Check:
        // A Check step carries only a callback, so it has nothing more to describe.
        break;
    }
    return "check";
}

std::string DialogStep::perform(wxDialog& dialog) const
{
    // Each control case finds the first shown control of its kind, checks that it is usable, sets
    // the value and then sends the matching event itself, since wx setters such as SetSelection do
    // not emit events, so the dialog's handlers run as after a click.
    switch (mKind) {
    case Kind::Choose: {
        wxRadioBox* radio = findControl<wxRadioBox>(&dialog, true);
        if (!radio || !usable(*radio))
            return "there is no radio box to choose in";
        // With 3 choices, indices 0 to 2 pass; 3 or -1 return "the radio box has 3 choices".
        if (mNumber < 0 || mNumber >= static_cast<int>(radio->GetCount()))
            return "the radio box has " + std::to_string(radio->GetCount()) + " choices";
        // Single items of a radio box can be disabled or hidden while the box itself is usable.
        if (!radio->IsItemEnabled(mNumber) || !radio->IsItemShown(mNumber))
            return "that choice cannot be picked";
        radio->SetSelection(mNumber);
        wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
        event.SetInt(mNumber);
        event.SetString(radio->GetString(mNumber));
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
        return {};
    }
    case Kind::Spin: {
        wxSpinCtrl* spin = findControl<wxSpinCtrl>(&dialog, true);
        if (!spin || !usable(*spin))
            return "there is no spin control to set";
        // The value must lie within the control's range: with minimum 1 and maximum 10, 0 returns
        // "the spin control takes 1 to 10".
        if (mNumber < spin->GetMin() || mNumber > spin->GetMax())
            return "the spin control takes " + std::to_string(spin->GetMin()) + " to " +
                   std::to_string(spin->GetMax());
        spin->SetValue(mNumber);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetPosition(mNumber);
        event.SetEventObject(spin);
        spin->GetEventHandler()->ProcessEvent(event);
        return {};
    }
    case Kind::Select: {
        wxListBox* list = findControl<wxListBox>(&dialog, true);
        if (!list || !usable(*list))
            return "there is no list box to select in";
        // The true argument asks for a case-sensitive match of the whole entry.
        const int index = list->FindString(wxString::FromUTF8(mText), true);
        if (index == wxNOT_FOUND)
            return "the list box has no such entry";
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetInt(index);
        event.SetString(list->GetString(index));
        event.SetExtraLong(1); // a selection, not a deselection
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        return {};
    }
    case Kind::Press: {
        wxButton* button = nullptr;
        // Breadth-first over every window under the dialog, hidden ones included, so a hidden
        // button with that label is reported as hidden or disabled rather than missing; the first
        // match in that order wins. GetLabelText drops mnemonic ampersands before comparing.
        std::vector<wxWindow*> pending(dialog.GetChildren().begin(), dialog.GetChildren().end());
        while (!pending.empty() && !button) {
            wxWindow* window = pending.front();
            pending.erase(pending.begin());
            auto* candidate = dynamic_cast<wxButton*>(window);
            if (candidate && utf8(candidate->GetLabelText()) == mText)
                button = candidate;
            pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
        }
        if (!button)
            return "there is no such button";
        if (!usable(*button))
            return "the button is hidden or disabled";
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        return {};
    }
    case Kind::Close:
        // Goes through the dialog's close-event handling, as the close box does; the dialog
        // decides itself whether and how it ends.
        dialog.Close();
        return {};
    case Kind::Check:
        // Failures inside the callback are recorded by its own gtest assertions; the step itself
        // never reports a problem.
        mLook(dialog);
        return {};
    }
    // Reached only when mKind holds no declared enumerator.
    return "an unknown step";
}

DialogAnswer DialogAnswer::ok()
{
    return DialogAnswer(Kind::Ok);
}

DialogAnswer DialogAnswer::yes()
{
    return DialogAnswer(Kind::Yes);
}

DialogAnswer DialogAnswer::no()
{
    return DialogAnswer(Kind::No);
}

DialogAnswer DialogAnswer::cancel()
{
    return DialogAnswer(Kind::Cancel);
}

DialogAnswer DialogAnswer::text(std::string value)
{
    DialogAnswer answer(Kind::Text);
    answer.mText = std::move(value);
    return answer;
}

DialogAnswer DialogAnswer::choice(int index)
{
    DialogAnswer answer(Kind::Choice);
    answer.mNumber = index;
    return answer;
}

DialogAnswer DialogAnswer::choice(std::string item)
{
    DialogAnswer answer(Kind::Choice);
    // -1 marks a choice by text; answerDialog and describe both test mNumber < 0 to tell the two
    // forms apart.
    answer.mNumber = -1;
    answer.mText = std::move(item);
    return answer;
}

DialogAnswer DialogAnswer::file(const fs::path& path)
{
    DialogAnswer answer(Kind::File);
    answer.mText = path.string();
    return answer;
}

DialogAnswer DialogAnswer::folder(const fs::path& path)
{
    DialogAnswer answer(Kind::Folder);
    answer.mText = path.string();
    return answer;
}

DialogAnswer DialogAnswer::code(int code)
{
    DialogAnswer answer(Kind::Code);
    answer.mNumber = code;
    return answer;
}

DialogAnswer DialogAnswer::run(std::function<void(wxDialog&)> drive)
{
    DialogAnswer answer(Kind::Run);
    answer.mDrive = std::move(drive);
    return answer;
}

DialogAnswer DialogAnswer::listing(std::vector<std::string> names, std::vector<std::string>& listed)
{
    // The callback keeps a reference to `listed`, so that vector must outlive the dialog's run;
    // the dialog is cancelled in every case, so ShowModal never yields a path.
    return run([names = std::move(names), &listed](wxDialog& dialog) {
        auto* file = dynamic_cast<wxFileDialog*>(&dialog);
        if (!file) {
            ADD_FAILURE() << "not a file dialog: \"" << utf8(dialog.GetTitle()) << "\"";
        } else {
            for (const std::string& name : names)
                if (listsFile(*file, name))
                    listed.push_back(name);
        }
        dialog.EndModal(wxID_CANCEL);
    });
}

DialogAnswer DialogAnswer::act(std::vector<DialogStep> steps)
{
    DialogAnswer answer(Kind::Act);
    answer.mSteps = std::move(steps);
    return answer;
}

// Rvalue-qualified so it chains on a freshly made answer, as in
// DialogAnswer::yes().titled("Quit").
DialogAnswer DialogAnswer::titled(std::string title) &&
{
    mTitle = std::move(title);
    return std::move(*this);
}

DialogAnswer DialogAnswer::then(std::function<void()> after) &&
{
    mAfter = std::move(after);
    return std::move(*this);
}

std::string DialogAnswer::describe() const
{
    // Indexed by Kind's underlying value, so these 11 names must stay in the enum's declaration
    // order.
    static const char* const names[] = {"ok",   "yes",    "no",   "cancel", "text", "choice",
                                        "file", "folder", "code", "run",    "act"};
    std::ostringstream text;
    text << names[static_cast<int>(mKind)];
    // An act answer lists its steps, e.g. choose(3) and press("Ok") give act: choose 3, press
    // "Ok".
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        text << (i ? ", " : ": ") << mSteps[i].describe();
    // A choice by text prints its quoted text, by index its number; code(-1) gives "code -1".
    if (mKind == Kind::Text || mKind == Kind::File || mKind == Kind::Folder ||
        (mKind == Kind::Choice && mNumber < 0))
        text << " \"" << mText << "\"";
    else if (mKind == Kind::Choice || mKind == Kind::Code)
        text << " " << mNumber;
    if (mTitle)
        text << " for \"" << *mTitle << "\"";
    return text.str();
}

ScriptedDialogs::ScriptedDialogs() : ScriptedDialogs({})
{
}

// The watchdog's callback captures this, and Register makes wx call Enter and Exit for every modal
// dialog shown from now on.
ScriptedDialogs::ScriptedDialogs(std::initializer_list<DialogAnswer> script)
    : mScript(script), mWatchdog(new CallbackTimer([this] { onWatchdog(); }))
{
    Register();
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Stopped before unregistering so no pending timeout reaches onWatchdog while the object is
    // going away; every answer left over then fails the test once.
    mWatchdog->Stop();
    Unregister();
    for (const DialogAnswer& answer : mScript)
        ADD_FAILURE() << "A scripted answer was never used: " << answer.describe();
}

ScriptedDialogs& ScriptedDialogs::answer(DialogAnswer answer)
{
    // Answers added later still queue behind the constructor's; Enter reads the front only when a
    // dialog asks, so answers can be added between dialogs.
    mScript.push_back(std::move(answer));
    return *this;
}

int ScriptedDialogs::Enter(wxDialog* dialog)
{
    // Some dialogs (this toolkit's file dialog) come here once more from the modal run of their base: one let
    // run goes on running.
    if (!mRunning.empty() && mRunning.back().dialog == dialog)
        return wxID_NONE;
    // Recorded before the script is consulted, so even an unscripted dialog appears in shown().
    mShown.push_back(describeDialog(dialog));
    const ShownDialog& shown = mShown.back();
    if (mScript.empty()) {
        ADD_FAILURE() << "An unscripted " << shown.kind << " dialog \"" << shown.title
                      << "\" was ended with cancel; its text: " << shown.text;
        return wxID_CANCEL;
    }
    DialogAnswer answer = std::move(mScript.front());
    mScript.erase(mScript.begin());
    // A title mismatch is only reported; the answer is still used for this dialog.
    if (answer.mTitle && *answer.mTitle != shown.title)
        ADD_FAILURE() << "The answer " << answer.describe() << " met the " << shown.kind << " dialog \""
                      << shown.title << "\"";
    const int code = answerDialog(dialog, shown, answer);
    // wxID_NONE means the dialog runs for real: its `then` callback waits in mRunning until Exit,
    // and the one-shot watchdog restarts for it. Any other code is returned straight as
    // ShowModal's result, after `then` has run.
    if (code == wxID_NONE) {
        mRunning.push_back({dialog, std::move(answer.mAfter)});
        mWatchdog->StartOnce(static_cast<int>(mWatchdogTime.count()));
    } else if (answer.mAfter) {
        answer.mAfter();
    }
    return code;
}

void ScriptedDialogs::Exit(wxDialog* dialog)
{
    // Only the innermost dialog let run matches; any other call returns at once.
    if (mRunning.empty() || mRunning.back().dialog != dialog)
        return;
    std::function<void()> after = std::move(mRunning.back().after);
    mRunning.pop_back();
    // An outer dialog still running gets a fresh full watchdog period once the inner one has gone.
    if (mRunning.empty())
        mWatchdog->Stop();
    else
        mWatchdog->StartOnce(static_cast<int>(mWatchdogTime.count()));
    if (after)
        after();
}

// Returns ShowModal's result, or wxID_NONE to let the dialog run. `own` holds for any dialog that
// is none of the five standard kinds, such as the program's own question box.
int ScriptedDialogs::answerDialog(wxDialog* dialog, const ShownDialog& shown, DialogAnswer& answer)
{
    using Kind = DialogAnswer::Kind;
    const bool message = shown.kind == "message";
    const bool text = shown.kind == "text";
    const bool choice = shown.kind == "choice";
    const bool file = shown.kind == "file";
    const bool folder = shown.kind == "folder";
    const bool own = !message && !text && !choice && !file && !folder;

    switch (answer.mKind) {
    // Code and Cancel fit any dialog, unseen.
    case Kind::Code:
        return answer.mNumber;
    case Kind::Cancel:
        return wxID_CANCEL;
    case Kind::Run:
        // The callback is moved into the posted call and runs once the modal loop handles posted
        // events, i.e. once the dialog is up.
        dialog->CallAfter([dialog, drive = std::move(answer.mDrive)] { drive(*dialog); });
        return wxID_NONE;
    case Kind::Act: {
        if (answer.mSteps.empty()) {
            ADD_FAILURE() << "The dialog \"" << shown.title
                          << "\" was given no steps; it was ended with cancel";
            return wxID_CANCEL;
        }
        auto steps = std::make_shared<const std::vector<DialogStep>>(std::move(answer.mSteps));
        dialog->CallAfter([dialog, steps] { performSteps(dialog, steps, 0); });
        return wxID_NONE;
    }
    // A choice dialog must run to hand out its choice; file and folder dialogs need a path, so a
    // plain OK falls through to the failure below. Any other dialog ends with wxID_OK.
    case Kind::Ok:
        if (choice)
            return pressOk(dialog, -1);
        if (!file && !folder)
            return wxID_OK;
        break;
    case Kind::Yes:
        // A message box returns wxID_YES, while the program's own box returns wxYES, a different
        // value; text, choice, file and folder dialogs fall through to the failure.
        if (message)
            return wxID_YES;
        if (own)
            return wxYES;
        break;
    case Kind::No:
        if (message)
            return wxID_NO;
        if (own)
            return wxNO;
        break;
    case Kind::Text:
        if (text) {
            static_cast<wxTextEntryDialog*>(dialog)->SetValue(wxString::FromUTF8(answer.mText));
            return wxID_OK;
        }
        break;
    case Kind::Choice:
        if (choice) {
            int index = answer.mNumber;
            // Matching by text keeps the last equal item: with choices {"A", "B", "A"}, "A" gives
            // index 2.
            if (index < 0)
                for (std::size_t i = 0; i < shown.choices.size(); ++i)
                    if (shown.choices[i] == answer.mText)
                        index = static_cast<int>(i);
            // A negative index, or text with no equal item, fails like an index past the end.
            if (index < 0 || index >= static_cast<int>(shown.choices.size())) {
                ADD_FAILURE() << "The choice dialog \"" << shown.title << "\" has no item for "
                              << answer.describe();
                return wxID_CANCEL;
            }
            return pressOk(dialog, index);
        }
        break;
    case Kind::File:
        if (file) {
            auto* fileDialog = static_cast<wxFileDialog*>(dialog);
            const fs::path wanted(answer.mText);
            fileDialog->SetPath(wxString::FromUTF8(answer.mText));
            // SetPath on the native chooser settles asynchronously, so the path is read back until
            // it matches or settle gives up.
            if (!settle([&] { return samePath(fileDialog->GetPath(), wanted); })) {
                ADD_FAILURE() << "The file dialog \"" << shown.title << "\" could not choose " << answer.mText
                              << " (an open dialog chooses only files that exist)";
                return wxID_CANCEL;
            }
            // A person picks a file to open from those the dialog lists.
            if (!fileDialog->HasFlag(wxFD_SAVE) && !listsFile(*fileDialog, wanted.filename().string())) {
                ADD_FAILURE() << "The file dialog \"" << shown.title << "\" does not list "
                              << wanted.filename() << ": none of its filters shows it";
                return wxID_CANCEL;
            }
            return wxID_OK;
        }
        break;
    case Kind::Folder:
        if (folder) {
            const fs::path wanted(answer.mText);
            // Checked before anything runs, so a missing folder cancels the dialog without showing
            // it.
            if (!fs::is_directory(wanted)) {
                ADD_FAILURE() << "The folder dialog \"" << shown.title
                              << "\" can only choose a folder that exists, "
                              << "not " << answer.mText;
                return wxID_CANCEL;
            }
            // The native folder dialog reports only what it chose itself, so it runs and is answered in it;
            // where it started is known only once it is up.
            dialog->CallAfter([this, index = mShown.size() - 1, dialog, wanted] {
                GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
                // The starting folder is known only now that the dialog is up, and is recorded in
                // this dialog's ShownDialog.
                if (gchar* start = gtk_file_chooser_get_current_folder(chooser)) {
                    mShown[index].folder = start;
                    g_free(start);
                }
                gtk_file_chooser_set_current_folder(chooser, wanted.c_str());
                const bool chosen = settle([&] {
                    gchar* current = gtk_file_chooser_get_filename(chooser);
                    const bool same = current && samePath(wxString::FromUTF8(current), wanted);
                    g_free(current);
                    return same;
                });
                if (!chosen) {
                    ADD_FAILURE() << "The folder dialog could not choose " << wanted;
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
                // Answers the native dialog as its accept button would; its response then ends the
                // wx dialog's modal run.
                gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
            });
            return wxID_NONE;
        }
        break;
    }
    // Any answer that does not fit the dialog's kind ends here, e.g. text() given to a message
    // box.
    ADD_FAILURE() << "The answer " << answer.describe() << " does not fit the " << shown.kind << " dialog \""
                  << shown.title << "\"; it was ended with cancel";
    return wxID_CANCEL;
}

void ScriptedDialogs::onWatchdog()
{
    // Only the innermost dialog let run is watched; if it has already ended but Exit has not run
    // yet, nothing is done. Ending it reaches Exit, which restarts the timer for any outer dialog.
    if (mRunning.empty())
        return;
    wxDialog* dialog = mRunning.back().dialog;
    if (!dialog->IsModal())
        return;
    ADD_FAILURE() << "The dialog \"" << utf8(dialog->GetTitle()) << "\" was still open after "
                  << mWatchdogTime.count() << " ms; it was ended with cancel";
    dialog->EndModal(wxID_CANCEL);
}

bool listsFile(const wxFileDialog& dialog, const std::string& fileName)
{
    // On GTK the wx dialog's handle is the native widget; without a file chooser there, no name
    // can be checked.
    auto* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!widget || !GTK_IS_FILE_CHOOSER(widget)) {
        ADD_FAILURE() << "the file dialog has no file chooser of the toolkit";
        return false;
    }
    GtkFileChooser* native = GTK_FILE_CHOOSER(widget);
    // A file description holding only the name, as a person would see it in a folder listing.
    GtkFileFilterInfo info{};
    info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
    info.filename = fileName.c_str();
    info.display_name = fileName.c_str();
    GSList* filters = gtk_file_chooser_list_filters(native);
    // With filters, the file is listed if any filter accepts it; e.g. filters "*.dae" and "*.obj"
    // list "room.dae" through the first, and the short-circuit skips the rest.
    bool listed = !filters; // without a filter every file is listed
    for (GSList* filter = filters; filter; filter = filter->next)
        listed = listed || gtk_file_filter_filter(GTK_FILE_FILTER(filter->data), &info);
    // Frees the list nodes only; the filters themselves stay with the chooser.
    g_slist_free(filters);
    return listed;
}

} // namespace qem::test
