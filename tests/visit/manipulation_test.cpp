// Item manipulation on the fixture exhibition through the editor view's entry points: presses, drags and
// releases at points of the view, rest sides, and the undo and redo stacks as the editor hears of them.

#include "VisitScene.h"

#include "Manipulation.h"
#include "VectorExpect.h"

#include "Cameras.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using qem::runtime;
using qem::test::expectVectorNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum Mode
{
    Select = 0,
    Translate = 1,
    Scale = 2,
    Rotate = 3,
};

int collisionObjects()
{
    return MgrIntersectionTest::GetCollisionWorld()->getNumCollisionObjects();
}

class ManipulationTest : public qem::test::VisitSceneTest
{
protected:
    void SetUp() override
    {
        VisitSceneTest::SetUp();
        loadFixture();
        // In room A, looking at the vase from 3 m.
        look({1.5f, 1.7f, 3.5f}, vase().getPosition());
    }

    Item& vase() { return item("Vase"); }

    void look(const Ogre::Vector3& eye, const Ogre::Vector3& target)
    {
        jumpToPose(eye, Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(target - eye));
    }
    /// Where the view shows a point.
    Ogre::Vector2 at(const Ogre::Vector3& point) const
    {
        return projectToViewport(point, runtime().view.firstPersonCamera);
    }
    Ogre::Vector3 position(Item& item) const { return item.getNode()->getPosition(); }

    /// The editor picks `item` (its hover selects it) and takes it with the left button at its centre.
    bool take(Item& item, int mode)
    {
        runtime().editing.manipulationMode = mode;
        selectItem(&item);
        const Ogre::Vector2 point = at(item.getPosition());
        return leftPress(point.x, point.y);
    }
    void release() { leftRelease(0.5, 0.5); }

    /// Moves the taken item by `offset` (as a drag would) and lets it go.
    void moveAndRelease(const Ogre::Vector3& offset)
    {
        Ogre::SceneNode* node = runtime().editing.manipulatedItem->getNode();
        node->translate(offset);
        release();
    }

    /// Only the editor's undo and redo reports, in order.
    std::vector<std::string> stackReports()
    {
        std::vector<std::string> reports;
        for (const std::string& call : takeEditorCalls())
            if (call.rfind("undoRedoChanged", 0) == 0)
                reports.push_back(call);
        return reports;
    }
};

TEST_F(ManipulationTest, ARecordOnlyForAVisibleChangeAndUndoRedoChains)
{
    const Ogre::Vector3 start = position(vase());
    const Ogre::Vector3 step(0.02f, 0, 0);
    struct Action
    {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> reports;
        Ogre::Vector3 at;
        std::size_t undo, redo;
    };
    // clang-format off
    const Action actions[] = {
        {"a move of 5 mm records nothing",
         [&] {
             take(vase(), Translate);
             moveAndRelease({0.005f, 0, 0});
         },
         {}, start + Ogre::Vector3(0.005f, 0, 0), 0, 0},
        {"a move of 2 cm is recorded",
         [&] {
             take(vase(), Translate);
             moveAndRelease(step - Ogre::Vector3(0.005f, 0, 0));
         },
         {"undoRedoChanged(false, true)"}, start + step, 1, 0},
        {"a second move", [&] {
             take(vase(), Translate);
             moveAndRelease(step);
         },
         {"undoRedoChanged(false, true)"}, start + step * 2, 2, 0},
        {"undo takes the second move back and enables redo", [&] { EXPECT_EQ(undoTransform(), "Vase"); },
         {"undoRedoChanged(false, false)"}, start + step, 1, 1},
        {"undo again", [&] { EXPECT_EQ(undoTransform(), "Vase"); }, {"undoRedoChanged(true, false)"},
         start + Ogre::Vector3(0.005f, 0, 0), 0, 2},
        {"nothing more to undo", [&] { EXPECT_EQ(undoTransform(), ""); }, {},
         start + Ogre::Vector3(0.005f, 0, 0), 0, 2},
        {"redo", [&] { EXPECT_EQ(redoTransform(), "Vase"); }, {"undoRedoChanged(false, false)"},
         start + step, 1, 1},
        {"a new move empties the redo stack", [&] {
             take(vase(), Translate);
             moveAndRelease(step * 5);
         },
         {"undoRedoChanged(false, true)"}, start + step * 6, 2, 0},
    };
    // clang-format on
    takeEditorCalls();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        action.act();
        EXPECT_THAT(stackReports(), testing::ElementsAreArray(action.reports));
        expectVectorNear(position(vase()), action.at, 1e-5f);
        EXPECT_EQ(runtime().editing.undoStack.size(), action.undo);
        EXPECT_EQ(runtime().editing.redoStack.size(), action.redo);
    }

    // The collision objects stand where the item stands after each replay.
    undoTransform();
    const ClosestRayCastHit hit = MgrIntersectionTest::RayCheck(
        Ogre::Ray(position(vase()) + Ogre::Vector3(0, 5, 0), Ogre::Vector3::NEGATIVE_UNIT_Y), 10);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.point.y, position(vase()).y + 0.5f, 1e-4f) << "the vase's top, not the floor";
}

