/*
 * Keeps the editing and visit parts of the runtime state ready across exhibitions. At set-up,
 * initEditing and createTourOverlay each bind their part to a scene manager. Later, resetScene
 * clears both parts without binding them again. createGrid and resetVisit run both at set-up and
 * after every reset, so they make only what is missing and destroy only what is present. Every
 * function reads and writes the one object that runtime() returns.
 */
#include "SceneServices.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "ErrorReport.h"
#include "Listener.h"
#include "MgrIntersectionTest.h"
#include "RenderPanel.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <OgreAnimation.h>
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

using qem::runtime;

namespace {

const char* const kGridMesh = "planeMesh";
const char* const kGridEntity = "planeEntity";
const char* const kGridNode = "planeNode";
const char* const kGridMaterial = "QEM/grid";
const char* const kTourOverlay = "QEM/TourOverlay";

// The lookup comes first so that a name that was never made, or is already gone, is a no-op rather
// than a scene manager error.
void destroyNodeIfAny(Ogre::SceneManager* sceneManager, const std::string& name)
{
    if (sceneManager->hasSceneNode(name))
        sceneManager->destroySceneNode(name);
}

void destroyAnimationIfAny(Ogre::SceneManager* sceneManager, const std::string& name)
{
    if (sceneManager->hasAnimation(name))
        sceneManager->destroyAnimation(name);
}

/// Takes "Gaze position" out of the scene; it stays in the scene manager, to be put back by gazeNode.
void detachGazeNode(Ogre::SceneManager* sceneManager)
{
    // Until gazeNode has made the node, there is nothing to take out.
    if (!sceneManager->hasSceneNode(qem::kGazeNode))
        return;
    Ogre::SceneNode* gaze = sceneManager->getSceneNode(qem::kGazeNode);
    // The node is only unhooked, not destroyed, so gazeNode can hang the same node below the root
    // again; a node with no parent is left alone.
    if (Ogre::Node* parent = gaze->getParent())
        parent->removeChild(gaze);
}

/// The view stops following whatever it followed, and the map turns with the view again.
void releaseView()
{
    // With no avatar node the view tracks nothing, and the map orientation is also left untouched.
    if (!runtime().view.avatarNode)
        return;
    setAvatarTracking(false, nullptr);
    updateMapOrientation();
}

void hideTourOverlay()
{
    // The pointer is null when createTourOverlay found no overlay, so it is tested before
    // visibility.
    Ogre::Overlay* overlay = runtime().visit.tourOverlay;
    if (overlay && overlay->isVisible())
        overlay->hide();
}

/// No item selected, manipulated, dragged or falling, no stop selected and no button at work.
void dropManipulation()
{
    qem::EditingState& editing = runtime().editing;
    // The animation is destroyed by name in the scene manager before its pointer is dropped;
    // without a bound scene manager only the pointer goes.
    if (editing.fallingAnimation && editing.sceneManager)
        destroyAnimationIfAny(editing.sceneManager, qem::kFallingAnimation);
    editing.fallingAnimation = nullptr;
    editing.fallingClock = 0.0f;
    editing.manipulatedItem = nullptr;
    editing.highlightedItem = nullptr;
    editing.lastReportedStop = nullptr;
    editing.highlightedStop = nullptr;
    editing.dragItem = nullptr;
    editing.leftActive = false;
    editing.rightActive = false;
    // The cascade flag hides the grid's entity along with its node.
    if (editing.gridNode)
        editing.gridNode->setVisible(false, true);
}

} // namespace

void initEditing(Ogre::SceneManager* sceneManager)
{
    // Meshes loaded from here on get no bounds padding, so their boxes fit their geometry exactly.
    Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0.0f);
    qem::EditingState& editing = runtime().editing;
    editing.sceneManager = sceneManager;
    qem::clearUndoStack();
    qem::clearRedoStack();
    qem::reportUndoRedo();
    // This runs after the scene manager is bound, so a leftover falling animation is looked up in
    // this scene manager.
    dropManipulation();
    createGrid();
}

