// The constraint dialog on the scene of "chair", "Chair" and "table": the thirteen checks of OK in their
// order, the constraints it builds, Orientation in degrees, InViewVolume's fixed range, the target choices
// and their highlights; and a screenshot.

#include "ExpertScene.h"
#include "ScriptedDialogs.h"

#include "PanelConstraint.h"
#include "TargetHighlight.h"

#include "EngineOwnership.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

using qem::test::choose;
using qem::test::DialogAnswer;
using qem::test::ExpertSceneTest;
using qem::test::HeapProblem;
using qem::test::ScriptedDialogs;
using qem::test::type;
using ::testing::ElementsAre;

// Fixture for the constraint dialog on the expert scene: it adds one existing constraint, "Taken",
// so that the dialog has an ID to collide with, and it owns the problem that every dialog is
// checked against.
class ConstraintDialog : public ExpertSceneTest
{
protected:
    // The base SetUp must run first because entity("table") looks the entity up in the scene it
    // builds; a SizeConstraint "Taken" on that entity is then the only constraint in the problem.
    void SetUp() override
    {
        ExpertSceneTest::SetUp();
        owned.problem.addConstraint(
            new SizeConstraint("Taken", new ZOVTarget(entity("table")), 0.5f, 0, 1, 1, 0, 0));
    }

    /// A dialog shown beside the host, without a modal run (OK and Cancel then hide it with their code).
    std::unique_ptr<PanelConstraint> open(ZOVConstraint* edited = nullptr)
    {
        // A null edited pointer opens the dialog for a new constraint, and a non-null one loads
        // that constraint's values into the fields. Moving, showing and pumping events leave the
        // dialog laid out and visible before a test reads or clicks its controls.
        auto dialog = std::make_unique<PanelConstraint>(host, &owned.problem, edited, candidates());
        dialog->Move(40, 40);
        dialog->Show();
        qem::test::pumpEvents(30);
        return dialog;
    }

    /// A new valid Size constraint "New" on "chair": OK would pass with it.
    static void fillValid(PanelConstraint& dialog)
    {
        // Every check passes with these values: ID "New" is unused, weight 1 is positive, min 0 ≤
        // desired 0.5 ≤ max 1, and start 0 equals end 0. A case then changes one or two fields so
        // that exactly the check it names fails.
        type(dialog.m_textCtrlId, "New");
        choose(dialog.m_choiceType, "Size");
        type(dialog.m_textCtrlWeight, "1");
        type(dialog.m_textCtrlMin, "0");
        type(dialog.m_textCtrlDesired, "0.5");
        type(dialog.m_textCtrlMax, "1");
        type(dialog.m_textCtrlStartTime, "0");
        type(dialog.m_textCtrlEndTime, "0");
        choose(dialog.m_choiceObject1, "chair");
    }

    // Choosing a type shows or hides whole rows of the dialog's top sizer, so a row's visibility
    // is read from that sizer and not from its controls.
    bool rowShown(wxSizer* row, PanelConstraint& dialog) const { return dialog.GetSizer()->IsShown(row); }

    // Holds the problem the dialog validates against; the dialog only reads it.
    HeapProblem owned;
};

