// The action dialog and the two edit dialogs run for real, with the dialogs a Modify opens nested inside them
// and acted on from the same script; then the program's answers to the tour graph's questions, stored in a
// tour the way the graph and the Tours page store them, and who owns what afterwards.

#include "BehaviourDialogTest.h"
#include "CaseNames.h"

#include "BehaviourDialogs.h"
#include "DialogAction.h"
#include "DialogCondition.h"
#include "DialogEditCondition.h"
#include "DialogEditTransition.h"

#include "StopInstance.h"
#include "Tours.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

using qem::ConditionUse;
using qem::DialogEnd;
using qem::test::built;
using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::Names;
using qem::test::ScriptedDialogs;

using Steps = std::vector<DialogStep>;

const DialogStep ok = DialogStep::press("Ok");
const DialogStep cancel = DialogStep::press("Cancel");

class EditDialogsTest : public qem::test::BehaviourDialogTest
{
protected:
    ScriptedDialogs script;
};

// ---- The action dialog ----

struct ActionCase
{
    const char* name;
    const char* current; ///< empty: a new transition
    int opensOn;
    int choice;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c)
{
    return out << c.name;
}

const ActionCase actionCases[] = {
    {"new, shown path", "", 0, 0, "ASShow 5#Porch"},
    {"new, transport", "", 0, 1, "ASTransport 6#Porch"},
    {"new, teleport", "", 0, 2, "ASTeleport 7#Porch"},
    {"a shown path", "5#Porch", 0, 0, "ASShow 5#Porch"},
    {"a transport", "6#Porch", 1, 0, "ASShow 5#Porch"},
    {"a teleport", "7#Porch", 2, 2, "ASTeleport 7#Porch"},
    {"an item action", "1#Vase", 0, 1, "ASTransport 6#Porch"},
    {"a tour change", "8#Other tour", 0, 2, "ASTeleport 7#Porch"},
};

class ActionResults : public EditDialogsTest, public ::testing::WithParamInterface<ActionCase>
{
};

