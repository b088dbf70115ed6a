/*
 * Mirrors one ZOVProblem in editable controls. refresh copies its bounds, ranges and constraints
 * into the fields and list, then notifies the listener. Focus-loss handlers write edited fields
 * straight back into the problem's boxes and ranges. Add, Edit and Remove run PanelConstraint
 * modally and apply its result through the scopelet ownership helpers. Each list entry carries its
 * constraint pointer as client data, and selectedConstraint follows the list selection only
 * through onConstraintSelected.
 */
#include "PanelProblem.h"

#include "ListenerProblem.h"
#include "NumberFields.h"
#include "PanelConstraint.h"
#include "TargetHighlight.h"

#include "FormKit.h"

#include "EngineOwnership.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

// Formats with two decimals, so 1.5 becomes "1.50"; text longer than the buffer is cut off by
// snprintf.
std::string twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

// A horizontal orientation constraint with id "c1", target "A", minimum 0, desired pi/4, maximum
// pi/2, weight 1 and times 0 to 5 gives "H", the type string, then " (c1, [A], 0.00, 45.00, 90.00,
// 1.00, 0.00, 5.00)".
std::string qem::formatConstraintLine(ZOVConstraint* constraint, const TargetNames& names)
{
    if (!constraint)
        return {};
    std::string line;
    const bool orientation = constraint->type == ZOV_ORIENTATION;
    if (orientation) {
        const auto* oriented = dynamic_cast<const OrientationConstraint*>(constraint);
        // "V" also results when the object is not an OrientationConstraint.
        line += oriented && oriented->horizontal ? "H" : "V";
    }
    line += constraint->getStringConstraintType() + " (" + constraint->getConstraintID() + ", [";
    const std::vector<ZOVTarget*>& targets = constraint->targets;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i > 0)
            line += ", ";
        line += names.of(targets[i] ? targets[i]->entity : nullptr);
    }
    // Only the three values are scaled; the weight and times are written as stored.
    const double angle = orientation ? 180.0 / Ogre::Math::PI : 1.0;
    line += "], " + twoDecimals(constraint->minValue * angle) + ", " +
            twoDecimals(constraint->desiredValue * angle) + ", " + twoDecimals(constraint->maxValue * angle) +
            ", " + twoDecimals(constraint->weight) + ", " + twoDecimals(constraint->startTime) + ", " +
            twoDecimals(constraint->endTime) + ")";
    return line;
}

PanelProblem::PanelProblem(wxWindow* parent, ZOVProblem* problem, ListenerProblem* listener,
                           std::vector<Ogre::Entity*> candidates, const Ogre::AxisAlignedBox& sceneBox,
                           qem::TargetNames names)
    : wxProblem(parent, wxID_ANY, wxDefaultPosition, wxSize(250, 475)), candidates(std::move(candidates)),
      listener(listener), names(std::move(names))
{
    // Copied by its extents, so the panel keeps a box of its own.
    this->sceneBox.setExtents(sceneBox.getMinimum(), sceneBox.getMaximum());
    // Calls the listener while the panel is still being constructed.
    refresh(problem);
}

PanelProblem::~PanelProblem() = default;

void PanelProblem::refresh(ZOVProblem* shown)
{
    // With no problem, the bound and range fields keep their old text, and only the list is
    // cleared.
    problem = shown;
    if (problem) {
        // Each section edits a box of its own: a problem sharing one box between both would see an edit of
        // one section in the other.
        if (problem->positionBox && problem->positionBox == problem->lookAtBox)
            scopelet::replaceProblemBounds(*problem, problem->positionBox,
                                           new Ogre::AxisAlignedBox(*problem->lookAtBox),
                                           Ogre::Radian(problem->minRoll), Ogre::Radian(problem->maxRoll),
                                           Ogre::Radian(problem->minFOVy), Ogre::Radian(problem->maxFOVy));
        // Shown after any split, so each section reads its own box.
        showBox(Section::Position);
        showBox(Section::LookAt);
        qem::setTextReal(m_textCtrlRollMin, problem->minRoll);
        qem::setTextReal(m_textCtrlRollMax, problem->maxRoll);
        qem::setTextReal(m_textCtrlFovMin, problem->minFOVy);
        qem::setTextReal(m_textCtrlFovMax, problem->maxFOVy);
    }
    // Rebuilt in the iteration order of the problem's constraint container; each line's client
    // data is its constraint.
    m_listBoxConstraints->Clear();
    if (problem)
        for (const auto& entry : problem->constraints)
            m_listBoxConstraints->Append(qem::toWx(qem::formatConstraintLine(entry.second, names)),
                                         entry.second);
    selectedConstraint = nullptr;
    tellListener();
}

