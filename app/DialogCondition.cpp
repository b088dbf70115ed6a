/*
 * Builds a stop's entry, exit or transition condition. The constructor writes the mode's prompt
 * and its sentence table, mChoices, turns the table into the radio box and preselects any current
 * condition. Each radio change reruns showParameter, which shows the seconds or metres row, or the
 * list of item names or link texts, and keeps OK disabled until a list entry is picked. OK calls
 * build, which reads the same table by the selected index, so the radio rows, mChoices and listOf
 * must stay in step.
 */
#include "DialogCondition.h"

#include "Action.h"
#include "Behavior.h"
#include "FormKit.h"
#include "Stops.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <cmath>

using qem::ConditionUse;
using qem::toWx;

namespace qem {

std::vector<std::string> collectStopLinks(const Stop& stop)
{
    std::vector<std::string> links;
    const BehaviorList& behaviors = stop.getBehaviors();
    for (std::size_t i = 0; i < behaviors.size(); ++i) {
        const Behavior& behavior = behaviors.at(i);
        // The cast gives null for every other condition type and for an empty condition, so such
        // behaviours are skipped.
        const auto* link = dynamic_cast<const CLink*>(behavior.condition.get());
        if (link && behavior.action && behavior.action->getType() == Action::Plain)
            links.push_back(link->getName());
    }
    return links;
}

} // namespace qem

namespace {

wxString titleOf(ConditionUse mode)
{
    switch (mode) {
    case ConditionUse::Activation:
        return _("Activation Condition");
    case ConditionUse::Deactivation:
        return _("Deactivation Condition");
    // Transition breaks out to the return below, so a value outside the three cases also gets the
    // transition title.
    case ConditionUse::Transition:
        break;
    }
    return _("Transition Condition");
}

bool takesNumber(Condition::Type type)
{
    // Only these sentences read the spin control: the time sentence in seconds, the two distance
    // sentences in metres.
    return type == Condition::TimeSpent || type == Condition::NearStop || type == Condition::FarFromStop;
}

/// The seconds or metres of a stored condition as the spin control holds them: whole numbers within its
/// range, cut toward zero.
int spinValueOf(const Condition& condition, int low, int high)
{
    double value = 0.0;
    // A condition that is neither a time nor a distance condition stays at 0, which the checks
    // below raise to low when low is above 0.
    if (const auto* time = dynamic_cast<const CETime*>(&condition))
        value = time->getSeconds();
    else if (const auto* distance = dynamic_cast<const qem::DistanceCondition<CStop>*>(&condition))
        value = distance->getDistance();
    // For example, with low 0 and high 3600: 12.9 becomes 12, -3.5 becomes -3 and then 0, and 5000
    // becomes 3600.
    value = std::trunc(value);
    if (!(value >= low)) // also a value that is not a number
        return low;
    return value > high ? high : static_cast<int>(value);
}

} // namespace

// Both stop modes pass an empty target; none of their sentences reads mTargetName.
DialogCondition::DialogCondition(wxWindow* parent, const Stop& stop, bool activation,
                                 const Condition* current, const std::vector<std::string>& items)
    : DialogCondition(parent, activation ? ConditionUse::Activation : ConditionUse::Deactivation, stop,
                      std::string(), current, items)
{
}

DialogCondition::DialogCondition(wxWindow* parent, const Stop& source, const std::string& target,
                                 const Condition* current, const std::vector<std::string>& items)
    : DialogCondition(parent, ConditionUse::Transition, source, target, current, items)
{
}

DialogCondition::DialogCondition(wxWindow* parent, ConditionUse mode, const Stop& stop,
                                 const std::string& target, const Condition* current,
                                 const std::vector<std::string>& items)
    : wxDialogCondition(parent, wxID_ANY, titleOf(mode)), mMode(mode), mItemNames(items),
      mStopName(stop.getName()), mTargetName(target)
{
    // Both parameter rows start hidden, so a dialog with no current condition fits the sentences
    // alone; showParameter shows a row when the selection needs it.
    m_sizerMain->Show(m_sizerParameter, false, true);
    m_sizerMain->Show(m_sizerList, false, true);
    if (mMode != ConditionUse::Activation)
        mLinkTexts = qem::collectStopLinks(stop);
    // describeMode fills mChoices, setChoices reads it, and preselect matches against it and sets
    // the new radio box, so this order is required.
    describeMode();
    setChoices();
    if (current)
        preselect(*current);
    GetSizer()->Fit(this);
    Layout();
}

