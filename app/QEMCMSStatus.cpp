// The editor frame's status line says how the last save went only while that is news: the document's next
// change clears it, as does loading or creating another document.

#include "QEMCMS.h"

void QEMCMS::statusFollowsDocument(bool modified)
{
    // A document that had no changes and has some now has changed since the line was said.
    if (modified && !mDocumentModified)
        SetStatusText(wxEmptyString);
    mDocumentModified = modified;
}

void QEMCMS::clearStatus()
{
    SetStatusText(wxEmptyString);
    mDocumentModified = false;
}
