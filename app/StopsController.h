#pragma once

// The editor frame's Stops page: the stop list with Create, Delete and Rename; the stop's viewpoint (Set,
// Compute, Go to, the markers); where its description page comes from and its editing in the description
// editor; the description panel over the 3-D view and its display settings; the stop's behaviours, whose
// group stays out of the page's layout. The frame owns it and passes on the editor's list changes, picks and
// hovers of stops.

#include <wx/event.h>

#include <optional>
#include <string>

class Exhibition;
class PageHost;
class RenderGraph;
class RenderWx;
class Stop;
class WxQEMCMS;
class wxString;
namespace Ogre {
class SceneNode;
}
namespace qem {
struct Pose;
struct RuntimeState;
} // namespace qem

class StopsController : public wxEvtHandler
{
public:
    /// Takes over the page's controls of `form` (the frame), whose 3-D view is `view` and whose tour graph
    /// shows the stops' thumbnails, and takes the behaviours' group out of the page's layout.
    StopsController(WxQEMCMS& form, RenderWx& view, RenderGraph& graph, PageHost& host,
                    qem::RuntimeState& runtime);
    ~StopsController() override;

    /// The open exhibition's stop named by the list's selection (exact letter case); none without an
    /// exhibition or a selection.
    Stop* selected() const;
    /// The list's selection handling, run as if the user had selected: the page shows the selected stop.
    void refresh();
    /// The handling of the "Show/Hide cameras" box, run as if the author had clicked it.
    void refreshShowCameras();
    /// The page has become the notebook's current page: the markers as the box says, Compute while there are
    /// items to look at, and the selected stop's description in the panel.
    void pageShown();
    /// Another page has become the current one: the markers go.
    void pageLeft();
    /// After a rename: the panel's title and the behaviours read the names again.
    void showRenamed();

    // The editor's Listener operations of the page.
    void stopAdded(const std::string& stop);
    void stopRemoved(const std::string& stop);
    void stopSelected(const std::string& stop);
    void stopHovered(Ogre::SceneNode* node);

private:
    Exhibition* exhibition() const;
    void onListSelected(wxCommandEvent& event);
    void onGoTo(wxCommandEvent& event);
    void onCreate(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onRename(wxCommandEvent& event);
    void onSet(wxCommandEvent& event);
    void onCompute(wxCommandEvent& event);
    void onShowCameras(wxCommandEvent& event);
    void onSource(wxCommandEvent& event);
    void onEditDescription(wxCommandEvent& event);
    void onShowDisplay(wxCommandEvent& event);
    void onSettings(wxCommandEvent& event);
    void onDeleteBehavior(wxCommandEvent& event);

    /// Asks for a stop name, offering `current`, until the author gives one that a new stop can take or
    /// gives `current` back (a rename's own name), or cancels (none).
    std::optional<std::string> askName(const wxString& message, const std::string& current = {});
    /// Opens the description editor on the stop's own page; returns at once.
    void openDescriptionEditor(Stop& stop);
    /// Asks for a page and makes copies of it and of the files it names the stop's "description" folder, the
    /// page's copy its page; false when cancelled or refused (the author is told why, and of the files named
    /// that could not come along).
    bool chooseDescriptionFile(Stop& stop);
    /// Shows the stop's thumbnail in the page's picture.
    void showThumbnail(const Stop& stop);
    /// Gives the stop its viewpoint (Set, or a computed camera the author accepted): the pose with a new
    /// thumbnail; the entry stop's also marks an automatic structure out of date. Where no carry reaches the
    /// viewpoint, the author is told (tellReach).
    void takeViewpoint(Stop& stop, const qem::Pose& pose);
    /// Tells the author, in a message box, when the stop's viewpoint lies where no carry reaches it
    /// (qem::viewpointReach), and why; nothing when one does.
    void tellReach(const Stop& stop);
    /// Shows the stop's viewpoint taken anew on the page and in the tour graph.
    void showViewpoint(const Stop& stop);
    /// Makes `stop` (or none) the highlighted stop: the box of the marker highlighted before goes, the new
    /// one's shows.
    void highlightStop(Stop* stop);

    WxQEMCMS& mForm;
    RenderWx& mView;
    RenderGraph& mGraph;
    PageHost& mHost;
    qem::RuntimeState& mRuntime;
};