Ogre::AxisAlignedBox& PanelProblem::box(Section section)
{
    // A reference to the problem's pointer, so the box returned is the one replaceProblemBounds
    // installs. Roll and field of view are passed on unchanged, so only the missing box changes.
    Ogre::AxisAlignedBox*& slot = section == Section::Position ? problem->positionBox : problem->lookAtBox;
    if (!slot) {
        auto* made = new Ogre::AxisAlignedBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        if (section == Section::Position)
            scopelet::replaceProblemBounds(*problem, made, problem->lookAtBox, Ogre::Radian(problem->minRoll),
                                           Ogre::Radian(problem->maxRoll), Ogre::Radian(problem->minFOVy),
                                           Ogre::Radian(problem->maxFOVy));
        else
            scopelet::replaceProblemBounds(*problem, problem->positionBox, made,
                                           Ogre::Radian(problem->minRoll), Ogre::Radian(problem->maxRoll),
                                           Ogre::Radian(problem->minFOVy), Ogre::Radian(problem->maxFOVy));
    }
    return *slot;
}

wxTextCtrl* PanelProblem::boundField(Section section, int corner, int axis) const
{
    // Rows are indexed by corner (0 minimum, 1 maximum) and columns by axis (0 to 2); the indexes
    // are not range-checked.
    wxTextCtrl* const position[2][3] = {
        {m_textCtrlPositionMinX, m_textCtrlPositionMinY, m_textCtrlPositionMinZ},
        {m_textCtrlPositionMaxX, m_textCtrlPositionMaxY, m_textCtrlPositionMaxZ}};
    wxTextCtrl* const lookAt[2][3] = {{m_textCtrlLookAtMinX, m_textCtrlLookAtMinY, m_textCtrlLookAtMinZ},
                                      {m_textCtrlLookAtMaxX, m_textCtrlLookAtMaxY, m_textCtrlLookAtMaxZ}};
    return section == Section::Position ? position[corner][axis] : lookAt[corner][axis];
}

void PanelProblem::showBox(Section section)
{
    const Ogre::AxisAlignedBox* shown =
        section == Section::Position ? problem->positionBox : problem->lookAtBox;
    for (int corner = 0; corner < 2; ++corner)
        for (int axis = 0; axis < 3; ++axis) {
            double value = 0.0;
            // A missing box shows as zeros.
            if (shown)
                value = corner == 0 ? shown->getMinimum()[axis] : shown->getMaximum()[axis];
            qem::setTextReal(boundField(section, corner, axis), value);
        }
}

void PanelProblem::boundLeft(wxFocusEvent& event, Section section, int corner, int axis)
{
    // Skip comes first, so default focus handling runs even on an early return.
    event.Skip();
    if (!problem)
        return;
    wxTextCtrl* field = boundField(section, corner, axis);
    // A field left as it was shown keeps the stored value, with its digits beyond the two shown.
    const Ogre::AxisAlignedBox* stored =
        section == Section::Position ? problem->positionBox : problem->lookAtBox;
    const double storedValue =
        stored ? (corner == 0 ? stored->getMinimum()[axis] : stored->getMaximum()[axis]) : 0.0;
    // A stored 1.23456 shows as "1.23"; leaving that text untouched keeps 1.23456 instead of 1.23.
    if (qem::unchanged(field, qem::realText(storedValue)))
        return;
    // Reached only after a real change, so merely visiting a field never creates a box.
    Ogre::AxisAlignedBox& edited = box(section);
    float value = 0.0f;
    if (!qem::parseFloat(field->GetValue(), value)) {
        // Bad text is replaced by the box's value, which is 0 for a box box() has just made.
        qem::setTextReal(field, corner == 0 ? edited.getMinimum()[axis] : edited.getMaximum()[axis]);
        return;
    }
    // Both corners are set whole, which also marks a box made empty as finite; no range check: a minimum
    // may exceed its maximum.
    Ogre::Vector3 minimum = edited.getMinimum();
    Ogre::Vector3 maximum = edited.getMaximum();
    (corner == 0 ? minimum : maximum)[axis] = value;
    // Each corner is set whole from a copy in which one coordinate has changed.
    edited.setMinimum(minimum);
    edited.setMaximum(maximum);
}

