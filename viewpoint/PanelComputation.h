#pragma once

#include "ListenerProblem.h"
#include "wxComputation.h"

class ListenerComputation;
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
/// The panel owns none of what it is given. Every search and evaluation points the engine record at the
/// panel's problem and brackets its use of the engine with the evaluator's set-up and clean-up; both need a
/// problem with at least one constraint and both position boxes, which the hosts see to by enabling the
/// buttons only then. It shows no messages: an engine failure leaves the results as they were and goes to
/// the renderer's log.
class PanelComputation : public wxComputation, public ListenerProblem
{
public:
    /// The listener may be none.
    PanelComputation(wxWindow* parent, Ogre::Camera* computedCamera, Ogre::Camera* userCamera,
                     ZovCore* engine, ZOVProblem* problem, ListenerComputation* listener);

    /// Hides "Evaluate Camera", the results and the line above them, shows "Viewpoint quality:" and names the
    /// search "Compute Viewpoint".
    void setSimpleMode();

    /// The panel works on `problem` from now on; both buttons are enabled exactly when it has a constraint.
    void problemChanged(ZOVProblem* problem) override;

    ZOVProblem* getProblem() const { return problem; }

    void onFindBestCamera();
    void onEvaluateCamera();

protected:
    void OnFindBestCameraClick(wxCommandEvent& event) override;
    void OnEvaluateCameraClick(wxCommandEvent& event) override;

private:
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
};
