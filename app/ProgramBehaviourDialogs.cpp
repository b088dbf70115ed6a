// The program's answers to the tour editing questions of BehaviourDialogs.h: its condition, action and edit
// dialogs, each made for the one question, run modally and gone before the answer is handed back.

#include "BehaviourDialogs.h"

#include "Behavior.h"
#include "DialogAction.h"
#include "DialogCondition.h"
#include "DialogEditCondition.h"
#include "DialogEditTransition.h"

namespace qem {

namespace {

// Keeps the answer's default end and no condition when the dialog gave none, so an OK that yields
// no condition brings back the same answer as a default-constructed one.
ConditionAnswer accepted(std::unique_ptr<Condition> condition)
{
    ConditionAnswer answer;
    if (condition) {
        answer.end = DialogEnd::Accepted;
        answer.condition = std::move(condition);
    }
    return answer;
}

class ProgramDialogs : public BehaviourDialogs
{
public:
    ConditionAnswer newCondition(wxWindow* parent, const Stop& stop, ConditionUse use,
                                 const std::string& target, const std::vector<std::string>& items) override
    {
        // A transition's condition is built with the target stop's name; the other uses pass only
        // whether it is an activation condition.
        if (use == ConditionUse::Transition) {
            DialogCondition dialog(parent, stop, target, nullptr, items);
            return run(dialog);
        }
        DialogCondition dialog(parent, stop, use == ConditionUse::Activation, nullptr, items);
        return run(dialog);
    }

    ActionAnswer newAction(wxWindow* parent, const std::string& source, const std::string& target) override
    {
        DialogAction dialog(parent, source, target, nullptr);
        ActionAnswer answer;
        // Only an OK that leaves an action accepts; any other close hands back the default answer.
        if (dialog.ShowModal() == wxOK && dialog.result) {
            answer.end = DialogEnd::Accepted;
            answer.action = std::move(dialog.result);
        }
        return answer;
    }

    ConditionAnswer editCondition(wxWindow* parent, const Stop& stop, bool activation,
                                  const Condition& current, const std::vector<std::string>& items) override
    {
        DialogEditCondition dialog(parent, stop, activation, current, items);
        // A cancel hands back the default answer, which leaves the condition as it is.
        if (dialog.ShowModal() != wxOK)
            return {};
        // An OK with the dialog's condition cleared means the author removed it, so no new
        // condition goes with the answer.
        if (!dialog.condition)
            return {DialogEnd::Deleted, nullptr};
        return accepted(std::move(dialog.newCondition));
    }

    TransitionAnswer editTransition(wxWindow* parent, const Stop& source, const std::string& target,
                                    const Behavior& transition,
                                    const std::vector<std::string>& items) override
    {
        DialogEditTransition dialog(parent, source, target, transition, items);
        TransitionAnswer answer;
        if (dialog.ShowModal() != wxOK)
            return answer;
        // As with a condition, an OK that leaves no condition means the transition was deleted.
        if (!dialog.condition) {
            answer.end = DialogEnd::Deleted;
            return answer;
        }
        // A part whose own dialog was cancelled brings nothing new: the transition keeps what it holds.
        answer.end = DialogEnd::Accepted;
        answer.condition = std::move(dialog.newCondition);
        answer.action = std::move(dialog.newAction);
        return answer;
    }

private:
    // Shared by both ways newCondition builds its dialog: a cancel gives the default answer, and
    // an OK goes through accepted.
    static ConditionAnswer run(DialogCondition& dialog)
    {
        if (dialog.ShowModal() != wxOK)
            return {};
        return accepted(std::move(dialog.result));
    }
};

} // namespace

// ProgramDialogs holds no state, so each call gives a fresh, independent set of dialogs.
std::unique_ptr<BehaviourDialogs> programBehaviourDialogs()
{
    return std::make_unique<ProgramDialogs>();
}

} // namespace qem
