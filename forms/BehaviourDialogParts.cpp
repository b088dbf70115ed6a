/*
 * Builds the layout that the condition and action dialogs share. makePromptColumn makes read-only
 * prompt text above a one-choice placeholder radio box. finishBehaviourDialog adds the caller's
 * groups, a line row and an Ok/Cancel row to the main grid, then sizes the dialog. replaceRadioBox
 * later swaps the placeholder for a radio box with the real choices, at the same place in the
 * sizer. The reference out-parameters hand each created control back so the dialog can bind its
 * events.
 */
#include "BehaviourDialogParts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

namespace qem::forms {

wxTextCtrl* makePromptText(wxWindow* parent, long extraStyle)
{
    // Read-only and borderless so it reads as a label, yet still a text control, so a long prompt
    // can wrap over several lines when the caller adds wxTE_MULTILINE.
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY | wxNO_BORDER | extraStyle);
    // The button-face colour matches the dialog's ground and hides the text box's own background.
    text->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return text;
}

wxFlexGridSizer* makeColumnGrid(int growingRow)
{
    // Zero rows and one column: the sizer adds a row for each entry it is given.
    auto* grid = new wxFlexGridSizer(0, 1, 0, 0);
    grid->AddGrowableCol(0);
    // A negative growingRow leaves every row at its natural height; makeColumnGrid(0) gives the
    // first row the extra height.
    if (growingRow >= 0)
        grid->AddGrowableRow(growingRow);
    grid->SetFlexibleDirection(wxBOTH);
    // Cells not marked growable keep their minimum size rather than stretching.
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

wxBoxSizer* makePromptColumn(wxWindow* parent, const wxString& radioLabel, wxTextCtrl*& prompt,
                             wxRadioBox*& radio)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    prompt = makePromptText(parent, wxTE_MULTILINE | wxTE_NO_VSCROLL);
    column->Add(prompt, 0, wxALL | wxEXPAND, 5);
    // A radio box is created with at least one choice here, so a single translated dummy stands in
    // until replaceRadioBox brings the real list.
    const wxString placeholder[] = {_("Radio Button")};
    radio = new wxRadioBox(parent, wxID_ANY, radioLabel, wxDefaultPosition, wxDefaultSize, 1, placeholder, 1,
                           wxRA_SPECIFY_COLS);
    radio->SetSelection(0);
    column->Add(radio, 0, wxALL | wxEXPAND, 5);
    return column;
}

void finishBehaviourDialog(wxDialog* dialog, wxFlexGridSizer* main, wxSizer* groups, wxStaticLine*& line,
                           wxButton*& ok, wxButton*& cancel)
{
    main->Add(groups, 1, wxEXPAND | wxALL, 5);

    // The stretching space, then the line at the bottom of the growing row.
    wxFlexGridSizer* lineRow = makeColumnGrid(0);
    // The spacer takes all of row 0's extra height, which pushes the line below it to the bottom
    // of the row.
    lineRow->Add(0, 0, 1, wxEXPAND, 5);
    line = new wxStaticLine(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    lineRow->Add(line, 0, wxEXPAND, 5);
    main->Add(lineRow, 1, wxEXPAND, 5);

    // One row of two cells: Ok in the first, Cancel in the second.
    auto* buttons = new wxGridSizer(1, 2, 0, 0);
    ok = new wxButton(dialog, wxID_ANY, _("Ok"));
    buttons->Add(ok, 0, wxALL | wxALIGN_CENTER, 5);
    cancel = new wxButton(dialog, wxID_ANY, _("Cancel"));
    buttons->Add(cancel, 0, wxALL, 5);
    main->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL, 5);

    // The dialog takes ownership of main; Layout and then Fit size the dialog to what main needs.
    dialog->SetSizer(main);
    dialog->Layout();
    main->Fit(dialog);
}

wxRadioBox* replaceRadioBox(wxRadioBox* old, wxSizer* column, const wxString& label,
                            const wxArrayString& choices)
{
    // Counts the items before old; if old is not a child of column, position ends at the child
    // count and the new box is appended.
    int position = 0;
    for (wxSizerItem* item : column->GetChildren()) {
        if (item->GetWindow() == old)
            break;
        ++position;
    }
    // The new box gets old's parent, so it lives in the same window as the placeholder did.
    auto* radio = new wxRadioBox(old->GetParent(), wxID_ANY, label, wxDefaultPosition, wxDefaultSize, choices,
                                 1, wxRA_SPECIFY_COLS);
    radio->SetSelection(0);
    // Tab goes through the choices where it went through the placeholder's.
    radio->MoveBeforeInTabOrder(old);
    // Detached first so the sizer holds no pointer to the window that Destroy then removes.
    column->Detach(old);
    old->Destroy();
    // Reinserted at the saved index with the same flags and border that makePromptColumn used, so
    // only the choices change.
    column->Insert(position, radio, 0, wxALL | wxEXPAND, 5);
    return radio;
}

} // namespace qem::forms