TEST_F(ManipulationTest, ThePressesReportTheSelectionAndTheEndTheHover)
{
    const Ogre::Vector2 point = at(vase().getPosition());
    EXPECT_FALSE(leftPress(point.x, point.y)) << "nothing selected";
    EXPECT_TRUE(leftRelease(point.x, point.y));
    EXPECT_FALSE(leftRelease(point.x, point.y)) << "already released";
    takeEditorCalls();

    EXPECT_TRUE(take(vase(), Select));
    EXPECT_FALSE(rightPress(point.x, point.y)) << "the left button is at work";
    EXPECT_TRUE(dragStep(0.1, 0.9)) << "the step applies: the view does not turn";
    expectVectorNear(position(vase()), {1.5f, 0.5f, 0.5f}, 0.0f);
    release();
    EXPECT_THAT(takeEditorCalls(),
                ElementsAre("itemSelected(Vase)", "warpPointerToItem(camera)", "itemHovered(node)"));
    EXPECT_TRUE(runtime().editing.undoStack.empty());

    // On the Tours page nothing is taken; on the Stops page the selected stop is reported.
    setEditMode(0);
    EXPECT_FALSE(vase().highlighted);
    EXPECT_FALSE(take(vase(), Translate));
    release();
    setEditMode(2);
    runtime().editing.highlightedStop = exhibition->findStop("Hall");
    EXPECT_FALSE(leftPress(point.x, point.y));
    release();
    EXPECT_THAT(takeEditorCalls(), ElementsAre("stopSelected(Hall)"));
}

TEST_F(ManipulationTest, ThePickTakesTheNearestItemWhateverStandsBetween)
{
    // From room A through the wall at the statue in room B: the wall is no item.
    look({5.5f, 1.7f, 3}, item("Statue").getPosition());
    Ogre::Vector2 point = at(item("Statue").getPosition());
    Ogre::SceneNode* picked = pickItemAt(point.x, point.y);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked, item("Statue").getNode());

    // The lamp put between the eye and the statue is nearer.
    item("Lamp").getNode()->setPosition(8, 1.5f, 3);
    sm->getRootSceneNode()->_update(true, false);
    point = at(item("Statue").getPosition());
    EXPECT_EQ(pickItemAt(point.x, point.y), item("Lamp").getNode());
    EXPECT_EQ(pickItemAt(0.5, 0.01), nullptr);

    // The hover goes to the editor: items on the Items page, markers on the Stops page.
    reportHover(point.x, point.y);
    setEditMode(2);
    reportHover(point.x, point.y);
    EXPECT_THAT(takeEditorCalls(), ElementsAre("itemHovered(node)", "stopHovered(null)"));
}

TEST_F(ManipulationTest, DragsWithoutRestSide)
{
    // The right button pushes the item along the line from the eye: a quarter of the view upwards, 5 m.
    const Ogre::Vector3 eye = getAvatarPosition();
    const Ogre::Vector3 start = position(vase());
    runtime().editing.manipulationMode = Translate;
    selectItem(&vase());
    const Ogre::Vector2 point = at(vase().getPosition());
    ASSERT_TRUE(rightPress(point.x, point.y));
    EXPECT_TRUE(dragStep(point.x, point.y - 0.25));
    expectVectorNear(position(vase()), start + (start - eye).normalisedCopy() * 5, 1e-4f);
    // and pulls it back down to where it was.
    EXPECT_TRUE(dragStep(point.x, point.y));
    expectVectorNear(position(vase()), start, 1e-4f);
    // Never within 0.25 m of the eye.
    EXPECT_TRUE(dragStep(point.x, point.y + 0.99 * (start - eye).length() / 20));
    expectVectorNear(position(vase()), start, 1e-4f);
    rightRelease(point.x, point.y);

    // The left button carries it over the sphere around the eye at its distance.
    ASSERT_TRUE(take(vase(), Translate));
    EXPECT_TRUE(dragStep(0.6, 0.5));
    const Ogre::Ray ray = getViewRay(0.6, 0.5);
    expectVectorNear(position(vase()), ray.getPoint((start - ray.getOrigin()).length()), 1e-3f);
    release();
    EXPECT_EQ(runtime().editing.undoStack.size(), 1u);
}

