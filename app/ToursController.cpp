// The editor frame's Tours page: the tours list with Create, Delete and Rename, the selected tour's stops
// with Add, Remove and Preview, the entry and exit conditions of the selected stop, the tour graph in the 3-D
// view's place, and the tour preview, during which the 3-D view runs the visit and the page is locked.

#include "ToursController.h"

#include "BehaviourDialogs.h"
#include "Cursors.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "Exhibition.h"
#include "FrameStop.h"
#include "GuardedCall.h"
#include "NameQuestion.h"
#include "PageHost.h"
#include "PageLists.h"
#include "PartEdit.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RightPane.h"
#include "RuntimeState.h"
#include "VisitEngine.h"
#include "WxQEMCMS.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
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

ToursController::ToursController(WxQEMCMS& form, RenderWx& view, RenderGraph& graph, RightPane& pane,
                                 PageHost& host, qem::RuntimeState& runtime)
    : mForm(form), mView(view), mGraph(graph), mPane(pane), mHost(host), mRuntime(runtime)
{
    mForm.m_listTours->Bind(wxEVT_LISTBOX, &ToursController::onListSelected, this);
    mForm.m_buttonCreateTour->Bind(wxEVT_BUTTON, &ToursController::onCreate, this);
    mForm.m_buttonDeleteTour->Bind(wxEVT_BUTTON, &ToursController::onDelete, this);
    mForm.m_buttonRenameTour->Bind(wxEVT_BUTTON, &ToursController::onRename, this);
    mForm.m_listTourStops->Bind(wxEVT_LISTBOX, &ToursController::onStopListSelected, this);
    mForm.m_buttonAddTourStop->Bind(wxEVT_BUTTON, &ToursController::onAddStops, this);
    mForm.m_buttonRemoveTourStop->Bind(wxEVT_BUTTON, &ToursController::onRemoveStop, this);
    mForm.m_buttonPreview->Bind(wxEVT_BUTTON, &ToursController::onPreview, this);
    mForm.m_buttonEditEntry->Bind(wxEVT_BUTTON, &ToursController::onEditEntry, this);
    mForm.m_buttonEditExit->Bind(wxEVT_BUTTON, &ToursController::onEditExit, this);
    mForm.m_buttonStartPreview->Bind(wxEVT_BUTTON, &ToursController::onStartPreview, this);

    // Below the tour's stops: why a visitor would enter none of them.
    mHint = new wxStaticText(mForm.m_listTourStops->GetParent(), wxID_ANY, wxEmptyString);
    mHint->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    mForm.m_listTourStops->GetContainingSizer()->Add(mHint, 0, wxEXPAND | wxALL, 5);
    mHint->Hide();
}

// The bindings on the frame's controls go with this handler: it derives from the toolkit's event handler.
ToursController::~ToursController() = default;

Exhibition* ToursController::exhibition() const
{
    return mHost.openExhibition();
}

