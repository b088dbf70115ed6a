#pragma once

// The transition edit dialog: asks whether a transition of a tour is to be deleted or modified. Modify runs
// the condition dialog and then the action dialog on the transition's condition and action, each nested in
// this one, and ends this dialog whatever they ended with. Made as a local object and run modally once; it
// ends with 4 (wxOK) after Delete or Modify and with 16 (wxCANCEL) after Cancel or the close box.
//
// Ownership: the transition is only read; the dialog never changes or frees its condition or action. After 4
// `condition` and `action` are what the transition is to hold: after Delete none; after Modify, for each
// part, the new object when its own dialog ended with 4 (owned by `newCondition` or `newAction` until the
// caller takes it over) and otherwise the very object the transition holds.

#include "Action.h"
#include "Condition.h"
#include "wxDialogEditTransition.h"

#include <memory>
#include <string>
#include <vector>

class Behavior;
class Stop;

class DialogEditTransition : public wxDialogEditTransition
{
public:
    /// For `transition`, which leads from `source` to the stop named `target`; `items` are the exhibition's
    /// item names in list order.
    DialogEditTransition(wxWindow* parent, const Stop& source, const std::string& target,
                         const Behavior& transition, const std::vector<std::string>& items);

    /// The transition's condition and action, the new ones Modify built in their place, or none after Delete.
    const Condition* condition;
    const Action* action;
    /// What Modify built, for the caller to take over after 4; none for a part whose dialog was cancelled.
    std::unique_ptr<Condition> newCondition;
    std::unique_ptr<Action> newAction;

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnDeleteClick(wxCommandEvent& event) override;
    void OnModifyClick(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;

private:
    const Stop& mSource;
    std::string mTarget;
    std::vector<std::string> mItemNames;
};