TEST_F(ManipulationTest, TheGridShowsUnderAnItemWithoutSideWhileItIsHeld)
{
    // The media's grid material, which the grid takes only when it first shows.
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const bool madeHere = !materials.resourceExists("QEM/grid", Ogre::RGN_DEFAULT);
    if (madeHere)
        materials.create("QEM/grid", Ogre::RGN_DEFAULT);
    Ogre::Entity* plane = sm->getEntity("planeEntity");
    EXPECT_FALSE(plane->isVisible());

    ASSERT_TRUE(take(vase(), Translate));
    EXPECT_TRUE(plane->isVisible());
    EXPECT_EQ(plane->getSubEntity(0)->getMaterialName(), "QEM/grid");
    expectVectorNear(runtime().editing.gridNode->getPosition(), position(vase()), 1e-4f);
    EXPECT_TRUE(dragStep(0.6, 0.5));
    expectVectorNear(runtime().editing.gridNode->getPosition(), position(vase()), 1e-4f);
    release();
    EXPECT_FALSE(plane->isVisible());

    if (madeHere)
        materials.remove("QEM/grid", Ogre::RGN_DEFAULT);
}

TEST_F(ManipulationTest, TurnsAndScales)
{
    // Without rest side a drag across the view turns the item about the vertical, 10 radians a view width.
    ASSERT_TRUE(take(vase(), Rotate));
    const Ogre::Vector2 point = at(vase().getPosition());
    dragStep(point.x + 0.01, point.y);
    EXPECT_NEAR(vase().getNode()->getOrientation().getYaw().valueRadians(), 0.1f, 1e-4f);
    release();

    // Scaling by the pointer's distance from the item's centre on screen: twice as far, twice as large.
    ASSERT_TRUE(take(vase(), Scale));
    release();
    runtime().editing.manipulationMode = Scale;
    const Ogre::Vector2 centre = at(vase().getPosition());
    ASSERT_TRUE(leftPress(centre.x + 0.05, centre.y));
    dragStep(centre.x + 0.1, centre.y);
    expectVectorNear(vase().getNode()->getScale(), Ogre::Vector3(2), 1e-4f);
    release();

    // A press right on the centre has no distance to scale by: the steps leave the item as it is.
    ASSERT_TRUE(leftPress(centre.x, centre.y));
    EXPECT_TRUE(dragStep(centre.x + 0.1, centre.y));
    expectVectorNear(vase().getNode()->getScale(), Ogre::Vector3(2), 1e-4f);
    release();
}

