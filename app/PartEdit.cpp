/*
 * Counts document changes that the document's own operations miss. editPart compares the part's
 * text before and after a guarded edit, and noteChange counts one outright.
 */
#include "PartEdit.h"

#include "Exhibition.h"
#include "GuardedCall.h"

#include <string>

namespace qem {

bool editPart(wxWindow* parent, Exhibition* document, const std::function<TiXmlElement*()>& part,
              const std::function<void()>& edit)
{
    const auto text = [&part] { return Exhibition::partText(part()); };
    const std::string before = document ? text() : std::string();
    const bool done = guardedCall(parent, edit);
    // Compared even when the edit threw, so a change it made before throwing still counts.
    if (document && text() != before)
        document->noteChange();
    return done;
}

void noteChange(Exhibition* document)
{
    if (document)
        document->noteChange();
}

} // namespace qem
