#pragma once

// The editor's main frame. It owns the open exhibition, the 3-D view and the tour graph, and it is the
// editor's one Listener (the document's lists, the 3-D view, the tour graph and the wizard report to it), its
// ListenerVisit (a tour preview's visit and the description panel's links) and its ListenerComputation (the
// camera-computation panel).
//
// The frame's furniture is its base's (WxQEMCMS). What the frame does is spread over files by concern:
// QEMCMS.cpp holds construction, loading, creating and closing exhibitions, the Listener operations, the page
// changes and closing the frame; QEMCMSMenus.cpp the menu commands, QEMCMSItems.cpp the Items page and the
// item context menu, QEMCMSStops.cpp the Stops page, QEMCMSTours.cpp the Tours page.

#include "Cameras.h"
#include "DocumentStatus.h"
#include "FrameSize.h"
#include "Listener.h"
#include "WxQEMCMS.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Exhibition;
class Item;
class TiXmlElement;
class wxAcceleratorEntry;
class wxPanel;
class wxStaticText;
namespace qem {
class BehaviourDialogs;
}
class RenderGraph;
class RenderWx;
class Stop;
class StopInstance;
class Tour;

class QEMCMS : public WxQEMCMS, public Listener, public ListenerVisit, public ListenerComputation
{
public:
    /// Builds the frame with the 3-D view and the tour graph, shows it with only the 3-D view, and then loads
    /// the sample exhibition below `appFolder` (which ends with the path separator) or runs the new/open
    /// wizard; returns when that is done. A wizard cancelled with the frame's own close question agreed
    /// leaves the frame destroyed (scheduled for destruction by the toolkit).
    QEMCMS(const std::string& appFolder, bool loadSample);
    ~QEMCMS() override;

    // The open exhibition's item, stop or tour named by the selection of its page's list (exact letter case),
    // and the selected tour's instance of the stop selected in the Tours page's stop list; none without an
    // exhibition or a selection.
    Item* selectedItem() const;
    Stop* selectedStop() const;
    Tour* selectedTour() const;
    StopInstance* selectedTourStop() const;

    /// Renders one frame, then destroys the open exhibition and resets the 3-D runtime for another one; with
    /// none open, enables the document commands. Empties the item, stop and tour lists and the status line.
    void closeExhibition();
    /// After every load or create: the lists lose their selection and are refreshed, the pages come in on the
    /// left the first time, and one frame is rendered.
    void exhibitionOpened();
    /// Leaves expert mode: the flag is cleared and the "Advanced" and "Expert Mode" menus leave the menu bar.
    void clearExpertMode();
    /// Saves the open exhibition under the hourglass cursor (after the 3-D view has rendered one frame when
    /// `renderFirst`) and says in the status line where it went; false, the reason shown, when it was not
    /// saved: the document then stays as it was, unsaved.
    bool saveExhibition(bool renderFirst = false);
    /// The application folder, ending with the path separator.
    const std::string& appFolder() const { return mAppFolder; }

    /// The last step of every command the item context menu offers: when the command came from the menu
    /// (`menuX` at least 1), the pointer goes back to where the menu was opened and the position is
    /// forgotten.
    void restorePointer();
    /// Shows the item context menu at the pointer and returns once it is closed, the chosen command (if any)
    /// having run. Empty: the toolkit's popup. Tests put a stand-in here that chooses for the user.
    std::function<void(wxMenu& menu)> popupItemMenu;

    /// Enters expert mode (the "Advanced" menu comes back as the last menu, its commands enabled while an
    /// exhibition is open) or leaves it (clearExpertMode). Ctrl+Shift+E toggles it.
    void setExpertMode(bool on);
    /// The id of the hidden command that toggles expert mode.
    int expertToggleId() const { return mExpertToggleId; }

    // Listener.
    /// Opens the document `file` in place of the open exhibition; a path relative to the working folder is
    /// taken from there and kept absolute. Nothing for a file that does not exist.
    void loadExhibition(std::string file) override;
    void createExhibition(std::string name, std::string folder, std::string environmentFile) override;
    void itemAdded(std::string item) override;
    void itemRemoved(std::string item) override;
    void stopAdded(std::string stop) override;
    void stopRemoved(std::string stop) override;
    void tourAdded(std::string tour) override;
    void tourRemoved(std::string tour) override;
    void tourStopAdded(std::string tour, std::string stop) override;
    void tourStopRemoved(std::string tour, std::string stop) override;
    void itemSelected(std::string item) override;
    void stopSelected(std::string stop) override;
    void itemHovered(Ogre::SceneNode* node) override;
    void stopHovered(Ogre::SceneNode* node) override;
    void undoRedoChanged(bool undoEmpty, bool redoEmpty) override;
    void tourStopSelected(std::string stop) override;
    void warpPointerToItem(Ogre::Camera* camera) override;
    void showItemMenu(int x, int y) override;