void createGrid()
{
    qem::EditingState& editing = runtime().editing;
    Ogre::SceneManager* sm = editing.sceneManager;
    if (!sm)
        return;
    Ogre::Entity* entity = nullptr;
    // The entity is reused when present, since making a second entity under a name already taken
    // would fail.
    if (sm->hasEntity(kGridEntity)) {
        entity = sm->getEntity(kGridEntity);
    } else {
        auto& meshes = Ogre::MeshManager::getSingleton();
        // The mesh can outlive the entity, so it is made only when missing: 100 x 100 units in one
        // segment each way, with normals and one texture-coordinate set tiled 100 times each way
        // (once per unit), up vector +Y.
        if (!meshes.resourceExists(kGridMesh, Ogre::RGN_DEFAULT))
            meshes.createPlane(kGridMesh, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), 100,
                               100, 1, 1, true, 1, 100, 100, Ogre::Vector3::UNIT_Y);
        entity = sm->createEntity(kGridEntity, kGridMesh, Ogre::RGN_DEFAULT);
        entity->setCastShadows(false);
    }
    // An existing node is only picked up again: it is not turned, hidden or given the entity.
    if (sm->hasSceneNode(kGridNode)) {
        editing.gridNode = sm->getSceneNode(kGridNode);
        return;
    }
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(kGridNode);
    // The plane faces +Z; a quarter turn about +X lays it flat.
    node->setOrientation(Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_X));
    // An entity found by name may still hang on another node, and an attached object cannot be
    // attached a second time.
    if (entity->isAttached())
        entity->detachFromParent();
    node->attachObject(entity);
    // The node is hidden, with its children, until a move shows the grid.
    node->setVisible(false, true);
    editing.gridNode = node;
}

void dressGrid()
{
    Ogre::SceneManager* sm = runtime().editing.sceneManager;
    if (!sm || !sm->hasEntity(kGridEntity))
        return;
    Ogre::Entity* entity = sm->getEntity(kGridEntity);
    // The plane mesh has one submesh. The name comparison keeps the material from being assigned
    // again each time the grid is shown.
    if (entity->getSubEntity(0)->getMaterialName() != kGridMaterial)
        entity->setMaterialName(kGridMaterial);
}

void createTourOverlay(Ogre::SceneManager* sceneManager)
{
    qem::VisitState& visit = runtime().visit;
    visit.sceneManager = sceneManager;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // The pointer stays null both without an overlay manager and without the overlay, and
    // hideTourOverlay then does nothing.
    visit.tourOverlay = overlays ? overlays->getByName(kTourOverlay) : nullptr;
    if (!visit.tourOverlay)
        qem::logMessage(std::string("The overlay \"") + kTourOverlay +
                        "\" is missing: no guidance text is shown.");
    // Binding the scene manager first lets resetVisit clear leftover nodes in it.
    resetVisit();
}

void resetVisit()
{
    qem::VisitState& visit = runtime().visit;
    visit.visitTime = 0.0f;
    visit.currentStop = nullptr;
    visit.currentTour = nullptr;
    visit.currentBehaviours = nullptr;
    visit.environment = nullptr;
    visit.items = nullptr;
    visit.tours = nullptr;
    visit.exhibitionFolder.clear();
    visit.touchedItems.clear();
    visit.noWaySaid.clear();
    visit.carry = {};
    hideTourOverlay();
    // This step is skipped until createTourOverlay has bound a scene manager.
    if (Ogre::SceneManager* sm = visit.sceneManager) {
        destroyNodeIfAny(sm, "Path gaze");
        destroyNodeIfAny(sm, qem::kPathLineNode);
        detachGazeNode(sm);
    }
    showDescription(std::string(), std::string(), nullptr);
    releaseView();
}

void resetScene()
{
    MgrIntersectionTest::Reset();
    removeForeignCameras();
    qem::clearRedoStack();
    qem::clearUndoStack();
    qem::reportUndoRedo();
    dropManipulation();
    createGrid();
    resetVisit();
    qem::initialiseResourceGroups();
}

namespace qem {

Ogre::SceneNode* gazeNode(Ogre::SceneManager* sceneManager)
{
    // A null scene manager gives null without reaching childSceneNode.
    return sceneManager ? childSceneNode(sceneManager, sceneManager->getRootSceneNode(), kGazeNode) : nullptr;
}

void endTransport()
{
    VisitState& visit = runtime().visit;
    // With no transport running, not even releaseView is called.
    if (!visit.carried())
        return;
    visit.carry = {};
    // Unlike resetVisit, this keeps the path line and destroys "nodeTrail".
    if (Ogre::SceneManager* sm = visit.sceneManager) {
        destroyNodeIfAny(sm, "Path gaze");
        destroyNodeIfAny(sm, "nodeTrail");
    }
    // The tracking stops before the gaze node is taken out of the scene.
    releaseView();
    if (visit.sceneManager)
        detachGazeNode(visit.sceneManager);
}

void clearUndoStack()
{
    runtime().editing.undoStack.clear();
}

void clearRedoStack()
{
    runtime().editing.redoStack.clear();
}

void reportUndoRedo()
{
    const EditingState& editing = runtime().editing;
    // The listener hears only whether each stack is empty; with no listener the call does nothing.
    if (editing.editorListener)
        editing.editorListener->undoRedoChanged(editing.undoStack.empty(), editing.redoStack.empty());
}

} // namespace qem
