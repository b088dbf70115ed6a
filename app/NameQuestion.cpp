/*
 * Asks in a loop of modal text-entry dialogs, each built anew holding `offered`, until the author
 * cancels or gives an acceptable name; each refusal is a message box over the same parent, and the
 * question then comes back.
 */
#include "NameQuestion.h"

#include "FormKit.h"
#include "NameCheck.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace qem {

std::optional<std::string> askName(wxWindow* parent, const NameQuestion& question, const wxString& offered,
                                   const std::string& current,
                                   const std::function<bool(const std::string& name)>& taken)
{
    for (;;) {
        wxTextEntryDialog dialog(parent, question.message, question.caption, offered,
                                 wxOK | wxCANCEL | wxCENTRE);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        std::string name = fromWx(dialog.GetValue());
        // The rename's own name is returned before any check, so keeping a name never counts as
        // taken; with an empty `current`, an empty answer goes on to the validity check and is
        // refused there.
        if (!current.empty() && name == current)
            return name;
        // A name that cannot be one is told why (an empty one as empty), not as taken.
        if (!isValidName(name))
            wxMessageBox(toWx(invalidNameMessage(name)), question.refusalCaption, wxOK | question.refusalIcon,
                         parent);
        else if (taken(name))
            wxMessageBox(question.refusal, question.refusalCaption, wxOK | question.refusalIcon, parent);
        else
            return name;
    }
}

} // namespace qem