TEST_F(ManipulationTest, AnItemWithoutSideFallsOntoTheFloorInThreeSeconds)
{
    // The vase floats 2 m up, lying on its side (its own +Y along -X).
    const Ogre::Vector3 floating(1.5f, 2.5f, 0.5f);
    const Ogre::Quaternion onItsSide(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    vase().getNode()->setPosition(floating);
    vase().getNode()->setOrientation(onItsSide);
    vase().updateCollision();
    takeEditorCalls();

    setItemRestSide(&vase(), qem::RestBottom);
    ASSERT_NE(runtime().editing.fallingAnimation, nullptr);
    const Ogre::Vector2 point = at(vase().getPosition());
    EXPECT_FALSE(leftPress(point.x, point.y)) << "presses wait for the fall";
    EXPECT_FALSE(rightPress(point.x, point.y));
    leftRelease(point.x, point.y);
    rightRelease(point.x, point.y);
    const Ogre::Vector3 eye = getAvatarPosition();
    const Ogre::Quaternion view = getViewOrientation();
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr)
        << "the view does not follow the fall";

    // The first half turns it in place, upright; the second drops it.
    const Ogre::Quaternion upright = Ogre::Quaternion::IDENTITY;
    frames(6, 250);
    expectVectorNear(position(vase()), floating, 1e-4f);
    EXPECT_TRUE(vase().getNode()->getOrientation().equals(upright, Ogre::Radian(1e-3f)));
    frames(3, 250);
    EXPECT_LT(position(vase()).y, floating.y);
    EXPECT_GT(position(vase()).y, 0.5f);
    EXPECT_THAT(stackReports(), IsEmpty()) << "nothing recorded while it falls";
    frames(3, 250);

    // At rest: its bottom on the floor, its +Y along the floor's normal, one record, the view where it was.
    EXPECT_EQ(runtime().editing.fallingAnimation, nullptr);
    expectVectorNear(position(vase()), {1.5f, 0.5f, 0.5f}, 1e-4f);
    expectVectorNear(vase().getNode()->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y,
                     1e-4f);
    EXPECT_EQ(vase().restSide, qem::RestBottom);
    expectVectorNear(vase().contactPoint, {1.5f, 0, 0.5f}, 1e-4f);
    expectVectorNear(vase().surfaceNormal, Ogre::Vector3::UNIT_Y, 1e-4f);
    EXPECT_THAT(stackReports(), ElementsAre("undoRedoChanged(false, true)"));
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    expectVectorNear(getAvatarPosition(), eye, 1e-5f);
    EXPECT_TRUE(getViewOrientation().equals(view, Ogre::Radian(1e-5f)));

    // One undo brings the floating pose and no side back.
    EXPECT_EQ(undoTransform(), "Vase");
    expectVectorNear(position(vase()), floating, 1e-4f);
    EXPECT_TRUE(vase().getNode()->getOrientation().equals(onItsSide, Ogre::Radian(1e-4f)));
    EXPECT_EQ(vase().restSide, qem::RestNone);

    // With nothing below within 15 m nothing falls and nothing is recorded.
    vase().getNode()->setPosition(1.5f, 40, 0.5f);
    setItemRestSide(&vase(), qem::RestBottom);
    EXPECT_EQ(runtime().editing.fallingAnimation, nullptr);
    EXPECT_EQ(vase().restSide, qem::RestNone);
    EXPECT_EQ(runtime().editing.undoStack.size(), 0u);
}

TEST_F(ManipulationTest, AnItemOnASideTurnsOverAtOnceAndSlidesOverSurfaces)
{
    // Resting on its bottom, turned over onto its top at once on the same contact point.
    setItemRestSide(&vase(), qem::RestBottom);
    frames(12, 250);
    takeEditorCalls();
    setItemRestSide(&vase(), qem::RestTop);
    EXPECT_EQ(runtime().editing.fallingAnimation, nullptr);
    expectVectorNear(position(vase()), {1.5f, 0.5f, 0.5f}, 1e-4f);
    expectVectorNear(vase().getNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Y,
                     Ogre::Vector3::UNIT_Y, 1e-4f);
    EXPECT_EQ(vase().restSide, qem::RestTop);
    EXPECT_THAT(stackReports(), ElementsAre("undoRedoChanged(false, true)"));

    // Dragged, it leaves the collision world and slides over the floor under the pointer.
    const int objects = collisionObjects();
    ASSERT_TRUE(take(vase(), Translate));
    EXPECT_TRUE(qem::isDraggingItem());
    EXPECT_EQ(collisionObjects(), objects - 1);
    const Ogre::Vector3 floorPoint(2.5f, 0, 1.5f);
    const Ogre::Vector2 point = at(floorPoint);
    EXPECT_TRUE(dragStep(point.x, point.y));
    expectVectorNear(vase().contactPoint, floorPoint, 1e-3f);
    release();
    EXPECT_FALSE(qem::isDraggingItem());
    EXPECT_EQ(collisionObjects(), objects);

    // Side none: only the side goes, recorded.
    takeEditorCalls();
    setItemRestSide(&vase(), qem::RestNone);
    EXPECT_EQ(vase().restSide, qem::RestNone);
    EXPECT_THAT(stackReports(), ElementsAre("undoRedoChanged(false, true)"));
}

TEST_F(ManipulationTest, ARecordThatCannotBeReplayedEmptiesBothStacks)
{
    take(vase(), Translate);
    moveAndRelease({1, 0, 0});
    take(item("Statue"), Translate);
    moveAndRelease({1, 0, 0});
    undoTransform();
    takeEditorCalls();

    vase().unload(); // the vase's record can no longer be replayed
    EXPECT_EQ(undoTransform(), "");
    EXPECT_TRUE(runtime().editing.undoStack.empty());
    EXPECT_TRUE(runtime().editing.redoStack.empty());
    EXPECT_THAT(stackReports(), ElementsAre("undoRedoChanged(true, true)"));
}

