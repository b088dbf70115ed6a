/*
 * Binds the solver and evaluator form to an engine record. loadFromEngine caches the record's
 * solver and evaluator pointers and fills the fields, and each toolkit handler forwards to a named
 * method that works on those cached pointers. A parameter edit goes through parameterChanged,
 * which copies all six stored values, overwrites only the edited one from its field and resends
 * the whole set with setPSOParameters. The type and evaluator choices build a new object, point
 * the cache at it and hand ownership to the record through scopelet's replace functions. The
 * restoring flag stops a refused write-back from repeating.
 */
#include "PanelSolverEvaluator.h"

#include "NumberFields.h"

#include "DefaultEngine.h"
#include "FormKit.h"

#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

namespace {

// These are the getType() strings that allow the swarm cast and select evaluator choice entries 0
// and 1.
const char* const solverKind = "PSOSolver";
const char* const geometricKind = "GeometricFirstLazyEvaluator";
const char* const pixelKind = "PixelAccurateEvaluator";

} // namespace

PanelSolverEvaluator::PanelSolverEvaluator(wxWindow* parent, ZovCore* engine,
                                           Ogre::SceneManager* sceneManager)
    : wxSolverEvaluator(parent, wxID_ANY, wxDefaultPosition, wxSize(250, -1)), engine(engine),
      sceneManager(sceneManager)
{
    loadFromEngine(engine);
}

void PanelSolverEvaluator::loadFromEngine(ZovCore* record)
{
    engine = record;
    // A null record leaves both pointers null, so the parameter handlers and the evaluator handler
    // return early.
    solver = engine ? engine->solver : nullptr;
    if (swarm())
        loadSolverFields();
    evaluator = engine ? engine->evaluator : nullptr;
    if (!evaluator)
        return;
    // An evaluator of neither kind leaves the choice's selection as it was.
    const std::string kind = evaluator->getType();
    if (kind == geometricKind)
        m_choiceEvaluator->SetSelection(0);
    else if (kind == pixelKind)
        m_choiceEvaluator->SetSelection(1);
}

PSOSolver* PanelSolverEvaluator::swarm() const
{
    // The cast happens only when the type string matches, so a solver of another kind is never
    // treated as a swarm.
    return solver && solver->getType() == solverKind ? static_cast<PSOSolver*>(solver) : nullptr;
}

void PanelSolverEvaluator::showParameter(Parameter parameter, wxTextCtrl* field)
{
    if (swarm())
        field->SetValue(shownText(parameter));
}

wxString PanelSolverEvaluator::shownText(Parameter parameter) const
{
    const PSOSolver* shown = swarm();
    if (!shown)
        return {};
    switch (parameter) {
    case Parameter::Particles:
        return qem::intText(shown->numParticles);
    case Parameter::C1:
        return qem::realText(shown->c1);
    case Parameter::C2:
        return qem::realText(shown->c2);
    case Parameter::MaxInertia:
        return qem::realText(shown->maxInertiaWeight);
    case Parameter::MinInertia:
        return qem::realText(shown->minInertiaWeight);
    case Parameter::MaxIterations:
        return qem::intText(shown->maxIterations);
    }
    // This is reached only for a value outside the enum's six cases.
    return {};
}

void PanelSolverEvaluator::loadSolverFields()
{
    // Each write raises the field's text event; its handler finds the text the stored value shows as and
    // leaves the solver as it is.
    showParameter(Parameter::Particles, m_textCtrlParticles);
    showParameter(Parameter::C1, m_textCtrlC1);
    showParameter(Parameter::C2, m_textCtrlC2);
    showParameter(Parameter::MaxInertia, m_textCtrlMaxInertia);
    showParameter(Parameter::MinInertia, m_textCtrlMinInertia);
    showParameter(Parameter::MaxIterations, m_textCtrlMaxIterations);
    // The strategy is selected after the six fields, from the name the solver stores.
    if (const PSOSolver* shown = swarm())
        m_choiceStrategy->SetStringSelection(qem::toWx(shown->getStrategy()));
}

