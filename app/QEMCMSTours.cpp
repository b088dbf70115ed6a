// The editor frame's Tours page: the tours list with Create, Delete and Rename, the selected tour's stops
// with Add, Remove and Preview, the entry and exit conditions of the selected stop, the tour graph in the 3-D
// view's place, and the tour preview, during which the 3-D view runs the visit and the page is locked.

#include "QEMCMS.h"

#include "BehaviourDialogs.h"
#include "Cursors.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "Exhibition.h"
#include "FrameStop.h"
#include "GuardedCall.h"
#include "NameQuestion.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "VisitEngine.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

wxString describe(const Condition* condition)
{
    return condition ? qem::toWx(condition->describe()) : wxString();
}

/// Asks for a tour name, offering `current`, until the author gives one that no tour has and that a tour may
/// take, or gives `current` back (a rename's own name), or cancels.
std::optional<std::string> askTourName(wxWindow* parent, const wxString& message,
                                       const Exhibition& exhibition, const std::string& current = {})
{
    const qem::NameQuestion asked{message, _("Tour"),
                                  _("The name of the tour has to be unique. Please insert an unique name."),
                                  _("Tour name")};
    return qem::askName(parent, asked, qem::toWx(current), current,
                        [&](const std::string& name) { return exhibition.findTour(name) != nullptr; });
}

} // namespace

void QEMCMS::setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs)
{
    behaviourDialogs = std::move(dialogs);
    tourGraph->setBehaviourDialogs(behaviourDialogs.get());
}

void QEMCMS::OnTourListSelected(wxCommandEvent&)
{
    m_listTourStops->SetSelection(wxNOT_FOUND);
    m_listTourStops->Clear();
    Tour* tour = selectedTour();
    if (tour) {
        tourGraph->setTour(&exhibition->getItems(), &exhibition->getStops(), tour);
        for (const std::string& name : tour->getStopNames())
            m_listTourStops->Append(qem::toWx(name));
    } else {
        tourGraph->setTour(nullptr, nullptr, nullptr);
    }
    // A preview's visit runs in a tour: the tour and its stops stay as they are until it ends, also when the
    // visit changes to another tour and that tour is shown here.
    const bool editable = tour && !previewRunning;
    m_buttonDeleteTour->Enable(editable);
    m_buttonRenameTour->Enable(editable);
    m_buttonAddTourStop->Enable(editable);
    refreshTourStops();
}

void QEMCMS::OnTourStopListSelected(wxCommandEvent&)
{
    StopInstance* stop = selectedTourStop();
    tourGraph->selectStop(stop);
    const bool editable = stop && !previewRunning;
    m_buttonRemoveTourStop->Enable(editable);
    m_buttonPreview->Enable(editable);
    if (stop) {
        m_buttonEditEntry->Enable(editable);
        m_buttonEditExit->Enable(editable);
        // A condition too long for the page ends in an ellipsis; its tooltip shows it whole.
        for (auto [label, condition] : {std::pair(m_textEntryCondition, stop->getEntry()),
                                        std::pair(m_textExitCondition, stop->getExit())}) {
            label->SetLabel(describe(condition));
            label->SetToolTip(label->GetLabel());
        }
    }
    m_gridTourDetails->Show(m_sizerConditions, stop != nullptr, true);
    refreshTourHint();
    m_gridTourDetails->Layout();
    m_pageTours->Layout();
}

void QEMCMS::refreshTourHint()
{
    // A visitor enters a tour's stops only through their entry conditions: a tour none of whose stops has
    // one shows nothing to a visitor, and the author would not know why. Nor why a condition never holds.
    const Tour* tour = selectedTour();
    const std::vector<StopInstance*> stops = tour ? tour->getInstances() : std::vector<StopInstance*>();
    wxString hint;
    if (tour && stops.empty()) {
        hint =
            _("A visitor enters only the stops of a tour that have an entry condition, and this tour has no "
              "stops yet: add them with \"Add\", then give one an entry condition with \"Edit\" beside "
              "\"Enter:\".");
    } else if (tour && std::none_of(stops.begin(), stops.end(),
                                    [](const StopInstance* stop) { return stop->getEntry(); })) {
        hint =
            _("No stop of this tour has an entry condition, so a visitor enters none of them: select a stop "
              "above and set its condition with \"Edit\" beside \"Enter:\" (\"immediately\" enters it "
              "as soon as the tour starts).");
    }
    // The visit looks a condition's stop up in its own tour: a condition on another tour's stop never holds.
    if (tour) {
        for (const Tour::StrayCondition& stray : tour->conditionsOnStopsOutside()) {
            if (!hint.empty())
                hint += "\n\n";
            const auto* named = dynamic_cast<const qem::TargetName*>(stray.condition);
            hint += wxString::Format(_("The condition %s of the stop \"%s\" names the stop \"%s\", which is "
                                       "not in this tour, so it never holds: add that stop to the tour or "
                                       "choose one of its own stops."),
                                     qem::toWx(stray.condition->describe()), qem::toWx(stray.stop),
                                     qem::toWx(named ? named->getName() : std::string()));
        }
    }
    mTourHint->SetLabel(hint);
    // The pages are narrow: the hint wraps to the width of the list above it.
    mTourHint->Wrap(std::max(m_listTourStops->GetSize().GetWidth(), 150));
    mTourHint->Show(!hint.empty());
}