void PanelProblem::rangeLeft(wxFocusEvent& event, float& value)
{
    event.Skip();
    // The field is the event's source; a source that is not a text control is ignored.
    auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!field)
        return;
    if (qem::unchanged(field, qem::realText(value)))
        return;
    float parsed = 0.0f;
    // The four ranges are not checked against each other.
    if (qem::parseFloat(field->GetValue(), parsed))
        value = parsed;
    else
        qem::setTextReal(field, value);
}

void PanelProblem::sceneBoundsInto(Section section)
{
    if (!problem)
        return;
    Ogre::AxisAlignedBox& edited = box(section);
    // Both corners are overwritten and the fields shown again; the other section is untouched and
    // the listener is not told.
    edited.setMinimum(sceneBox.getMinimum());
    edited.setMaximum(sceneBox.getMaximum());
    showBox(section);
}

void PanelProblem::tellListener()
{
    if (listener)
        listener->problemChanged(problem);
}

void PanelProblem::onConstraintSelected()
{
    // Clears the old highlights before highlighting this selection's targets.
    qem::clearTargetHighlights();
    const int selection = m_listBoxConstraints->GetSelection();
    const bool selected = selection != wxNOT_FOUND;
    m_buttonRemove->Enable(selected);
    m_buttonEdit->Enable(selected);
    selectedConstraint =
        selected ? static_cast<ZOVConstraint*>(m_listBoxConstraints->GetClientData(selection)) : nullptr;
    if (selectedConstraint)
        for (ZOVTarget* target : selectedConstraint->targets)
            if (target)
                qem::highlightTarget(target->entity, true);
    // Notifies the listener even when the selection was cleared.
    tellListener();
}

scopelet::ConstraintPtr PanelProblem::runConstraintDialog(ZOVConstraint* edited)
{
    // The dialog lives on the stack; takeResult moves the constraint out before the dialog goes
    // away.
    PanelConstraint dialog(this, problem, edited, candidates, names);
    dialog.CentreOnParent(wxBOTH);
    // Cancel and close give nothing; OK on Framing also gives nothing, because the dialog built no
    // result.
    if (dialog.ShowModal() != wxOK)
        return nullptr;
    return dialog.takeResult();
}

void PanelProblem::onAddConstraint()
{
    qem::clearTargetHighlights();
    if (!problem)
        return;
    scopelet::ConstraintPtr made = runConstraintDialog(nullptr);
    // The raw pointer is taken before the move, so the list can still name the constraint.
    ZOVConstraint* added = made.get();
    if (!added || !scopelet::addConstraint(*problem, std::move(made)))
        return;
    m_listBoxConstraints->Append(qem::toWx(qem::formatConstraintLine(added, names)), added);
    // Selects the new line, which highlights its targets and notifies the listener.
    m_listBoxConstraints->SetSelection(static_cast<int>(m_listBoxConstraints->GetCount()) - 1);
    onConstraintSelected();
}

