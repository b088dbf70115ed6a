#pragma once

// The one rule for names the author gives to new or renamed items, stops, tours and exhibitions. Such a name
// becomes a folder name in the exhibition and a field of the behaviour text, so it must stay one plain path
// part and must not hold the text form's field separator. Names read from documents are not checked: they
// stay as the author's older files have them.

#include <string>

namespace qem {

/// True for a name that can be given: not empty, not "." or "..", and without "/", "\" or "#".
bool isValidName(const std::string& name);

/// Why `name` is refused, ready to be shown (translated, UTF-8).
std::string invalidNameMessage(const std::string& name);

} // namespace qem
