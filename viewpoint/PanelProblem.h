#pragma once

#include "TargetNames.h"
#include "wxProblem.h"

#include "EngineOwnership.h"

#include <OgreAxisAlignedBox.h>

#include <string>
#include <vector>

class ListenerProblem;
class ZOVConstraint;
class ZOVProblem;

namespace Ogre {
class Entity;
}

/// The expert editor of one camera-composition problem: the boxes of allowed camera positions and look-at
/// points, the roll and vertical field-of-view ranges (radians, as the problem stores them), and the
/// constraints, one list line each, added, removed and edited through the constraint dialog. Selecting a
/// constraint highlights its targets in the 3-D view (TargetHighlight.h).
///
/// Every change of the constraint list (add, remove, edit, selection) is reported to the listener once;
/// editing a bound or range is not. A field whose text is no number, or no number the problem can hold, is
/// silently written back with the stored value.
///
/// The panel owns neither the problem nor the candidate entities. What it takes out of the problem it frees:
/// the constraint that Remove takes out and the one that Edit replaces, each with the targets no remaining
/// constraint uses, and the boxes it replaces (EngineOwnership.h). The constraint dialog lives only while it
/// runs.
class PanelProblem : public wxProblem
{
public:
    /// Shows the problem at once (refresh), so the listener (which may be none) hears of it during
    /// construction. `candidates` are the entities the constraint dialog offers as targets; `sceneBox` is
    /// what "Get scene bounds" puts into a section; `names` name the targets in the list and the dialog.
    PanelProblem(wxWindow* parent, ZOVProblem* problem, ListenerProblem* listener,
                 std::vector<Ogre::Entity*> candidates, const Ogre::AxisAlignedBox& sceneBox,
                 qem::TargetNames names = {});
    ~PanelProblem() override;

    /// Makes `problem` the panel's problem and shows it: bounds, ranges, and the constraints in id order,
    /// with no selection; then tells the listener.
    void refresh(ZOVProblem* problem);

    void onConstraintSelected();
    void onAddConstraint();
    void onRemoveConstraint();
    void onEditConstraint();

    ZOVProblem* getProblem() const { return problem; }
    ZOVConstraint* getSelectedConstraint() const { return selectedConstraint; }
    const std::vector<Ogre::Entity*>& getCandidates() const { return candidates; }

protected:
    void OnPositionSceneBoundsClick(wxCommandEvent& event) override;
    void OnPositionMinXKillFocus(wxFocusEvent& event) override;
    void OnPositionMinYKillFocus(wxFocusEvent& event) override;
    void OnPositionMinZKillFocus(wxFocusEvent& event) override;
    void OnPositionMaxXKillFocus(wxFocusEvent& event) override;
    void OnPositionMaxYKillFocus(wxFocusEvent& event) override;
    void OnPositionMaxZKillFocus(wxFocusEvent& event) override;
    void OnLookAtSceneBoundsClick(wxCommandEvent& event) override;
    void OnLookAtMinXKillFocus(wxFocusEvent& event) override;
    void OnLookAtMinYKillFocus(wxFocusEvent& event) override;
    void OnLookAtMinZKillFocus(wxFocusEvent& event) override;
    void OnLookAtMaxXKillFocus(wxFocusEvent& event) override;
    void OnLookAtMaxYKillFocus(wxFocusEvent& event) override;
    void OnLookAtMaxZKillFocus(wxFocusEvent& event) override;
    void OnRollMinKillFocus(wxFocusEvent& event) override;
    void OnRollMaxKillFocus(wxFocusEvent& event) override;
    void OnFovMinKillFocus(wxFocusEvent& event) override;
    void OnFovMaxKillFocus(wxFocusEvent& event) override;
    void OnConstraintSelect(wxCommandEvent& event) override;
    void OnAddClick(wxCommandEvent& event) override;
    void OnRemoveClick(wxCommandEvent& event) override;
    void OnEditClick(wxCommandEvent& event) override;

private:
    enum class Section
    {
        Position,
        LookAt
    };

    /// The problem's box of a section; a problem without one gets a box of its own (null until set finite).
    Ogre::AxisAlignedBox& box(Section section);
    /// Stores the field's number into one coordinate of a section's box (`corner` 0 minimum, 1 maximum;
    /// `axis` 0 to 2), or writes the stored value back.
    void boundLeft(wxFocusEvent& event, Section section, int corner, int axis);
    /// The same for one of the four ranges.
    void rangeLeft(wxFocusEvent& event, float& value);
    void sceneBoundsInto(Section section);
    wxTextCtrl* boundField(Section section, int corner, int axis) const;
    void showBox(Section section);
    void tellListener();
    /// Runs the constraint dialog over `edited` (none for a new constraint); the constraint it built, now the
    /// caller's, or none.
    scopelet::ConstraintPtr runConstraintDialog(ZOVConstraint* edited);

    ZOVProblem* problem = nullptr;
    Ogre::AxisAlignedBox sceneBox;
    ZOVConstraint* selectedConstraint = nullptr;
    std::vector<Ogre::Entity*> candidates;
    ListenerProblem* listener;
    qem::TargetNames names;
};

namespace qem {

/// One line of the constraint list: "type (id, [targets], min, desired, max, weight, start, end)", the
/// numbers as "%.2f", the targets as `names` name them; an Orientation constraint's type is preceded by "H"
/// or "V" and its values are shown in degrees; a missing target is written as a blank. Empty text for no
/// constraint.
std::string formatConstraintLine(ZOVConstraint* constraint, const TargetNames& names = {});

} // namespace qem
