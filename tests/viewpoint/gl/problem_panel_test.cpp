// The problem panel on a scene of "chair", "Chair" and "table" below a turned and scaled parent: its
// constraint lines, its bound fields, what it tells its listener, Add, Remove and Edit through the constraint
// dialog, what it frees, and the highlight markers of selected targets.

#include "ProblemFields.h"
#include "ExpertScene.h"
#include "ScriptedDialogs.h"
#include "ViewpointScene.h"

#include "PanelConstraint.h"
#include "PanelProblem.h"
#include "TargetHighlight.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>

#include <memory>

namespace {

using qem::test::choose;
using qem::test::click;
using qem::test::CountingListener;
using qem::test::DialogAnswer;
using qem::test::ExpertSceneTest;
using qem::test::HeapProblem;
using qem::test::leave;
using qem::test::ScriptedDialogs;
using qem::test::type;
using ::testing::ElementsAre;

/// A size constraint that counts the ones alive, to show who frees what.
class CountingConstraint : public SizeConstraint
{
public:
    // Passes the same numbers as addSize, a desired 0.5 between 0 and 1, so a counted constraint
    // lists like any other Size line.
    CountingConstraint(const std::string& id, ZOVTarget* target)
        : SizeConstraint(id, target, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f)
    {
        // Each construction adds one and each destruction takes one away, so alive is how many
        // counted constraints still exist.
        ++alive;
    }
    ~CountingConstraint() override { --alive; }

    // Shared by every instance, so the test resets it before making its own and reads it after
    // each Cancel, Edit and Remove.
    static int alive;
};

int CountingConstraint::alive = 0;

/// The constraint dialog answered by filling it in and pressing OK: a new Size constraint with that id on
/// the first object "chair", unless `fill` changes it further.
DialogAnswer fillConstraint(const std::string& id, std::function<void(PanelConstraint&)> fill = {})
{
    // The lambda keeps id and fill by value because it runs later, when the panel shows the
    // dialog, after fillConstraint has returned.
    return DialogAnswer::run([id, fill](wxDialog& shown) {
        // A reference dynamic_cast throws if some other dialog is shown, which fails the test
        // instead of typing into the wrong fields.
        auto& dialog = dynamic_cast<PanelConstraint&>(shown);
        // The type is chosen before any value is typed. fill runs after every default, so it can
        // override any of them, as FramingChangesNothing does with the type.
        choose(dialog.m_choiceType, "Size");
        type(dialog.m_textCtrlId, id);
        type(dialog.m_textCtrlMin, "0");
        type(dialog.m_textCtrlDesired, "0.5");
        type(dialog.m_textCtrlMax, "1");
        choose(dialog.m_choiceObject1, "chair");
        if (fill)
            fill(dialog);
        // Accepting the dialog as its OK button would is what makes the panel read the constraint
        // back.
        dialog.onOK();
    });
}

class ProblemPanel : public ExpertSceneTest
{
protected:
    PanelProblem* open()
    {
        // sceneBox is the box the panel copies into the look-at box when its scene-bounds button
        // is pressed.
        auto* panel = new PanelProblem(host, &owned.problem, &listener, candidates(), sceneBox);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND, 0);
        host->SetSizer(sizer);
        host->Layout();
        host->Show();
        // Handles the pending layout and show events before a test inspects fields. Building the
        // panel has already told the listener once.
        qem::test::pumpEvents(50);
        return panel;
    }

