#pragma once

// The one rule for names the author gives to new or renamed items, stops, tours and exhibitions. Such a name
// becomes a folder name in the exhibition and a field of the behaviour text, so it must stay one plain path
// part and must not hold the text form's field separator. Names read from documents are not checked: they
// stay as the author's older files have them.

#include <functional>
#include <string>

namespace qem {

/// True for a name that can be given: not empty, not "." or "..", and without "/", "\" or "#".
bool isValidName(const std::string& name);

/// Why `name` is refused, ready to be shown (translated, UTF-8): an empty name as empty.
std::string invalidNameMessage(const std::string& name);

/// The name offered for a new thing named after `wanted` (the file a model comes from, the thing a clone
/// copies): `wanted`, each "/", "\" and "#" in it replaced by "_", when that is a name nothing has
/// (`taken` answers false); otherwise that name followed by a blank and the first number from 2 on that
/// makes it one nothing has. Empty when `wanted` gives no name at all ("", "." or "..").
std::string offeredName(const std::string& wanted, const std::function<bool(const std::string&)>& taken);

/// The stem of a file named after `name` (a cell's images, an exported element's scene, a published stop's
/// page): the name with every path separator ("/" and "\") and every ".." taken out, so that the stem and its
/// extension always make one file directly in the folder it is joined to, whatever a document says. Names
/// without those characters are used as they stand.
std::string fileStem(const std::string& name);

} // namespace qem