void PanelSolverEvaluator::parameterChanged(Parameter parameter, wxTextCtrl* field)
{
    PSOSolver* shown = swarm();
    if (!shown)
        return;
    // All six values are copied because setPSOParameters takes the full set; the switch below
    // overwrites only the edited one, so the other five go back unchanged.
    int particles = shown->numParticles;
    float c1 = shown->c1;
    float c2 = shown->c2;
    float maxInertia = shown->maxInertiaWeight;
    float minInertia = shown->minInertiaWeight;
    int iterations = shown->maxIterations;
    // The text the panel shows for the stored value, written by the panel or left by the author, stands for
    // the stored value itself: filling the fields changes nothing, and a value keeps its digits beyond the
    // two shown.
    if (qem::unchanged(field, shownText(parameter)))
        return;
    const wxString text = field->GetValue();
    bool valid = false;
    // A count that parses but is out of range is told, in words naming its field: a swarm needs a particle,
    // and a search a pass.
    wxString outOfRange;
    switch (parameter) {
    case Parameter::Particles:
        valid = qem::parseInt(text, particles);
        // A count of 0, or one above kMaxParticles, parses but sets outOfRange, so it is never
        // sent to the solver.
        if (valid && (particles < 1 || particles > scopelet::kMaxParticles))
            outOfRange = wxString::Format(_("%s please give a whole number from 1 to %d."),
                                          _("Num particles:"), scopelet::kMaxParticles);
        break;
    case Parameter::C1:
        valid = qem::parseFloat(text, c1);
        break;
    case Parameter::C2:
        valid = qem::parseFloat(text, c2);
        break;
    case Parameter::MaxInertia:
        valid = qem::parseFloat(text, maxInertia);
        break;
    case Parameter::MinInertia:
        valid = qem::parseFloat(text, minInertia);
        break;
    case Parameter::MaxIterations:
        valid = qem::parseInt(text, iterations);
        if (valid && iterations < 1)
            outOfRange =
                wxString::Format(_("%s please give a whole number from 1 on."), _("Max Iterations:"));
        break;
    }
    // A parsed count that is out of range is treated as invalid, so it is written back as well as
    // warned about.
    valid = valid && outOfRange.empty();
    if (valid) {
        // The stored strategy is passed through, so editing a number never changes the strategy.
        const std::string strategy = shown->getStrategy();
        // Only an empty result from engineFailure counts as the solver accepting the new set.
        valid = qem::engineFailure([&] {
                    shown->setPSOParameters(particles, c1, c2, maxInertia, minInertia, iterations, strategy);
                }).empty();
    }
    // The stored value written back raises this handler once more; should even that be refused (a solver
    // never given its parameters), it stays shown rather than being written back without end.
    if (!valid && !restoring) {
        restoring = true;
        showParameter(parameter, field);
        restoring = false;
    }
    // The warning comes after the write-back, so the field already shows the stored value when the
    // box opens.
    if (!outOfRange.empty())
        wxMessageBox(outOfRange, _("Warning"), wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
}

void PanelSolverEvaluator::onSolverTypeChanged()
{
    const std::string kind = qem::fromWx(m_choiceSolverType->GetStringSelection());
    // Choosing the current kind again does nothing, so the existing solver keeps its parameters.
    if (solver && solver->getType() == kind)
        return;
    const bool swarmKind = kind == solverKind;
    // The parameter fields are shown only for the swarm kind; other kinds just hide them and
    // return.
    m_sizerParameters->ShowItems(swarmKind);
    Layout();
    if (!swarmKind || !engine)
        return;
    auto made = std::make_unique<PSOSolver>("QEM Solver");
    // The start-up values are 300 particles, c1 and c2 of 0.5, max inertia 1.0, min inertia 0.5,
    // 200 iterations and strategy "any".
    made->setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    // The raw pointer is taken before the move; afterwards the record owns the solver and the
    // panel only borrows it.
    solver = made.get();
    scopelet::replaceSolver(*engine, std::move(made));
    // Fills the fields with the new solver's start-up values.
    loadSolverFields();
}

void PanelSolverEvaluator::onStrategyChanged()
{
    PSOSolver* shown = swarm();
    if (!shown)
        return;
    const std::string strategy = qem::fromWx(m_choiceStrategy->GetStringSelection());
    // The stored numbers are resent with only the strategy replaced; engineFailure's result is not
    // checked here.
    qem::engineFailure([&] {
        shown->setPSOParameters(shown->numParticles, shown->c1, shown->c2, shown->maxInertiaWeight,
                                shown->minInertiaWeight, shown->maxIterations, strategy);
    });
}

void PanelSolverEvaluator::onEvaluatorChanged()
{
    if (!evaluator || !engine)
        return;
    const int entry = m_choiceEvaluator->GetSelection();
    const std::string kind = evaluator->getType();
    std::unique_ptr<ZOVCameraEvaluator> made;
    // Entry 0 maps to the geometric evaluator and entry 1 to the pixel-accurate one; an entry
    // matching the current kind, or any other entry, makes nothing.
    if (entry == 0 && kind != geometricKind)
        made = std::make_unique<GeometricFirstLazyEvaluator>(sceneManager, "QEM Evaluator");
    else if (entry == 1 && kind != pixelKind)
        made = std::make_unique<PixelAccurateEvaluator>(sceneManager, "QEM Evaluator");
    if (!made)
        return;
    // As with the solver, the pointer is cached before ownership moves to the record.
    evaluator = made.get();
    scopelet::replaceEvaluator(*engine, std::move(made));
}

// The toolkit overrides from here on only forward to the named methods, which can also be called
// without an event.
void PanelSolverEvaluator::OnSolverTypeChange(wxCommandEvent&)
{
    onSolverTypeChanged();
}

void PanelSolverEvaluator::OnParticlesText(wxCommandEvent&)
{
    parameterChanged(Parameter::Particles, m_textCtrlParticles);
}

void PanelSolverEvaluator::OnC1Text(wxCommandEvent&)
{
    parameterChanged(Parameter::C1, m_textCtrlC1);
}

void PanelSolverEvaluator::OnC2Text(wxCommandEvent&)
{
    parameterChanged(Parameter::C2, m_textCtrlC2);
}

void PanelSolverEvaluator::OnMaxInertiaText(wxCommandEvent&)
{
    parameterChanged(Parameter::MaxInertia, m_textCtrlMaxInertia);
}

void PanelSolverEvaluator::OnMinInertiaText(wxCommandEvent&)
{
    parameterChanged(Parameter::MinInertia, m_textCtrlMinInertia);
}

void PanelSolverEvaluator::OnMaxIterationsText(wxCommandEvent&)
{
    parameterChanged(Parameter::MaxIterations, m_textCtrlMaxIterations);
}

void PanelSolverEvaluator::OnStrategyChange(wxCommandEvent&)
{
    onStrategyChanged();
}

void PanelSolverEvaluator::OnEvaluatorChange(wxCommandEvent&)
{
    onEvaluatorChanged();
}
