#pragma once

// Number fields of the expert panels. Fields are written with the toolkit's set-value operation, which raises
// the field's text event exactly as typing does: the solver panel's handlers rely on it. Numbers are read as
// the whole text of a field (leading blanks allowed; nothing may follow), always in the C locale, as every
// number the program writes or reads.

class wxString;
class wxTextCtrl;

namespace qem {

/// The real as "%.2f", as setTextReal writes it.
wxString realText(double value);

/// The integer as "%i", as setTextInt writes it.
wxString intText(int value);

/// Writes the real into the field as "%.2f".
void setTextReal(wxTextCtrl* field, double value);

/// Writes the integer into the field as "%i".
void setTextInt(wxTextCtrl* field, int value);

/// Whether the field still shows `shown`, the text the panel wrote for a stored value: a field the author
/// left as it was stands for the stored value itself, whose digits beyond the two shown must stay.
bool unchanged(const wxTextCtrl* field, const wxString& shown);

/// The whole text as one real number; false when it is empty, when anything follows the number, or when the
/// number is out of range.
bool parseReal(const wxString& text, double& value);

/// The whole text as one real number that stays finite once narrowed to the engine's 32-bit float; false
/// otherwise, as parseReal.
bool parseFloat(const wxString& text, float& value);

/// The whole text as one base-10 integer within the range of int; false otherwise (an empty text, a lone
/// sign, trailing characters).
bool parseInt(const wxString& text, int& value);

} // namespace qem