// Each case opens its own dialog, and OK must report exactly one message: the first failing check
// in the dialog's order.
TEST_F(ConstraintDialog, ChecksRunInOrderWithTheirMessages)
{
    using Fill = std::function<void(PanelConstraint&)>;
    // Turns a pointer to a text-control member and a text into a Fill step, so each case row stays
    // plain data.
    const auto field = [](wxTextCtrl* PanelConstraint::*member, const char* text) {
        return [member, text](PanelConstraint& dialog) { type((dialog.*member), text); };
    };
    // The cases are checked one by one. A fresh dialog fails first at the minimum check, so its ID
    // and weight, as they open, pass checks 1 and 2. In case 6 both min > max and min > desired
    // are true, and the min > max message shows that check 6 comes before check 7. Case 13 picks a
    // pair type while fillValid chose no second object.
    const struct
    {
        const char* name;
        bool fresh; ///< a fresh dialog as it opens, not the valid filling
        std::vector<Fill> changes;
        const char* message; ///< none: OK passes
    } cases[] = {
        {"fresh dialog", true, {}, "Please specify a valid real number for the minimum value"},
        {"1 id of another constraint",
         false,
         {field(&PanelConstraint::m_textCtrlId, "Taken")},
         "Please specify an unique constraint ID"},
        {"2 negative weight",
         false,
         {field(&PanelConstraint::m_textCtrlWeight, "-1")},
         "Please specify a positive real number for the constraint weight"},
        {"2 weight no number",
         false,
         {field(&PanelConstraint::m_textCtrlWeight, "x")},
         "Please specify a positive real number for the constraint weight"},
        {"3 minimum",
         false,
         {field(&PanelConstraint::m_textCtrlMin, "")},
         "Please specify a valid real number for the minimum value"},
        {"4 maximum",
         false,
         {field(&PanelConstraint::m_textCtrlMax, "1,5")},
         "Please specify a valid real number for the maximum value"},
        {"5 desired",
         false,
         {field(&PanelConstraint::m_textCtrlDesired, "half")},
         "Please specify a valid real number for the desired value"},
        {"6 minimum above maximum first",
         false,
         {field(&PanelConstraint::m_textCtrlMin, "5"), field(&PanelConstraint::m_textCtrlDesired, "0"),
          field(&PanelConstraint::m_textCtrlMax, "1")},
         "The minimum value is greater than the maximum value. Please specify a valid range of values"},
        {"7 minimum above desired",
         false,
         {field(&PanelConstraint::m_textCtrlDesired, "-0.5")},
         "The minimum value is greater than the desired value. Please insert a desired value that falls into "
         "the [min, max] range"},
        {"8 desired above maximum",
         false,
         {field(&PanelConstraint::m_textCtrlDesired, "2")},
         "The desired value is greater than the maximum value. Please insert a desired value that falls into "
         "the [min, max] range"},
        {"9 start",
         false,
         {field(&PanelConstraint::m_textCtrlStartTime, "-1")},
         "Please specify a positive real number for the start time of the constraint"},
        {"10 end",
         false,
         {field(&PanelConstraint::m_textCtrlEndTime, "x")},
         "Please specify a positive real number for the end time of the constraint"},
        {"11 end before start",
         false,
         {field(&PanelConstraint::m_textCtrlStartTime, "2"), field(&PanelConstraint::m_textCtrlEndTime, "1")},
         "The start time of the constraint is is greater than the end time. Please specify a valid time "
         "interval"},
        {"12 no first object",
         false,
         {[](PanelConstraint& dialog) { dialog.m_choiceObject1->SetSelection(wxNOT_FOUND); }},
         "Please select a valid target for the constraint"},
        {"13 a pair without its second object",
         false,
         {[](PanelConstraint& dialog) { choose(dialog.m_choiceType, "ScreenSeparation"); }},
         "Please select a valid target for the constraint"},
        {"equal values, zero weight and times pass",
         false,
         {field(&PanelConstraint::m_textCtrlMin, "1"), field(&PanelConstraint::m_textCtrlDesired, "1"),
          field(&PanelConstraint::m_textCtrlMax, "1"), field(&PanelConstraint::m_textCtrlWeight, "0")},
         nullptr},
        {"an empty id no constraint has passes", false, {field(&PanelConstraint::m_textCtrlId, "")}, nullptr},
    };
    // A new dialog per case keeps typing from one case out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open();
        if (!c.fresh)
            fillValid(*dialog);
        for (const Fill& change : c.changes)
            change(*dialog);
        if (c.message) {
            // Scripts one OK answer to a message titled "Warning" and records every message shown.
            ScriptedDialogs dialogs{DialogAnswer::ok().titled("Warning")};
            dialog->onOK();
            // Exactly one message means onOK stopped at the first failing check and did not go on
            // to later ones.
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text, c.message);
            // A failed check leaves the dialog open with no constraint built, so the user can
            // correct the field.
            EXPECT_TRUE(dialog->IsShown()) << "the dialog stays open";
            EXPECT_EQ(dialog->getResult(), nullptr);
        } else {
            // Nothing is scripted here, because a passing OK is expected to show no message at
            // all.
            ScriptedDialogs none;
            dialog->onOK();
            EXPECT_EQ(dialog->GetReturnCode(), wxOK);
            ASSERT_NE(dialog->getResult(), nullptr);
            // The built constraint carries the typed ID as it stands, so the empty-ID case expects
            // an empty ID.
            EXPECT_EQ(dialog->getResult()->getConstraintID(), qem::fromWx(dialog->m_textCtrlId->GetValue()));
        }
    }
    // Only "Taken" remains after every case: validating and building a constraint never adds it to
    // the problem.
    EXPECT_EQ(owned.problem.constraints.size(), 1u) << "the dialog never changes the problem";
}

