/*
 * Builds the solver and evaluator panel as a vertical column of two static boxes, and each control
 * is created as a child of its box's window. The solver box stacks a type row, a separator line
 * and a two-column parameter grid filled through the parameter helper, while the evaluator box
 * lines up its label and choice horizontally. After layout, the constructor binds each field and
 * choice to its own virtual handler, whose base versions call skipEvent. The destructor unbinds
 * the same nine pairs, so a control added to one list has to be added to the other.
 */
#include "wxSolverEvaluator.h"

#include "FormKit.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using qem::forms::label;

/// A row of the parameter grid: its label at the right of its cell, then the control filling the other.
template <class Control>
Control* parameter(wxWindow* parent, wxSizer* grid, const wxString& text, Control* control)
{
    // Each call adds one label-and-control row, two cells, to the grid. Returning the control it
    // was given lets the caller store it in the same expression.
    grid->Add(label(parent, text), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(control, 0, wxEXPAND | wxALL, 5);
    return control;
}

} // namespace

wxSolverEvaluator::wxSolverEvaluator(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* column = new wxBoxSizer(wxVERTICAL);

    // The controls are parented to the box returned by GetStaticBox rather than to the panel,
    // which is how wxStaticBoxSizer expects its contents to be made.
    auto* solver = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Solver")), wxVERTICAL);
    wxWindow* solverBox = solver->GetStaticBox();
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    m_textSolverType = label(solverBox, _("Type:"));
    typeRow->Add(m_textSolverType, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // TRANSLATORS: the engine's name of the particle-swarm solver; keep it as it is.
    const wxString solvers[] = {_("PSOSolver")};
    // The count 1 has to match the length of the solvers array.
    m_choiceSolverType = new wxChoice(solverBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, solvers, 0);
    // Without an explicit selection a choice may start with none (wxNOT_FOUND), so each choice
    // here is set to its first entry.
    m_choiceSolverType->SetSelection(0);
    typeRow->Add(m_choiceSolverType, 1, wxALL, 5);
    solver->Add(typeRow, 0, wxEXPAND, 5);

    m_staticline = new wxStaticLine(solverBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    solver->Add(m_staticline, 0, wxEXPAND | wxALL, 5);

    // Zero rows and two columns makes the grid add rows as items arrive, so the seven parameters
    // below give seven rows.
    m_sizerParameters = new wxGridSizer(0, 2, 0, 0);
    // Each call makes a fresh empty text field on the solver box, which keeps the six calls below
    // short.
    const auto field = [solverBox] { return new wxTextCtrl(solverBox, wxID_ANY, wxEmptyString); };
    m_textCtrlParticles = parameter(solverBox, m_sizerParameters, _("Num particles:"), field());
    m_textCtrlC1 = parameter(solverBox, m_sizerParameters, _("C1:"), field());
    m_textCtrlC2 = parameter(solverBox, m_sizerParameters, _("C2:"), field());
    m_textCtrlMaxInertia = parameter(solverBox, m_sizerParameters, _("Max Inertia:"), field());
    m_textCtrlMinInertia = parameter(solverBox, m_sizerParameters, _("Min Inertia:"), field());
    m_textCtrlMaxIterations = parameter(solverBox, m_sizerParameters, _("Max Iterations:"), field());
    // TRANSLATORS: the engine's name of the swarm's strategy; keep it as it is.
    const wxString strategies[] = {_("Any")};
    // The strategy choice goes through the same helper, so it shares the grid's label column with
    // the text fields.
    m_choiceStrategy =
        parameter(solverBox, m_sizerParameters, _("Strategy:"),
                  new wxChoice(solverBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, strategies, 0));
    m_choiceStrategy->SetSelection(0);
    solver->Add(m_sizerParameters, 0, wxEXPAND, 5);
    column->Add(solver, 0, wxEXPAND, 5);

    auto* evaluator =
        new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Camera Evaluator")), wxHORIZONTAL);
    wxWindow* evaluatorBox = evaluator->GetStaticBox();
    m_textEvaluatorType = label(evaluatorBox, _("Type:"));
    evaluator->Add(m_textEvaluatorType, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // TRANSLATORS: the engine's names of its two camera evaluators; keep them as they are.
    const wxString evaluators[] = {_("GeometricFirstLazy"), _("PixelAccurate")};
    // The count 2 matches the two entries of the evaluators array.
    m_choiceEvaluator =
        new wxChoice(evaluatorBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, evaluators, 0);
    m_choiceEvaluator->SetSelection(0);
    evaluator->Add(m_choiceEvaluator, 1, wxALL, 5);
    column->Add(evaluator, 0, wxEXPAND, 5);

    SetSizer(column);
    Layout();

    // Each control is bound to a separate virtual handler on this panel, so a subclass overrides
    // only the handlers it needs.
    m_choiceSolverType->Bind(wxEVT_CHOICE, &wxSolverEvaluator::OnSolverTypeChange, this);
    m_textCtrlParticles->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnParticlesText, this);
    m_textCtrlC1->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnC1Text, this);
    m_textCtrlC2->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnC2Text, this);
    m_textCtrlMaxInertia->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnMaxInertiaText, this);
    m_textCtrlMinInertia->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnMinInertiaText, this);
    m_textCtrlMaxIterations->Bind(wxEVT_TEXT, &wxSolverEvaluator::OnMaxIterationsText, this);
    m_choiceStrategy->Bind(wxEVT_CHOICE, &wxSolverEvaluator::OnStrategyChange, this);
    m_choiceEvaluator->Bind(wxEVT_CHOICE, &wxSolverEvaluator::OnEvaluatorChange, this);
}

wxSolverEvaluator::~wxSolverEvaluator()
{
    // Unbind matches the event type, method and object together, so each line repeats the
    // constructor's Bind call exactly.
    m_choiceSolverType->Unbind(wxEVT_CHOICE, &wxSolverEvaluator::OnSolverTypeChange, this);
    m_textCtrlParticles->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnParticlesText, this);
    m_textCtrlC1->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnC1Text, this);
    m_textCtrlC2->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnC2Text, this);
    m_textCtrlMaxInertia->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnMaxInertiaText, this);
    m_textCtrlMinInertia->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnMinInertiaText, this);
    m_textCtrlMaxIterations->Unbind(wxEVT_TEXT, &wxSolverEvaluator::OnMaxIterationsText, this);
    m_choiceStrategy->Unbind(wxEVT_CHOICE, &wxSolverEvaluator::OnStrategyChange, this);
    m_choiceEvaluator->Unbind(wxEVT_CHOICE, &wxSolverEvaluator::OnEvaluatorChange, this);
}