TEST_F(ManipulationTest, AForgottenItemLeavesTheHistoryAndTheManipulation)
{
    take(vase(), Translate);
    moveAndRelease({1, 0, 0});
    take(item("Statue"), Translate);
    moveAndRelease({1, 0, 0});
    take(vase(), Translate);
    moveAndRelease({1, 0, 0});
    undoTransform();
    // The vase taken again and falling when the editor removes it.
    setItemRestSide(&vase(), qem::RestBottom);
    ASSERT_NE(runtime().editing.fallingAnimation, nullptr);
    takeEditorCalls();

    forgetItem(&vase());
    ASSERT_EQ(runtime().editing.undoStack.size(), 1u);
    EXPECT_EQ(runtime().editing.undoStack[0]->item, &item("Statue"));
    EXPECT_TRUE(runtime().editing.redoStack.empty());
    EXPECT_EQ(runtime().editing.manipulatedItem, nullptr);
    EXPECT_EQ(runtime().editing.highlightedItem, nullptr);
    EXPECT_EQ(runtime().editing.fallingAnimation, nullptr);
    EXPECT_EQ(runtime().view.avatarNode->getAutoTrackTarget(), nullptr);
    EXPECT_THAT(stackReports(), ElementsAre("undoRedoChanged(false, true)"));

    // Removed, nothing reaches for it any more.
    exhibition->removeItem("Vase");
    frames(20, 250);
    EXPECT_FALSE(dragStep(0.5, 0.5));
    EXPECT_EQ(undoTransform(), "Statue");
}

TEST_F(ManipulationTest, ADraggedItemForgottenIsNotPutBack)
{
    setItemRestSide(&vase(), qem::RestBottom);
    frames(12, 250);
    ASSERT_TRUE(take(vase(), Translate));
    ASSERT_TRUE(qem::isDraggingItem());
    forgetItem(&vase());
    EXPECT_FALSE(qem::isDraggingItem());
    exhibition->removeItem("Vase");
    release();
    EXPECT_TRUE(runtime().editing.undoStack.empty());
}

// The document's change mark as the editor's title shows it, told from counts: every kind of change marks the
// document, undoing a move takes the mark away again (redoing it brings it back), and a save takes every
// mark away; an operation that was refused marks nothing.
TEST_F(ManipulationTest, TheChangeMarkFollowsEachKindOfChangeItsUndoAndASave)
{
    Exhibition& document = *exhibition;
    struct Change
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo; ///< none: the change has no undo
    };
    const Change changes[] = {
        {"item moved",
         [&] {
             ASSERT_TRUE(take(vase(), Translate));
             moveAndRelease({0.5f, 0, 0});
         },
         [] { undoTransform(); }},
        {"item turned onto a side",
         [&] {
             setItemRestSide(&vase(), qem::RestBottom);
             frames(12, 250);
         },
         [] { undoTransform(); }},
        {"stop added", [&] { ASSERT_TRUE(document.addStop("Cellar")); }, nullptr},
        {"stop removed", [&] { document.removeStop("Cellar"); }, nullptr},
        {"item renamed", [&] { ASSERT_TRUE(document.renameItem("Statue", "Bust")); }, nullptr},
        {"tour added", [&] { ASSERT_TRUE(document.addTour("Long")); }, nullptr},
        {"stop added to a tour", [&] { ASSERT_TRUE(document.addTourStop("Long", "Hall")); }, nullptr},
        {"a setter's change noted", [&] { document.noteChange(); }, nullptr},
    };
    EXPECT_FALSE(document.hasChanges()) << "as loaded";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        EXPECT_TRUE(document.hasChanges());
        if (change.undo) {
            change.undo();
            EXPECT_FALSE(document.hasChanges());
            redoTransform();
            EXPECT_TRUE(document.hasChanges());
        }
        ASSERT_TRUE(document.save());
        EXPECT_FALSE(document.hasChanges());
        if (change.undo) {
            // Undone after the save, the move is a change the file does not hold.
            change.undo();
            EXPECT_TRUE(document.hasChanges());
            redoTransform();
            EXPECT_FALSE(document.hasChanges());
        }
    }

    // Refused, an operation changes nothing and marks nothing.
    EXPECT_EQ(document.addStop("a/b"), nullptr);
    EXPECT_FALSE(document.renameItem("Nothing", "Else"));
    EXPECT_FALSE(document.hasChanges());
}

} // namespace
