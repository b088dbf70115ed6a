// The program's answers to the tour editing questions of BehaviourDialogs.h.

#include "BehaviourDialogs.h"

namespace qem {

namespace {

/// Asks nothing and answers every question as cancelled, so that the tours stay as they are.
class UnansweredDialogs : public BehaviourDialogs
{
public:
    ConditionAnswer newCondition(wxWindow*, const Stop&, ConditionUse, const std::string&,
                                 const std::vector<std::string>&) override
    {
        return {};
    }
    ActionAnswer newAction(wxWindow*, const std::string&, const std::string&) override { return {}; }
    ConditionAnswer editCondition(wxWindow*, const Stop&, bool, const Condition&,
                                  const std::vector<std::string>&) override
    {
        return {};
    }
    TransitionAnswer editTransition(wxWindow*, const Stop&, const std::string&, const Behavior&,
                                    const std::vector<std::string>&) override
    {
        return {};
    }
};

} // namespace

std::unique_ptr<BehaviourDialogs> programBehaviourDialogs()
{
    return std::make_unique<UnansweredDialogs>();
}

} // namespace qem
