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

#include "Listener.h"
#include "WxQEMCMS.h"

#include <memory>
#include <string>

class Exhibition;
class Item;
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
    /// none open, enables the document commands. Empties the item, stop and tour lists.
    void closeExhibition();
    /// After every load or create: the lists lose their selection and are refreshed, the pages come in on the
    /// left the first time, and one frame is rendered.
    void exhibitionOpened();
    /// Leaves expert mode: the flag is cleared and the "Advanced" and "Expert Mode" menus leave the menu bar.
    void clearExpertMode();
    /// Enters expert mode (the "Advanced" menu comes back as the last menu, its commands enabled while an
    /// exhibition is open) or leaves it (clearExpertMode). Ctrl+Shift+E toggles it.
    void setExpertMode(bool on);
    /// The id of the hidden command that toggles expert mode.
    int expertToggleId() const { return mExpertToggleId; }

    // Listener.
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
    /// Set when the camera-computation panel hands a camera over; the Stops page's Compute clears and reads
    /// it.
    bool cameraWasComputed = false;
    /// The pending item-context-menu position in frame client coordinates; -1, -1 for none.
    int menuX = -1;
    int menuY = -1;
    /// A tour preview runs (the notebook then stays on the Tours page).
    bool previewRunning = false;

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnChooseCameraSelected(wxCommandEvent& event) override;
    void OnShowStructureSelected(wxCommandEvent& event) override;
    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnNotebookPageChanging(wxBookCtrlEvent& event) override;
    void OnItemListSelected(wxCommandEvent& event) override;
    void OnStopListSelected(wxCommandEvent& event) override;
    void OnShowCamerasCheck(wxCommandEvent& event) override;
    void OnTourListSelected(wxCommandEvent& event) override;
    void OnTourStopListSelected(wxCommandEvent& event) override;

    /// Builds the item context menu, once, in the constructor.
    void buildItemMenu();
    /// Makes `mode` the manipulation mode (0 select, 1 move, 2 scale, 3 rotate) and shows it.
    void setManipulationMode(int mode);
    /// Takes the 3-D view to one of the scene's own cameras: asks which when there are several, goes to the
    /// environment's centre when there is none.
    void chooseCamera();

private:
    // A list's handling run as if the user had selected in it.
    void refreshItems();
    void refreshStops();
    void refreshTours();
    void refreshTourStops();
    void refreshShowCameras();
    void refreshShowStructure();

    /// Ends a load or create that gave no usable exhibition: none is open, the document commands are off.
    void noExhibition();
    void enableDocumentCommands(bool enable);
    /// Puts `shown` into the right-hand panel's sizer in place of `hidden`, when it is not there yet.
    void showInRightPane(wxWindow* shown, wxWindow* hidden);

    /// The hidden key that toggles expert mode (QEMCMSExpert.cpp).
    void installExpertModeSwitch();
    /// Enables the "Advanced" commands, when the menu is shown, exactly while an exhibition is open.
    void updateExpertCommands();

    std::string mAppFolder;
    int mExpertToggleId = wxWindow::NewControlId();
    /// The "Advanced" menu, kept while it is off the menu bar.
    std::unique_ptr<wxMenu> mAdvancedMenu;
};
