/*
 * Lets the author delete a transition, or rebuild its condition and then its action through two
 * nested dialogs run one after the other; the outcome is left in condition, action and their
 * owners.
 */
#include "DialogEditTransition.h"

#include "Behavior.h"
#include "DialogAction.h"
#include "DialogCondition.h"
#include "Stops.h"

#include <wx/intl.h>

DialogEditTransition::DialogEditTransition(wxWindow* parent, const Stop& source, const std::string& target,
                                           const Behavior& transition, const std::vector<std::string>& items)
    : wxDialogEditTransition(parent, wxID_ANY, _("Transition")), condition(transition.condition.get()),
      action(transition.action.get()), mSource(source), mTarget(target), mItemNames(items)
{
}

void DialogEditTransition::OnClose(wxCloseEvent&)
{
    EndModal(wxCANCEL);
}

void DialogEditTransition::OnDeleteClick(wxCommandEvent&)
{
    // Both parts null together with wxOK mark a delete.
    condition = nullptr;
    action = nullptr;
    EndModal(wxOK);
}

void DialogEditTransition::OnModifyClick(wxCommandEvent&)
{
    {
        DialogCondition dialog(this, mSource, mTarget, condition, mItemNames);
        // A cancelled condition dialog keeps the transition's own condition, so Modify can change
        // the action alone.
        if (dialog.ShowModal() == wxOK && dialog.result) {
            newCondition = std::move(dialog.result);
            condition = newCondition.get();
        }
    }
    // The action is asked for whatever the condition's dialog ended with.
    {
        // The action dialog preselects from action, which still points at the transition's own
        // action.
        DialogAction dialog(this, mSource.getName(), mTarget, action);
        if (dialog.ShowModal() == wxOK && dialog.result) {
            newAction = std::move(dialog.result);
            action = newAction.get();
        }
    }
    // Modify ends with wxOK even when both nested dialogs were cancelled; condition and action are
    // then the transition's own.
    EndModal(wxOK);
}

void DialogEditTransition::OnCancelClick(wxCommandEvent&)
{
    EndModal(wxCANCEL);
}
