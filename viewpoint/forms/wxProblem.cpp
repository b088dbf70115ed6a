/*
 * Builds the problem panel inside the "Problem" static box in one constructor pass and binds
 * twenty-two handlers, which the destructor unbinds in the same order. Two file-local helpers do
 * the repeated work: field makes a sized text field, and boundsSection lays out a whole bounds
 * section. boundsSection writes each section's six new fields back into the members through an
 * array of pointers to them. The sections run top to bottom: position bounds, look-at bounds, roll
 * and field-of-view ranges, then the constraint list and its three buttons.
 */
#include "wxProblem.h"

#include "FormKit.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using qem::forms::label;

/// A field at least `minimumWidth` pixels wide, and wide enough for the values it shows ("%.2f").
wxTextCtrl* field(wxWindow* parent, int minimumWidth)
{
    // The sample "-00.00" has a minus sign and two digits on each side of the point.
    auto* made = new wxTextCtrl(parent, wxID_ANY, wxEmptyString);
    qem::forms::setMinFieldWidth(made, minimumWidth, "-00.00");
    return made;
}

/// A section of bounds: its title with the "Get scene bounds" button at the right, then the "Min" and "Max"
/// rows of a label and three fields each (the field columns stretching), then a line. `fields` receive the
/// minimum corner's x, y, z and the maximum's; the button is returned.
wxButton* boundsSection(wxWindow* parent, wxSizer* box, const wxString& title,
                        wxTextCtrl** const (&fields)[6])
{
    // Two equal columns: the title at the left, the button right-aligned in its half.
    auto* head = new wxGridSizer(0, 2, 0, 0);
    wxStaticText* text = label(parent, title);
    qem::forms::setMinWidth(text, 100);
    head->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* button = new wxButton(parent, wxID_ANY, _("Get scene bounds"));
    qem::forms::setMinWidth(button, 100);
    head->Add(button, 0, wxALL | wxALIGN_RIGHT, 5);
    box->Add(head, 0, wxEXPAND, 5);

    // Six columns, label then field three times; only the field columns 1, 3 and 5 grow, sharing
    // extra width among the fields.
    auto* grid = new wxFlexGridSizer(0, 6, 0, 0);
    for (const int column : {1, 3, 5})
        grid->AddGrowableCol(column);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // Only the first label of each row names the corner; y and z stay plain.
    const wxString corners[] = {_("Min   x"), _("Max  x")};
    // Corner 0 is Min and 1 is Max, and axis 0 to 2 is x, y, z. Max z, corner 1 and axis 2, lands
    // at index 3 * 1 + 2 = 5, the last pointer.
    for (int corner = 0; corner < 2; ++corner) {
        const wxString axes[] = {corners[corner], _("y"), _("z")};
        for (int axis = 0; axis < 3; ++axis) {
            grid->Add(label(parent, axes[axis]), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            // fields[i] points at the caller's member, so the reference writes the new control
            // straight into that member, which the constructor's Bind calls then read.
            wxTextCtrl*& made = *fields[3 * corner + axis];
            made = field(parent, 40);
            grid->Add(made, 0, wxEXPAND | wxALL, 5);
        }
    }
    box->Add(grid, 0, wxEXPAND, 5);
    // Each section ends with its own line, so the caller adds none after it.
    qem::forms::addLine(parent, box);
    return button;
}

} // namespace

