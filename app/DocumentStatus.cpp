/*
 * Keeps the frame's title and status line in step with the followed document, which calls
 * changed() through its change notice after each change.
 */
#include "DocumentStatus.h"

#include "Exhibition.h"
#include "FormKit.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>

DocumentStatus::~DocumentStatus()
{
    // Unhooks the notice so the document no longer calls into this destroyed object.
    if (mDocument)
        mDocument->setChangeNotice({});
}

void DocumentStatus::follow(Exhibition* document)
{
    if (mDocument)
        mDocument->setChangeNotice({});
    mDocument = document;
    mModified = false;
    mFrame.SetStatusText(wxEmptyString);
    if (mDocument)
        mDocument->setChangeNotice([this] { changed(); });
    // Shows the new document's title at once, before its first change.
    changed();
}

void DocumentStatus::saved(bool written)
{
    if (!mDocument)
        return;
    mFrame.SetStatusText(written ? wxString::Format(_("The exhibition has been saved in \"%s\"."),
                                                    qem::toWx(mDocument->getFilePath()))
                                 : _("The exhibition has not been saved."));
}

void DocumentStatus::changed()
{
    wxString title = _("QEM");
    if (mDocument) {
        const bool modified = mDocument->hasChanges();
        // Only a clean-to-changed turn clears the status line, so a save message survives later
        // notices that find no new change.
        if (modified && !mModified)
            mFrame.SetStatusText(wxEmptyString);
        mModified = modified;
        // With changes, a path "/x/Rome.qem" gives "*Rome - QEM".
        title =
            (modified ? "*" : "") + wxFileName(qem::toWx(mDocument->getFilePath())).GetName() + " - " + title;
    }
    if (mFrame.GetTitle() != title)
        mFrame.SetTitle(title);
}