// The dialog opens on the choice of the current action's type (the first for any other), and each choice
// builds its action on the target stop only; the source stop stands only in the texts.
TEST_P(ActionResults, EachChoiceBuildsItsActionOnTheTarget)
{
    const ActionCase& c = GetParam();
    const std::unique_ptr<Action> current = *c.current ? Action::fromString(c.current) : nullptr;
    script.answer(DialogAnswer::act(
        {DialogStep::check([&c](wxDialog& d) {
             EXPECT_EQ(dynamic_cast<DialogAction&>(d).m_radioChoices->GetSelection(), c.opensOn);
         }),
         DialogStep::choose(c.choice), ok}));
    DialogAction dialog(nullptr, "Hall", "Porch", current.get());
    EXPECT_EQ(dialog.ShowModal(), wxOK);
    EXPECT_EQ(built(dialog.result.get()), c.expected);
    if (current) {
        EXPECT_EQ(current->encode(), c.current) << "the current action is only read";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ActionResults, ::testing::ValuesIn(actionCases), qem::test::CaseName());

TEST_F(EditDialogsTest, TheActionDialogNamesBothStopsAndEndsWith16OnCancel)
{
    script.answer(DialogAnswer::act({DialogStep::check([](wxDialog& d) {
                                         EXPECT_EQ(dynamic_cast<DialogAction&>(d).m_radioChoices->GetLabel(),
                                                   "Action");
                                     }),
                                     DialogStep::choose(2), cancel}));
    script.answer(DialogAnswer::act({DialogStep::close()}));
    for (int i = 0; i < 2; ++i) {
        DialogAction dialog(nullptr, "Hall", "Porch", nullptr);
        EXPECT_EQ(dialog.ShowModal(), wxCANCEL);
        EXPECT_EQ(dialog.result, nullptr);
    }
    const qem::test::ShownDialog& shown = script.shown()[0];
    EXPECT_EQ(shown.kind, "DialogAction");
    EXPECT_EQ(shown.title, "Transition Action");
    EXPECT_EQ(shown.text,
              "Set the action for the transition connecting the stop \"Hall\" and the stop \"Porch\":");
    EXPECT_EQ(shown.choices, (Names{"Show the path to reach the stop \"Porch\"",
                                    "Transport from the stop \"Hall\" to the stop \"Porch\"",
                                    "Teleport to the stop \"Porch\""}));
}

// ---- The condition edit dialog ----

struct EditConditionCase
{
    const char* name;
    bool activation;
    Steps steps; ///< the edit dialog's, then those of a condition dialog Modify opens
    Steps inner;
    int code;
    const char* condition; ///< what `condition` holds afterwards: "original", "none" or the new one
};

std::ostream& operator<<(std::ostream& out, const EditConditionCase& c)
{
    return out << c.name;
}

const EditConditionCase editConditionCases[] = {
    {"delete", true, {DialogStep::press("Delete")}, {}, wxOK, "none"},
    {"modify accepted",
     true,
     {DialogStep::press("Modify")},
     {DialogStep::choose(2), DialogStep::spin(5), ok},
     wxOK,
     "CSNear 5#Hall#5.0"},
    {"modify of an exit accepted",
     false,
     {DialogStep::press("Modify")},
     {DialogStep::choose(4), DialogStep::select("Intro"), ok},
     wxOK,
     "CLink 7#Intro"},
    {"modify cancelled", true, {DialogStep::press("Modify")}, {cancel}, wxCANCEL, "original"},
    {"modify closed", false, {DialogStep::press("Modify")}, {DialogStep::close()}, wxCANCEL, "original"},
    {"cancel", true, {cancel}, {}, wxCANCEL, "original"},
    {"close box", false, {DialogStep::close()}, {}, wxCANCEL, "original"},
};

class EditConditionEnds : public EditDialogsTest, public ::testing::WithParamInterface<EditConditionCase>
{
};

// Delete ends with 4 and no condition; Modify ends as its condition dialog did, with the new condition after
// 4; Cancel and the close box end with 16. The condition shown is never changed.
TEST_P(EditConditionEnds, EndCodesAndCondition)
{
    const EditConditionCase& c = GetParam();
    const std::unique_ptr<Condition> current = Condition::fromString("1#3.0");
    script.answer(DialogAnswer::act(c.steps));
    if (!c.inner.empty())
        script.answer(DialogAnswer::act(c.inner));

    DialogEditCondition dialog(nullptr, stop("Hall"), c.activation, *current, items);
    EXPECT_EQ(dialog.ShowModal(), c.code);
    const std::string expected = c.condition;
    if (expected == "original") {
        EXPECT_EQ(dialog.condition, current.get());
        EXPECT_EQ(dialog.newCondition, nullptr);
    } else if (expected == "none") {
        EXPECT_EQ(dialog.condition, nullptr);
    } else {
        EXPECT_EQ(dialog.condition, dialog.newCondition.get());
        EXPECT_EQ(built(dialog.condition), expected);
    }
    EXPECT_EQ(current->encode(), "1#3.0");

    const std::string title = c.activation ? "Activation Condition" : "Deactivation Condition";
    ASSERT_EQ(script.shown().size(), c.inner.empty() ? 1u : 2u);
    EXPECT_EQ(script.shown()[0].kind, "DialogEditCondition");
    EXPECT_EQ(script.shown()[0].title, title);
    EXPECT_EQ(script.shown()[0].text, "Do you want to delete or modify the condition?");
    if (!c.inner.empty()) {
        // Modify asks in the same mode, on the condition shown.
        EXPECT_EQ(script.shown()[1].kind, "DialogCondition");
        EXPECT_EQ(script.shown()[1].title, title);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EditConditionEnds, ::testing::ValuesIn(editConditionCases),
                         qem::test::CaseName());

// The question icon is the toolkit's question picture, and the nested condition dialog stands on the edit
// dialog, opened on the condition being edited.
TEST_F(EditDialogsTest, ModifyOpensTheConditionDialogOnTheEditDialog)
{
    const std::unique_ptr<Condition> current = Condition::fromString("6#Hall#12.0");
    wxDialog* outer = nullptr;
    script.answer(DialogAnswer::act(
        {DialogStep::check([&outer](wxDialog& d) {
             outer = &d;
             EXPECT_TRUE(dynamic_cast<DialogEditCondition&>(d).m_bitmapQuestion->GetBitmap().IsOk());
         }),
         DialogStep::press("Modify")}));
    script.answer(DialogAnswer::act({DialogStep::check([&outer](wxDialog& d) {
                                         auto& dialog = dynamic_cast<DialogCondition&>(d);
                                         EXPECT_EQ(dialog.GetParent(), outer);
                                         EXPECT_EQ(dialog.getMode(), ConditionUse::Deactivation);
                                         EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 2);
                                         EXPECT_EQ(dialog.m_spinParameter->GetValue(), 12);
                                     }),
                                     cancel}));
    DialogEditCondition dialog(nullptr, stop("Hall"), false, *current, items);
    EXPECT_EQ(dialog.ShowModal(), wxCANCEL);
}

// ---- The transition edit dialog ----

struct EditTransitionCase
{
    const char* name;
    Steps steps;
    Steps conditionSteps; ///< of the nested condition dialog, when Modify opens it
    Steps actionSteps;
    int code;
    const char* condition; ///< "original", "none" or the new one
    const char* action;
};

std::ostream& operator<<(std::ostream& out, const EditTransitionCase& c)
{
    return out << c.name;
}

const DialogStep modify = DialogStep::press("Modify");
const Steps newCondition{DialogStep::choose(3), DialogStep::spin(8), ok};
const Steps newAction{DialogStep::choose(1), ok};

const EditTransitionCase editTransitionCases[] = {
    {"delete", {DialogStep::press("Delete")}, {}, {}, wxOK, "none", "none"},
    {"modify both accepted",
     {modify},
     newCondition,
     newAction,
     wxOK,
     "CSNear 5#Porch#8.0",
     "ASTransport 6#Porch"},
    {"modify condition accepted action cancelled",
     {modify},
     newCondition,
     {cancel},
     wxOK,
     "CSNear 5#Porch#8.0",
     "original"},
    {"modify condition cancelled action accepted",
     {modify},
     {cancel},
     newAction,
     wxOK,
     "original",
     "ASTransport 6#Porch"},
    {"modify both cancelled", {modify}, {cancel}, {DialogStep::close()}, wxOK, "original", "original"},
    {"cancel", {cancel}, {}, {}, wxCANCEL, "original", "original"},
    {"close box", {DialogStep::close()}, {}, {}, wxCANCEL, "original", "original"},
};

class EditTransitionEnds : public EditDialogsTest, public ::testing::WithParamInterface<EditTransitionCase>
{
};

// Delete ends with 4 and neither part; Modify asks for the condition and then the action, whatever the first
// ended with, and ends with 4 holding for each part the new object or, when its dialog was cancelled, the
// very object the transition holds; Cancel and the close box end with 16.
TEST_P(EditTransitionEnds, EndCodesAndParts)
{
    const EditTransitionCase& c = GetParam();
    const Behavior transition(Condition::fromString("1#3.0"), Action::fromString("7#Porch"));
    script.answer(DialogAnswer::act(c.steps));
    if (!c.conditionSteps.empty()) {
        script.answer(DialogAnswer::act(c.conditionSteps));
        script.answer(DialogAnswer::act(c.actionSteps));
    }

    DialogEditTransition dialog(nullptr, stop("Hall"), "Porch", transition, items);
    EXPECT_EQ(dialog.ShowModal(), c.code);

    const auto expectPart = [](const auto* held, const auto* original, const auto& made,
                               const std::string& expected) {
        if (expected == "original") {
            EXPECT_EQ(held, original);
            EXPECT_EQ(made, nullptr);
        } else if (expected == "none") {
            EXPECT_EQ(held, nullptr);
        } else {
            EXPECT_EQ(held, made.get());
            EXPECT_EQ(built(held), expected);
        }
    };
    expectPart(dialog.condition, transition.condition.get(), dialog.newCondition, c.condition);
    expectPart(dialog.action, transition.action.get(), dialog.newAction, c.action);
    EXPECT_EQ(transition.condition->encode(), "1#3.0");
    EXPECT_EQ(transition.action->encode(), "7#Porch");

    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown()[0].kind, "DialogEditTransition");
    EXPECT_EQ(script.shown()[0].title, "Transition");
    EXPECT_EQ(script.shown()[0].text, "Do you want to delete or modify the transition?");
}