    // ListenerVisit (a visit runs in the editor only during a tour preview); openUrl keeps its empty default,
    // for the editor has no browser.
    void itemSelected(Ogre::SceneNode* itemNode) override;
    void linkSelected(std::string link) override;
    void runAction(std::string action) override;
    void tourChanged(std::string tour) override;
    void stopChanged(std::string stop) override;

    // ListenerComputation.
    void cameraComputed(Ogre::Camera* camera, float quality) override;
    void cameraEvaluated(Ogre::Camera* camera, float quality, std::string report) override;
    /// The 3-D view stands still while the engine searches: its frames would only slow the search down.
    void searchRunning(bool running) override;

    /// Where the Tours page and the tour graph ask about conditions and actions (the program's dialogs from
    /// construction; tests give scripts).
    void setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs);

    /// The editor's 3-D view, in the right-hand panel.
    RenderWx* renderView = nullptr;
    /// The tour graph: in the right-hand panel's sizer in the 3-D view's place while the Tours page is shown,
    /// hidden otherwise.
    RenderGraph* tourGraph = nullptr;
    /// The item context menu.
    std::unique_ptr<wxMenu> itemMenu;
    /// The open exhibition; none until the first load or create succeeds.
    std::unique_ptr<Exhibition> exhibition;
    bool expertMode = false;
    /// The view of the camera the camera-computation panel handed over last (taken as a value when it is
    /// reported, whatever the view does afterwards); the Stops page's Compute clears and reads it.
    std::optional<qem::ViewPose> computedView;
    /// The 3-D view was running when a search stopped it, and runs again when the search is over.
    bool viewHeldForSearch = false;
    /// The pending item-context-menu position in frame client coordinates; -1, -1 for none.
    int menuX = -1;
    int menuY = -1;
    /// A tour preview runs (the notebook then stays on the Tours page).
    bool previewRunning = false;
    /// Test seam: runs in place of the program's dialog that computes a stop's viewpoint (Stops page,
    /// "Compute"). Empty: the dialog of the mode, as runViewpointDialog says.
    std::function<void(Stop& stop)> viewpointDialogStandIn;
    /// Answers the Tours page's and the tour graph's questions (setBehaviourDialogs).
    std::unique_ptr<qem::BehaviourDialogs> behaviourDialogs;

