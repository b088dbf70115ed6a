#include "DialogZovSettings.h"

#include "FormKit.h"
#include "PanelSolverEvaluator.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

/// The panel that edits the engine record's solver and evaluator, made for the dialog: the one place where
/// the solver and evaluator panel joins it. None without an engine record, and the dialog then stands empty.
wxWindow* makeSolverEvaluatorPanel(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager)
{
    if (!engine)
        return nullptr;
    return new PanelSolverEvaluator(parent, engine, sceneManager);
}

} // namespace

DialogZovSettings::DialogZovSettings(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager)
    : wxDialog(parent, wxID_ANY, _("ZOV Settings"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
    panel = makeSolverEvaluatorPanel(box->GetStaticBox(), engine, sceneManager);
    if (panel) {
        // The panel was made 250 pixels wide before its controls: it asks for the height they take, or the
        // dialog fitted to it would cut the evaluator's choice off.
        qem::forms::setMinSizeFitting(panel, wxSize(250, 0));
        box->Add(panel, 1, wxEXPAND | wxALL, 5);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 1, wxEXPAND, 0);
    // Every change reaches the engine at once, so closing is all there is to do.
    sizer->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALIGN_RIGHT | wxALL, 5);
    SetEscapeId(wxID_CLOSE);
    SetSizer(sizer);
    Fit();
}

namespace qem {

void showZovSettings(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager)
{
    DialogZovSettings dialog(parent, engine, sceneManager);
    dialog.ShowModal();
}

} // namespace qem
