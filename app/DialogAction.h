#pragma once

// The action dialog: what a transition does once its condition holds. It shows the path to the target stop,
// carries the visitor there from the source stop, or teleports the visitor there; every one of these actions
// names the target stop only. Made as a local object and run modally once; it ends with 4 (wxOK) when OK
// built an action and with 16 (wxCANCEL) after Cancel or the close box.
//
// Ownership: the current action a caller gives is only read, to open the dialog on its choice. The action OK
// builds is the caller's to take from `result`.

#include "Action.h"
#include "wxDialogAction.h"

#include <memory>
#include <string>

class DialogAction : public wxDialogAction
{
public:
    /// For the transition from the stop named `source` to the one named `target`; `current` (none for a new
    /// transition) preselects its choice.
    DialogAction(wxWindow* parent, const std::string& source, const std::string& target,
                 const Action* current);

    /// What OK built; none until then. After an end code of 4 the caller takes it over.
    std::unique_ptr<Action> result;

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnChoiceChange(wxCommandEvent& event) override;
    void OnOkClick(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;

private:
    void setChoices();

    std::string mSource;
    std::string mTarget;
};
