/*
 * Builds a transition's action from a radio box of three sentences. The constructor writes the
 * prompt, puts in the sentences and preselects the current action's type. OK maps the selected row
 * through choiceTypes to Action::make with the target stop's name. The selection index is the only
 * link between a row and its action, so the order of the texts in setChoices must match
 * choiceTypes.
 */
#include "DialogAction.h"

#include "FormKit.h"

#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <iterator>

using qem::toWx;

namespace {

/// The action of each choice, in the radio box's order.
const Action::Type choiceTypes[] = {Action::ShowPath, Action::Transport, Action::Teleport};

} // namespace

DialogAction::DialogAction(wxWindow* parent, const std::string& source, const std::string& target,
                           const Action* current)
    : wxDialogAction(parent, wxID_ANY, _("Transition Action")), mSource(source), mTarget(target)
{
    // Each literal piece is translated on its own; the stop names go in as they are.
    m_textPrompt->SetValue(_("Set the action for the transition connecting the stop \"") + toWx(mSource) +
                           _("\" and the stop \"") + toWx(mTarget) + _("\":"));
    setChoices();
    // A current action of a type none of the three rows offers leaves the radio box's own default
    // selection.
    if (current)
        for (std::size_t i = 0; i < std::size(choiceTypes); ++i)
            if (current->getType() == choiceTypes[i])
                m_radioChoices->SetSelection(static_cast<int>(i));
    // Fitting comes after the sentences are in, because the stop names set their widths.
    GetSizer()->Fit(this);
    Layout();
}

void DialogAction::setChoices()
{
    const wxString source = toWx(mSource);
    const wxString target = toWx(mTarget);
    const wxString quote = _("\"");
    wxArrayString texts;
    texts.Add(_("Show the path to reach the stop \"") + target + quote);
    texts.Add(_("Transport from the stop \"") + source + _("\" to the stop \"") + target + quote);
    texts.Add(_("Teleport to the stop \"") + target + quote);
    replaceRadioBox(_("Action"), texts);
}

void DialogAction::OnClose(wxCloseEvent&)
{
    EndModal(wxCANCEL);
}

void DialogAction::OnChoiceChange(wxCommandEvent&)
{
    // OK reads the choice.
}

void DialogAction::OnOkClick(wxCommandEvent&)
{
    const int chosen = m_radioChoices->GetSelection();
    // A selection of -1 (wxNOT_FOUND) builds nothing.
    if (chosen >= 0 && chosen < static_cast<int>(std::size(choiceTypes)))
        result = Action::make(choiceTypes[chosen], mTarget);
    // If Action::make gives no action, OK ends the dialog like Cancel.
    EndModal(result ? wxOK : wxCANCEL);
}

void DialogAction::OnCancelClick(wxCommandEvent&)
{
    EndModal(wxCANCEL);
}
