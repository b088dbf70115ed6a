#pragma once

// The scene services that scene set-up makes once per process and that a reset empties between exhibitions:
// the editing state's grid and undo history, the tour overlay and the scene objects a visit leaves behind
// (the path line and the gaze point). They work on the runtime state
// (RuntimeState.h) alone and never look into the document; moving, picking and replaying items and running
// the tours of a document belong to the visit layer (visit/), which builds on these. All on the GUI thread.

#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

/// At scene set-up: meshes get no bounds padding, the editing state works on `sceneManager` with empty undo
/// and redo stacks (the editor listener, when there is one, hears that both are empty), nothing selected,
/// manipulated or falling, and the grid exists (createGrid).
void initEditing(Ogre::SceneManager* sceneManager);
/// The grid shown under an item without rest side while it is moved: the node "planeNode" holding the
/// entity "planeEntity" of the mesh "planeMesh" (a plane 100 x 100), lying horizontal at the origin, hidden.
/// Each is made only when missing, so it can run after every reset. Nothing without an editing scene manager.
/// The entity takes its material when the grid is first shown (dressGrid).
void createGrid();
/// Gives the grid's entity its material "QEM/grid", once: loading it (and its texture) waits for the first
/// time the grid is shown, which the player never does. Nothing without a grid.
void dressGrid();

/// At scene set-up: the visit works on `sceneManager` and its guidance text in the overlay
/// "QEM/TourOverlay" (none when the media lack it); then resetVisit.
void createTourOverlay(Ogre::SceneManager* sceneManager);
/// Ends any transport and clears the visit: no stop, tour or behaviours, no document, the visit time 0, the
/// guidance text hidden, the path line gone, the gaze point out of the scene, an empty description panel,
/// the view no longer tracking anything and the map turned with it, the items its actions touched forgotten
/// as they stand (endVisit, of the visit engine, puts them back first). The active flag is left as it is.
void resetVisit();

/// Run by the editor before it loads or creates another exhibition, once the old one is destroyed: every
/// collision object goes (the world stays), the cameras a loaded scene brought go, both undo stacks are
/// emptied (the editor listener hears it), no item is selected, manipulated, dragged or falling, the grid
/// exists, the visit is reset and every resource group is initialised again. The program's own cameras,
/// overlays, description panel, camera engine and the objects reused by snapshots and thumbnails stay.
void resetScene();

namespace qem {

/// The names of the scene objects the visit and the falling animation share or leave.
inline const std::string kGazeNode = "Gaze position";
inline const std::string kPathLineNode = "Path line";
inline const std::string kFallingAnimation = "fallingAnimation";

/// The node "Gaze position", which the view follows while the visitor is carried along a path or watches
/// an item fall: made at the origin below the root when missing, put back below the root when it was taken
/// out of the scene. None without a scene manager.
Ogre::SceneNode* gazeNode(Ogre::SceneManager* sceneManager);

/// Ends a running transport as its last frame does, without entering its stop: its keys are forgotten, the
/// view stops following the gaze point and the map turns with the view again, the nodes "Path gaze" and
/// "nodeTrail" go and "Gaze position" leaves the scene. Nothing when no transport runs.
void endTransport();

/// Empty a stack of the undo history, freeing its records.
void clearUndoStack();
void clearRedoStack();
/// Tells the editor listener, when there is one, whether the undo and the redo stack are empty.
void reportUndoRedo();

} // namespace qem
