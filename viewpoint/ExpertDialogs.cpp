/*
 * Shows the expert "ZOV Problem Settings" dialog, with a computation panel and a problem panel
 * side by side over the same problem, a hidden warning row and a Close button below them. The
 * computation panel reports to the dialog, which passes each report on to its own listener. For a
 * computed camera it also groups the constraints' target entities by item name and shows what the
 * view leaves hidden. runProblemSettingsDialog runs the dialog modally on the stack and clears
 * target highlights only once it is destroyed.
 */
#include "ExpertDialogs.h"

#include "PanelComputation.h"
#include "PanelProblem.h"
#include "TargetHighlight.h"
#include "ViewCheck.h"

#include "DefaultEngine.h"
#include "ErrorReport.h"

#include "Exhibition.h"
#include "FormKit.h"
#include "Items.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

namespace qem {

// Entities of every exhibition item, item by item in the exhibition's order; an item without
// entities adds none.
std::vector<Ogre::Entity*> candidateEntities(const Exhibition& exhibition)
{
    std::vector<Ogre::Entity*> entities;
    for (const auto& item : exhibition.getItems().getItems())
        entities.insert(entities.end(), item->getEntities().begin(), item->getEntities().end());
    return entities;
}

ProblemSettingsDialog::ProblemSettingsDialog(wxWindow* parent, Exhibition& exhibition, ZOVProblem* problem,
                                             ListenerComputation* listener)
    : wxDialog(parent, wxID_ANY, _("ZOV Problem Settings"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      problem(problem), listener(listener), names(exhibition)
{
    RuntimeState& state = runtime();
    Env* environment = exhibition.getEnvironment();
    // With no environment the box is Ogre's default-constructed one, which is null.
    const Ogre::AxisAlignedBox sceneBox =
        environment ? getNodeBoundingBox(environment->getNode()) : Ogre::AxisAlignedBox();
    // The dialog itself is the panel's listener, so every report passes through the overrides
    // below before reaching `listener`.
    computation = new PanelComputation(this, state.engineCamera, state.view.firstPersonCamera,
                                       state.engine.get(), problem, this);
    computation->setExhibition(&exhibition);
    problemPanel =
        new PanelProblem(this, problem, computation, candidateEntities(exhibition), sceneBox, names);
    auto* panels = new wxBoxSizer(wxHORIZONTAL);
    panels->Add(computation, 1, wxEXPAND, 0);
    panels->Add(problemPanel, 1, wxEXPAND, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panels, 1, wxEXPAND, 0);
    // What the last view computed leaves unseen, as the stop-viewpoint dialog says it.
    warningRow = new wxBoxSizer(wxHORIZONTAL);
    warningRow->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER)),
                    0, wxALL, 5);
    warning = new wxStaticText(this, wxID_ANY, wxEmptyString);
    warningRow->Add(warning, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(warningRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The warning row starts hidden; showViewWarning shows it only when there is text.
    sizer->Show(warningRow, false, true);
    // Like the stop-viewpoint dialog's: every change is made at once, so closing is all there is to do.
    sizer->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALIGN_RIGHT | wxALL, 5);
    SetEscapeId(wxID_CLOSE);
    SetSizer(sizer);
    SetSize(600, 500);
    qem::forms::growToFit(this);
}

wxString ProblemSettingsDialog::getViewWarning() const
{
    // A hidden row counts as no warning, whatever the label holds.
    return GetSizer()->IsShown(warningRow) ? warning->GetLabel() : wxString();
}

void ProblemSettingsDialog::cameraComputed(Ogre::Camera* camera, float quality)
{
    // The listener hears of every computed camera, even when no warning can be worked out.
    if (listener)
        listener->cameraComputed(camera, quality);
    if (!problem || !camera)
        return;
    // Every item a constraint aims at, once, named as the author knows it: how much of it the view hides
    // whatever the constraints ask of it, as the stop-viewpoint dialog says it of its items.
    std::vector<ItemTargets> items;
    // Example: constraint A aims at e1 and constraint B at e2 and e1, where both entities belong
    // to the item named "Vase". This gives a single entry {"Vase", e1, [e1, e2]}: the first entity
    // met is the main one, and each entity is listed once.
    for (const auto& entry : problem->constraints)
        for (const ZOVTarget* target : entry.second->targets) {
            Ogre::Entity* entity = target ? target->entity : nullptr;
            if (!entity)
                continue;
            const std::string name = names.itemOf(entity);
            auto item = std::find_if(items.begin(), items.end(),
                                     [&name](const ItemTargets& other) { return other.name == name; });
            if (item == items.end()) {
                items.push_back({name, entity, {}});
                // The new entry is the last one, so the search result is pointed at it before
                // parts are added.
                item = items.end() - 1;
            }
            if (std::find(item->parts.begin(), item->parts.end(), entity) == item->parts.end())
                item->parts.push_back(entity);
        }
    // The run is flagged as an expert one and takes the pixel accuracy of the panel's last search.
    ComputationRun ran;
    ran.expert = true;
    ran.pixelAccurate = computation->searchedPixelAccurate();
    showViewWarning(computedViewWarning(camera, items, computation->cameraStands(), ran));
}

void ProblemSettingsDialog::cameraEvaluated(Ogre::Camera* camera, float quality, std::string report)
{
    if (listener)
        listener->cameraEvaluated(camera, quality, std::move(report));
}

void ProblemSettingsDialog::searchRunning(bool running)
{
    if (listener)
        listener->searchRunning(running);
}

void ProblemSettingsDialog::showViewWarning(const wxString& text)
{
    // Empty text on an already hidden row changes nothing, so the relayout is skipped.
    if (text.empty() && !GetSizer()->IsShown(warningRow))
        return;
    warning->SetLabel(text);
    if (!text.empty())
        warning->Wrap(std::max(200, GetClientSize().x - 60));
    GetSizer()->Show(warningRow, !text.empty(), true);
    // The dialog grows to hold the text below the panels rather than take its room from them.
    qem::forms::growToFit(this);
    Layout();
}

void runProblemSettingsDialog(wxWindow* parent, Exhibition* exhibition, ZOVProblem* problem,
                              ListenerComputation* listener)
{
    // Without an exhibition, a problem or the runtime's engine, nothing is shown.
    if (!exhibition || !problem || !runtime().engine)
        return;
    {
        // The dialog is destroyed at the end of this block, before the highlights are cleared.
        ProblemSettingsDialog dialog(parent, *exhibition, problem, listener);
        dialog.ShowModal();
    }
    clearTargetHighlights();
}

} // namespace qem
