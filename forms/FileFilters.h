#pragma once

// The filters of the program's file dialogs. This toolkit's native file chooser matches a filter's patterns
// against file names letter case and all, and takes a blank before a pattern as part of it: "*.dae" hides
// "teapots.DAE", and " *.dae" hides every file. Every dialog therefore gets its filter through
// caselessWildcard, and the model choices share the filters below.

#include <wx/string.h>

namespace qem::forms {

/// `wildcard` ("description|patterns|description|patterns...") as the program's file dialogs use it: each
/// filter keeps its description and its patterns, blanks around them dropped, and lists beside each pattern
/// that holds letters the same pattern matching them in either case ("*.dae" and "*.[dD][aA][eE]"). The first
/// pattern of a filter stays first, as given: a save dialog takes the extension it adds to a bare file name
/// from it.
wxString caselessWildcard(const wxString& wildcard);

/// An exhibition's environment: the scene and model formats the document loads as one.
wxString environmentWildcard();
/// An item: the model formats and the pictures.
wxString itemWildcard();
/// An exhibition document.
wxString exhibitionWildcard();

} // namespace qem::forms