wxProblem::wxProblem(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    // The static box parents every control in the panel, as wxStaticBoxSizer expects.
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Problem")), wxVERTICAL);
    wxWindow* inside = box->GetStaticBox();

    // The braced list becomes the six-pointer array in Min x, y, z then Max x, y, z order, the
    // order the helper fills; swapping two entries swaps the members that receive those fields.
    m_buttonPositionSceneBounds =
        boundsSection(inside, box, _("Position Bounds"),
                      {&m_textCtrlPositionMinX, &m_textCtrlPositionMinY, &m_textCtrlPositionMinZ,
                       &m_textCtrlPositionMaxX, &m_textCtrlPositionMaxY, &m_textCtrlPositionMaxZ});
    m_buttonLookAtSceneBounds =
        boundsSection(inside, box, _("LookAt Bounds"),
                      {&m_textCtrlLookAtMinX, &m_textCtrlLookAtMinY, &m_textCtrlLookAtMinZ,
                       &m_textCtrlLookAtMaxX, &m_textCtrlLookAtMaxY, &m_textCtrlLookAtMaxZ});

    // Three columns, label then min and max fields; both field columns grow.
    auto* ranges = new wxFlexGridSizer(0, 3, 0, 0);
    ranges->AddGrowableCol(1);
    ranges->AddGrowableCol(2);
    ranges->SetFlexibleDirection(wxBOTH);
    ranges->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    ranges->Add(label(inside, _("Roll (min, max)")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_textCtrlRollMin = field(inside, 50);
    ranges->Add(m_textCtrlRollMin, 0, wxEXPAND | wxALL, 5);
    m_textCtrlRollMax = field(inside, 50);
    ranges->Add(m_textCtrlRollMax, 0, wxEXPAND | wxALL, 5);
    ranges->Add(label(inside, _("yFOV (min, max)")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_textCtrlFovMin = field(inside, 50);
    ranges->Add(m_textCtrlFovMin, 0, wxEXPAND | wxALL, 5);
    m_textCtrlFovMax = field(inside, 50);
    ranges->Add(m_textCtrlFovMax, 0, wxEXPAND | wxALL, 5);
    box->Add(ranges, 0, wxEXPAND, 5);
    qem::forms::addLine(inside, box);

    // Single selection, with a horizontal bar for long entries; the 250-pixel height is also set
    // as the minimum, and proportion 1 gives the list the box's spare height.
    m_listBoxConstraints = new wxListBox(inside, wxID_ANY, wxDefaultPosition, wxSize(-1, 250), 0, nullptr,
                                         wxLB_SINGLE | wxLB_HSCROLL | wxVSCROLL);
    m_listBoxConstraints->SetToolTip(_("type (id, targets, min, desired, max, weight, t1, t2)"));
    m_listBoxConstraints->SetMinSize(wxSize(200, 250));
    box->Add(m_listBoxConstraints, 1, wxEXPAND | wxALL, 5);

    // Three equal columns, one button each.
    auto* buttons = new wxGridSizer(0, 3, 0, 0);
    m_buttonAdd = new wxButton(inside, wxID_ANY, _("Add"));
    qem::forms::setMinWidth(m_buttonAdd, 70);
    buttons->Add(m_buttonAdd, 0, wxALL, 5);
    m_buttonRemove = new wxButton(inside, wxID_ANY, _("Remove"));
    qem::forms::setMinWidth(m_buttonRemove, 70);
    // The list starts empty, so there is no selection for Remove or Edit to act on.
    m_buttonRemove->Enable(false);
    buttons->Add(m_buttonRemove, 0, wxALL, 5);
    m_buttonEdit = new wxButton(inside, wxID_ANY, _("Edit"));
    qem::forms::setMinWidth(m_buttonEdit, 70);
    m_buttonEdit->Enable(false);
    buttons->Add(m_buttonEdit, 0, wxALL, 5);
    box->Add(buttons, 0, wxEXPAND, 5);

    SetSizer(box);
    qem::forms::setMinSizeFitting(this, wxSize(250, 475));
    Layout();

    // Bound on each control, not the panel: focus events do not travel up to a parent, so the
    // sixteen kill-focus handlers could not be reached from the panel.
    m_buttonPositionSceneBounds->Bind(wxEVT_BUTTON, &wxProblem::OnPositionSceneBoundsClick, this);
    m_textCtrlPositionMinX->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinXKillFocus, this);
    m_textCtrlPositionMinY->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinYKillFocus, this);
    m_textCtrlPositionMinZ->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinZKillFocus, this);
    m_textCtrlPositionMaxX->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxXKillFocus, this);
    m_textCtrlPositionMaxY->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxYKillFocus, this);
    m_textCtrlPositionMaxZ->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxZKillFocus, this);
    m_buttonLookAtSceneBounds->Bind(wxEVT_BUTTON, &wxProblem::OnLookAtSceneBoundsClick, this);
    m_textCtrlLookAtMinX->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinXKillFocus, this);
    m_textCtrlLookAtMinY->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinYKillFocus, this);
    m_textCtrlLookAtMinZ->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinZKillFocus, this);
    m_textCtrlLookAtMaxX->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxXKillFocus, this);
    m_textCtrlLookAtMaxY->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxYKillFocus, this);
    m_textCtrlLookAtMaxZ->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxZKillFocus, this);
    m_textCtrlRollMin->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnRollMinKillFocus, this);
    m_textCtrlRollMax->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnRollMaxKillFocus, this);
    m_textCtrlFovMin->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnFovMinKillFocus, this);
    m_textCtrlFovMax->Bind(wxEVT_KILL_FOCUS, &wxProblem::OnFovMaxKillFocus, this);
    // wxEVT_LISTBOX comes from the user's selections, not from SetSelection called by code, so a
    // selection made in code reaches no handler.
    m_listBoxConstraints->Bind(wxEVT_LISTBOX, &wxProblem::OnConstraintSelect, this);
    m_buttonAdd->Bind(wxEVT_BUTTON, &wxProblem::OnAddClick, this);
    m_buttonRemove->Bind(wxEVT_BUTTON, &wxProblem::OnRemoveClick, this);
    m_buttonEdit->Bind(wxEVT_BUTTON, &wxProblem::OnEditClick, this);
}