void PanelProblem::onRemoveConstraint()
{
    qem::clearTargetHighlights();
    const int selection = m_listBoxConstraints->GetSelection();
    if (!problem || !selectedConstraint || selection == wxNOT_FOUND)
        return;
    // The pointer is cleared right after the release because it no longer refers to a live
    // constraint.
    scopelet::releaseConstraint(*problem, selectedConstraint->getConstraintID());
    selectedConstraint = nullptr;
    m_listBoxConstraints->Delete(selection);
    // Clears the selection, so onConstraintSelected disables Remove and Edit.
    m_listBoxConstraints->SetSelection(wxNOT_FOUND);
    onConstraintSelected();
}

void PanelProblem::onEditConstraint()
{
    qem::clearTargetHighlights();
    const int selection = m_listBoxConstraints->GetSelection();
    if (!problem || !selectedConstraint || selection == wxNOT_FOUND)
        return;
    // Kept so the old constraint can be put back if the new one is refused.
    ZOVConstraint* old = selectedConstraint;
    scopelet::ConstraintPtr made = runConstraintDialog(old);
    ZOVConstraint* edited = made.get();
    if (!edited)
        return;
    // An edit is a removal and an addition, by id; the old constraint goes with the targets only it used.
    problem->removeConstraint(old->getConstraintID());
    if (!scopelet::addConstraint(*problem, std::move(made))) {
        // On refusal, the old constraint returns and the list line stays as it was.
        problem->addConstraint(old);
        return;
    }
    // Freed only once the new constraint is in, so targets the two share stay alive.
    scopelet::freeConstraint(*problem, old);
    m_listBoxConstraints->SetString(selection, qem::toWx(qem::formatConstraintLine(edited, names)));
    // The line's client data is moved to the new constraint, since the old pointer has just been
    // freed.
    m_listBoxConstraints->SetClientData(selection, edited);
    onConstraintSelected();
}

void PanelProblem::OnPositionSceneBoundsClick(wxCommandEvent&)
{
    sceneBoundsInto(Section::Position);
}

void PanelProblem::OnLookAtSceneBoundsClick(wxCommandEvent&)
{
    sceneBoundsInto(Section::LookAt);
}

void PanelProblem::OnPositionMinXKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 0, 0);
}

void PanelProblem::OnPositionMinYKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 0, 1);
}

void PanelProblem::OnPositionMinZKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 0, 2);
}

void PanelProblem::OnPositionMaxXKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 1, 0);
}

void PanelProblem::OnPositionMaxYKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 1, 1);
}

void PanelProblem::OnPositionMaxZKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::Position, 1, 2);
}

void PanelProblem::OnLookAtMinXKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 0, 0);
}

void PanelProblem::OnLookAtMinYKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 0, 1);
}

void PanelProblem::OnLookAtMinZKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 0, 2);
}

void PanelProblem::OnLookAtMaxXKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 1, 0);
}

void PanelProblem::OnLookAtMaxYKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 1, 1);
}

void PanelProblem::OnLookAtMaxZKillFocus(wxFocusEvent& event)
{
    boundLeft(event, Section::LookAt, 1, 2);
}

void PanelProblem::OnRollMinKillFocus(wxFocusEvent& event)
{
    // Without a problem, only the default focus handling runs.
    if (problem)
        rangeLeft(event, problem->minRoll);
    else
        event.Skip();
}

void PanelProblem::OnRollMaxKillFocus(wxFocusEvent& event)
{
    if (problem)
        rangeLeft(event, problem->maxRoll);
    else
        event.Skip();
}

void PanelProblem::OnFovMinKillFocus(wxFocusEvent& event)
{
    if (problem)
        rangeLeft(event, problem->minFOVy);
    else
        event.Skip();
}

void PanelProblem::OnFovMaxKillFocus(wxFocusEvent& event)
{
    if (problem)
        rangeLeft(event, problem->maxFOVy);
    else
        event.Skip();
}

void PanelProblem::OnConstraintSelect(wxCommandEvent&)
{
    onConstraintSelected();
}

void PanelProblem::OnAddClick(wxCommandEvent&)
{
    onAddConstraint();
}

void PanelProblem::OnRemoveClick(wxCommandEvent&)
{
    onRemoveConstraint();
}

void PanelProblem::OnEditClick(wxCommandEvent&)
{
    onEditConstraint();
}
