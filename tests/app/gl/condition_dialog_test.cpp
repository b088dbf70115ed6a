// The condition dialog run for real in its three modes, acted on inside its modal run as a person would: the
// condition each sentence builds with its parameter, the sentence and parameter it opens on for a stored
// condition, when the link sentence is offered, when OK can be pressed, and how it ends.

#include "BehaviourDialogTest.h"
#include "CaseNames.h"

#include "DialogCondition.h"
#include "Language.h"
#include "Process.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using qem::ConditionUse;
using qem::test::built;
using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::Names;
using qem::test::ScriptedDialogs;

/// A mode's dialog on a stop: its entry or exit condition, or the transition from it to Porch.
std::unique_ptr<DialogCondition> makeDialog(ConditionUse mode, const Stop& stop, const Condition* current,
                                            const Names& items)
{
    if (mode == ConditionUse::Transition)
        return std::make_unique<DialogCondition>(nullptr, stop, std::string("Porch"), current, items);
    return std::make_unique<DialogCondition>(nullptr, stop, mode == ConditionUse::Activation, current, items);
}

Names listEntries(const DialogCondition& dialog)
{
    Names entries;
    for (const wxString& entry : dialog.m_listNames->GetStrings())
        entries.push_back(entry.utf8_string());
    return entries;
}

std::string selectedEntry(const DialogCondition& dialog)
{
    const int selected = dialog.m_listNames->GetSelection();
    return selected == wxNOT_FOUND ? "" : dialog.m_listNames->GetString(selected).utf8_string();
}

/// What a person sees of the parameter controls: "none", "seconds", "metres" or "list", with OK's state.
std::string parameterShown(const DialogCondition& dialog)
{
    std::string shown = "none";
    if (dialog.m_spinParameter->IsShown())
        shown = dialog.m_textParameter->GetLabel() == "Specify the number of seconds:" ? "seconds" : "metres";
    if (dialog.m_listNames->IsShown())
        shown = shown == "none" ? "list" : shown + " and list";
    return shown + (dialog.m_buttonOk->IsEnabled() ? ", OK" : ", no OK");
}

DialogCondition& conditionDialog(wxDialog& dialog)
{
    return dynamic_cast<DialogCondition&>(dialog);
}

class ConditionDialogTest : public qem::test::BehaviourDialogTest
{
protected:
    struct Ran
    {
        int code;
        std::unique_ptr<Condition> result;
    };

    /// Runs the mode's dialog on `stopName` modally; the steps act on it once it is up.
    Ran run(ConditionUse mode, std::vector<DialogStep> steps, const Condition* current = nullptr,
            const std::string& stopName = "Hall")
    {
        script.answer(DialogAnswer::act(std::move(steps)));
        const std::unique_ptr<DialogCondition> dialog = makeDialog(mode, stop(stopName), current, items);
        const int code = dialog->ShowModal();
        return {code, std::move(dialog->result)};
    }

    ScriptedDialogs script;
};

struct ResultCase
{
    const char* name;
    ConditionUse mode;
    int choice;
    int spin;          ///< -1: left as it is
    const char* entry; ///< the list entry picked, or empty
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ResultCase& c)
{
    return out << c.name;
}

const ConditionUse A = ConditionUse::Activation;
const ConditionUse D = ConditionUse::Deactivation;
const ConditionUse T = ConditionUse::Transition;

// The dialogs are on Hall; the transition leads to Porch.
const ResultCase resultCases[] = {
    {"activation immediately", A, 0, -1, "", "Condition 0"},
    {"activation time with the spin left at 4", A, 1, -1, "", "CETime 1#4.0"},
    {"activation time", A, 1, 12, "", "CETime 1#12.0"},
    {"activation closer to the stop", A, 2, 7, "", "CSNear 5#Hall#7.0"},
    {"activation item", A, 3, -1, "Statue", "CIClick 2#Statue"},
    {"deactivation immediately", D, 0, -1, "", "Condition 0"},
    {"deactivation time at the top of the range", D, 1, 60, "", "CETime 1#60.0"},
    {"deactivation away from the stop", D, 2, 0, "", "CSFar 6#Hall#0.0"},
    {"deactivation item", D, 3, -1, "Vase", "CIClick 2#Vase"},
    {"deactivation link", D, 4, -1, "Più luce", "CLink 7#Più luce"},
    {"transition at once", T, 0, -1, "", "Condition 0"},
    {"transition time", T, 1, 30, "", "CETime 1#30.0"},
    {"transition away from the source", T, 2, 5, "", "CSFar 6#Hall#5.0"},
    {"transition closer to the target", T, 3, 9, "", "CSNear 5#Porch#9.0"},
    {"transition item", T, 4, -1, "Vase", "CIClick 2#Vase"},
    {"transition link", T, 5, -1, "Intro", "CLink 7#Intro"},
};

