#pragma once

// The editor's main frame. It owns the open exhibition, the 3-D view and the tour graph, and it is the
// editor's one Listener (the document's lists, the 3-D view, the tour graph and the wizard report to it), its
// ListenerVisit (a tour preview's visit and the description panel's links) and its ListenerComputation (the
// camera-computation panel).
//
// The frame's furniture is its base's (WxQEMCMS). Each page has a controller of its own that the frame owns,
// holding the page's handlers: ItemsController (the Items page and the item context menu), StopsController
// and ToursController. The frame passes on to each the Listener operations that concern its page; a page asks
// the frame for what the pages share through PageHost. The frame itself holds construction, loading, creating
// and closing exhibitions, the page changes and closing the frame (QEMCMS.cpp), the menu commands
// (QEMCMSMenus.cpp) and expert mode with the computation of a stop's viewpoint (QEMCMSExpert.cpp); the title
// and the status line follow the document through DocumentStatus.

#include "Cameras.h"
#include "DocumentStatus.h"
#include "ItemsController.h"
#include "Listener.h"
#include "PageHost.h"
#include "RightPane.h"
#include "StopsController.h"
#include "ToursController.h"
#include "WxQEMCMS.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Exhibition;
class Item;
class wxAcceleratorEntry;
namespace qem {
class BehaviourDialogs;
struct RuntimeState;
} // namespace qem
class RenderGraph;
class RenderWx;
class Stop;
class StopInstance;
class Tour;

class QEMCMS : public WxQEMCMS,
               public Listener,
               public ListenerVisit,
               public ListenerComputation,
               private PageHost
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
    Item* selectedItem() const { return mItems.selected(); }
    Stop* selectedStop() const { return mStops.selected(); }
    Tour* selectedTour() const { return mTours.selected(); }
    StopInstance* selectedTourStop() const { return mTours.selectedStop(); }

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
    bool saveExhibition(bool renderFirst = false) override;
    /// The application folder, ending with the path separator.
    const std::string& appFolder() const { return mAppFolder; }

    /// The last step of every command the item context menu offers: when the command came from the menu
    /// (`menuX` at least 1), the pointer goes back to where the menu was opened and the position is
    /// forgotten.
    void restorePointer() { mItems.restorePointer(); }

    /// Enters expert mode (the "Advanced" menu comes back as the last menu, its commands enabled while an
    /// exhibition is open) or leaves it (clearExpertMode). Ctrl+Shift+E toggles it.
    void setExpertMode(bool on);
    /// The id of the hidden command that toggles expert mode.
    int expertToggleId() const { return mExpertToggleId; }

    // Listener; what concerns a page goes to its controller.
    /// Opens the document `file` in place of the open exhibition; a path relative to the working folder is
    /// taken from there and kept absolute. Nothing for a file that does not exist.
    void loadExhibition(std::string file) override;
    void createExhibition(std::string name, std::string folder, std::string environmentFile) override;
    void itemAdded(std::string item) override { mItems.itemAdded(item); }
    void itemRemoved(std::string item) override { mItems.itemRemoved(item); }
    void stopAdded(std::string stop) override { mStops.stopAdded(stop); }
    void stopRemoved(std::string stop) override { mStops.stopRemoved(stop); }
    void tourAdded(std::string tour) override { mTours.tourAdded(tour); }
    void tourRemoved(std::string tour) override { mTours.tourRemoved(tour); }
    void tourStopAdded(std::string, std::string) override { mTours.refresh(); }
    void tourStopRemoved(std::string tour, std::string) override { mTours.tourStopRemoved(tour); }
    void itemSelected(std::string item) override { mItems.itemSelected(item); }
    void stopSelected(std::string stop) override { mStops.stopSelected(stop); }
    void itemHovered(Ogre::SceneNode* node) override { mItems.itemHovered(node, previewRunning); }
    void stopHovered(Ogre::SceneNode* node) override { mStops.stopHovered(node); }
    void undoRedoChanged(bool undoEmpty, bool redoEmpty) override
    {
        mItems.undoRedoChanged(undoEmpty, redoEmpty);
    }
    void tourStopSelected(std::string stop) override { mTours.tourStopSelected(stop); }
    void warpPointerToItem(Ogre::Camera* camera) override { mItems.warpPointerToItem(camera); }
    void showItemMenu(int x, int y) override { mItems.showItemMenu(x, y); }

    // ListenerVisit (a visit runs in the editor only during a tour preview); openUrl keeps its empty default,
    // for the editor has no browser.
    void itemSelected(Ogre::SceneNode* itemNode) override;
    void linkSelected(std::string link) override;
    void runAction(std::string action) override;
    void tourChanged(std::string tour) override { mTours.tourChanged(tour); }
    void stopChanged(std::string stop) override { mTours.stopChanged(stop); }

    // ListenerComputation.
    void cameraComputed(Ogre::Camera* camera, float quality) override;
    void cameraEvaluated(Ogre::Camera*, float, std::string) override {}
    /// The 3-D view stands still while the engine searches: its frames would only slow the search down.
    void searchRunning(bool running) override;

    /// Where the Tours page and the tour graph ask about conditions and actions (the program's dialogs from
    /// construction; tests give scripts).
    void setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs);

    /// The editor's 3-D view, in the right-hand panel.
    RenderWx* renderView;
    /// The tour graph: in the right-hand panel's sizer in the 3-D view's place while the Tours page is shown,
    /// hidden otherwise.
    RenderGraph* tourGraph;
    /// The open exhibition; none until the first load or create succeeds.
    std::unique_ptr<Exhibition> exhibition;
    bool expertMode = false;
    /// The view of the camera the camera-computation panel handed over last (taken as a value when it is
    /// reported, whatever the view does afterwards); the Stops page's Compute clears and reads it.
    std::optional<qem::ViewPose> computedView;
    /// The 3-D view was running when a search stopped it, and runs again when the search is over.
    bool viewHeldForSearch = false;
    /// Test seam: runs in place of the program's dialog that computes a stop's viewpoint (Stops page,
    /// "Compute"). Empty: the dialog of the mode, as runViewpointDialog says.
    std::function<void(Stop& stop)> viewpointDialogStandIn;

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

    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnNotebookPageChanging(wxBookCtrlEvent& event) override;

    /// Makes `mode` the manipulation mode (0 select, 1 move, 2 scale, 3 rotate) and shows it.
    void setManipulationMode(int mode) { mItems.setManipulationMode(mode); }
    /// Takes the 3-D view to one of the scene's own cameras: asks which when there are several, goes to the
    /// environment's centre when there is none.
    void chooseCamera();
    /// The save-first step of New and Load: asks whether to save the open exhibition and saves on yes (after
    /// rendering one frame when `renderFirst`). False when a save was asked for and failed: the command
    /// stops.
    bool saveFirst(bool renderFirst);