void DialogCondition::describeMode()
{
    // Each literal piece is translated on its own; the stop names go in as they are.
    const wxString stop = toWx(mStopName);
    const wxString quote = _("\"");
    switch (mMode) {
    case ConditionUse::Activation:
        m_textPrompt->SetValue(_("If there is no stop active, the stop \"") + stop + _("\" is activated:"));
        // The position of each entry is the radio row it becomes and the index that build and
        // preselect use.
        mChoices = {
            {Condition::Always, {}, _("immediately")},
            {Condition::TimeSpent,
             {},
             _("when a certain time is elapsed from the last activation of any stop")},
            {Condition::NearStop, mStopName, _("when the visitor comes closer to the stop")},
            {Condition::ItemClicked, {}, _("when the visitor clicks an item")},
        };
        break;
    case ConditionUse::Deactivation:
        m_textPrompt->SetValue(_("If active, the stop \"") + stop + _("\" becomes inactive:"));
        mChoices = {
            {Condition::Always, {}, _("immediately after its activation")},
            {Condition::TimeSpent, {}, _("when a certain time is elapsed from its activation")},
            {Condition::FarFromStop, mStopName, _("when the visitor walks away from the stop")},
            {Condition::ItemClicked, {}, _("when the visitor clicks an item")},
        };
        // The link sentence is offered only when there are links; with an empty list no entry
        // could be picked and OK would stay disabled.
        if (!mLinkTexts.empty())
            mChoices.push_back(
                {Condition::LinkSelected, {}, _("when the visitor selects a link into the description")});
        break;
    case ConditionUse::Transition: {
        const wxString target = toWx(mTargetName);
        m_textPrompt->SetValue(_("The transition connecting the stop \"") + stop + _("\" and the stop \"") +
                               target + _("\" is executed:"));
        // The stop field tells build which stop to measure from: the source for walking away, the
        // target for coming closer.
        mChoices = {
            {Condition::Always, {}, _("as soon as the stop \"") + stop + _("\" becomes active")},
            {Condition::TimeSpent, {}, _("after a certain time spent in the stop \"") + stop + quote},
            {Condition::FarFromStop, mStopName,
             _("when the visitor walks away from the stop \"") + stop + quote},
            {Condition::NearStop, mTargetName,
             _("when the visitor comes closer to the stop \"") + target + quote},
            {Condition::ItemClicked, {}, _("when the visitor clicks an item")},
        };
        if (!mLinkTexts.empty())
            mChoices.push_back(
                {Condition::LinkSelected,
                 {},
                 _("when the visitor selects a link into the description of the stop \"") + stop + quote});
        break;
    }
    }
}

void DialogCondition::setChoices()
{
    wxArrayString texts;
    for (const Choice& choice : mChoices)
        texts.Add(choice.text);
    replaceRadioBox(_("Condition"), texts);
}

void DialogCondition::preselect(const Condition& current)
{
    int chosen = wxNOT_FOUND;
    // The first row of the current condition's type wins; in each mode a type appears at most
    // once.
    for (std::size_t i = 0; i < mChoices.size() && chosen == wxNOT_FOUND; ++i)
        if (mChoices[i].type == current.getType())
            chosen = static_cast<int>(i);
    // A condition this mode does not offer opens on the first sentence.
    m_radioChoices->SetSelection(chosen == wxNOT_FOUND ? 0 : chosen);
    // The number is set before showParameter, so the row appears with the stored value.
    if (chosen != wxNOT_FOUND && takesNumber(mChoices[chosen].type))
        m_spinParameter->SetValue(spinValueOf(current, m_spinParameter->GetMin(), m_spinParameter->GetMax()));
    // showParameter rebuilds the list and clears its selection, so the list selection below must
    // come after it.
    showParameter();

    // Unmatched conditions open on row 0, which in every mode is Always, so showParameter has
    // already left OK enabled.
    if (chosen == wxNOT_FOUND)
        return;
    if (const std::vector<std::string>* entries = listOf(mChoices[chosen].type)) {
        // An item or link that is gone leaves the list without a selection, so OK waits for a pick.
        const auto* named = dynamic_cast<const qem::TargetName*>(&current);
        // A condition that carries no name (no TargetName) skips the search.
        for (std::size_t i = 0; named && i < entries->size(); ++i)
            if ((*entries)[i] == named->getName()) {
                m_listNames->SetSelection(static_cast<int>(i));
                break;
            }
        m_buttonOk->Enable(m_listNames->GetSelection() != wxNOT_FOUND);
    }
}

