#include "ExpertDialogs.h"

#include "PanelComputation.h"
#include "PanelProblem.h"
#include "TargetHighlight.h"

#include "Exhibition.h"
#include "FormKit.h"
#include "Items.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace qem {

std::vector<Ogre::Entity*> candidateEntities(const Exhibition& exhibition)
{
    std::vector<Ogre::Entity*> entities;
    for (const auto& item : exhibition.getItems().getItems())
        entities.insert(entities.end(), item->getEntities().begin(), item->getEntities().end());
    return entities;
}

void runProblemSettingsDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                              ListenerComputation* listener)
{
    RuntimeState& state = runtime();
    if (!exhibition || !problem || !state.engine)
        return;
    Env* environment = exhibition->getEnvironment();
    const Ogre::AxisAlignedBox sceneBox =
        environment ? getNodeBoundingBox(environment->getNode()) : Ogre::AxisAlignedBox();
    {
        wxDialog dialog(parent, wxID_ANY, _("ZOV Problem Settings"), wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog");
        auto* computation = new PanelComputation(&dialog, state.engineCamera, state.view.firstPersonCamera,
                                                 state.engine.get(), problem, listener);
        auto* problemPanel = new PanelProblem(&dialog, problem, computation, candidateEntities(*exhibition),
                                              sceneBox, TargetNames(*exhibition));
        auto* panels = new wxBoxSizer(wxHORIZONTAL);
        panels->Add(computation, 1, wxEXPAND, 0);
        panels->Add(problemPanel, 1, wxEXPAND, 0);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panels, 1, wxEXPAND, 0);
        // Like the stop-viewpoint dialog's: every change is made at once, so closing is all there is to do.
        sizer->Add(new wxButton(&dialog, wxID_CLOSE, _("Close")), 0, wxALIGN_RIGHT | wxALL, 5);
        dialog.SetEscapeId(wxID_CLOSE);
        dialog.SetSizer(sizer);
        dialog.SetSize(600, 500);
        qem::forms::growToFit(&dialog);
        dialog.ShowModal();
    }
    clearTargetHighlights();
}

} // namespace qem