protected:
    void OnClose(wxCloseEvent& event) override;

    // Menu commands (QEMCMSMenus.cpp).
    void OnNewExhibitionSelected(wxCommandEvent& event) override;
    void OnLoadExhibitionSelected(wxCommandEvent& event) override;
    void OnSaveExhibitionSelected(wxCommandEvent& event) override;
    void OnExportStaticSceneSelected(wxCommandEvent& event) override;
    void OnExportVrmlX3dSelected(wxCommandEvent& event) override;
    void OnExitSelected(wxCommandEvent& event) override;
    void OnChangeEnvironmentSelected(wxCommandEvent& event) override;
    void OnWalkSelected(wxCommandEvent& event) override;
    void OnFlySelected(wxCommandEvent& event) override;
    void OnSlowSelected(wxCommandEvent& event) override;
    void OnNormalSelected(wxCommandEvent& event) override;
    void OnFastSelected(wxCommandEvent& event) override;
    void OnHeadlightSelected(wxCommandEvent& event) override;
    void OnFirstPersonSelected(wxCommandEvent& event) override;
    void OnMapSelected(wxCommandEvent& event) override;
    void OnFirstPersonMapSelected(wxCommandEvent& event) override;
    void OnMapFirstPersonSelected(wxCommandEvent& event) override;
    void OnChooseCameraSelected(wxCommandEvent& event) override;
    void OnForwardUpMapSelected(wxCommandEvent& event) override;
    void OnNorthUpMapSelected(wxCommandEvent& event) override;
    void OnScreenshotSelected(wxCommandEvent& event) override;
    void OnHelpSelected(wxCommandEvent& event) override;
    void OnLicenseSelected(wxCommandEvent& event) override;
    void OnAboutSelected(wxCommandEvent& event) override;
    void OnShowStructureSelected(wxCommandEvent& event) override;
    void OnZovParametersSelected(wxCommandEvent& event) override;
    void OnShowLogSelected(wxCommandEvent& event) override;

    // Items page and item context menu (QEMCMSItems.cpp).
    void OnSelectClick(wxCommandEvent& event) override;
    void OnMoveClick(wxCommandEvent& event) override;
    void OnRotateClick(wxCommandEvent& event) override;
    void OnResizeClick(wxCommandEvent& event) override;
    void OnUndoClick(wxCommandEvent& event) override;
    void OnRedoClick(wxCommandEvent& event) override;
    void OnItemListDoubleClicked(wxCommandEvent& event) override;
    void OnAddItemClick(wxCommandEvent& event) override;
    void OnRemoveItemClick(wxCommandEvent& event) override;
    void OnCloneItemClick(wxCommandEvent& event) override;
    void OnRenameItemClick(wxCommandEvent& event) override;
    void OnRestSideChoice(wxCommandEvent& event) override;
    void OnHideItemCheck(wxCommandEvent& event) override;

    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnNotebookPageChanging(wxBookCtrlEvent& event) override;
    void OnItemListSelected(wxCommandEvent& event) override;
    void OnStopListSelected(wxCommandEvent& event) override;
    void OnShowCamerasCheck(wxCommandEvent& event) override;
    // Stops page (QEMCMSStops.cpp).
    void OnGoToStop(wxCommandEvent& event) override;
    void OnCreateStopClick(wxCommandEvent& event) override;
    void OnDeleteStopClick(wxCommandEvent& event) override;
    void OnRenameStopClick(wxCommandEvent& event) override;
    void OnSetClick(wxCommandEvent& event) override;
    void OnComputeClick(wxCommandEvent& event) override;
    void OnSourceChoice(wxCommandEvent& event) override;
    void OnEditDescriptionClick(wxCommandEvent& event) override;
    void OnShowDisplayCheck(wxCommandEvent& event) override;
    void OnSettingsClick(wxCommandEvent& event) override;
    void OnCreateBehaviorClick(wxCommandEvent& event) override;
    void OnDeleteBehaviorClick(wxCommandEvent& event) override;
    void OnTourListSelected(wxCommandEvent& event) override;
    void OnTourStopListSelected(wxCommandEvent& event) override;
    void OnCreateTourClick(wxCommandEvent& event) override;
    void OnDeleteTourClick(wxCommandEvent& event) override;
    void OnRenameTourClick(wxCommandEvent& event) override;
    void OnAddTourStopClick(wxCommandEvent& event) override;
    void OnRemoveTourStopClick(wxCommandEvent& event) override;
    void OnPreviewClick(wxCommandEvent& event) override;
    void OnEditEntryClick(wxCommandEvent& event) override;
    void OnEditExitClick(wxCommandEvent& event) override;
    void OnStartPreviewClick(wxCommandEvent& event) override;

    /// Builds the item context menu, once, in the constructor.
    void buildItemMenu();
    /// Makes `mode` the manipulation mode (0 select, 1 move, 2 scale, 3 rotate) and shows it.
    void setManipulationMode(int mode);
    /// Takes the 3-D view to one of the scene's own cameras: asks which when there are several, goes to the
    /// environment's centre when there is none.
    void chooseCamera();
    /// The save-first step of New and Load: asks whether to save the open exhibition and saves on yes (after
    /// rendering one frame when `renderFirst`). False when a save was asked for and failed: the command
    /// stops.
    bool saveFirst(bool renderFirst);
    /// Asks for an item name, offering `offered`, until one is given that no item has and that can be a name,
    /// or the item's `current` name (a rename's) is given back; empty when the author cancels.
    std::string askItemName(const wxString& question, const wxString& offered,
                            const std::string& current = {});

