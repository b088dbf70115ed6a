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
      problem(problem), engine(runtime().engine.get()), listener(listener), names(exhibition)
{
    RuntimeState& state = runtime();
    Env* environment = exhibition.getEnvironment();
    const Ogre::AxisAlignedBox sceneBox =
        environment ? getNodeBoundingBox(environment->getNode()) : Ogre::AxisAlignedBox();
    computation =
        new PanelComputation(this, state.engineCamera, state.view.firstPersonCamera, engine, problem, this);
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
    return GetSizer()->IsShown(warningRow) ? warning->GetLabel() : wxString();
}

void ProblemSettingsDialog::cameraComputed(Ogre::Camera* camera, float quality)
{
    if (listener)
        listener->cameraComputed(camera, quality);
    if (!engine || !engine->evaluator || !problem || !camera)
        return;
    // Each entity an occlusion constraint asks to see unhidden, once, with the in-view constraints on it.
    std::vector<ItemConstraints> items;
    for (const auto& entry : problem->constraints) {
        const ZOVConstraint* occlusion = entry.second;
        if (occlusion->type != ZOV_OCCLUSION || occlusion->targets.empty() || !occlusion->targets.front())
            continue;
        const Ogre::Entity* entity = occlusion->targets.front()->entity;
        if (!entity || std::any_of(items.begin(), items.end(), [entity](const ItemConstraints& item) {
                return item.occlusion->targets.front()->entity == entity;
            }))
            continue;
        ItemConstraints item;
        item.name = names.itemOf(entity);
        item.occlusion = occlusion;
        for (const auto& other : problem->constraints)
            if (other.second->type == ZOV_IN_VIEW_VOLUME && !other.second->targets.empty() &&
                other.second->targets.front() && other.second->targets.front()->entity == entity)
                item.inView.push_back(other.second);
        items.push_back(std::move(item));
    }
    std::vector<ItemInView> shown;
    const std::string failure =
        engineFailure([&] { shown = itemsInView(engine->evaluator, problem, camera, items); });
    if (!failure.empty())
        logMessage("The computed view was not checked: " + failure);
    showViewWarning(failure.empty() ? viewWarning(shown) : wxString());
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
    if (!exhibition || !problem || !runtime().engine)
        return;
    {
        ProblemSettingsDialog dialog(parent, *exhibition, problem, listener);
        dialog.ShowModal();
    }
    clearTargetHighlights();
}

} // namespace qem