INSTANTIATE_TEST_SUITE_P(Table, EditTransitionEnds, ::testing::ValuesIn(editTransitionCases),
                         qem::test::CaseName());

// Modify opens the condition dialog for the transition and the action dialog, both on the edit dialog and on
// the transition's condition and action.
TEST_F(EditDialogsTest, ModifyOpensBothDialogsOnTheTransition)
{
    const Behavior transition(Condition::fromString("2#Statue"), Action::fromString("7#Porch"));
    wxDialog* outer = nullptr;
    script.answer(DialogAnswer::act({DialogStep::check([&outer](wxDialog& d) { outer = &d; }), modify}));
    script.answer(DialogAnswer::act({DialogStep::check([&outer](wxDialog& d) {
                                         auto& dialog = dynamic_cast<DialogCondition&>(d);
                                         EXPECT_EQ(dialog.GetParent(), outer);
                                         EXPECT_EQ(dialog.getMode(), ConditionUse::Transition);
                                         EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 4);
                                     }),
                                     ok}));
    script.answer(DialogAnswer::act({DialogStep::check([&outer](wxDialog& d) {
                                         auto& dialog = dynamic_cast<DialogAction&>(d);
                                         EXPECT_EQ(dialog.GetParent(), outer);
                                         EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 2);
                                     }),
                                     ok}));
    DialogEditTransition dialog(nullptr, stop("Hall"), "Porch", transition, items);
    EXPECT_EQ(dialog.ShowModal(), wxOK);
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[1].title, "Transition Condition");
    EXPECT_EQ(script.shown()[2].title, "Transition Action");
    // Confirmed unchanged, both parts are new objects equal to the old.
    EXPECT_EQ(built(dialog.condition), "CIClick 2#Statue");
    EXPECT_NE(dialog.condition, transition.condition.get());
    EXPECT_EQ(built(dialog.action), "ASTeleport 7#Porch");
}