wxProblem::~wxProblem()
{
    // Each Unbind repeats its Bind's event type, method and this; one that differs finds nothing
    // to remove.
    m_buttonPositionSceneBounds->Unbind(wxEVT_BUTTON, &wxProblem::OnPositionSceneBoundsClick, this);
    m_textCtrlPositionMinX->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinXKillFocus, this);
    m_textCtrlPositionMinY->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinYKillFocus, this);
    m_textCtrlPositionMinZ->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMinZKillFocus, this);
    m_textCtrlPositionMaxX->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxXKillFocus, this);
    m_textCtrlPositionMaxY->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxYKillFocus, this);
    m_textCtrlPositionMaxZ->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnPositionMaxZKillFocus, this);
    m_buttonLookAtSceneBounds->Unbind(wxEVT_BUTTON, &wxProblem::OnLookAtSceneBoundsClick, this);
    m_textCtrlLookAtMinX->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinXKillFocus, this);
    m_textCtrlLookAtMinY->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinYKillFocus, this);
    m_textCtrlLookAtMinZ->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMinZKillFocus, this);
    m_textCtrlLookAtMaxX->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxXKillFocus, this);
    m_textCtrlLookAtMaxY->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxYKillFocus, this);
    m_textCtrlLookAtMaxZ->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnLookAtMaxZKillFocus, this);
    m_textCtrlRollMin->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnRollMinKillFocus, this);
    m_textCtrlRollMax->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnRollMaxKillFocus, this);
    m_textCtrlFovMin->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnFovMinKillFocus, this);
    m_textCtrlFovMax->Unbind(wxEVT_KILL_FOCUS, &wxProblem::OnFovMaxKillFocus, this);
    m_listBoxConstraints->Unbind(wxEVT_LISTBOX, &wxProblem::OnConstraintSelect, this);
    m_buttonAdd->Unbind(wxEVT_BUTTON, &wxProblem::OnAddClick, this);
    m_buttonRemove->Unbind(wxEVT_BUTTON, &wxProblem::OnRemoveClick, this);
    m_buttonEdit->Unbind(wxEVT_BUTTON, &wxProblem::OnEditClick, this);
}
