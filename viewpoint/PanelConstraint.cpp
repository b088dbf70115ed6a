/*
 * Edits one constraint in a dialog. The constructor fills the type choice with the factory's type
 * names and fills both object choices with the candidates, sorted by display name, each entry
 * carrying its entity pointer as client data. It then shows the edited constraint through
 * loadConstraint. The type choice and its handler decide which optional rows are visible. The
 * object handlers move the 3-D highlight, using a process-wide name remembered per choice. onOK
 * checks the fields in a fixed order, stops at the first bad one with a warning, and builds the
 * result through the factory; finish then ends the dialog, whether it runs modal or modeless.
 */
#include "PanelConstraint.h"

#include "NumberFields.h"
#include "TargetHighlight.h"

#include "FormKit.h"

#include "ConstraintFactory.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Turns stored radians into displayed degrees; onOK applies the inverse factor.
const float degreesPerRadian = 180.0f / Ogre::Math::PI;

} // namespace

std::string& qem::rememberedTargetName(int which)
{
    // Function-local static, so both slots outlive every dialog. Any `which` other than 0 maps to
    // slot 1, so the index never leaves the array.
    static std::string names[2];
    return names[which == 0 ? 0 : 1];
}

PanelConstraint::PanelConstraint(wxWindow* parent, ZOVProblem* problem, ZOVConstraint* edited,
                                 std::vector<Ogre::Entity*> candidates, const qem::TargetNames& names)
    : wxConstraint(parent, wxID_ANY, _("Constraint"), wxDefaultPosition, wxSize(250, 390)), problem(problem),
      candidates(std::move(candidates))
{
    // Drops any entries the base form put there, so the choice holds exactly the factory's names.
    m_choiceType->Clear();
    for (const std::string& name : scopelet::constraintTypeNames())
        m_choiceType->Append(qem::toWx(name));
    // Each entry stands for its candidate entity, whatever name it is shown by.
    std::vector<std::pair<wxString, Ogre::Entity*>> entries;
    for (Ogre::Entity* entity : this->candidates)
        entries.emplace_back(qem::toWx(names.of(entity)), entity);
    // Sorting name and entity together keeps each label beside its entity. The stable sort keeps
    // candidates that share a display name in candidate order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, entity] : entries) {
        // The entity pointer, not the label, is what selectName and chosenName read back, because
        // the label may differ from the entity's own name.
        m_choiceObject1->Append(name, static_cast<void*>(entity));
        m_choiceObject2->Append(name, static_cast<void*>(entity));
    }
    // Must follow the filling of the choices, since selectName searches their entries.
    loadConstraint(edited);
}

void PanelConstraint::showRow(wxSizer* row, bool show)
{
    // The third argument makes Show search nested sizers, so a row inside another sizer is still
    // found.
    GetSizer()->Show(row, show, true);
}

void PanelConstraint::selectName(wxChoice* choice, const ZOVTarget* target)
{
    // Cleared first, so a target missing from the candidates leaves no selection from an earlier
    // load.
    choice->SetSelection(wxNOT_FOUND);
    if (!target || !target->entity)
        return;
    const wxString name = qem::toWx(target->entity->getName());
    // Compares the entity's own name, not the displayed label.
    const auto entityName = [choice](unsigned entry) {
        return qem::toWx(static_cast<const Ogre::Entity*>(choice->GetClientData(entry))->getName());
    };
    // Candidates whose names differ only in letter case are different entities: the exact name comes first.
    for (const bool exact : {true, false})
        for (unsigned entry = 0; entry < choice->GetCount(); ++entry)
            if (entityName(entry).IsSameAs(name, exact)) {
                // The first match in sorted display order wins. With entities "Box" and "box" and
                // target "box", the exact pass picks "box". A target "BOX" matches neither
                // exactly, so the second pass takes whichever sorts first.
                choice->SetSelection(static_cast<int>(entry));
                return;
            }
}

std::string PanelConstraint::chosenName(const wxChoice* choice)
{
    const int selected = choice->GetSelection();
    // An empty result is what findCandidate treats as no match.
    if (selected == wxNOT_FOUND)
        return {};
    const auto* entity =
        static_cast<const Ogre::Entity*>(choice->GetClientData(static_cast<unsigned>(selected)));
    return entity->getName();
}

