/*
 * Builds the on-screen display settings dialog as a three-column grid of label, value and unit,
 * with rows for alignment, width, height, opacity and a transparent-background check box. Each
 * small helper creates one control, adds it at the grid's next cell and returns it, so the order
 * of the calls fixes where each control lands. The constructor binds each control's change events
 * to the dialog's handlers, and the destructor unbinds the same ten bindings.
 */
#include "dOSDSettings.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <initializer_list>

namespace {

// The label goes in the first column, right-aligned so that it sits against its value. Wrap(-1)
// turns wrapping off, so the text stays on one line.
wxStaticText* rowLabel(wxWindow* parent, wxSizer* grid, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(-1);
    grid->Add(label, 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
    return label;
}

// The range is fixed at 1 to 100 whatever unit is chosen beside the spin, and the starting value
// must lie inside it.
wxSpinCtrl* percentageSpin(wxWindow* parent, wxSizer* grid, int value)
{
    auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, 100, value);
    grid->Add(spin, 0, wxALL | wxEXPAND, 5);
    return spin;
}

// The strings are copied into a wxArrayString, and selecting entry 0 makes the first entry the
// default.
wxChoice* choice(wxWindow* parent, wxSizer* grid, std::initializer_list<wxString> entries)
{
    auto* made = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxArrayString(entries.size(), entries.begin()));
    made->SetSelection(0);
    grid->Add(made, 0, wxALL | wxEXPAND, 5);
    return made;
}

} // namespace

dOSDSettings::dOSDSettings(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    // There are 5 rows of 3 cells with no gaps, filled in the order items are added. The first
    // four rows add three items each and the last adds two, so an item added or left out shifts
    // every later cell.
    auto* grid = new wxFlexGridSizer(5, 3, 0, 0);
    // Only the middle column, which holds the value controls, takes extra width when the dialog is
    // resized.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    rowLabel(this, grid, _("Alignment:"));
    m_choiceAlignment = choice(this, grid,
                               {_("Left"), _("Top-Left"), _("Top"), _("Top-Right"), _("Right"),
                                _("Bottom-Right"), _("Bottom"), _("Bottom-Left"), _("Center")});
    // This spacer fills the unit cell of the alignment row, so that the width row starts in the
    // label column.
    grid->Add(0, 0, 1, wxEXPAND, 5);

    rowLabel(this, grid, _("Width:"));
    m_spinWidth = percentageSpin(this, grid, 25);
    m_choiceWidthUnit =
        choice(this, grid, {_("window width percentage (range 1-100)"), _("width in pixels")});

    rowLabel(this, grid, _("Height:"));
    m_spinHeight = percentageSpin(this, grid, 25);
    m_choiceHeightUnit =
        choice(this, grid, {_("window height percentage (range 1-100)"), _("height in pixels")});

    rowLabel(this, grid, _("Opacity:"));
    m_spinOpacity = percentageSpin(this, grid, 100);
    // xgettext:no-c-format
    m_spinOpacity->SetToolTip(_("% opacity (0 = transparent, 100 = opaque)"));
    // Opacity has only one unit, so a fixed text stands where the other rows have a unit choice.
    auto* opacityUnit =
        new wxStaticText(this, wxID_ANY, _("opacity percentage (0 = transparent, 100 = opaque)"));
    opacityUnit->Wrap(-1);
    grid->Add(opacityUnit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // This spacer fills the label cell, which places the check box under the value controls.
    grid->Add(0, 0, 1, wxEXPAND, 5);
    m_checkTransparent = new wxCheckBox(this, wxID_ANY, _("Transparent background"));
    m_checkTransparent->SetToolTip(_("Enable/Disable transparent background"));
    grid->Add(m_checkTransparent, 0, wxALL | wxEXPAND, 5);

    SetSizer(grid);
    Layout();
    // Fit sizes the dialog to the grid's minimum size.
    grid->Fit(this);

    m_choiceAlignment->Bind(wxEVT_CHOICE, &dOSDSettings::OnAlignmentChoice, this);
    // The spin handlers are bound to both spin and text events, so they run for arrow steps and
    // for typed text alike.
    m_spinWidth->Bind(wxEVT_SPINCTRL, &dOSDSettings::OnWidthChange, this);
    m_spinWidth->Bind(wxEVT_TEXT, &dOSDSettings::OnWidthChange, this);
    m_choiceWidthUnit->Bind(wxEVT_CHOICE, &dOSDSettings::OnWidthUnitChoice, this);
    m_spinHeight->Bind(wxEVT_SPINCTRL, &dOSDSettings::OnHeightChange, this);
    m_spinHeight->Bind(wxEVT_TEXT, &dOSDSettings::OnHeightChange, this);
    m_choiceHeightUnit->Bind(wxEVT_CHOICE, &dOSDSettings::OnHeightUnitChoice, this);
    m_spinOpacity->Bind(wxEVT_SPINCTRL, &dOSDSettings::OnOpacityChange, this);
    m_spinOpacity->Bind(wxEVT_TEXT, &dOSDSettings::OnOpacityChange, this);
    m_checkTransparent->Bind(wxEVT_CHECKBOX, &dOSDSettings::OnTransparentCheck, this);
}

// Each Unbind repeats a Bind from the constructor with the same event type and handler.
dOSDSettings::~dOSDSettings()
{
    m_choiceAlignment->Unbind(wxEVT_CHOICE, &dOSDSettings::OnAlignmentChoice, this);
    m_spinWidth->Unbind(wxEVT_SPINCTRL, &dOSDSettings::OnWidthChange, this);
    m_spinWidth->Unbind(wxEVT_TEXT, &dOSDSettings::OnWidthChange, this);
    m_choiceWidthUnit->Unbind(wxEVT_CHOICE, &dOSDSettings::OnWidthUnitChoice, this);
    m_spinHeight->Unbind(wxEVT_SPINCTRL, &dOSDSettings::OnHeightChange, this);
    m_spinHeight->Unbind(wxEVT_TEXT, &dOSDSettings::OnHeightChange, this);
    m_choiceHeightUnit->Unbind(wxEVT_CHOICE, &dOSDSettings::OnHeightUnitChoice, this);
    m_spinOpacity->Unbind(wxEVT_SPINCTRL, &dOSDSettings::OnOpacityChange, this);
    m_spinOpacity->Unbind(wxEVT_TEXT, &dOSDSettings::OnOpacityChange, this);
    m_checkTransparent->Unbind(wxEVT_CHECKBOX, &dOSDSettings::OnTransparentCheck, this);
}
