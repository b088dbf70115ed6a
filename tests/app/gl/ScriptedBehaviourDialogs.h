#pragma once

// The tour editing questions (BehaviourDialogs.h) answered from a script, each question recorded as text:
//
//     ScriptedBehaviourDialogs dialogs{Reply::accept("1#4.0"), Reply::accept("", "7#Porch")};
//     ... a right drag from Hall to Porch ...
//     EXPECT_EQ(dialogs.calls, (Calls{"newCondition(Transition, Hall, Porch)", "newAction(Hall, Porch)"}));
//
// Conditions and actions are given and recorded in their text form ("1#4.0", "7#Porch"). A question with no
// reply left fails the test and is cancelled; replies never used fail it when the script goes.

#include "BehaviourDialogs.h"

#include "Action.h"
#include "Behavior.h"
#include "Condition.h"
#include "Stops.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace qem::test {

struct Reply
{
    /// Accepted with a new condition and a new action from their text forms; an empty text brings none.
    static Reply accept(std::string condition, std::string action = std::string())
    {
        return {DialogEnd::Accepted, std::move(condition), std::move(action)};
    }
    static Reply deleted() { return {DialogEnd::Deleted, {}, {}}; }
    static Reply cancelled() { return {DialogEnd::Cancelled, {}, {}}; }

    DialogEnd end;
    std::string condition;
    std::string action;
};

class ScriptedBehaviourDialogs : public BehaviourDialogs
{
public:
    ScriptedBehaviourDialogs() = default;
    ScriptedBehaviourDialogs(std::initializer_list<Reply> replies) : mReplies(replies) {}
    ~ScriptedBehaviourDialogs() override
    {
        EXPECT_TRUE(mReplies.empty()) << mReplies.size() << " replies were never asked for";
    }

    void add(Reply reply) { mReplies.push_back(std::move(reply)); }

    ConditionAnswer newCondition(wxWindow* parent, const Stop& stop, ConditionUse use,
                                 const std::string& target, const std::vector<std::string>& items) override
    {
        record("newCondition(" + useName(use) + ", " + stop.getName() +
                   (use == ConditionUse::Transition ? ", " + target : std::string()) + ")",
               parent, items);
        const Reply reply = next();
        return {reply.end, makeCondition(reply.condition)};
    }

    ActionAnswer newAction(wxWindow* parent, const std::string& source, const std::string& target) override
    {
        record("newAction(" + source + ", " + target + ")", parent, {});
        const Reply reply = next();
        return {reply.end, makeAction(reply.action)};
    }

    ConditionAnswer editCondition(wxWindow* parent, const Stop& stop, bool activation,
                                  const Condition& current, const std::vector<std::string>& items) override
    {
        record("editCondition(" +
                   useName(activation ? ConditionUse::Activation : ConditionUse::Deactivation) + ", " +
                   stop.getName() + ", " + current.encode() + ")",
               parent, items);
        const Reply reply = next();
        return {reply.end, makeCondition(reply.condition)};
    }

    TransitionAnswer editTransition(wxWindow* parent, const Stop& source, const std::string& target,
                                    const Behavior& transition,
                                    const std::vector<std::string>& items) override
    {
        record("editTransition(" + source.getName() + ", " + target + ", " + transition.condition->encode() +
                   " -> " + (transition.action ? transition.action->encode() : std::string()) + ")",
               parent, items);
        const Reply reply = next();
        return {reply.end, makeCondition(reply.condition), makeAction(reply.action)};
    }

    /// Each question as text, in order.
    std::vector<std::string> calls;
    /// The parent window and the item names each question got.
    std::vector<wxWindow*> parents;
    std::vector<std::vector<std::string>> items;

private:
    static std::string useName(ConditionUse use)
    {
        switch (use) {
        case ConditionUse::Activation:
            return "Activation";
        case ConditionUse::Deactivation:
            return "Deactivation";
        case ConditionUse::Transition:
            return "Transition";
        }
        return "?";
    }
    static std::unique_ptr<Condition> makeCondition(const std::string& text)
    {
        return text.empty() ? nullptr : Condition::fromString(text);
    }
    static std::unique_ptr<Action> makeAction(const std::string& text)
    {
        return text.empty() ? nullptr : Action::fromString(text);
    }

    void record(std::string call, wxWindow* parent, const std::vector<std::string>& names)
    {
        calls.push_back(std::move(call));
        parents.push_back(parent);
        items.push_back(names);
    }
    Reply next()
    {
        if (mReplies.empty()) {
            ADD_FAILURE() << "no reply for " << calls.back();
            return Reply::cancelled();
        }
        Reply reply = mReplies.front();
        mReplies.pop_front();
        return reply;
    }

    std::deque<Reply> mReplies;
};

} // namespace qem::test
