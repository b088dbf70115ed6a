#pragma once

#include "ViewCheck.h"
#include "wDialogVOI.h"

#include "Listener.h"

#include <OgreAxisAlignedBox.h>

#include <memory>
#include <vector>

class Exhibition;
class Item;
class PanelComputation;
class ZOVProblem;
class ZovCore;
class wxImageList;

namespace Ogre {
class Camera;
}

/// The stop-viewpoint dialog, "Compute Stop Viewpoint": the author picks a zone where the camera may stand
/// (the whole environment or a cell of its structure) and the items the view must show, most important
/// first; after every change of the item lists the stop's problem is rewritten in place (bounds from the zone
/// and the items, four weighted constraints per item and one more in-view constraint for each further entity
/// of a model). The embedded computation panel, in simple mode, computes the camera and reports it; the
/// dialog passes the report on and, when the view found leaves an included item hidden or partly outside it,
/// or stands where no visitor can, says so under the lists (qem::computedViewWarning: which item, how much
/// of it is hidden, what may give a better view) until the next computation.
///
/// The available items keep the order of the exhibition's items, wherever an item comes back from; the
/// included ones keep the order the author gives them. After a move of one item, that item is selected where
/// it went and nothing else is; after a move of all, nothing is.
///
/// The dialog owns neither the exhibition nor the problem; it frees what it takes out of the problem or
/// replaces in it (EngineOwnership.h). Items whose model did not load have no entity to aim at and are
/// never offered. The caller runs it modally and destroys it afterwards (runStopViewpointDialog).
class DialogVOI : public wDialogVOI, private ListenerComputation
{
public:
    /// The cameras, the engine record and the listener (may be none) go to the computation panel; the
    /// problem is restored into the lists (loadFromProblem), which leaves it as it is.
    DialogVOI(wxWindow* parent, Exhibition* exhibition, Ogre::Camera* computedCamera,
              Ogre::Camera* userCamera, ZovCore* engine, ZOVProblem* problem, ListenerComputation* listener);
    ~DialogVOI() override;

    /// Selects the zone the problem's position box lies in (the first cell whose box holds it whole, else the
    /// entire environment; an empty box, which no zone ever gave, the entire environment) and includes the
    /// items of its generated constraints in their old order, as far as they are offered in that zone. The
    /// problem is only read: a dialog opened and closed leaves it, and the document, as they were. It is
    /// rewritten (rebuildProblem) at the first change of the lists, or before a computation.
    void loadFromProblem(ZOVProblem* problem);
    /// Offers the items of the selected zone and includes none; the problem stays as it is.
    void onZoneChanged();
    /// Moves the selected available item to the end of the included ones, selected there.
    void includeSelected(bool rebuild);
    /// Moves the selected included item back to its place among the available ones, selected there.
    void onRemoveSelected();
    /// Appends every available item to the included ones, in their order.
    void onIncludeAll();
    /// Moves every included item back to its place among the available ones.
    void onRemoveAll();
    void onMoveDown();
    void onMoveUp();
    /// Rewrites the problem from the zone and the included items, freeing what it replaces.
    void rebuildProblem();
    /// Whether the problem has been rewritten from the lists since the dialog read it.
    bool followsLists() const { return problemFollowsLists; }
    /// The constraints of the included item at `index`, weighted by its place (ItemConstraints.h): whole in
    /// view (each of its entities), unoccluded, at the distance that frames the included items together,
    /// seen from its front. Returns its scene node's box.
    Ogre::AxisAlignedBox addItemConstraints(int index);
    void updateButtons();
    /// The item's place in the exhibition's item list, or -1.
    int itemIndex(const Item* item) const;
    /// What the view is asked to show of each included item, in the included list's order, by the targets of
    /// its constraints: the entity its occlusion constraint aims at and those its in-view constraints do.
    std::vector<qem::ItemTargets> includedItemTargets() const;

    PanelComputation* getPanel() const { return panel; }
    /// The box of each zone, in the zone choice's order: the environment's, then each cell's.
    const std::vector<Ogre::AxisAlignedBox>& getZoneBoxes() const { return zoneBoxes; }

protected:
    void OnZoneThumbnailSelect(wxListEvent& event) override;
    void OnZoneChange(wxCommandEvent& event) override;
    void OnAvailableSelect(wxCommandEvent& event) override;
    void OnIncludeClick(wxCommandEvent& event) override;
    void OnAvailableIconActivate(wxListEvent& event) override;
    void OnAvailableIconSelect(wxListEvent& event) override;
    void OnRemoveClick(wxCommandEvent& event) override;
    void OnIncludeAllClick(wxCommandEvent& event) override;
    void OnRemoveAllClick(wxCommandEvent& event) override;
    void OnIncludedSelect(wxCommandEvent& event) override;
    void OnIncludedIconActivate(wxListEvent& event) override;
    void OnIncludedIconSelect(wxListEvent& event) override;
    void OnMoveDownClick(wxCommandEvent& event) override;
    void OnMoveUpClick(wxCommandEvent& event) override;

private:
    // The computation panel's report, passed on to the dialog's listener; a computed view is checked.
    void cameraComputed(Ogre::Camera* camera, float quality) override;
    void cameraEvaluated(Ogre::Camera* camera, float quality, std::string report) override;
    void searchRunning(bool running) override;
    /// Shows the text under the lists, or hides its row when the text is empty.
    void showViewWarning(const wxString& text);

    void setUpZones();
    void setUpItemImages();
    void availableSelected();
    void includedSelected();
    /// After a selection in either list: the buttons follow it.
    void selectionChanged();
    /// Puts the item into a text list and its icon view at `index`; returns that index.
    int insert(wxListBox* list, wxListCtrl* icons, Item* item, int index);
    /// Puts the item into the available list and its icon view at its place in the exhibition's item order;
    /// returns that index.
    int insertAvailable(Item* item);
    /// Takes the entry at `index` out of a text list and its icon view; returns its item.
    Item* take(wxListBox* list, wxListCtrl* icons, int index);
    /// Selects the entry `index` of one text list (none with wxNOT_FOUND) and nothing in the other.
    void selectOnly(wxListBox* list, int index);
    void swapIncluded(int a, int b);
    Item* itemAt(const wxListBox* list, int index) const;
    /// The boxes of the included items (those with entities) merged.
    Ogre::AxisAlignedBox includedItemsBox() const;

    Exhibition* exhibition;
    ZOVProblem* problem;
    /// Hears of the computation panel's reports after the dialog (may be none).
    ListenerComputation* listener;
    /// The author's view, whose frame the items are framed for (qem::framingAspectRatio).
    Ogre::Camera* userCamera;
    PanelComputation* panel = nullptr;
    std::vector<Ogre::AxisAlignedBox> zoneBoxes;
    /// Both item icon views show these pictures; the dialog keeps them (the views only refer to them).
    std::unique_ptr<wxImageList> itemImages;
    std::unique_ptr<wxImageList> zoneImages;
    /// False from loadFromProblem until rebuildProblem: the problem is still as the dialog found it.
    bool problemFollowsLists = false;
};

namespace qem {

/// The normal-mode "Compute" of the Stops page: runs the stop-viewpoint dialog modally over the stop's
/// problem, with the engine camera as the computed camera, the first-person camera as the user camera and the
/// engine record of the runtime, then destroys it. `listener` (the editor frame) hears of the computed
/// camera. Nothing without an exhibition, a problem or the runtime's engine.
void runStopViewpointDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                            ListenerComputation* listener);

} // namespace qem