// ---- The program's answers, stored as the graph and the Tours page store them ----

class ProgramAnswersTest : public EditDialogsTest
{
protected:
    void SetUp() override
    {
        EditDialogsTest::SetUp();
        tour =
            scene->readTour("<tour name=\"Main\"><stop name=\"Hall\"><entry condition=\"1#3.0\"/><behaviors>"
                            "<behavior condition=\"1#3.0\" action=\"7#Porch\"/></behaviors></stop>"
                            "<stop name=\"Porch\"/></tour>");
        hall = tour->findInstance("Hall");
    }

    std::unique_ptr<qem::BehaviourDialogs> dialogs = qem::programBehaviourDialogs();
    std::unique_ptr<Tour> tour;
    StopInstance* hall = nullptr;
};

// After a transition's Modify the record holds, for each part, the very object it held when that part's
// dialog was cancelled and the new one when it was accepted.
TEST_F(ProgramAnswersTest, AModifiedTransitionKeepsTheVeryObjectOfACancelledPart)
{
    struct Case
    {
        bool conditionAccepted;
        bool actionAccepted;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.conditionAccepted ? "condition accepted" : "condition cancelled") + ", " +
                     (c.actionAccepted ? "action accepted" : "action cancelled"));
        Behavior& record = hall->getTransitions().at(0);
        const Condition* oldCondition = record.condition.get();
        const Action* oldAction = record.action.get();
        const std::string oldText = record.condition->encode() + " " + record.action->encode();
        script.answer(DialogAnswer::act({modify}));
        script.answer(DialogAnswer::act(
            c.conditionAccepted ? Steps{DialogStep::choose(1), DialogStep::spin(9), ok} : Steps{cancel}));
        script.answer(DialogAnswer::act(c.actionAccepted ? Steps{DialogStep::choose(0), ok} : Steps{cancel}));

        qem::TransitionAnswer answer =
            dialogs->editTransition(nullptr, hall->getStop(), "Porch", record, items);
        EXPECT_EQ(answer.end, DialogEnd::Accepted);
        EXPECT_EQ(qem::storeTransition(*hall, record, std::move(answer)),
                  c.conditionAccepted || c.actionAccepted);

        ASSERT_EQ(hall->getTransitions().size(), 1u);
        EXPECT_EQ(record.condition.get() == oldCondition, !c.conditionAccepted);
        EXPECT_EQ(record.action.get() == oldAction, !c.actionAccepted);
        const std::string text = record.condition->encode() + " " + record.action->encode();
        EXPECT_EQ(text, std::string(c.conditionAccepted ? "1#9.0" : oldText.substr(0, oldText.find(' '))) +
                            " " + (c.actionAccepted ? "5#Porch" : oldText.substr(oldText.find(' ') + 1)));
    }
}

// Delete removes the transition with its successor; Cancel leaves it as it was.
TEST_F(ProgramAnswersTest, DeleteRemovesTheTransitionAndCancelKeepsIt)
{
    StopInstance* porch = tour->findInstance("Porch");
    Behavior& record = hall->getTransitions().at(0);
    const Condition* held = record.condition.get();
    script.answer(DialogAnswer::act({cancel}));
    EXPECT_FALSE(qem::storeTransition(
        *hall, record, dialogs->editTransition(nullptr, hall->getStop(), "Porch", record, items)));
    EXPECT_EQ(hall->getTransitions().at(0).condition.get(), held);

    script.answer(DialogAnswer::act({DialogStep::press("Delete")}));
    qem::TransitionAnswer answer = dialogs->editTransition(nullptr, hall->getStop(), "Porch", record, items);
    EXPECT_EQ(answer.end, DialogEnd::Deleted);
    EXPECT_TRUE(qem::storeTransition(*hall, record, std::move(answer)));
    EXPECT_TRUE(hall->getTransitions().empty());
    EXPECT_FALSE(hall->hasSuccessor(porch));
}