class ConditionResults : public ConditionDialogTest, public ::testing::WithParamInterface<ResultCase>
{
};

// Each sentence builds its own condition with the parameter given; OK ends with 4 and hands it over.
TEST_P(ConditionResults, EachSentenceBuildsItsCondition)
{
    const ResultCase& c = GetParam();
    std::vector<DialogStep> steps{DialogStep::choose(c.choice)};
    if (c.spin >= 0)
        steps.push_back(DialogStep::spin(c.spin));
    if (*c.entry)
        steps.push_back(DialogStep::select(c.entry));
    steps.push_back(DialogStep::press("Ok"));

    const Ran ran = run(c.mode, std::move(steps));
    EXPECT_EQ(ran.code, wxOK);
    EXPECT_EQ(built(ran.result.get()), c.expected);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, "DialogCondition");
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionResults, ::testing::ValuesIn(resultCases), qem::test::CaseName());

struct TextCase
{
    const char* name;
    ConditionUse mode;
    const char* title;
    const char* prompt;
    Names choices;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.name;
}

const TextCase textCases[] = {
    {"activation",
     A,
     "Activation Condition",
     "If there is no stop active, the stop \"Hall\" is activated:",
     {"immediately", "when a certain time is elapsed from the last activation of any stop",
      "when the visitor comes closer to the stop", "when the visitor clicks an item"}},
    {"deactivation",
     D,
     "Deactivation Condition",
     "If active, the stop \"Hall\" becomes inactive:",
     {"immediately after its activation", "when a certain time is elapsed from its activation",
      "when the visitor walks away from the stop", "when the visitor clicks an item",
      "when the visitor selects a link into the description"}},
    {"transition",
     T,
     "Transition Condition",
     "The transition connecting the stop \"Hall\" and the stop \"Porch\" is executed:",
     {"as soon as the stop \"Hall\" becomes active", "after a certain time spent in the stop \"Hall\"",
      "when the visitor walks away from the stop \"Hall\"",
      "when the visitor comes closer to the stop \"Porch\"", "when the visitor clicks an item",
      "when the visitor selects a link into the description of the stop \"Hall\""}},
};

class ConditionTexts : public ConditionDialogTest, public ::testing::WithParamInterface<TextCase>
{
};

// Each mode has its title, its prompt naming the stops and its sentences; the dialog opens on the first
// sentence, which needs no parameter. Cancel ends with 16 and builds nothing.
TEST_P(ConditionTexts, NameTheStopsOfTheMode)
{
    const TextCase& c = GetParam();
    const Ran ran = run(c.mode, {DialogStep::check([](wxDialog& d) {
                                     const DialogCondition& dialog = conditionDialog(d);
                                     EXPECT_EQ(dialog.m_radioChoices->GetLabel(), "Condition");
                                     EXPECT_EQ(dialog.m_radioChoices->GetSelection(), 0);
                                     EXPECT_EQ(parameterShown(dialog), "none, OK");
                                 }),
                                 DialogStep::press("Cancel")});
    EXPECT_EQ(ran.code, wxCANCEL);
    EXPECT_EQ(ran.result, nullptr);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, c.title);
    EXPECT_EQ(script.shown()[0].text, c.prompt);
    EXPECT_EQ(script.shown()[0].choices, c.choices);
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionTexts, ::testing::ValuesIn(textCases), qem::test::CaseName());

// The close box ends as Cancel does, also after a sentence and its parameter were chosen.
TEST_F(ConditionDialogTest, TheCloseBoxBuildsNothing)
{
    const Ran ran = run(T, {DialogStep::choose(4), DialogStep::select("Vase"), DialogStep::close()});
    EXPECT_EQ(ran.code, wxCANCEL);
    EXPECT_EQ(ran.result, nullptr);
}

struct PreselectionCase
{
    const char* name;
    ConditionUse mode;
    const char* current;
    int choice;
    int spin;
    const char* parameter; ///< parameterShown
    const char* entry;     ///< the selected list entry, or empty
    const char* stop = "Hall";
};

std::ostream& operator<<(std::ostream& out, const PreselectionCase& c)
{
    return out << c.name;
}