void PanelConstraint::loadConstraint(ZOVConstraint* constraint)
{
    // Freeze and Thaw bracket all the row changes, so the panel redraws once after Layout.
    Freeze();
    // Kept so onOK accepts this constraint's own id as unique, and so onObject2Changed can
    // unhighlight its second target.
    edited = constraint;
    qem::clearTargetHighlights();
    if (!constraint) {
        // With no constraint, the numbers are disabled and all four optional rows are hidden. The
        // id and type fields keep whatever they held.
        m_panelNumbers->Enable(false);
        for (wxSizer* row :
             {static_cast<wxSizer*>(m_sizerHorizontal), static_cast<wxSizer*>(m_sizerDescriptor),
              static_cast<wxSizer*>(m_sizerObject1), static_cast<wxSizer*>(m_sizerObject2)})
            showRow(row, false);
    } else {
        m_textCtrlId->SetValue(qem::toWx(constraint->getConstraintID()));
        m_choiceType->SetStringSelection(qem::toWx(constraint->getStringConstraintType()));
        m_panelNumbers->Enable(true);
        // All rows are shown first; the following steps hide the ones this constraint does not
        // use.
        for (wxSizer* row :
             {static_cast<wxSizer*>(m_sizerHorizontal), static_cast<wxSizer*>(m_sizerDescriptor),
              static_cast<wxSizer*>(m_sizerObject1), static_cast<wxSizer*>(m_sizerObject2)})
            showRow(row, true);

        qem::setTextReal(m_textCtrlWeight, constraint->weight);
        const bool orientation = constraint->type == ZOV_ORIENTATION;
        // For an orientation constraint, a stored maximum of pi/2 shows as 90.
        const float scale = orientation ? degreesPerRadian : 1.0f;
        qem::setTextReal(m_textCtrlMin, constraint->minValue * scale);
        qem::setTextReal(m_textCtrlMax, constraint->maxValue * scale);
        qem::setTextReal(m_textCtrlDesired, constraint->desiredValue * scale);
        // The check box is set only for an orientation type that really is an
        // OrientationConstraint; otherwise it keeps its previous state.
        if (auto* oriented = dynamic_cast<OrientationConstraint*>(constraint); orientation && oriented)
            m_checkHorizontal->SetValue(oriented->horizontal);
        showRow(m_sizerHorizontal, orientation);
        qem::setTextReal(m_textCtrlStartTime, constraint->startTime);
        qem::setTextReal(m_textCtrlEndTime, constraint->endTime);

        const std::vector<ZOVTarget*>& targets = constraint->targets;
        showRow(m_sizerObject1, !targets.empty());
        if (!targets.empty())
            selectName(m_choiceObject1, targets[0]);

        // For in-view-volume, the stored range is shown but cannot be edited.
        const bool fixedRange = constraint->type == ZOV_IN_VIEW_VOLUME;
        m_textCtrlMin->Enable(!fixedRange);
        m_textCtrlMax->Enable(!fixedRange);

        // Here the second row follows the constraint's target count, whereas onTypeChanged uses
        // the type.
        const bool pair = targets.size() >= 2;
        showRow(m_sizerObject2, pair);
        auto* relative = dynamic_cast<RelativeSpatialLocationConstraint*>(constraint);
        if (pair) {
            selectName(m_choiceObject2, targets[1]);
            // The descriptor's enum value is used directly as the choice index.
            if (relative)
                m_choiceDescriptor->SetSelection(static_cast<int>(relative->descriptor));
        }
        // The descriptor row needs both a second target and a relative-location constraint.
        showRow(m_sizerDescriptor, pair && relative);

        for (ZOVTarget* target : targets)
            if (target)
                qem::highlightTarget(target->entity, true);
    }
    Layout();
    Thaw();
}

