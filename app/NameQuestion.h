#pragma once

// The question the editor asks an item's, a stop's or a tour's name with.

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>

class wxWindow;

namespace qem {

/// What the author is asked, and told of a name that cannot be taken.
struct NameQuestion
{
    wxString message;
    wxString caption;
    /// Why a name was refused: another has it.
    wxString refusal;
    /// The caption of the refusals: of that one, and of a name that cannot be one.
    wxString refusalCaption;
    long refusalIcon = wxICON_EXCLAMATION;
};

/// Asks with the toolkit's text-entry dialog (OK and Cancel, centred), which opens holding `offered`,
/// selected, so that typing replaces it and OK keeps it. A name is accepted when it is `current` (the name
/// of the thing renamed, given back; empty when a new thing is named), or when it can be a name (a folder's
/// and a field of the behaviours' text: qem::isValidName) that nothing has yet (`taken` answers false). After
/// each other name the refusal is shown (for a name that cannot be one, why: qem::invalidNameMessage, an
/// empty one refused as empty) and the question asked again, holding `offered` once more. The name accepted;
/// none when the author cancels.
std::optional<std::string> askName(wxWindow* parent, const NameQuestion& question, const wxString& offered,
                                   const std::string& current,
                                   const std::function<bool(const std::string& name)>& taken);

} // namespace qem