Tour* ToursController::selected() const
{
    if (!exhibition() || mForm.m_listTours->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition()->findTour(qem::fromWx(mForm.m_listTours->GetStringSelection()));
}

StopInstance* ToursController::selectedStop() const
{
    Tour* tour = selected();
    if (!tour || mForm.m_listTourStops->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return tour->findInstance(qem::fromWx(mForm.m_listTourStops->GetStringSelection()));
}

void ToursController::showRenamed()
{
    // The selected tour's stops, the selected one's conditions and the graph's names and labels, which it
    // reads as it draws.
    if (Tour* tour = selected()) {
        const std::vector<std::string> names = tour->getStopNames();
        for (unsigned i = 0; i < names.size() && i < mForm.m_listTourStops->GetCount(); ++i)
            mForm.m_listTourStops->SetString(i, qem::toWx(names[i]));
    }
    refreshStops();
    mGraph.Refresh();
}

void ToursController::tourAdded(const std::string& tour)
{
    if (qem::appendSelected(mForm.m_listTours, tour))
        refresh();
}

void ToursController::tourRemoved(const std::string& tour)
{
    mGraph.tourRemoved(tour);
    if (qem::removeNamed(mForm.m_listTours, tour))
        refresh();
}

void ToursController::tourStopRemoved(const std::string& tour)
{
    mGraph.tourStopRemoved(tour);
    refresh();
}

void ToursController::tourStopSelected(const std::string& stop)
{
    if (qem::selectNamed(mForm.m_listTourStops, stop))
        refreshStops();
}

void ToursController::tourChanged(const std::string& tour)
{
    qem::selectNamed(mForm.m_listTours, tour);
    refresh();
}

void ToursController::stopChanged(const std::string& stop)
{
    qem::selectNamed(mForm.m_listTourStops, stop);
}

void ToursController::setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs)
{
    behaviourDialogs = std::move(dialogs);
    mGraph.setBehaviourDialogs(behaviourDialogs.get());
}

void ToursController::onListSelected(wxCommandEvent&)
{
    refresh();
}

void ToursController::refresh()
{
    mForm.m_listTourStops->SetSelection(wxNOT_FOUND);
    mForm.m_listTourStops->Clear();
    Tour* tour = selected();
    if (tour) {
        mGraph.setTour(&exhibition()->getItems(), &exhibition()->getStops(), tour);
        for (const std::string& name : tour->getStopNames())
            mForm.m_listTourStops->Append(qem::toWx(name));
    } else {
        mGraph.setTour(nullptr, nullptr, nullptr);
    }
    // A preview's visit runs in a tour: the tour and its stops stay as they are until it ends, also when the
    // visit changes to another tour and that tour is shown here.
    const bool editable = tour && !previewRunning;
    mForm.m_buttonDeleteTour->Enable(editable);
    mForm.m_buttonRenameTour->Enable(editable);
    mForm.m_buttonAddTourStop->Enable(editable);
    refreshStops();
}

void ToursController::onStopListSelected(wxCommandEvent&)
{
    refreshStops();
}

void ToursController::refreshStops()
{
    StopInstance* stop = selectedStop();
    mGraph.selectStop(stop);
    const bool editable = stop && !previewRunning;
    mForm.m_buttonRemoveTourStop->Enable(editable);
    mForm.m_buttonPreview->Enable(editable);
    if (stop) {
        mForm.m_buttonEditEntry->Enable(editable);
        mForm.m_buttonEditExit->Enable(editable);
        // A condition too long for the page ends in an ellipsis; its tooltip shows it whole.
        for (auto [label, condition] : {std::pair(mForm.m_textEntryCondition, stop->getEntry()),
                                        std::pair(mForm.m_textExitCondition, stop->getExit())}) {
            label->SetLabel(describe(condition));
            label->SetToolTip(label->GetLabel());
        }
    }
    mForm.m_gridTourDetails->Show(mForm.m_sizerConditions, stop != nullptr, true);
    refreshHint();
    mForm.m_gridTourDetails->Layout();
    mForm.m_pageTours->Layout();
}

void ToursController::refreshHint()
{
    // A visitor enters a tour's stops only through their entry conditions: a tour none of whose stops has
    // one shows nothing to a visitor, and the author would not know why. Nor why a condition never holds.
    const Tour* tour = selected();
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
    mHint->SetLabel(hint);
    // The pages are narrow: the hint wraps to the width of the list above it.
    mHint->Wrap(std::max(mForm.m_listTourStops->GetSize().GetWidth(), 150));
    mHint->Show(!hint.empty());
}

void ToursController::onCreate(wxCommandEvent&)
{
    if (!exhibition())
        return;
    const std::optional<std::string> name =
        askTourName(&mForm, _("Insert the name of the Tour"), *exhibition());
    if (name)
        qem::guardedCall(&mForm, [&] { exhibition()->addTour(*name); });
}

void ToursController::onDelete(wxCommandEvent&)
{
    Tour* tour = selected();
    if (!tour)
        return;
    const std::string name = tour->getName();
    DialogYesNo question(&mForm, _("Tour"),
                         _("Do you really want to remove the tour '") + qem::toWx(name) + wxString("'?"));
    if (question.ShowModal() == wxYES)
        qem::guardedCall(&mForm, [&] { exhibition()->removeTour(name); });
}

void ToursController::onRename(wxCommandEvent&)
{
    Tour* tour = selected();
    if (!tour)
        return;
    const std::optional<std::string> name =
        askTourName(&mForm, _("Insert the new name of the Tour"), *exhibition(), tour->getName());
    if (!name || *name == tour->getName())
        return;
    // The document's rename also rewrites the actions that change to the tour and the entry stop's menu of
    // tours, which name it.
    bool renamed = false;
    qem::guardedCall(&mForm, [&] { renamed = exhibition()->renameTour(tour->getName(), *name); });
    if (renamed) {
        mForm.m_listTours->SetString(static_cast<unsigned>(mForm.m_listTours->GetSelection()),
                                     qem::toWx(*name));
        mHost.showRenamed();
    }
}

void ToursController::onAddStops(wxCommandEvent&)
{
    Tour* tour = selected();
    if (!tour)
        return;
    wxArrayString stops;
    for (const std::string& name : exhibition()->getStops().getNames())
        stops.Add(qem::toWx(name));
    const FrameStop dialog(&mForm, stops, *tour);
    const std::string tourName = tour->getName();
    qem::guardedCall(&mForm, [&] {
        for (const wxString& stop : dialog.chosen)
            exhibition()->addTourStop(tourName, qem::fromWx(stop));
    });
}

void ToursController::onRemoveStop(wxCommandEvent&)
{
    Tour* tour = selected();
    StopInstance* stop = selectedStop();
    if (!tour || !stop)
        return;
    const std::string tourName = tour->getName();
    const std::string stopName = stop->getStopName();
    qem::guardedCall(&mForm, [&] { exhibition()->removeTourStop(tourName, stopName); });
}

void ToursController::onEditEntry(wxCommandEvent&)
{
    editCondition(true);
}

void ToursController::onEditExit(wxCommandEvent&)
{
    editCondition(false);
}

void ToursController::editCondition(bool entry)
{
    StopInstance* stop = selectedStop();
    if (!selected() || !stop || !behaviourDialogs)
        return;
    qem::editPart(
        &mForm, exhibition(), [stop] { return stop->toXml(); },
        [&] {
            if (qem::askStopCondition(*behaviourDialogs, &mForm, *stop, entry,
                                      exhibition()->getItems().getNames()))
                refreshStops();
        });
}

void ToursController::onPreview(wxCommandEvent&)
{
    if (StopInstance* stop = selectedStop())
        startPreview(stop);
}

void ToursController::onStartPreview(wxCommandEvent&)
{
    if (mForm.m_buttonStartPreview->GetLabel() == _("Start Preview"))
        startPreview(nullptr);
    else
        stopPreview();
}

void ToursController::startPreview(StopInstance* stop)
{
    wxBusyCursor busy;
    mForm.Freeze();
    previewRunning = true;
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             mForm.m_listTours, mForm.m_listTourStops, mForm.m_buttonCreateTour, mForm.m_buttonDeleteTour,
             mForm.m_buttonRenameTour, mForm.m_buttonAddTourStop, mForm.m_buttonRemoveTourStop,
             mForm.m_buttonPreview, mForm.m_buttonEditEntry, mForm.m_buttonEditExit})
        control->Disable();
    mForm.m_buttonStartPreview->SetLabel(_("Stop Preview"));
    qem::guardedCall(&mForm, [&] {
        if (exhibition() && exhibition()->getEnvironment())
            exhibition()->updateStructure();
        if (mRuntime.description.descriptionShown)
            hideDescriptionDisplay(true);
        mPane.showView();
        mView.SetCursor(qem::standardCursor());
        mForm.m_panelRight->Layout();
        mView.SendSizeEvent();
        if (stop)
            ::startPreview(exhibition(), selected(), stop);
        else
            startVisit(exhibition());
    });
    mForm.Thaw();
}

void ToursController::stopPreview()
{
    wxBusyCursor busy;
    mForm.Freeze();
    previewRunning = false;
    mForm.m_listTours->Enable();
    mForm.m_listTourStops->Enable();
    mForm.m_buttonCreateTour->Enable();

    const int index = mForm.m_listTourStops->GetSelection();
    refresh();
    if (index != wxNOT_FOUND && static_cast<unsigned>(index) < mForm.m_listTourStops->GetCount())
        mForm.m_listTourStops->SetSelection(index);
    refreshStops();
    mForm.m_buttonStartPreview->SetLabel(_("Start Preview"));

    qem::guardedCall(&mForm, [&] {
        endVisit();
        mRuntime.visit.active = false;
    });
    mGraph.SetCursor(qem::standardCursor());
    mPane.showGraph();
    mForm.m_panelRight->Layout();
    mGraph.SendSizeEvent();
    mGraph.Refresh(true);
    mForm.Thaw();
}