// RelativeSpatialLocation needs a descriptor and a second object, so both rows appear and the
// Orientation-only horizontal row stays hidden.
TEST_F(ConstraintDialog, BuildsEachKindWithItsTargets)
{
    auto dialog = open();
    fillValid(*dialog);
    choose(dialog->m_choiceType, "RelativeSpatialLocation");
    EXPECT_TRUE(rowShown(dialog->m_sizerDescriptor, *dialog));
    EXPECT_TRUE(rowShown(dialog->m_sizerObject2, *dialog));
    EXPECT_FALSE(rowShown(dialog->m_sizerHorizontal, *dialog));
    choose(dialog->m_choiceObject2, "Chair");
    choose(dialog->m_choiceDescriptor, "ABOVE");
    {
        ScriptedDialogs none;
        dialog->onOK();
    }
    // takeResult moves ownership out of the dialog; built keeps the constraint alive while it is
    // inspected.
    const scopelet::ConstraintPtr built = dialog->takeResult();
    auto* relative = dynamic_cast<RelativeSpatialLocationConstraint*>(built.get());
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->descriptor, RSD_ABOVE);
    ASSERT_EQ(relative->targets.size(), 2u);
    EXPECT_EQ(relative->targets[0]->entity, entity("chair"));
    // "chair" and "Chair" are different entities, and each choice maps to its own.
    EXPECT_EQ(relative->targets[1]->entity, entity("Chair")) << "names are told apart by letter case";
    // 0.5 comes from fillValid's desired value, which the type change kept.
    EXPECT_FLOAT_EQ(relative->desiredValue, 0.5f);
}

// Orientation values are typed in degrees and stored in radians: 90 becomes π/2, 180 becomes π and
// 270 becomes 1.5π. Reopening the dialog turns them back into degrees with two decimals.
TEST_F(ConstraintDialog, OrientationIsEditedInDegrees)
{
    auto dialog = open();
    fillValid(*dialog);
    choose(dialog->m_choiceType, "Orientation");
    EXPECT_TRUE(rowShown(dialog->m_sizerHorizontal, *dialog));
    type(dialog->m_textCtrlMin, "90");
    type(dialog->m_textCtrlDesired, "180");
    type(dialog->m_textCtrlMax, "270");
    dialog->m_checkHorizontal->SetValue(false);
    {
        ScriptedDialogs none;
        dialog->onOK();
    }
    // The raw pointer is read before takeResult hands ownership to the problem through
    // addConstraint. It stays valid because the problem then owns the constraint.
    ZOVConstraint* built = dialog->getResult();
    ASSERT_NE(built, nullptr);
    ASSERT_TRUE(scopelet::addConstraint(owned.problem, dialog->takeResult()));
    EXPECT_FLOAT_EQ(built->minValue, Ogre::Math::HALF_PI);
    EXPECT_FLOAT_EQ(built->desiredValue, Ogre::Math::PI);
    EXPECT_FLOAT_EQ(built->maxValue, 1.5f * Ogre::Math::PI);
    EXPECT_FALSE(dynamic_cast<OrientationConstraint&>(*built).horizontal);

    // Reopening the dialog on the stored constraint fills every field from it and highlights its
    // target at once.
    auto again = open(built);
    EXPECT_EQ(again->m_textCtrlMin->GetValue(), "90.00");
    EXPECT_EQ(again->m_textCtrlDesired->GetValue(), "180.00");
    EXPECT_EQ(again->m_textCtrlMax->GetValue(), "270.00");
    EXPECT_EQ(again->m_choiceType->GetStringSelection(), "Orientation");
    EXPECT_FALSE(again->m_checkHorizontal->GetValue());
    EXPECT_TRUE(rowShown(again->m_sizerHorizontal, *again));
    EXPECT_FALSE(rowShown(again->m_sizerObject2, *again));
    EXPECT_EQ(again->m_choiceObject1->GetStringSelection(), "chair") << "the exact name, not \"Chair\"";
    EXPECT_THAT(qem::highlightedTargets(), ElementsAre("chair"));
    {
        ScriptedDialogs none;
        again->onOK();
    }
    // Editing a constraint keeps its own ID, and the unique-ID check must not count that
    // constraint against itself.
    EXPECT_EQ(again->GetReturnCode(), wxOK) << "its own id passes";
}

