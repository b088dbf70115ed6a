#pragma once

// Pieces the behaviour dialogs (condition and action) lay out alike: a main grid whose middle row grows, the
// prompt that reads as a label but can hold a long sentence above a radio box of choices, the line kept at
// the bottom of the growing middle row, and the Ok and Cancel row. The radio box is a placeholder that the
// subclass replaces once it knows its choices.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxBoxSizer;
class wxButton;
class wxDialog;
class wxFlexGridSizer;
class wxRadioBox;
class wxSizer;
class wxSize;
class wxStaticLine;
class wxTextCtrl;
class wxWindow;

namespace qem::forms {

/// Read-only text without a border on the button-face colour: `extraStyle` adds, say, multi-line.
wxTextCtrl* makePromptText(wxWindow* parent, long extraStyle);

/// A flexible grid of one growing column, its rows following from its entries; `growingRow` grows too (-1:
/// none).
wxFlexGridSizer* makeColumnGrid(int growingRow);

/// The prompt (multi-line) above a placeholder radio box with one choice, each expanding with a 5-pixel
/// border.
wxBoxSizer* makePromptColumn(wxWindow* parent, const wxString& radioLabel, wxTextCtrl*& prompt,
                             wxRadioBox*& radio);

/// Lays the dialog out in `main`: `groups` (expanding, 5-pixel border), then a growing row that keeps a
/// horizontal line at its bottom, then the "Ok" and "Cancel" buttons side by side, centred; the dialog is
/// fitted to it.
void finishBehaviourDialog(wxDialog* dialog, wxFlexGridSizer* main, wxSizer* groups, wxStaticLine*& line,
                           wxButton*& ok, wxButton*& cancel);

/// A radio box of one column with the first choice selected, placed where `old` stands in `column`
/// (expanding, 5-pixel border); `old` is destroyed. Whoever bound `old` unbinds it before and binds the new
/// one after.
wxRadioBox* replaceRadioBox(wxRadioBox* old, wxSizer* column, const wxString& label,
                            const wxArrayString& choices);

} // namespace qem::forms