void PanelConstraint::onTypeChanged()
{
    // The numbers panel is usable only while some type is selected.
    const bool typed = m_choiceType->GetSelection() != wxNOT_FOUND;
    m_panelNumbers->Enable(typed);
    const ZOVConstraintType type =
        ZOVConstraint::GET_CONSTRAINT_TYPE(qem::fromWx(m_choiceType->GetStringSelection()));
    // Rows follow the chosen type. The first object row is always shown.
    showRow(m_sizerHorizontal, type == ZOV_ORIENTATION);
    showRow(m_sizerDescriptor, type == ZOV_RELATIVE_SPATIAL_LOCATION);
    showRow(m_sizerObject1, true);
    showRow(m_sizerObject2, scopelet::pairKind(type));
    // Choosing in-view-volume writes the range [0, 1] and locks it. Choosing another type unlocks
    // the fields but keeps 0 and 1 in them.
    if (type == ZOV_IN_VIEW_VOLUME) {
        qem::setTextReal(m_textCtrlMin, 0.0);
        qem::setTextReal(m_textCtrlMax, 1.0);
    }
    m_textCtrlMin->Enable(type != ZOV_IN_VIEW_VOLUME);
    m_textCtrlMax->Enable(type != ZOV_IN_VIEW_VOLUME);
    Layout();
}

Ogre::Entity* PanelConstraint::findCandidate(const std::string& name) const
{
    // An empty name never matches, even a candidate with an empty name.
    if (name.empty())
        return nullptr;
    // Exact, case-sensitive match; of candidates sharing a name, only the first is ever returned.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const Ogre::Entity* entity) { return entity->getName() == name; });
    return found == candidates.end() ? nullptr : *found;
}

ZOVTarget* PanelConstraint::findTarget(const std::string& name) const
{
    Ogre::Entity* entity = findCandidate(name);
    // Makes a new target on every call, so each call hands the caller a separate target to own.
    return entity ? new ZOVTarget(entity) : nullptr;
}

void PanelConstraint::onObject1Changed()
{
    // A reference into the process-wide slot, so the assignment below is seen by later dialogs.
    std::string& remembered = qem::rememberedTargetName(0);
    if (!remembered.empty())
        qem::highlightTarget(findCandidate(remembered), false);
    remembered = chosenName(m_choiceObject1);
    qem::highlightTarget(findCandidate(remembered), true);
}

void PanelConstraint::onObject2Changed()
{
    std::string& remembered = qem::rememberedTargetName(1);
    if (!remembered.empty()) {
        qem::highlightTarget(findCandidate(remembered), false);
    } else if (edited && edited->targets.size() >= 2) {
        if (ZOVTarget* second = edited->targets[1])
            qem::highlightTarget(second->entity, false);
    }
    // Stored even when empty, that is, when the choice has no selection.
    remembered = chosenName(m_choiceObject2);
    qem::highlightTarget(findCandidate(remembered), true);
}

void PanelConstraint::onCancel()
{
    // Only the current selections are unhighlighted; the remembered names stay as they are.
    qem::highlightTarget(findCandidate(chosenName(m_choiceObject1)), false);
    qem::highlightTarget(findCandidate(chosenName(m_choiceObject2)), false);
    finish(wxCANCEL);
}

