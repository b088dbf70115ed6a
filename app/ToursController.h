#pragma once

// The editor frame's Tours page: the tours list with Create, Delete and Rename, the selected tour's stops
// with Add, Remove and Preview, the entry and exit conditions of the selected stop with the hint when a
// visitor would enter none of the tour's stops, the tour graph in the 3-D view's place, and the tour preview,
// during which the 3-D view runs the visit and the page is locked. The frame owns it and passes on the
// editor's tour list changes and a preview's visit's tour and stop changes.

#include <wx/event.h>

#include <memory>
#include <string>

class Exhibition;
class PageHost;
class RenderGraph;
class RenderWx;
class RightPane;
class StopInstance;
class Tour;
class WxQEMCMS;
class wxStaticText;
namespace qem {
class BehaviourDialogs;
struct RuntimeState;
} // namespace qem

class ToursController : public wxEvtHandler
{
public:
    /// Takes over the page's controls of `form` (the frame), whose 3-D view is `view` and whose tour graph is
    /// `graph`, both in the right-hand panel `pane`, and adds the hint below the tour's stops.
    ToursController(WxQEMCMS& form, RenderWx& view, RenderGraph& graph, RightPane& pane, PageHost& host,
                    qem::RuntimeState& runtime);
    ~ToursController() override;

    /// The open exhibition's tour named by the tours list's selection (exact letter case), and that tour's
    /// instance of the stop selected in the tour's stop list; none without an exhibition or a selection.
    Tour* selected() const;
    StopInstance* selectedStop() const;
    /// The tours list's selection handling, run as if the user had selected: the tour, its stops and its
    /// graph.
    void refresh();
    /// The tour's stop list's selection handling: the selected stop's conditions and the hint.
    void refreshStops();
    /// After a rename: the tour's stops, their conditions and the graph read the names again.
    void showRenamed();
    /// Where the page and the tour graph ask about conditions and actions.
    void setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs);

    // The editor's Listener and ListenerVisit operations of the page.
    void tourAdded(const std::string& tour);
    void tourRemoved(const std::string& tour);
    void tourStopRemoved(const std::string& tour);
    void tourStopSelected(const std::string& stop);
    void tourChanged(const std::string& tour);
    void stopChanged(const std::string& stop);

    /// A tour preview runs (the notebook then stays on the Tours page).
    bool previewRunning = false;
    /// Answers the page's and the tour graph's questions.
    std::unique_ptr<qem::BehaviourDialogs> behaviourDialogs;

private:
    Exhibition* exhibition() const;
    void onListSelected(wxCommandEvent& event);
    void onStopListSelected(wxCommandEvent& event);
    void onCreate(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onRename(wxCommandEvent& event);
    void onAddStops(wxCommandEvent& event);
    void onRemoveStop(wxCommandEvent& event);
    void onEditEntry(wxCommandEvent& event);
    void onEditExit(wxCommandEvent& event);
    void onPreview(wxCommandEvent& event);
    void onStartPreview(wxCommandEvent& event);

    /// The hint for the shown tour when a visitor can enter none of its stops (no stop has an entry
    /// condition) and for each of its conditions that names a stop outside it: what to do about it, or
    /// nothing.
    void refreshHint();
    /// Asks about the entry (`entry`) or exit condition of the selected tour stop and shows what changed.
    void editCondition(bool entry);
    /// Runs the visit in the 3-D view from `stop` of the selected tour, or from the start of the exhibition
    /// (none), with the page locked; stopPreview goes back to the graph.
    void startPreview(StopInstance* stop);
    void stopPreview();

    WxQEMCMS& mForm;
    RenderWx& mView;
    RenderGraph& mGraph;
    RightPane& mPane;
    PageHost& mHost;
    qem::RuntimeState& mRuntime;
    /// Below the tour's stops: why a visitor would enter none of them.
    wxStaticText* mHint = nullptr;
};
