#pragma once

// The page lists of the editor frame. The document names its items, stops and tours; the lists find those
// names whatever their letter case, with the toolkit's own search.

#include <string>

class wxListBox;

namespace qem {

/// Appends the name, a second entry when it is listed already, and selects it; whether it was appended.
bool appendSelected(wxListBox* list, const std::string& name);

/// Selects the first entry of the name; whether there is one.
bool selectNamed(wxListBox* list, const std::string& name);

/// Takes the first entry of the name out; whether there was one. The entry selected, when another, stays
/// selected.
bool removeNamed(wxListBox* list, const std::string& name);

} // namespace qem
