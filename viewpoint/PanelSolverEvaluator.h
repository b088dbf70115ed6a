#pragma once

#include "wxSolverEvaluator.h"

class PSOSolver;
class ZOVCameraEvaluator;
class ZOVSolver;
class ZovCore;

namespace Ogre {
class SceneManager;
}

/// Edits the camera-composition engine's settings in the engine record: the particle-swarm solver's
/// parameters and the choice of camera evaluator. There is no OK or Cancel: every valid change reaches the
/// engine at once, so the next computation and the next save use it.
///
/// Each parameter field hands every keystroke that leaves a valid value to the solver, but for the text the
/// stored value shows as, which leaves the stored value as it is (so filling the fields changes nothing, and
/// a c1 of 0.333 stays 0.333 while it shows as 0.33). A text that does not parse, or any value the solver
/// refuses (a real that is not finite once narrowed to the engine's float, for one) is not taken: the field
/// is written back with the stored value at once, and the solver keeps its values. A count out of range
/// (particles from 1 to scopelet::kMaxParticles, iterations from 1) is not taken either, and a warning box
/// names the field and the range.
///
/// A solver made by the type choice starts with the engine's start-up values; an evaluator made by the
/// evaluator choice renders through the given scene manager; both are named as the engine's own ("QEM
/// Solver", "QEM Evaluator"). The record owns its solver and evaluator: the ones the panel replaces in it are
/// freed (scopelet::replaceSolver, replaceEvaluator), and without a record nothing is made. The panel owns
/// neither the record nor the scene manager.
class PanelSolverEvaluator : public wxSolverEvaluator
{
public:
    PanelSolverEvaluator(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager);

    /// Shows the record's solver (when it is a particle swarm) and selects its evaluator's kind.
    void loadFromEngine(ZovCore* engine);
    /// Writes the shown solver's parameters into the fields and selects its strategy.
    void loadSolverFields();
    void onSolverTypeChanged();
    void onStrategyChanged();
    void onEvaluatorChanged();

    ZOVSolver* getSolver() const { return solver; }
    ZOVCameraEvaluator* getEvaluator() const { return evaluator; }

protected:
    void OnSolverTypeChange(wxCommandEvent& event) override;
    void OnParticlesText(wxCommandEvent& event) override;
    void OnC1Text(wxCommandEvent& event) override;
    void OnC2Text(wxCommandEvent& event) override;
    void OnMaxInertiaText(wxCommandEvent& event) override;
    void OnMinInertiaText(wxCommandEvent& event) override;
    void OnMaxIterationsText(wxCommandEvent& event) override;
    void OnStrategyChange(wxCommandEvent& event) override;
    void OnEvaluatorChange(wxCommandEvent& event) override;

private:
    enum class Parameter
    {
        Particles,
        C1,
        C2,
        MaxInertia,
        MinInertia,
        MaxIterations
    };

    /// The shown solver as a particle swarm; none for no solver or one of another kind.
    PSOSolver* swarm() const;
    /// Hands a field's text to the solver, or writes the stored value back.
    void parameterChanged(Parameter parameter, wxTextCtrl* field);
    /// Writes one parameter's stored value into its field.
    void showParameter(Parameter parameter, wxTextCtrl* field);
    /// The text a parameter's stored value shows as: "%i" for the two counts, "%.2f" for the four reals.
    wxString shownText(Parameter parameter) const;

    ZovCore* engine = nullptr;
    ZOVSolver* solver = nullptr;
    ZOVCameraEvaluator* evaluator = nullptr;
    Ogre::SceneManager* sceneManager;
    bool restoring = false;
};