const PreselectionCase preselectionCases[] = {
    {"activation always", A, "0", 0, 4, "none, OK", ""},
    {"activation time cut to whole seconds", A, "1#2.5", 1, 2, "seconds, OK", ""},
    {"activation item", A, "2#Statue", 3, 4, "list, OK", "Statue"},
    {"activation near stop", A, "5#Hall#7.9", 2, 7, "metres, OK", ""},
    {"activation far from stop is not offered", A, "6#Hall#3.0", 0, 4, "none, OK", ""},
    {"activation link is not offered", A, "7#Intro", 0, 4, "none, OK", ""},
    {"activation near item is not offered", A, "3#Vase#2.0", 0, 4, "none, OK", ""},
    {"deactivation always", D, "0", 0, 4, "none, OK", ""},
    {"deactivation time beyond the spin's range", D, "1#75.0", 1, 60, "seconds, OK", ""},
    {"deactivation item", D, "2#Vase", 3, 4, "list, OK", "Vase"},
    {"deactivation near stop is not offered", D, "5#Hall#3.0", 0, 4, "none, OK", ""},
    {"deactivation far from stop", D, "6#Hall#3.9", 2, 3, "metres, OK", ""},
    {"deactivation link", D, "7#Più luce", 4, 4, "list, OK", "Più luce"},
    {"deactivation link of a stop without links", D, "7#Extra", 0, 4, "none, OK", "", "Porch"},
    {"transition always", T, "0", 0, 4, "none, OK", ""},
    {"transition time", T, "1#2.5", 1, 2, "seconds, OK", ""},
    {"transition item", T, "2#Vase", 4, 4, "list, OK", "Vase"},
    {"transition near stop", T, "5#Porch#8.0", 3, 8, "metres, OK", ""},
    {"transition far from stop", T, "6#Hall#6.0", 2, 6, "metres, OK", ""},
    {"transition link", T, "7#Intro", 5, 4, "list, OK", "Intro"},
    {"an item that is gone waits for a pick", A, "2#Gone", 3, 4, "list, no OK", ""},
};

class ConditionPreselection : public ConditionDialogTest,
                              public ::testing::WithParamInterface<PreselectionCase>
{
};

// A stored condition opens the dialog on the sentence of its type with its whole seconds or metres, its item
// or link selected; a type the mode does not offer opens on the first sentence.
TEST_P(ConditionPreselection, OpensOnTheStoredCondition)
{
    const PreselectionCase& c = GetParam();
    const std::unique_ptr<Condition> current = Condition::fromString(c.current);
    const std::unique_ptr<DialogCondition> dialog = makeDialog(c.mode, stop(c.stop), current.get(), items);
    EXPECT_EQ(dialog->m_radioChoices->GetSelection(), c.choice);
    EXPECT_EQ(dialog->m_spinParameter->GetValue(), c.spin);
    EXPECT_EQ(parameterShown(*dialog), c.parameter);
    EXPECT_EQ(selectedEntry(*dialog), c.entry);
    EXPECT_EQ(current->encode(), Condition::fromString(c.current)->encode()) << "the stored one is only read";
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionPreselection, ::testing::ValuesIn(preselectionCases),
                         qem::test::CaseName());

// Seconds are whole numbers: a stored 2.5 comes back as 2.0 when confirmed unchanged, and the stored
// condition is left as it was.
TEST_F(ConditionDialogTest, AConfirmedTimeComesBackWhole)
{
    const std::unique_ptr<Condition> current = Condition::fromString("1#2.5");
    const Ran ran = run(D, {DialogStep::press("Ok")}, current.get());
    EXPECT_EQ(ran.code, wxOK);
    EXPECT_EQ(built(ran.result.get()), "CETime 1#2.0");
    EXPECT_NE(ran.result.get(), current.get());
    EXPECT_EQ(current->encode(), "1#2.5");
}

struct LinkCase
{
    const char* name;
    const char* stop;
    ConditionUse mode;
    Names links; ///< the link sentence's list, empty when the sentence is not offered
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c)
{
    return out << c.name;
}

const LinkCase linkCases[] = {
    {"deactivation with links", "Hall", D, {"Intro", "Più luce"}},
    {"transition with links", "Hall", T, {"Intro", "Più luce"}},
    {"activation never", "Hall", A, {}},
    {"deactivation with only a link of another action", "Porch", D, {}},
    {"transition with only a link of another action", "Porch", T, {}},
    {"deactivation without behaviours", "Garden", D, {}},
};

class ConditionLinks : public ConditionDialogTest, public ::testing::WithParamInterface<LinkCase>
{
};

