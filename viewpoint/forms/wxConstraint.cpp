/*
 * Builds the constraint dialog's controls in its constructor, inside the "Properties" static box,
 * and binds seven handlers that the destructor unbinds one for one. Two file-local helpers make
 * the right-aligned label and the label-and-field cell. A local lambda makes the three labelled
 * choice rows, and a second pass then gives their labels one width. The box is filled top to
 * bottom with the id and type grid, the number panel, the type section and the button pair, with a
 * line between each.
 */
#include "wxConstraint.h"

#include "FormKit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Wrap(-1) keeps the label on one line, however long its translated text.
wxStaticText* rightLabel(wxWindow* parent, const wxString& text)
{
    auto* made = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    made->Wrap(-1);
    return made;
}

/// One cell pair of the number panel: a right-aligned label and a field at least 30 pixels wide, and wide
/// enough for a value with two decimals.
wxTextCtrl* number(wxWindow* parent, wxSizer* grid, const wxString& label, const wxString& text)
{
    // Adds two cells, so in the four-column grid each call fills half a row: the six calls give
    // weight beside desired, min beside max and start beside end.
    grid->Add(rightLabel(parent, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* field = new wxTextCtrl(parent, wxID_ANY, text);
    qem::forms::setMinFieldWidth(field, 30, "000.00");
    grid->Add(field, 0, wxEXPAND | wxALL, 5);
    return field;
}

} // namespace

wxConstraint::wxConstraint(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Controls are made on the static box, directly or through the number panel, as
    // wxStaticBoxSizer expects.
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Properties")), wxVERTICAL);
    wxWindow* inside = box->GetStaticBox();

    auto* head = new wxFlexGridSizer(0, 2, 0, 0);
    head->AddGrowableCol(1);
    head->SetFlexibleDirection(wxBOTH);
    head->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    head->Add(rightLabel(inside, _("ID:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_textCtrlId = new wxTextCtrl(inside, wxID_ANY, wxEmptyString);
    head->Add(m_textCtrlId, 0, wxEXPAND | wxALL, 5);
    head->Add(rightLabel(inside, _("Type:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_choiceType = new wxChoice(inside, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    head->Add(m_choiceType, 0, wxEXPAND | wxALL, 5);
    box->Add(head, 0, wxEXPAND, 5);
    qem::forms::addLine(inside, box);

    // One Enable call on this panel reaches all six fields, since disabling a window disables its
    // children.
    m_panelNumbers = new wxPanel(inside, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* numbers = new wxFlexGridSizer(0, 4, 0, 0);
    // Columns 1 and 3 hold the fields and share the extra width; the label columns 0 and 2 keep
    // theirs.
    numbers->AddGrowableCol(1);
    numbers->AddGrowableCol(3);
    numbers->SetFlexibleDirection(wxBOTH);
    numbers->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_textCtrlWeight = number(m_panelNumbers, numbers, _("Weight"), _("1"));
    m_textCtrlDesired = number(m_panelNumbers, numbers, _("Desired Val"), wxEmptyString);
    m_textCtrlMin = number(m_panelNumbers, numbers, _("Min val"), wxEmptyString);
    m_textCtrlMax = number(m_panelNumbers, numbers, _("Max val"), wxEmptyString);
    m_textCtrlStartTime = number(m_panelNumbers, numbers, _("Start Time"), _("0"));
    m_textCtrlEndTime = number(m_panelNumbers, numbers, _("End Time"), _("0"));
    m_panelNumbers->SetSizer(numbers);
    // Layout and Fit size the panel to its grid before it joins the box, so the box gets the
    // panel's real minimum.
    m_panelNumbers->Layout();
    numbers->Fit(m_panelNumbers);
    box->Add(m_panelNumbers, 0, wxEXPAND | wxALL, 5);
    qem::forms::addLine(inside, box);

    // The type section: each row its own sizer, so that it shows or hides as a whole. The labels share the
    // width of the widest, so the choices line up in any language.
    m_sizerHorizontal = new wxBoxSizer(wxHORIZONTAL);
    // The spacer pushes the checkbox, its box to the right of its text, against the right edge.
    m_sizerHorizontal->AddStretchSpacer(1);
    m_checkHorizontal =
        new wxCheckBox(inside, wxID_ANY, _("Horizontal"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_checkHorizontal->SetValue(true);
    m_sizerHorizontal->Add(m_checkHorizontal, 0, wxALL, 5);
    box->Add(m_sizerHorizontal, 0, wxEXPAND, 5);

    // The order fixes each entry's index: SetSelection(0) below picks LEFT, and the count 6 passed
    // with the array must match its length.
    const wxString places[] = {_("LEFT"), _("RIGHT"), _("ABOVE"), _("BELOW"), _("FRONT"), _("BEHIND")};
    // choiceRow fills one label per row; the width pass reads all three, so it runs only after the
    // third row.
    wxStaticText* labels[3];
    // Builds a label and a stretching choice as one row, appends it to the box, hands the row and
    // label back through the references and returns the choice.
    const auto choiceRow = [&](wxBoxSizer*& row, wxStaticText*& rowLabel, const wxString& text, int count,
                               const wxString* entries) {
        row = new wxBoxSizer(wxHORIZONTAL);
        rowLabel = rightLabel(inside, text);
        row->Add(rowLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* choice = new wxChoice(inside, wxID_ANY, wxDefaultPosition, wxDefaultSize, count, entries, 0);
        row->Add(choice, 1, wxALL, 5);
        box->Add(row, 0, wxEXPAND, 5);
        return choice;
    };
    m_choiceDescriptor = choiceRow(m_sizerDescriptor, labels[0], _("Descriptor:"), 6, places);
    m_choiceDescriptor->SetSelection(0);
    // Both object rows start with no entries (count 0, nullptr) and share one label text.
    m_choiceObject1 = choiceRow(m_sizerObject1, labels[1], _("Object:"), 0, nullptr);
    m_choiceObject2 = choiceRow(m_sizerObject2, labels[2], _("Object:"), 0, nullptr);
    // Best widths of 80, 50 and 50 pixels give labelWidth 80 and all three labels a minimum of 80,
    // so the choices start at one x.
    int labelWidth = 0;
    for (wxStaticText* rowLabel : labels)
        labelWidth = std::max(labelWidth, rowLabel->GetBestSize().x);
    for (wxStaticText* rowLabel : labels)
        rowLabel->SetMinSize(wxSize(labelWidth, -1));

    // This spacer takes any spare height, keeping the buttons at the bottom.
    box->Add(0, 0, 1, wxEXPAND, 5);
    qem::forms::addLine(inside, box);

    auto* buttons = new wxGridSizer(0, 2, 0, 0);
    m_buttonCancel = new wxButton(inside, wxID_ANY, _("Cancel"));
    buttons->Add(m_buttonCancel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_buttonOk = new wxButton(inside, wxID_ANY, _("OK"));
    buttons->Add(m_buttonOk, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    box->Add(buttons, 0, wxEXPAND, 5);

    SetSizer(box);
    qem::forms::setMinSizeFitting(this, wxSize(250, 390));
    Layout();

    // The buttons use wxID_ANY, not the stock OK and Cancel ids, so the dialog adds no default
    // action: a click does only what its bound handler does.
    m_buttonCancel->Bind(wxEVT_BUTTON, &wxConstraint::OnCancelClick, this);
    Bind(wxEVT_CLOSE_WINDOW, &wxConstraint::OnClose, this);
    // Focus events do not travel up to the dialog, so this one must be bound on the field itself.
    m_textCtrlId->Bind(wxEVT_KILL_FOCUS, &wxConstraint::OnIdKillFocus, this);
    m_choiceType->Bind(wxEVT_CHOICE, &wxConstraint::OnTypeChange, this);
    m_choiceObject1->Bind(wxEVT_CHOICE, &wxConstraint::OnObject1Change, this);
    m_choiceObject2->Bind(wxEVT_CHOICE, &wxConstraint::OnObject2Change, this);
    m_buttonOk->Bind(wxEVT_BUTTON, &wxConstraint::OnOkClick, this);
}

wxConstraint::~wxConstraint()
{
    m_buttonCancel->Unbind(wxEVT_BUTTON, &wxConstraint::OnCancelClick, this);
    Unbind(wxEVT_CLOSE_WINDOW, &wxConstraint::OnClose, this);
    m_textCtrlId->Unbind(wxEVT_KILL_FOCUS, &wxConstraint::OnIdKillFocus, this);
    m_choiceType->Unbind(wxEVT_CHOICE, &wxConstraint::OnTypeChange, this);
    m_choiceObject1->Unbind(wxEVT_CHOICE, &wxConstraint::OnObject1Change, this);
    m_choiceObject2->Unbind(wxEVT_CHOICE, &wxConstraint::OnObject2Change, this);
    m_buttonOk->Unbind(wxEVT_BUTTON, &wxConstraint::OnOkClick, this);
}
