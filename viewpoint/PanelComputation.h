#pragma once

#include "ListenerProblem.h"
#include "wxComputation.h"

#include <chrono>
#include <functional>
#include <utility>

class Exhibition;
class ListenerComputation;
struct ZOVSearchProgress;
class ZOVProblem;
class ZovCore;

namespace Ogre {
class Camera;
}

/// Runs the camera-composition engine on one problem. "Find Best Camera" searches the best camera, leaves it
/// in the computed camera, shows its quality and a preview from it and reports it; "Evaluate Camera" scores
/// the user camera's pose against each constraint (one result row each, in id order) and against the whole
/// problem, and reports the scores. In simple mode only the search shows, as "Compute Viewpoint", and its
/// host decides when it is enabled.
///
/// While a search runs, the panel shows how far it has come and the best quality found so far, and lets the
/// toolkit's paint and input events run between the candidates the engine scores (one GUI thread: the
/// engine calls back, nothing runs beside it). Of the windows only "Stop" can then be used: it ends the
/// search, which keeps the best camera found so far. Closing the window that holds the panel during a search
/// ends the search the same way, and the window closes once the camera is reported.
///
/// A search frames the computed camera for the user camera's view, or for the stop's 4:3 picture where that
/// view is wider (qem::framingAspectRatio), so that the view found shows in the editor as in the picture.
/// In an exhibition with an environment (setExhibition) it takes a camera only where a visitor stands
/// (qem::VisitorsPlacesOnly, with the places worked out once per search: qem::StandingPlaces).
///
/// The panel owns none of what it is given. Every search and evaluation passes the panel's problem to the
/// engine and brackets its use of the engine with the evaluator's set-up and clean-up; both need a
/// problem with at least one constraint and both position boxes, which the hosts see to by enabling the
/// buttons only then. An engine failure is shown to the author in an error box over the panel's window and
/// leaves the results as they were.
class PanelComputation : public wxComputation, public ListenerProblem
{
public:
    /// The listener may be none.
    PanelComputation(wxWindow* parent, Ogre::Camera* computedCamera, Ogre::Camera* userCamera,
                     ZovCore* engine, ZOVProblem* problem, ListenerComputation* listener);

    /// Hides "Evaluate Camera", the results and the line above them, shows "Viewpoint quality:" and names the
    /// search "Compute Viewpoint". Outside simple mode a search first checks the problem's bounds and ranges
    /// as an expert typed them, and refuses in a warning box naming the field (qem::searchRefusal).
    void setSimpleMode();

    /// The panel works on `problem` from now on; both buttons are enabled exactly when it has a constraint.
    void problemChanged(ZOVProblem* problem) override;

    /// What the host does to the problem right before each search, before anything is checked (the
    /// stop-viewpoint dialog writes the problem from its lists there when it has not yet); none by default.
    void setBeforeSearch(std::function<void()> call) { beforeSearch = std::move(call); }

    ZOVProblem* getProblem() const { return problem; }

    /// The exhibition whose visitors' places the searches keep to from now on; none (as at construction):
    /// the position range alone.
    void setExhibition(Exhibition* shown) { exhibition = shown; }
    /// Whether the last search found its camera where a visitor stands (always, without an exhibition or
    /// before a search).
    bool cameraStands() const { return standing; }
    /// Whether the last search scored its cameras with the pixel-accurate evaluator.
    bool searchedPixelAccurate() const { return pixelAccurate; }

    void onFindBestCamera();
    void onEvaluateCamera();

    /// Whether a search runs.
    bool isSearching() const { return searching; }
    /// Asks the running search to end; it keeps the best camera found so far. Nothing without a search.
    void stopSearch();

protected:
    void OnFindBestCameraClick(wxCommandEvent& event) override;
    void OnEvaluateCameraClick(wxCommandEvent& event) override;
    void OnStopClick(wxCommandEvent& event) override;

private:
    /// The engine's call between two candidates: shows the progress, lets the toolkit's events run now and
    /// then, and answers whether the search goes on.
    bool followSearch(const ZOVSearchProgress& progress);
    /// The quality on the gauge and as a number.
    void showQuality(float quality);
    /// The preview from the computed camera's pose.
    void showPreview();
    /// Deletes the result rows.
    void clearRows();

    Ogre::Camera* computedCamera;
    Ogre::Camera* userCamera;
    ZovCore* engine;
    ZOVProblem* problem;
    ListenerComputation* listener;
    Exhibition* exhibition = nullptr;
    std::function<void()> beforeSearch;
    bool standing = true;
    bool pixelAccurate = false;
    bool simpleMode = false;
    bool searching = false;
    bool stopAsked = false;
    std::chrono::steady_clock::time_point lastEvents;
    /// How long a search goes on between the toolkit's turns.
    std::chrono::steady_clock::duration eventsEvery{};
};
