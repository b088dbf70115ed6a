/*
 * Lets the author delete a stop's entry or exit condition, or replace it through a nested
 * condition dialog; the outcome is left in condition and newCondition for the caller.
 */
#include "DialogEditCondition.h"

#include "DialogCondition.h"

#include <wx/intl.h>

DialogEditCondition::DialogEditCondition(wxWindow* parent, const Stop& stop, bool activation,
                                         const Condition& current, const std::vector<std::string>& items)
    : wxDialogEditCondition(parent, wxID_ANY,
                            activation ? _("Activation Condition") : _("Deactivation Condition")),
      condition(&current), mStop(stop), mActivation(activation), mItemNames(items)
{
}

void DialogEditCondition::OnClose(wxCloseEvent&)
{
    EndModal(wxCANCEL);
}

void DialogEditCondition::OnDeleteClick(wxCommandEvent&)
{
    // A null condition together with wxOK is how a delete shows.
    condition = nullptr;
    EndModal(wxOK);
}

void DialogEditCondition::OnModifyClick(wxCommandEvent&)
{
    DialogCondition dialog(this, mStop, mActivation, condition, mItemNames);
    // A cancelled or empty nested dialog also cancels this one and leaves condition on the
    // original.
    if (dialog.ShowModal() != wxOK || !dialog.result) {
        EndModal(wxCANCEL);
        return;
    }
    newCondition = std::move(dialog.result);
    condition = newCondition.get();
    EndModal(wxOK);
}

void DialogEditCondition::OnCancelClick(wxCommandEvent&)
{
    EndModal(wxCANCEL);
}