void QEMCMS::OnCreateTourClick(wxCommandEvent&)
{
    if (!exhibition)
        return;
    const std::optional<std::string> name = askTourName(this, _("Insert the name of the Tour"), *exhibition);
    if (name)
        qem::guardedCall(this, [&] { exhibition->addTour(*name); });
}

void QEMCMS::OnDeleteTourClick(wxCommandEvent&)
{
    Tour* tour = selectedTour();
    if (!tour)
        return;
    const std::string name = tour->getName();
    DialogYesNo question(this, _("Tour"),
                         _("Do you really want to remove the tour '") + qem::toWx(name) + wxString("'?"));
    if (question.ShowModal() == wxYES)
        qem::guardedCall(this, [&] { exhibition->removeTour(name); });
}

void QEMCMS::OnRenameTourClick(wxCommandEvent&)
{
    Tour* tour = selectedTour();
    if (!tour)
        return;
    const std::optional<std::string> name =
        askTourName(this, _("Insert the new name of the Tour"), *exhibition, tour->getName());
    if (!name || *name == tour->getName())
        return;
    // The document's rename also rewrites the actions that change to the tour and the entry stop's menu of
    // tours, which name it.
    bool renamed = false;
    qem::guardedCall(this, [&] { renamed = exhibition->renameTour(tour->getName(), *name); });
    if (renamed) {
        m_listTours->SetString(static_cast<unsigned>(m_listTours->GetSelection()), qem::toWx(*name));
        showRenamed();
    }
}

void QEMCMS::OnAddTourStopClick(wxCommandEvent&)
{
    Tour* tour = selectedTour();
    if (!tour)
        return;
    wxArrayString stops;
    for (const std::string& name : exhibition->getStops().getNames())
        stops.Add(qem::toWx(name));
    const FrameStop dialog(this, stops, *tour);
    const std::string tourName = tour->getName();
    qem::guardedCall(this, [&] {
        for (const wxString& stop : dialog.chosen)
            exhibition->addTourStop(tourName, qem::fromWx(stop));
    });
}

void QEMCMS::OnRemoveTourStopClick(wxCommandEvent&)
{
    Tour* tour = selectedTour();
    StopInstance* stop = selectedTourStop();
    if (!tour || !stop)
        return;
    const std::string tourName = tour->getName();
    const std::string stopName = stop->getStopName();
    qem::guardedCall(this, [&] { exhibition->removeTourStop(tourName, stopName); });
}

void QEMCMS::OnEditEntryClick(wxCommandEvent&)
{
    editTourStopCondition(true);
}

void QEMCMS::OnEditExitClick(wxCommandEvent&)
{
    editTourStopCondition(false);
}

void QEMCMS::editTourStopCondition(bool entry)
{
    StopInstance* stop = selectedTourStop();
    if (!selectedTour() || !stop || !behaviourDialogs)
        return;
    editPart([stop] { return stop->toXml(); },
             [&] {
                 if (qem::askStopCondition(*behaviourDialogs, this, *stop, entry,
                                           exhibition->getItems().getNames()))
                     refreshTourStops();
             });
}

void QEMCMS::OnPreviewClick(wxCommandEvent&)
{
    if (StopInstance* stop = selectedTourStop())
        startTourPreview(stop);
}

void QEMCMS::OnStartPreviewClick(wxCommandEvent&)
{
    if (m_buttonStartPreview->GetLabel() == _("Start Preview"))
        startTourPreview(nullptr);
    else
        stopTourPreview();
}

void QEMCMS::startTourPreview(StopInstance* stop)
{
    wxBusyCursor busy;
    Freeze();
    previewRunning = true;
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_listTours, m_listTourStops, m_buttonCreateTour, m_buttonDeleteTour, m_buttonRenameTour,
             m_buttonAddTourStop, m_buttonRemoveTourStop, m_buttonPreview, m_buttonEditEntry,
             m_buttonEditExit})
        control->Disable();
    m_buttonStartPreview->SetLabel(_("Stop Preview"));
    qem::guardedCall(this, [&] {
        if (exhibition && exhibition->getEnvironment())
            exhibition->updateStructure();
        if (qem::runtime().description.descriptionShown)
            hideDescriptionDisplay(true);
        renderView->setRunning(true);
        showInRightPane(renderView, tourGraph);
        renderView->SetCursor(qem::standardCursor());
        m_panelRight->Layout();
        renderView->SendSizeEvent();
        if (stop)
            ::startPreview(exhibition.get(), selectedTour(), stop);
        else
            startVisit(exhibition.get());
    });
    Thaw();
}

void QEMCMS::stopTourPreview()
{
    wxBusyCursor busy;
    Freeze();
    previewRunning = false;
    m_listTours->Enable();
    m_listTourStops->Enable();
    m_buttonCreateTour->Enable();

    const int index = m_listTourStops->GetSelection();
    refreshTours();
    if (index != wxNOT_FOUND && static_cast<unsigned>(index) < m_listTourStops->GetCount())
        m_listTourStops->SetSelection(index);
    refreshTourStops();
    m_buttonStartPreview->SetLabel(_("Start Preview"));

    qem::guardedCall(this, [&] {
        endVisit();
        qem::runtime().visit.active = false;
    });
    tourGraph->SetCursor(qem::standardCursor());
    if (renderView->isRunning())
        renderView->setRunning(false);
    showInRightPane(tourGraph, renderView);
    m_panelRight->Layout();
    tourGraph->SendSizeEvent();
    tourGraph->Refresh(true);
    Thaw();
}
