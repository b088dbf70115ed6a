#pragma once

// The expert window of the editor's Stops page, run modally and destroyed when it closes: the problem
// settings of a stop ("ZOV Problem Settings": the computation panel beside the problem panel), which Compute
// opens in expert mode. The engine settings ("ZOV Settings") are the editor's own dialog around the solver
// and evaluator panel.

#include "TargetNames.h"

#include "Listener.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class Exhibition;
class PanelComputation;
class PanelProblem;
class ZOVProblem;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace Ogre {
class Entity;
}

namespace qem {

/// "ZOV Problem Settings": the computation panel beside the problem panel over one stop's problem, and under
/// them, after a search whose view leaves an item the problem aims at hidden or cut, or stands where no
/// visitor can, what the stop-viewpoint dialog says of it (qem::computedViewWarning): which item, how much of
/// it is hidden. The items are those the problem's constraints target, whatever the constraints ask of them,
/// each named as the item it belongs to: its first entity a constraint aims at tells how much of it is
/// hidden, and each entity aimed at must lie in the view. Reports of the panel go on to `listener` (may be
/// none).
class ProblemSettingsDialog : public wxDialog, private ListenerComputation
{
public:
    ProblemSettingsDialog(wxWindow* parent, Exhibition& exhibition, ZOVProblem* problem,
                          ListenerComputation* listener);

    PanelComputation* getComputation() const { return computation; }
    PanelProblem* getProblemPanel() const { return problemPanel; }
    /// The warning under the panels; empty while it is hidden.
    wxString getViewWarning() const;

private:
    void cameraComputed(Ogre::Camera* camera, float quality) override;
    void cameraEvaluated(Ogre::Camera* camera, float quality, std::string report) override;
    void searchRunning(bool running) override;
    void showViewWarning(const wxString& text);

    ZOVProblem* problem;
    ListenerComputation* listener;
    TargetNames names;
    PanelComputation* computation = nullptr;
    PanelProblem* problemPanel = nullptr;
    wxSizer* warningRow = nullptr;
    wxStaticText* warning = nullptr;
};

/// The entities a constraint may target: those of every item of the exhibition, items in list order and
/// each item's entities in order.
std::vector<Ogre::Entity*> candidateEntities(const Exhibition& exhibition);

/// The expert "Compute" of the Stops page: the dialog "ZOV Problem Settings", 600 x 500, with a computation
/// panel (the engine camera as the computed camera, the first-person camera as the user camera, the runtime's
/// engine record, `listener` told of computed cameras) beside a problem panel over `problem` (the candidate
/// entities, named by their items; the environment's bounding box as the scene box), with the warning of a
/// computed view under them (ProblemSettingsDialog). Runs it modally; when it has closed no target stays
/// highlighted. Nothing without an exhibition, a problem or the runtime's
/// engine.
void runProblemSettingsDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                              ListenerComputation* listener);

} // namespace qem