// An entry condition: a cancelled Modify keeps the very object, an accepted one replaces it, Delete clears
// it; with none, a new condition is asked for in the activation mode.
TEST_F(ProgramAnswersTest, StopConditionsFollowTheEditDialog)
{
    const Condition* held = hall->getEntry();
    script.answer(DialogAnswer::act({modify}));
    script.answer(DialogAnswer::act({cancel}));
    EXPECT_FALSE(qem::askStopCondition(*dialogs, nullptr, *hall, true, items));
    EXPECT_EQ(hall->getEntry(), held);

    script.answer(DialogAnswer::act({modify}));
    script.answer(DialogAnswer::act({DialogStep::choose(3), DialogStep::select("Vase"), ok}));
    EXPECT_TRUE(qem::askStopCondition(*dialogs, nullptr, *hall, true, items));
    EXPECT_NE(hall->getEntry(), held);
    EXPECT_EQ(built(hall->getEntry()), "CIClick 2#Vase");

    script.answer(DialogAnswer::act({DialogStep::press("Delete")}));
    EXPECT_TRUE(qem::askStopCondition(*dialogs, nullptr, *hall, true, items));
    EXPECT_EQ(hall->getEntry(), nullptr);

    script.answer(DialogAnswer::act({cancel}));
    EXPECT_FALSE(qem::askStopCondition(*dialogs, nullptr, *hall, true, items));
    EXPECT_EQ(hall->getEntry(), nullptr);

    script.answer(DialogAnswer::act({DialogStep::choose(1), ok}));
    EXPECT_TRUE(qem::askStopCondition(*dialogs, nullptr, *hall, false, items));
    EXPECT_EQ(built(hall->getExit()), "CETime 1#4.0");

    const std::vector<std::string> kinds{"DialogEditCondition", "DialogCondition",     "DialogEditCondition",
                                         "DialogCondition",     "DialogEditCondition", "DialogCondition",
                                         "DialogCondition"};
    ASSERT_EQ(script.shown().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(script.shown()[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.shown()[5].title, "Activation Condition");
    EXPECT_EQ(script.shown()[6].title, "Deactivation Condition");
}

// New questions: the condition for a transition, then its action; cancelled ones carry nothing.
TEST_F(ProgramAnswersTest, NewQuestionsHandOverWhatTheyBuild)
{
    script.answer(DialogAnswer::act({DialogStep::choose(2), DialogStep::spin(6), ok}));
    qem::ConditionAnswer condition =
        dialogs->newCondition(nullptr, hall->getStop(), ConditionUse::Transition, "Porch", items);
    EXPECT_EQ(condition.end, DialogEnd::Accepted);
    EXPECT_EQ(built(condition.condition.get()), "CSFar 6#Hall#6.0");

    script.answer(DialogAnswer::act({DialogStep::close()}));
    condition = dialogs->newCondition(nullptr, hall->getStop(), ConditionUse::Deactivation, "", items);
    EXPECT_EQ(condition.end, DialogEnd::Cancelled);
    EXPECT_EQ(condition.condition, nullptr);

    script.answer(DialogAnswer::act({DialogStep::choose(2), ok}));
    qem::ActionAnswer action = dialogs->newAction(nullptr, "Hall", "Porch");
    EXPECT_EQ(action.end, DialogEnd::Accepted);
    EXPECT_EQ(built(action.action.get()), "ASTeleport 7#Porch");

    script.answer(DialogAnswer::act({cancel}));
    action = dialogs->newAction(nullptr, "Hall", "Porch");
    EXPECT_EQ(action.end, DialogEnd::Cancelled);
    EXPECT_EQ(action.action, nullptr);

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].title, "Transition Condition");
    EXPECT_EQ(script.shown()[1].title, "Deactivation Condition");
}

// What the author sees of the action dialog and the transition edit dialog.
TEST_F(EditDialogsTest, Screenshots)
{
    const auto shoot = [](const char* name) {
        return DialogStep::check([name](wxDialog& d) {
            qem::test::pumpEvents(200);
            qem::test::screenshot(name, &d);
        });
    };
    script.answer(DialogAnswer::act({DialogStep::choose(1), shoot("action"), cancel}));
    DialogAction action(nullptr, "Hall", "Porch", nullptr);
    action.ShowModal();

    const Behavior transition(Condition::fromString("1#3.0"), Action::fromString("7#Porch"));
    script.answer(DialogAnswer::act({shoot("transition-edit"), cancel}));
    DialogEditTransition edit(nullptr, stop("Hall"), "Porch", transition, items);
    edit.ShowModal();
}

} // namespace