const std::vector<std::string>* DialogCondition::listOf(Condition::Type type) const
{
    if (type == Condition::ItemClicked)
        return &mItemNames;
    if (type == Condition::LinkSelected)
        return &mLinkTexts;
    return nullptr;
}

void DialogCondition::showParameter()
{
    const int chosen = m_radioChoices->GetSelection();
    const bool inTable = chosen >= 0 && chosen < static_cast<int>(mChoices.size());
    // With no selection the dialog acts as for Always: no parameter rows, and OK enabled.
    const Condition::Type type = inTable ? mChoices[chosen].type : Condition::Always;

    // The locker freezes the window until this function returns, so the relabelling, hiding and
    // showing are drawn once.
    const wxWindowUpdateLocker frozen(this);
    const bool number = takesNumber(type);
    if (type == Condition::TimeSpent)
        m_textParameter->SetLabel(_("Specify the number of seconds:"));
    else if (number)
        m_textParameter->SetLabel(_("Specify the distance in meters:"));
    // The spin control keeps its value from seconds to metres and back.

    const std::vector<std::string>* entries = listOf(type);
    if (entries) {
        m_textList->SetValue(type == Condition::ItemClicked ? _("Select the item:") : _("Select the link:"));
        // Clearing drops any earlier pick, so each change of sentence needs a new one.
        m_listNames->Clear();
        for (const std::string& entry : *entries)
            m_listNames->Append(toWx(entry));
    }
    m_sizerMain->Show(m_sizerParameter, number, true);
    m_sizerMain->Show(m_sizerList, entries != nullptr, true);
    // For a list sentence, OK stays disabled until OnListSelect sees a pick.
    m_buttonOk->Enable(entries == nullptr);
    Layout();

    // A row that shows up may need more room than the dialog was fitted to.
    const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize size = GetSize();
    // The dialog only grows. For example, a 400x200 dialog whose fitting size is 380x260 becomes
    // 400x260, so a width the user chose is kept.
    if (fitting.x > size.x || fitting.y > size.y)
        SetSize(wxSize(std::max(fitting.x, size.x), std::max(fitting.y, size.y)));
}

std::unique_ptr<Condition> DialogCondition::build() const
{
    const int chosen = m_radioChoices->GetSelection();
    if (chosen < 0 || chosen >= static_cast<int>(mChoices.size()))
        return nullptr;
    const Choice& choice = mChoices[chosen];
    // The spin value is passed for every type; build does not check whether the type uses it.
    const auto number = static_cast<float>(m_spinParameter->GetValue());
    if (const std::vector<std::string>* entries = listOf(choice.type)) {
        const int selected = m_listNames->GetSelection();
        // Without a valid pick there is no condition, and OK ends the dialog with wxCANCEL.
        if (selected < 0 || selected >= static_cast<int>(entries->size()))
            return nullptr;
        return Condition::make(choice.type, (*entries)[selected], number);
    }
    // Other sentences pass their stored stop name, which is empty except for the two distance
    // sentences.
    return Condition::make(choice.type, choice.stop, number);
}

void DialogCondition::OnClose(wxCloseEvent&)
{
    EndModal(wxCANCEL);
}

void DialogCondition::OnChoiceChange(wxCommandEvent&)
{
    showParameter();
}

void DialogCondition::OnListSelect(wxCommandEvent&)
{
    m_buttonOk->Enable(m_listNames->GetSelection() != wxNOT_FOUND);
}

void DialogCondition::OnOkClick(wxCommandEvent&)
{
    // An empty build leaves result empty and ends the dialog as a cancel.
    result = build();
    EndModal(result ? wxOK : wxCANCEL);
}

void DialogCondition::OnCancelClick(wxCommandEvent&)
{
    EndModal(wxCANCEL);
}