    /// Adds a constraint to the problem as a document would give it.
    ZOVConstraint* addSize(const std::string& id, const std::string& target)
    {
        // Each call makes its own ZOVTarget, so two constraints on "table" made here never share a
        // target, unlike the shared one in the Remove test.
        auto* made =
            new SizeConstraint(id, new ZOVTarget(entity(target)), 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
        owned.problem.addConstraint(made);
        return made;
    }

    // Looks up the markers by name in the fixed order table, chair, Chair, so ElementsAre follows
    // this list and not the order of selection.
    std::vector<std::string> markerNodes() const
    {
        std::vector<std::string> found;
        for (const char* name : {"table", "chair", "Chair"})
            if (sceneManager()->hasSceneNode(qem::highlightName(name)))
                found.push_back(name);
        return found;
    }

    // The problem the panel edits. Each test fills it before open().
    HeapProblem owned;
    CountingListener listener;
    // Its minimum Z of -20 is what the look-at Min Z field must show after the scene-bounds button
    // copies this box.
    Ogre::AxisAlignedBox sceneBox{Ogre::Vector3(-10, -1, -20), Ogre::Vector3(30, 5, 20)};
};

TEST_F(ProblemPanel, ConstraintLines)
{
    ZOVTarget chair(entity("chair"));
    ZOVTarget table(entity("table"));
    // The true flag gives an "HOrientation" line and false gives "VOrientation". The radians are
    // shown in degrees, listed as min, desired, max: PI/2, PI and 3PI/2 become 90.00, 180.00,
    // 270.00.
    OrientationConstraint horizontal("Orientation 0", &chair, Ogre::Radian(Ogre::Math::PI),
                                     Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Radian(1.5f * Ogre::Math::PI),
                                     true, 0.2f, 0.0f, 0.0f);
    // 0.5 rad × 180/π = 28.648, shown as 28.65, and 1 rad is shown as 57.30.
    OrientationConstraint vertical("Up", &table, Ogre::Radian(0.5f), Ogre::Radian(0), Ogre::Radian(1), false,
                                   1, 0, 0);
    ScreenSeparationConstraint pair("Apart", &chair, &table, 0.3f, 0.1f, 0.5f, 2.0f, 1.0f, 4.5f);
    // A null target lists as "[ ]", with a blank between the brackets.
    DistanceToCameraConstraint missing("Far", nullptr, 3, 1, 5, 1, 0, 0);
    const struct
    {
        const char* name;
        ZOVConstraint* constraint;
        std::string expected;
    } cases[] = {
        {"horizontal orientation in degrees", &horizontal,
         "HOrientation (Orientation 0, [chair], 90.00, 180.00, 270.00, 0.20, 0.00, 0.00)"},
        {"vertical orientation", &vertical,
         "VOrientation (Up, [table], 0.00, 28.65, 57.30, 1.00, 0.00, 0.00)"},
        {"a pair", &pair, "ScreenSeparation (Apart, [chair, table], 0.10, 0.30, 0.50, 2.00, 1.00, 4.50)"},
        {"a missing target", &missing, "DistanceToCamera (Far, [ ], 1.00, 3.00, 5.00, 1.00, 0.00, 0.00)"},
        {"no constraint", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::formatConstraintLine(c.constraint), c.expected);
    }
}

TEST_F(ProblemPanel, BoundFieldsStoreNumbersAndRestoreText)
{
    // Fixes a known minimum X, so the field is expected to show "0.00".
    owned.problem.positionBox->setMinimum(Ogre::Vector3::ZERO);
    PanelProblem* panel = open();
    EXPECT_EQ(panel->m_textCtrlPositionMinX->GetValue(), "0.00");
    // Bound fields show radians with two decimals, unlike constraint lines, which turn angles into
    // degrees.
    EXPECT_EQ(panel->m_textCtrlFovMax->GetValue(), "0.79") << "radians, as stored";
    // The count after opening, so the last check proves that no later step told the listener.
    const int told = listener.calls;

    // Text that is no number is refused, and the field is rewritten from the stored value.
    type(panel->m_textCtrlPositionMinX, "abc");
    leave(panel->m_textCtrlPositionMinX);
    EXPECT_EQ(panel->m_textCtrlPositionMinX->GetValue(), "0.00");
    EXPECT_EQ(owned.problem.positionBox->getMinimum().x, 0.0f);

    // Scientific notation is taken: 1e3 is stored as 1000, and the text is left as typed.
    type(panel->m_textCtrlPositionMinX, "1e3");
    leave(panel->m_textCtrlPositionMinX);
    EXPECT_EQ(owned.problem.positionBox->getMinimum().x, 1000.0f);
    EXPECT_EQ(panel->m_textCtrlPositionMinX->GetValue(), "1e3") << "the text stays as typed";

    // 1e39 is above the largest float (about 3.4e38), so it is refused like text that is no
    // number.
    type(panel->m_textCtrlLookAtMaxZ, "1e39");
    leave(panel->m_textCtrlLookAtMaxZ);
    EXPECT_EQ(panel->m_textCtrlLookAtMaxZ->GetValue(), "1.00") << "no number the problem can hold";
    EXPECT_EQ(owned.problem.lookAtBox->getMaximum().z, 1.0f);

    type(panel->m_textCtrlRollMin, "-0.25");
    leave(panel->m_textCtrlRollMin);
    EXPECT_FLOAT_EQ(owned.problem.minRoll, -0.25f) << "no range check";

    // Copies sceneBox into the look-at box and refreshes its fields: Min Z becomes -20.00.
    click(panel->m_buttonLookAtSceneBounds);
    EXPECT_EQ(*owned.problem.lookAtBox, sceneBox);
    EXPECT_EQ(panel->m_textCtrlLookAtMinZ->GetValue(), "-20.00");
    EXPECT_EQ(listener.calls, told) << "leaving a field or taking the scene's bounds tells nobody";
}

// Going through the fields without changing them changes nothing: each keeps the stored value with the digits
// beyond the two it shows, and so does a field given again the text it shows. A number the author types is
// stored as typed.
TEST_F(ProblemPanel, FieldsLeftAsShownKeepTheStoredDigits)
{
    // Values with more digits than a field shows: -3.07302 shows as "-3.07" and must not come back
    // as -3.07.
    owned.problem.positionBox->setExtents(Ogre::Vector3(-3.07302f, 0.0f, -1.23456f),
                                          Ogre::Vector3(3.4483f, 2.71828f, 9.87654f));
    owned.problem.minFOVy = 0.785398f;
    const Ogre::AxisAlignedBox position = *owned.problem.positionBox;
    const Ogre::AxisAlignedBox lookAt = *owned.problem.lookAtBox;
    PanelProblem* panel = open();
    // Leaves every number field without typing. Each must keep the stored float rather than
    // re-parse its two-decimal text.
    for (wxTextCtrl* field : qem::test::problemNumberFields(*panel))
        leave(field);
    EXPECT_EQ(*owned.problem.positionBox, position);
    EXPECT_EQ(*owned.problem.lookAtBox, lookAt);
    EXPECT_EQ(owned.problem.minFOVy, 0.785398f);

    // "3.45" is exactly what 3.4483 shows as, so the stored 3.4483 stays.
    type(panel->m_textCtrlPositionMaxX, "3.45");
    leave(panel->m_textCtrlPositionMaxX);
    EXPECT_EQ(owned.problem.positionBox->getMaximum().x, 3.4483f) << "the text it showed stands for it";
    // Different text is stored as typed, and only that component of the box changes.
    type(panel->m_textCtrlPositionMaxX, "3.5");
    leave(panel->m_textCtrlPositionMaxX);
    EXPECT_EQ(owned.problem.positionBox->getMaximum().x, 3.5f);
    EXPECT_EQ(owned.problem.positionBox->getMinimum().x, -3.07302f) << "the other corner keeps its digits";
    type(panel->m_textCtrlFovMin, "0.8");
    leave(panel->m_textCtrlFovMin);
    EXPECT_EQ(owned.problem.minFOVy, 0.8f);
}

TEST_F(ProblemPanel, ListChangesAreToldOnceEach)
{
    // Added B before A, yet the list is ordered by id: A comes first.
    addSize("B", "table");
    addSize("A", "chair");
    PanelProblem* panel = open();
    EXPECT_EQ(listener.calls, 1) << "once during construction";
    EXPECT_EQ(listener.last, &owned.problem);
    EXPECT_THAT(qem::test::entries(panel->m_listBoxConstraints),
                ElementsAre("Size (A, [chair], 0.00, 0.50, 1.00, 1.00, 0.00, 0.00)",
                            "Size (B, [table], 0.00, 0.50, 1.00, 1.00, 0.00, 0.00)"));

    // Index 1 is "B" because of that order. Selecting a line tells the listener, unlike editing a
    // field.
    qem::test::select(panel->m_listBoxConstraints, 1);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(panel->getSelectedConstraint(), owned.problem.constraints.at("B"));
    {
        // The ScriptedDialogs lives only in this block, so its scripted answer covers only the Add
        // click inside it.
        ScriptedDialogs dialogs{fillConstraint("C")};
        click(panel->m_buttonAdd);
    }
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(panel->m_listBoxConstraints->GetCount(), 3u);
    EXPECT_EQ(panel->m_listBoxConstraints->GetSelection(), 2) << "the new line, last, is selected";
    EXPECT_TRUE(panel->m_buttonRemove->IsEnabled());
    EXPECT_TRUE(panel->m_buttonEdit->IsEnabled());
    ASSERT_EQ(owned.problem.constraints.count("C"), 1u);

    {
        // Edits the newly selected C and renames it to C2. Each of Add, Edit and Remove tells the
        // listener once.
        ScriptedDialogs dialogs{fillConstraint("C2")};
        click(panel->m_buttonEdit);
    }
    EXPECT_EQ(listener.calls, 4);

    // Removes the selection, which is still the edited line. Afterwards nothing is selected, so
    // Remove and Edit are disabled.
    click(panel->m_buttonRemove);
    EXPECT_EQ(listener.calls, 5);
    EXPECT_EQ(panel->m_listBoxConstraints->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(panel->m_buttonRemove->IsEnabled());
    EXPECT_FALSE(panel->m_buttonEdit->IsEnabled());
    EXPECT_EQ(panel->getSelectedConstraint(), nullptr);
    EXPECT_EQ(owned.problem.constraints.count("C2"), 0u);
    EXPECT_EQ(panel->m_listBoxConstraints->GetCount(), 2u);
}

TEST_F(ProblemPanel, EditToANewIdReplacesTheLineInPlace)
{
    // Renaming the middle line B to Z would sort it last, yet it keeps index 1 and its client data
    // points at the new constraint.
    addSize("A", "table");
    addSize("B", "table");
    addSize("C", "table");
    PanelProblem* panel = open();
    qem::test::select(panel->m_listBoxConstraints, 1);
    {
        ScriptedDialogs dialogs{fillConstraint("Z")};
        click(panel->m_buttonEdit);
    }
    EXPECT_THAT(qem::test::entries(panel->m_listBoxConstraints),
                ElementsAre("Size (A, [table], 0.00, 0.50, 1.00, 1.00, 0.00, 0.00)",
                            "Size (Z, [chair], 0.00, 0.50, 1.00, 1.00, 0.00, 0.00)",
                            "Size (C, [table], 0.00, 0.50, 1.00, 1.00, 0.00, 0.00)"));
    EXPECT_EQ(owned.problem.constraints.count("B"), 0u);
    ASSERT_EQ(owned.problem.constraints.count("Z"), 1u);
    EXPECT_EQ(panel->getSelectedConstraint(), owned.problem.constraints.at("Z"));
    EXPECT_EQ(panel->m_listBoxConstraints->GetClientData(1), owned.problem.constraints.at("Z"));
}

TEST_F(ProblemPanel, FramingChangesNothing)
{
    addSize("A", "table");
    PanelProblem* panel = open();
    const int told = listener.calls;
    {
        ScriptedDialogs dialogs{
            fillConstraint("Frame", [](PanelConstraint& dialog) { choose(dialog.m_choiceType, "Framing"); })};
        click(panel->m_buttonAdd);
    }
    EXPECT_EQ(owned.problem.constraints.size(), 1u);
    EXPECT_EQ(panel->m_listBoxConstraints->GetCount(), 1u);
    EXPECT_EQ(listener.calls, told);
}

TEST_F(ProblemPanel, RemoveAndEditFreeWhatTheyTakeOutAndCancelFreesNothing)
{
    // Reset so the counts below reflect only the three constraints made here.
    CountingConstraint::alive = 0;
    auto* shared = new ZOVTarget(entity("table"));
    // Kept and Removed share one target. Edited has its own.
    owned.problem.addConstraint(new CountingConstraint("Kept", shared));
    owned.problem.addConstraint(new CountingConstraint("Removed", shared));
    auto* edited = new CountingConstraint("Edited", new ZOVTarget(entity("chair")));
    owned.problem.addConstraint(edited);
    PanelProblem* panel = open();
    // Opening the panel neither copies nor frees any of the three.
    ASSERT_EQ(CountingConstraint::alive, 3);

    // Cancel: the constraint stays as it was, and nothing is freed.
    qem::test::select(panel->m_listBoxConstraints, 0);
    ASSERT_EQ(panel->getSelectedConstraint(), edited);
    {
        // Types a new id and value, then cancels. The unchanged desired 0.5 shows that the dialog
        // writes nothing into the constraint before OK.
        ScriptedDialogs dialogs{DialogAnswer::run([](wxDialog& shown) {
            auto& dialog = dynamic_cast<PanelConstraint&>(shown);
            type(dialog.m_textCtrlId, "Changed");
            type(dialog.m_textCtrlDesired, "0.7");
            dialog.onCancel();
        })};
        click(panel->m_buttonEdit);
    }
    EXPECT_EQ(CountingConstraint::alive, 3);
    ASSERT_EQ(owned.problem.constraints.at("Edited"), edited);
    EXPECT_EQ(edited->desiredValue, 0.5f);
    EXPECT_EQ(edited->targets.front()->entity, entity("chair"));

    // Edit: the replaced constraint is freed, its target with it (no one else used it).
    {
        // The dialog opens filled from the selected constraint: its id and its object.
        ScriptedDialogs dialogs{DialogAnswer::run([](wxDialog& shown) {
            auto& dialog = dynamic_cast<PanelConstraint&>(shown);
            EXPECT_EQ(dialog.m_textCtrlId->GetValue(), "Edited");
            EXPECT_EQ(dialog.m_choiceObject1->GetStringSelection(), "chair");
            type(dialog.m_textCtrlDesired, "0.7");
            dialog.onOK();
        })};
        click(panel->m_buttonEdit);
    }
    // The dialog's replacement is not a CountingConstraint, so the count falls by one only because
    // the old Edited was deleted.
    EXPECT_EQ(CountingConstraint::alive, 2);
    ASSERT_EQ(owned.problem.constraints.count("Edited"), 1u);
    EXPECT_FLOAT_EQ(owned.problem.constraints.at("Edited")->desiredValue, 0.7f);

    // Remove: the constraint goes; the target it shared stays with the one still using it.
    qem::test::select(panel->m_listBoxConstraints, 2);
    ASSERT_EQ(panel->getSelectedConstraint()->id, "Removed");
    click(panel->m_buttonRemove);
    EXPECT_EQ(CountingConstraint::alive, 1);
    ASSERT_EQ(owned.problem.constraints.count("Kept"), 1u);
    EXPECT_EQ(owned.problem.constraints.at("Kept")->targets.front(), shared);
    EXPECT_EQ(shared->entity, entity("table")) << "the shared target lives on";
    // The problem's target table, keyed by entity name, still holds the shared target.
    EXPECT_EQ(owned.problem.targets.at("table").target, shared);
}

TEST_F(ProblemPanel, SelectionHighlightsTargets)
{
    // Two distinct ZOVTarget objects on the one entity "chair".
    ZOVTarget* chair = new ZOVTarget(entity("chair"));
    owned.problem.addConstraint(
        new ScreenSeparationConstraint("Pair", chair, new ZOVTarget(entity("chair")), 0.3f, 0, 1, 1, 0, 0));
    addSize("Table", "table");
    PanelProblem* panel = open();

    // Index 0 is "Pair", which sorts before "Table". Highlighting also turns on the bounding box
    // of the entity's parent node.
    qem::test::select(panel->m_listBoxConstraints, 0);
    EXPECT_THAT(markerNodes(), ElementsAre("chair")) << "one marker for a pair on one entity";
    EXPECT_THAT(qem::highlightedTargets(), ElementsAre("chair"));
    EXPECT_TRUE(entity("chair")->getParentSceneNode()->getShowBoundingBox());

    // Selecting another line removes the previous marker and bounding box before marking the new
    // target.
    qem::test::select(panel->m_listBoxConstraints, 1);
    EXPECT_THAT(markerNodes(), ElementsAre("table"));
    EXPECT_FALSE(entity("chair")->getParentSceneNode()->getShowBoundingBox());

    // Removes every marker node, its marker entity and the bounding boxes, not just the list of
    // names.
    qem::clearTargetHighlights();
    EXPECT_TRUE(markerNodes().empty());
    EXPECT_TRUE(qem::highlightedTargets().empty());
    EXPECT_FALSE(sceneManager()->hasEntity(qem::highlightName("table")));
    EXPECT_FALSE(entity("table")->getParentSceneNode()->getShowBoundingBox());
}

TEST_F(ProblemPanel, MarkerStandsAtTheWorldBoxCentreAtItsWorldSize)
{
    Ogre::Entity* table = entity("table");
    // The box is taken in world space, with the parent's transform applied.
    const Ogre::AxisAlignedBox box = table->getWorldBoundingBox(true);
    ASSERT_TRUE(box.getCenter().positionEquals(Ogre::Vector3(18, 2, -1), 1e-3f))
        << "the parent's turn and scale move the table";
    qem::highlightTarget(table, true);
    // Highlighting twice must not add a second marker or a second list entry.
    qem::highlightTarget(table, true);
    ASSERT_TRUE(sceneManager()->hasSceneNode(qem::highlightName("table")));
    Ogre::SceneNode* marker = sceneManager()->getSceneNode(qem::highlightName("table"));
    // The marker hangs under the entity's parent node but must still land at the world centre and
    // world size, undoing that parent's turn and scale.
    EXPECT_EQ(marker->getParentSceneNode(), table->getParentSceneNode());
    EXPECT_TRUE(marker->_getDerivedPosition().positionEquals(box.getCenter(), 1e-3f))
        << marker->_getDerivedPosition();
    // One twentieth of the world box's diagonal: a 4 × 2 × 4 box, diagonal 6, would give a uniform
    // scale of 0.3.
    const float size = 0.05f * box.getSize().length();
    EXPECT_TRUE(marker->_getDerivedScale().positionEquals(Ogre::Vector3(size), 1e-4f))
        << marker->_getDerivedScale() << " for " << size;
    EXPECT_THAT(qem::highlightedTargets(), ElementsAre("table")) << "listed once";

    // A marker node destroyed meanwhile is tolerated when the highlight goes.
    Ogre::SceneManager* scene = sceneManager();
    // Destroys the marker entity and node behind the highlighter's back. Unhighlighting must still
    // empty the list and turn off the bounding box.
    scene->destroyEntity(qem::highlightName("table"));
    scene->destroySceneNode(marker);
    qem::highlightTarget(table, false);
    EXPECT_TRUE(qem::highlightedTargets().empty());
    EXPECT_FALSE(table->getParentSceneNode()->getShowBoundingBox());
}

} // namespace
