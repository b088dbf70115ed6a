#pragma once

#include "TargetNames.h"
#include "wxConstraint.h"

#include "EngineOwnership.h"

#include <string>
#include <vector>

class ZOVConstraint;
class ZOVProblem;
class ZOVTarget;

namespace Ogre {
class Entity;
}

/// The modal dialog "Constraint": the author defines one constraint of a problem (id, type, weight, desired,
/// minimum and maximum values, time interval, target entities chosen among the candidates, each listed as
/// the dialog's TargetNames name it and sorted by that name). "OK"
/// checks every input in a fixed order, refuses the first bad one with a "Warning" message and otherwise
/// builds a new constraint of the chosen type and ends with wxOK (4); the type Framing ends with wxOK and
/// builds nothing. "Cancel" and the close box end with wxCANCEL (16). Orientation angles are entered in
/// degrees and stored in radians.
///
/// The dialog never changes the problem, and highlights the chosen targets while it is open. Choosing a
/// target looks its entity up without making an engine target; only the constraint built by "OK" gets
/// targets. That constraint is the dialog's until the caller takes it (takeResult); one not taken goes with
/// the dialog.
class PanelConstraint : public wxConstraint
{
public:
    /// `edited` (or none for a new constraint) is shown for editing; it is only read.
    PanelConstraint(wxWindow* parent, ZOVProblem* problem, ZOVConstraint* edited,
                    std::vector<Ogre::Entity*> candidates, const qem::TargetNames& names = {});

    /// Shows the constraint (or the empty state for none) and highlights its targets.
    void loadConstraint(ZOVConstraint* constraint);
    void onTypeChanged();
    void onOK();
    void onCancel();
    void onObject1Changed();
    void onObject2Changed();

    /// A new engine target on the first candidate of exactly that name, or none (an empty name matches none).
    /// The caller owns it.
    ZOVTarget* findTarget(const std::string& name) const;
    /// The first candidate of exactly that name, or none.
    Ogre::Entity* findCandidate(const std::string& name) const;

    /// The constraint built by "OK" with its targets, now the caller's; none before, after Cancel and for
    /// Framing.
    scopelet::ConstraintPtr takeResult() { return std::move(result); }
    ZOVConstraint* getResult() const { return result.get(); }

protected:
    void OnCancelClick(wxCommandEvent& event) override;
    void OnClose(wxCloseEvent& event) override;
    void OnTypeChange(wxCommandEvent& event) override;
    void OnObject1Change(wxCommandEvent& event) override;
    void OnObject2Change(wxCommandEvent& event) override;
    void OnOkClick(wxCommandEvent& event) override;

private:
    /// Shows one row of the type section, or hides it.
    void showRow(wxSizer* row, bool show);
    /// Selects the entry of the entity's candidate: the one whose entity has exactly its name, else the first
    /// whose entity's name equals it ignoring case; none when nothing matches or there is no entity.
    static void selectName(wxChoice* choice, const ZOVTarget* target);
    /// The name of the entity the choice's selected entry stands for; empty without a selection.
    static std::string chosenName(const wxChoice* choice);
    /// Ends the modal run with `code`; a dialog shown without one is hidden with that return code.
    void finish(int code);
    /// Shows the refusal and answers false.
    bool refuse(const wxString& message);

    scopelet::ConstraintPtr result;
    ZOVProblem* problem;
    ZOVConstraint* edited = nullptr;
    std::vector<Ogre::Entity*> candidates;
};

namespace qem {

/// The names the two "Object:" choices of constraint dialogs last highlighted (process-wide, outliving the
/// dialogs); `which` is 0 or 1.
std::string& rememberedTargetName(int which);

} // namespace qem