// Until a type is chosen the number panel is disabled and the first-object row is hidden.
// InViewVolume then fixes min to 0 and max to 1 and locks both fields, so a desired value of 2
// fails the desired-above-maximum check.
TEST_F(ConstraintDialog, InViewVolumeHasTheFixedRange)
{
    auto dialog = open();
    EXPECT_FALSE(dialog->m_panelNumbers->IsEnabled()) << "no type chosen yet";
    EXPECT_FALSE(rowShown(dialog->m_sizerObject1, *dialog));
    fillValid(*dialog);
    choose(dialog->m_choiceType, "InViewVolume");
    EXPECT_TRUE(dialog->m_panelNumbers->IsEnabled());
    EXPECT_EQ(dialog->m_textCtrlMin->GetValue(), "0.00");
    EXPECT_EQ(dialog->m_textCtrlMax->GetValue(), "1.00");
    EXPECT_FALSE(dialog->m_textCtrlMin->IsEnabled());
    EXPECT_FALSE(dialog->m_textCtrlMax->IsEnabled());
    type(dialog->m_textCtrlDesired, "2");
    ScriptedDialogs dialogs{DialogAnswer::ok().titled("Warning")};
    dialog->onOK();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "The desired value is greater than the maximum value. Please insert a "
                                       "desired value that falls into the [min, max] range");
}

// The type list has a fixed order. Both object lists hold the same three names, with "Chair"
// before "chair".
TEST_F(ConstraintDialog, ChoicesAndTheirHighlights)
{
    auto dialog = open();
    EXPECT_THAT(qem::test::choiceEntries(dialog->m_choiceType),
                ElementsAre("InViewVolume", "Orientation", "DistanceToCamera", "Size", "Occlusion", "Width",
                            "Height", "ScreenSeparation", "RelativeSpatialLocation", "Framing"));
    EXPECT_THAT(qem::test::choiceEntries(dialog->m_choiceObject1), ElementsAre("Chair", "chair", "table"));
    EXPECT_THAT(qem::test::choiceEntries(dialog->m_choiceObject2), ElementsAre("Chair", "chair", "table"));

    choose(dialog->m_choiceType, "ScreenSeparation");
    choose(dialog->m_choiceObject1, "chair");
    choose(dialog->m_choiceObject1, "table");
    // Picking "table" replaces "chair"'s highlight for the first object, and the second object's
    // choice adds its own highlight beside it.
    EXPECT_THAT(qem::highlightedTargets(), ElementsAre("table")) << "only the newest choice";
    choose(dialog->m_choiceObject2, "Chair");
    EXPECT_THAT(qem::highlightedTargets(), ElementsAre("table", "Chair"));
    qem::test::screenshot("dialog", dialog.get());

    // Cancel returns wxCANCEL, clears both highlights and builds nothing.
    dialog->onCancel();
    EXPECT_EQ(dialog->GetReturnCode(), wxCANCEL);
    EXPECT_TRUE(qem::highlightedTargets().empty()) << "Cancel removes both";
    EXPECT_EQ(dialog->getResult(), nullptr);
}

// The scripted answer closes the dialog by its close box while ShowModal runs, and ShowModal must
// then return wxCANCEL with no result.
TEST_F(ConstraintDialog, CloseBoxCancelsAModalRun)
{
    ScriptedDialogs dialogs{DialogAnswer::run([](wxDialog& shown) { shown.Close(); })};
    PanelConstraint dialog(host, &owned.problem, nullptr, candidates());
    EXPECT_EQ(dialog.ShowModal(), wxCANCEL);
    EXPECT_EQ(dialog.getResult(), nullptr);
}

} // namespace
