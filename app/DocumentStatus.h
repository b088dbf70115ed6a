#pragma once

// The editor frame's title and status line, which follow the open document. The title names the document,
// after a "*" while it has changes its file does not hold (Exhibition::hasChanges: counted, so that a look
// costs the same whatever the document's size), then the program's name; without a document, the program's
// name alone. The status line says how the last save went only while that is news: the document's next change
// clears it, as does another document.

#include <wx/string.h>

class Exhibition;
class wxFrame;

class DocumentStatus
{
public:
    /// Shows nothing of a document yet; the frame has its status bar.
    explicit DocumentStatus(wxFrame& frame) : mFrame(frame) {}
    /// Stops following the document, which must still be alive.
    ~DocumentStatus();
    DocumentStatus(const DocumentStatus&) = delete;
    DocumentStatus& operator=(const DocumentStatus&) = delete;

    /// Follows `document` from now on through its change notice (Exhibition::setChangeNotice), none once it
    /// goes: the title shows it, the status line is emptied. The document followed before is let go (it must
    /// still be alive); follow none before a followed document is destroyed.
    void follow(Exhibition* document);
    /// A save of the followed document has ended, writing the file (`written`) or not: the status line says
    /// where it went, or that it did not.
    void saved(bool written);

private:
    /// The document's change notice: the title shows whether it has changes; a change that makes a clean
    /// document changed empties the status line, whose news are then old.
    void changed();

    wxFrame& mFrame;
    Exhibition* mDocument = nullptr;
    /// Whether the document had changes at the last look.
    bool mModified = false;
};
