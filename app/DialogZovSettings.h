#pragma once

// The camera engine's settings, the Advanced menu's "ZOV Parameters": the solver and evaluator panel inside
// an unlabelled box, and a Close button under it. The panel applies each change to the engine record's solver
// and evaluator as it is made, so the dialog only closes.

#include <wx/dialog.h>

class ZovCore;
class wxStaticBoxSizer;

namespace Ogre {
class SceneManager;
}

class DialogZovSettings : public wxDialog
{
public:
    /// Titled "ZOV Settings", default position, size and style, named "dialog"; fitted to its contents.
    DialogZovSettings(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager);

    /// The horizontal box around the panel; the dialog's sizer holds it above the Close button.
    wxStaticBoxSizer* box = nullptr;
    /// The solver and evaluator panel, made in the box with the engine record and the scene manager; none
    /// while the program has no such panel.
    wxWindow* panel = nullptr;
};

namespace qem {

/// The command: the dialog over `parent`, shown modal and gone when it returns.
void showZovSettings(wxWindow* parent, ZovCore* engine, Ogre::SceneManager* sceneManager);

} // namespace qem