void PanelConstraint::finish(int code)
{
    // Shown modeless, the dialog is hidden with its return code set, so the code can still be read
    // afterwards.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

bool PanelConstraint::refuse(const wxString& message)
{
    wxMessageBox(message, _("Warning"), wxOK | wxICON_EXCLAMATION, this);
    // Always false; callers cast it to void for an early return.
    return false;
}

void PanelConstraint::onOK()
{
    const std::string id = qem::fromWx(m_textCtrlId->GetValue());
    const ZOVConstraintType type =
        ZOVConstraint::GET_CONSTRAINT_TYPE(qem::fromWx(m_choiceType->GetStringSelection()));
    // Orientation angles are typed in degrees and compared and stored in radians.
    const float scale = type == ZOV_ORIENTATION ? Ogre::Math::PI / 180.0f : 1.0f;

    // The id counts as unique when there is no problem, when the problem has no constraint of that
    // id, or when it is the edited constraint's own id.
    const bool unique = problem == nullptr || problem->constraints.count(id) == 0 ||
                        (edited && edited->getConstraintID() == id);
    if (!unique)
        return void(refuse(_("Please specify an unique constraint ID")));
    float weight = 0.0f;
    // Zero passes; only unparsable text and negative weights are refused.
    if (!qem::parseFloat(m_textCtrlWeight->GetValue(), weight) || weight < 0.0f)
        return void(refuse(_("Please specify a positive real number for the constraint weight")));
    float minimum = 0.0f;
    if (!qem::parseFloat(m_textCtrlMin->GetValue(), minimum))
        return void(refuse(_("Please specify a valid real number for the minimum value")));
    // The angles are scaled before the range checks, so the checks compare radians; a positive
    // factor keeps their order.
    minimum *= scale;
    float maximum = 0.0f;
    if (!qem::parseFloat(m_textCtrlMax->GetValue(), maximum))
        return void(refuse(_("Please specify a valid real number for the maximum value")));
    maximum *= scale;
    float desired = 0.0f;
    if (!qem::parseFloat(m_textCtrlDesired->GetValue(), desired))
        return void(refuse(_("Please specify a valid real number for the desired value")));
    desired *= scale;
    // Equal values pass every check. With a minimum of 10 and a maximum of 5, this first message
    // is shown and no later check runs.
    if (minimum > maximum)
        return void(
            refuse(_("The minimum value is greater than the maximum value. Please specify a valid range "
                     "of values")));
    if (minimum > desired)
        return void(
            refuse(_("The minimum value is greater than the desired value. Please insert a desired value "
                     "that falls into the [min, max] range")));
    if (desired > maximum)
        return void(
            refuse(_("The desired value is greater than the maximum value. Please insert a desired value "
                     "that falls into the [min, max] range")));
    float start = 0.0f;
    if (!qem::parseFloat(m_textCtrlStartTime->GetValue(), start) || start < 0.0f)
        return void(refuse(_("Please specify a positive real number for the start time of the constraint")));
    float end = 0.0f;
    if (!qem::parseFloat(m_textCtrlEndTime->GetValue(), end) || end < 0.0f)
        return void(refuse(_("Please specify a positive real number for the end time of the constraint")));
    // An interval whose start equals its end is accepted.
    if (end < start)
        return void(
            refuse(_("The start time of the constraint is is greater than the end time. Please specify a "
                     "valid time interval")));
    const std::string firstName = chosenName(m_choiceObject1);
    // Targets are checked only after every number has passed.
    if (!findCandidate(firstName))
        return void(refuse(_("Please select a valid target for the constraint")));
    const std::string secondName = chosenName(m_choiceObject2);
    // Only pair types need a second target; otherwise a selected second target is ignored.
    if (scopelet::pairKind(type) && !findCandidate(secondName))
        return void(refuse(_("Please select a valid target for the constraint")));

    // Any earlier result is dropped, so an OK on Framing leaves none.
    result.reset();
    if (type != ZOV_FRAMING) {
        scopelet::ConstraintValues values;
        values.id = id;
        values.type = type;
        // Engine targets are made only here, after every check has passed.
        values.first = findTarget(firstName);
        if (scopelet::pairKind(type))
            values.second = findTarget(secondName);
        values.desired = desired;
        values.min = minimum;
        values.max = maximum;
        values.weight = weight;
        values.startTime = start;
        values.endTime = end;
        values.horizontal = m_checkHorizontal->GetValue();
        // No selection (wxNOT_FOUND, -1) becomes descriptor 0.
        values.descriptor =
            static_cast<RelativeSpatialDescriptor>(std::max(0, m_choiceDescriptor->GetSelection()));
        result = scopelet::makeConstraint(values);
    }
    finish(wxOK);
}

void PanelConstraint::OnCancelClick(wxCommandEvent&)
{
    onCancel();
}

void PanelConstraint::OnClose(wxCloseEvent&)
{
    // The close box takes the cancel path, so it also unhighlights the targets and ends with
    // wxCANCEL.
    onCancel();
}

void PanelConstraint::OnTypeChange(wxCommandEvent&)
{
    onTypeChanged();
}

void PanelConstraint::OnObject1Change(wxCommandEvent&)
{
    onObject1Changed();
}

void PanelConstraint::OnObject2Change(wxCommandEvent&)
{
    onObject2Changed();
}

void PanelConstraint::OnOkClick(wxCommandEvent&)
{
    onOK();
}
