// The scene services of scene set-up and their reset between exhibitions, without a display: the grid, the
// undo history, the visit's scene objects and the visit itself.

#include "VisitScene.h"

#include "Manipulation.h"
#include "SceneServices.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

namespace {

using qem::runtime;
using ::testing::ElementsAre;

using SceneServices = qem::test::VisitSceneTest;

TEST_F(SceneServices, SetUpMakesAHiddenGridOnceAndEmptyStacks)
{
    const qem::EditingState& editing = runtime().editing;
    ASSERT_TRUE(sm->hasSceneNode("planeNode"));
    Ogre::SceneNode* grid = sm->getSceneNode("planeNode");
    EXPECT_EQ(editing.gridNode, grid);
    ASSERT_EQ(grid->numAttachedObjects(), 1u);
    auto* plane = static_cast<Ogre::Entity*>(grid->getAttachedObject(0));
    EXPECT_EQ(plane->getName(), "planeEntity");
    EXPECT_FALSE(plane->isVisible());
    EXPECT_FALSE(plane->getCastShadows());
    // Lying flat: the plane's normal turned from +Z to the vertical.
    EXPECT_NEAR(std::abs((grid->getOrientation() * Ogre::Vector3::UNIT_Z).y), 1.0f, 1e-6f);

    // Made only when missing: a second set-up finds them.
    initEditing(sm);
    EXPECT_EQ(sm->getSceneNode("planeNode"), grid);
    EXPECT_THAT(takeEditorCalls(), ElementsAre("undoRedoChanged(true, true)"));
}

TEST_F(SceneServices, ResetEmptiesTheHistoryTheSelectionAndTheVisit)
{
    Exhibition& show = loadFixture();
    Item& vase = item("Vase");
    // An edit recorded, one undone, the vase selected and falling; a visit carrying the visitor along a shown
    // path.
    runtime().editing.manipulationMode = 1;
    selectItem(&vase);
    leftPress(0.5, 0.5);
    vase.getNode()->translate(1, 0, 0);
    leftRelease(0.5, 0.5);
    vase.getNode()->translate(1, 0, 0);
    setItemRestSide(&vase, qem::RestBottom);
    frames(12, 250);
    undoTransform();
    setItemRestSide(&vase, qem::RestTop);
    setItemRestSide(&vase, qem::RestNone);
    vase.getNode()->translate(0, 3, 0);
    setItemRestSide(&vase, qem::RestBack);
    ASSERT_NE(runtime().editing.fallingAnimation, nullptr);
    startPreview(&show, show.findTour("Main"), &tourStop("Main", "Hall"));
    followLink("path", "5#Gallery");
    ASSERT_TRUE(sm->hasSceneNode(qem::kPathLineNode));
    jumpToPose({9.5f, 1.7f, 2}, Ogre::Quaternion::IDENTITY);
    frame(250);
    ASSERT_TRUE(runtime().visit.carried());
    ASSERT_FALSE(runtime().editing.undoStack.empty());
    ASSERT_FALSE(runtime().editing.redoStack.empty());

    // The editor destroys the document, then resets the scene.
    exhibition.reset();
    takeEditorCalls();
    resetScene();

    const qem::RuntimeState& state = runtime();
    EXPECT_TRUE(state.editing.undoStack.empty());
    EXPECT_TRUE(state.editing.redoStack.empty());
    EXPECT_THAT(takeEditorCalls(), ElementsAre("undoRedoChanged(true, true)"));
    EXPECT_EQ(state.editing.fallingAnimation, nullptr);
    EXPECT_FALSE(sm->hasAnimation(qem::kFallingAnimation));
    EXPECT_EQ(state.editing.manipulatedItem, nullptr);
    EXPECT_EQ(state.editing.highlightedItem, nullptr);
    EXPECT_EQ(state.editing.dragItem, nullptr);
    EXPECT_FALSE(state.editing.leftActive || state.editing.rightActive);
    EXPECT_EQ(state.editing.gridNode, sm->getSceneNode("planeNode"));

    EXPECT_EQ(state.visit.currentStop, nullptr);
    EXPECT_EQ(state.visit.currentTour, nullptr);
    EXPECT_EQ(state.visit.currentBehaviours, nullptr);
    EXPECT_EQ(state.visit.items, nullptr);
    EXPECT_EQ(state.visit.tours, nullptr);
    EXPECT_EQ(state.visit.environment, nullptr);
    EXPECT_FALSE(state.visit.carried());
    EXPECT_EQ(state.visit.visitTime, 0.0f);
    EXPECT_FALSE(sm->hasSceneNode(qem::kPathLineNode));
    EXPECT_EQ(sm->getSceneNode(qem::kGazeNode)->getParent(), nullptr);
    EXPECT_EQ(state.view.avatarNode->getAutoTrackTarget(), nullptr);
    EXPECT_EQ(guidance(), "");
    EXPECT_FALSE(state.description.descriptionShown && state.description.current);
    EXPECT_EQ(MgrIntersectionTest::GetCollisionWorld()->getNumCollisionObjects(), 0);

    // The frames that follow have nothing to work on, even before the editor clears the active flag.
    takeVisitCalls();
    EXPECT_TRUE(state.visit.active);
    frames(20, 250);
    EXPECT_TRUE(takeVisitCalls().empty());
}

} // namespace