private:
    // A list's handling run as if the user had selected in it.
    void refreshItems();
    void refreshStops();
    void refreshTours();
    void refreshTourStops();
    void refreshShowCameras();
    void refreshShowStructure();
    /// After a rename of an item, a stop or a tour: every list and text of the pages that shows a name, and
    /// the description panel's title, reads the names again, keeping what is selected.
    void showRenamed();

    // Stops page (QEMCMSStops.cpp).
    /// Asks for a stop name, offering `current`, until the author gives one that a new stop can take or
    /// gives `current` back (a rename's own name), or cancels (none).
    std::optional<std::string> askStopName(const wxString& message, const std::string& current = {});
    /// Runs the dialog that computes the stop's viewpoint, modally: the test seam's stand-in when set, else
    /// the dialog of the mode (runExpertComputation or runStopViewpointDialog).
    void runViewpointDialog(Stop& stop);
    void runStopViewpointDialog(Stop& stop);
    void runExpertComputation(Stop& stop);
    /// Opens the description editor on the stop's own page; returns at once.
    void openDescriptionEditor(Stop& stop);
    /// Asks for a page and makes copies of it and of the files it names the stop's "description" folder, the
    /// page's copy its page; false when cancelled or refused (the author is told why, and of the files named
    /// that could not come along).
    bool chooseDescriptionFile(Stop& stop);
    /// Shows the stop's thumbnail in the page's picture.
    void showThumbnail(const Stop& stop);
    /// Gives the stop its viewpoint (Set, or a computed camera the author accepted): the pose with a new
    /// thumbnail; the entry stop's also marks an automatic structure out of date.
    void takeViewpoint(Stop& stop, const qem::Pose& pose);
    /// Shows the stop's viewpoint taken anew on the page and in the tour graph.
    void showViewpoint(const Stop& stop);
    /// Makes `stop` (or none) the highlighted stop: the box of the marker highlighted before goes, the new
    /// one's shows.
    void highlightStop(Stop* stop);

    /// Ends a load or create that gave no usable exhibition: none is open, the document commands are off and
    /// the frame shows its empty state.
    void noExhibition();
    /// Shows (true) or leaves (false) the empty state of a frame without an exhibition: the pages go and a
    /// panel that says so, with the commands that still work, takes the right-hand panel's view.
    void showEmptyState(bool empty);
    /// Shows the empty state as soon as the toolkit has laid the frame out, unless an exhibition is open by
    /// then.
    void showEmptyStateSoon();
    /// The Tours page's hint for the shown tour when a visitor can enter none of its stops (no stop has an
    /// entry condition) and for each of its conditions that names a stop outside it: what to do about it, or
    /// nothing.
    void refreshTourHint();
    void enableDocumentCommands(bool enable);
    /// Puts `shown` into the right-hand panel's sizer in place of `hidden`, when it is not there yet.
    void showInRightPane(wxWindow* shown, wxWindow* hidden);

    /// The keys the menus' commands show (File's Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Q), each with its command's id.
    std::vector<wxAcceleratorEntry> menuKeys() const;
    /// The frame's keys, which come before those of the control with the focus: the menus' keys and the
    /// hidden one that toggles expert mode (QEMCMSExpert.cpp).
    void installKeys();
    /// Enables the "Advanced" commands, when the menu is shown, exactly while an exhibition is open.
    void updateExpertCommands();
    /// Asks about the entry (`entry`) or exit condition of the selected tour stop and shows what changed.
    void editTourStopCondition(bool entry);
    /// Runs the visit in the 3-D view from `stop` of the selected tour, or from the start of the exhibition
    /// (none), with the Tours page locked; stopTourPreview goes back to the graph.
    void startTourPreview(StopInstance* stop);
    void stopTourPreview();
    /// Runs `edit`, a command on the part of the open document that `part` writes (a stop, an item, a tour,
    /// the engine's settings), guarded (qem::guardedCall): the document counts a change when the part's text
    /// differs afterwards, so that a dialog cancelled or closed without a change counts none. False when the
    /// edit threw.
    bool editPart(const std::function<TiXmlElement*()>& part, const std::function<void()>& edit);
    /// A change of the open document that its own operations did not count.
    void documentChanged();

    std::string mAppFolder;
    int mExpertToggleId = wxWindow::NewControlId();
    /// What the frame shows without an exhibition, in the right-hand panel.
    wxPanel* mEmptyState = nullptr;
    /// The window the empty state stands in for in the right-hand panel (the 3-D view or the tour graph).
    wxWindow* mHiddenByEmptyState = nullptr;
    /// On the Tours page, below the tour's stops: why a visitor would enter none of them.
    wxStaticText* mTourHint = nullptr;
    /// The "Advanced" menu, kept while it is off the menu bar.
    std::unique_ptr<wxMenu> mAdvancedMenu;
    qem::StoredFrameSize mStoredSize;
    /// The title and the status line, which follow the open exhibition's change notice.
    DocumentStatus mDocumentStatus{*this};
};