// The link sentence comes last, and only where the stop's description registered links: link behaviours with
// the plain action, in their order.
TEST_P(ConditionLinks, AreOfferedExactlyWhenTheDescriptionHasLinks)
{
    const LinkCase& c = GetParam();
    if (c.mode != A) {
        EXPECT_EQ(qem::collectStopLinks(stop(c.stop)), c.links);
    }
    const std::unique_ptr<DialogCondition> dialog = makeDialog(c.mode, stop(c.stop), nullptr, items);
    const unsigned base = c.mode == T ? 5 : 4;
    ASSERT_EQ(dialog->m_radioChoices->GetCount(), base + (c.links.empty() ? 0 : 1));
    if (c.links.empty())
        return;
    dialog->m_radioChoices->SetSelection(static_cast<int>(base));
    wxCommandEvent chosen(wxEVT_RADIOBOX, dialog->m_radioChoices->GetId());
    chosen.SetInt(static_cast<int>(base));
    dialog->m_radioChoices->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(dialog->m_textList->GetValue(), "Select the link:");
    EXPECT_EQ(listEntries(*dialog), c.links);
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionLinks, ::testing::ValuesIn(linkCases), qem::test::CaseName());

// Without items the item sentence cannot be confirmed; going back to the first sentence can.
TEST_F(ConditionDialogTest, TheItemSentenceWithoutItemsCannotBeConfirmed)
{
    items.clear();
    const Ran ran = run(A, {DialogStep::choose(3), DialogStep::check([](wxDialog& d) {
                                EXPECT_EQ(parameterShown(conditionDialog(d)), "list, no OK");
                                EXPECT_EQ(conditionDialog(d).m_textList->GetValue(), "Select the item:");
                                EXPECT_TRUE(listEntries(conditionDialog(d)).empty());
                            }),
                            DialogStep::choose(0), DialogStep::press("Ok")});
    EXPECT_EQ(ran.code, wxOK);
    EXPECT_EQ(built(ran.result.get()), "Condition 0");
}

// Modifying an item click whose item is gone: OK waits until an item is picked.
TEST_F(ConditionDialogTest, AGoneItemWaitsForAPick)
{
    const std::unique_ptr<Condition> current = Condition::fromString("2#Gone");
    const Ran ran = run(T,
                        {DialogStep::check([](wxDialog& d) {
                             EXPECT_EQ(parameterShown(conditionDialog(d)), "list, no OK");
                             EXPECT_EQ(listEntries(conditionDialog(d)), (Names{"Vase", "Statue"}));
                         }),
                         DialogStep::select("Statue"), DialogStep::check([](wxDialog& d) {
                             EXPECT_EQ(parameterShown(conditionDialog(d)), "list, OK");
                         }),
                         DialogStep::press("Ok")},
                        current.get());
    EXPECT_EQ(built(ran.result.get()), "CIClick 2#Statue");
}

// In every mode the parameter controls follow the sentence: the spin keeps its value from seconds to metres,
// and going back from the item list to the first sentence hides the list and enables OK.
TEST_F(ConditionDialogTest, TheParameterControlsFollowTheSentence)
{
    for (const ConditionUse mode : {A, D, T}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const int item = mode == T ? 4 : 3;
        const int distance = mode == T ? 3 : 2;
        const auto expect = [](const char* shown) {
            return DialogStep::check(
                [shown](wxDialog& d) { EXPECT_EQ(parameterShown(conditionDialog(d)), shown); });
        };
        const Ran ran = run(mode, {DialogStep::choose(item), expect("list, no OK"), DialogStep::choose(1),
                                   DialogStep::spin(17), expect("seconds, OK"), DialogStep::choose(distance),
                                   expect("metres, OK"), DialogStep::choose(item), DialogStep::select("Vase"),
                                   expect("list, OK"), DialogStep::choose(0), expect("none, OK"),
                                   DialogStep::choose(distance), DialogStep::press("Ok")});
        EXPECT_EQ(built(ran.result.get()).substr(built(ran.result.get()).size() - 4), "17.0");
    }
}

// What the author sees of each mode; the deactivation mode also in Italian, with the stop names as they are.
TEST_F(ConditionDialogTest, Screenshots)
{
    const auto shoot = [](const char* name, int choice) {
        return std::vector<DialogStep>{DialogStep::choose(choice), DialogStep::check([name](wxDialog& d) {
                                           qem::test::pumpEvents(200);
                                           qem::test::screenshot(name, &d);
                                       }),
                                       DialogStep::press(wxGetTranslation("Cancel").utf8_string())};
    };
    run(A, shoot("activation", 1));
    run(D, shoot("deactivation", 4));
    run(T, shoot("transition", 3));

    const std::unique_ptr<wxLocale> italian(qem::makeLocale(wxLANGUAGE_ITALIAN, qem::applicationDir()));
    const Ran ran = run(D, shoot("deactivation-italian", 2));
    EXPECT_EQ(ran.code, wxCANCEL);
    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[3].title, "Condizione di disattivazione");
    EXPECT_EQ(script.shown()[3].text, "Se attiva, la fermata \"Hall\" diventa inattiva:");
    EXPECT_EQ(script.shown()[3].choices.at(2), "quando il visitatore si allontana dalla fermata");
}

} // namespace
