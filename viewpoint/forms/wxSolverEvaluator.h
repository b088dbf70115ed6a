#pragma once

#include "FormKit.h"

#include <wx/panel.h>

class wxChoice;
class wxGridSizer;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

/// The solver and evaluator panel's base. The static box "Solver" holds the solver type choice ("PSOSolver"),
/// a separator line and the parameter grid: the six swarm parameter fields, empty at first, and the strategy
/// choice ("Any"); the grid is a member so that its items can be shown or hidden together. The static box
/// "Camera Evaluator" holds the evaluator choice ("GeometricFirstLazy", "PixelAccurate"). Every choice starts
/// on its first entry.
///
/// The choices' entries are the engine's names of the solver, strategy and evaluator kinds; their catalogue
/// entries keep them as they are, since the subclass hands the chosen text to the engine.
class wxSolverEvaluator : public wxPanel
{
public:
    wxSolverEvaluator(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(250, -1), long style = wxTAB_TRAVERSAL);
    ~wxSolverEvaluator() override;

    wxStaticText* m_textSolverType;
    wxChoice* m_choiceSolverType;
    wxStaticLine* m_staticline;
    wxGridSizer* m_sizerParameters;
    wxTextCtrl* m_textCtrlParticles;
    wxTextCtrl* m_textCtrlC1;
    wxTextCtrl* m_textCtrlC2;
    wxTextCtrl* m_textCtrlMaxInertia;
    wxTextCtrl* m_textCtrlMinInertia;
    wxTextCtrl* m_textCtrlMaxIterations;
    wxChoice* m_choiceStrategy;
    wxStaticText* m_textEvaluatorType;
    wxChoice* m_choiceEvaluator;

protected:
    virtual void OnSolverTypeChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnParticlesText(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnC1Text(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnC2Text(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMaxInertiaText(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMinInertiaText(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMaxIterationsText(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnStrategyChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEvaluatorChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