private:
    // PageHost.
    Exhibition* openExhibition() const override { return exhibition.get(); }
    /// Every list and text of the pages that shows a name, and the description panel's title, reads the
    /// names again, keeping what is selected.
    void showRenamed() override;
    /// runViewpointDialog, with the view computed before it forgotten.
    std::optional<qem::ViewPose> computeViewpoint(Stop& stop) override;

    /// Runs the dialog that computes the stop's viewpoint, modally: the test seam's stand-in when set, else
    /// the dialog of the mode (runExpertComputation or runStopViewpointDialog).
    void runViewpointDialog(Stop& stop);
    void runStopViewpointDialog(Stop& stop);
    void runExpertComputation(Stop& stop);
    /// The Show Structure command's handling, run as if the author had chosen it.
    void refreshShowStructure();
    /// Ends a load or create that gave no usable exhibition: none is open, the document commands are off and
    /// the frame shows its empty state.
    void noExhibition();
    /// Shows the empty state as soon as the toolkit has laid the frame out, unless an exhibition is open by
    /// then.
    void showEmptyStateSoon();
    void enableDocumentCommands(bool enable);

    /// The keys the menus' commands show (File's Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Q), each with its command's id.
    std::vector<wxAcceleratorEntry> menuKeys() const;
    /// The frame's keys, which come before those of the control with the focus: the menus' keys and the
    /// hidden one that toggles expert mode (QEMCMSExpert.cpp).
    void installKeys();
    /// Enables the "Advanced" commands, when the menu is shown, exactly while an exhibition is open.
    void updateExpertCommands();

    std::string mAppFolder;
    int mExpertToggleId = wxWindow::NewControlId();
    /// The "Advanced" menu, kept while it is off the menu bar.
    std::unique_ptr<wxMenu> mAdvancedMenu;
    /// The title and the status line, which follow the open exhibition's change notice.
    DocumentStatus mDocumentStatus{*this};
    /// The 3-D runtime's state, handed to the pages.
    qem::RuntimeState& mRuntime;
    /// The right-hand panel: the 3-D view, the tour graph or the empty state.
    RightPane mPane;
    // The pages, each with its handlers.
    ItemsController mItems;
    StopsController mStops;
    ToursController mTours;

public:
    // The pages' own state, under the names the frame has always given it.
    /// The item context menu.
    std::unique_ptr<wxMenu>& itemMenu = mItems.menu;
    /// The pending item-context-menu position in frame client coordinates; -1, -1 for none.
    int& menuX = mItems.menuX;
    int& menuY = mItems.menuY;
    /// Shows the item context menu at the pointer and returns once it is closed, the chosen command (if any)
    /// having run. Empty: the toolkit's popup. Tests put a stand-in here that chooses for the user.
    std::function<void(wxMenu& menu)>& popupItemMenu = mItems.popup;
    /// A tour preview runs (the notebook then stays on the Tours page).
    bool& previewRunning = mTours.previewRunning;
    /// Answers the Tours page's and the tour graph's questions (setBehaviourDialogs).
    std::unique_ptr<qem::BehaviourDialogs>& behaviourDialogs = mTours.behaviourDialogs;
};
