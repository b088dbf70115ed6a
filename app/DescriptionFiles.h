#pragma once

// A stop's own description written from the rich-text control's document, as the description editor saves it:
// the document itself (the editor document, the toolkit's rich-text XML) and the page the visit shows (the
// toolkit's HTML writer, DescriptionPage.h), with the stop's link behaviours following the page's command
// links. The sample exhibition writes its stops' descriptions the same way, so they open in the editor.

#include <string>
#include <vector>

class BehaviorList;
class wxFont;
class wxRichTextBuffer;
class wxRichTextCtrl;
class wxString;

namespace qem {

class FolderWriter;

/// Makes sure the rich-text control can read and write its XML document and write HTML pages, and that the
/// toolkit reads every picture format a page may hold.
void addDescriptionFormats();

/// The base font of a description's text: 18 points, roman (serif), normal style and weight.
wxFont descriptionFont();

/// Writes `text` at the control's insertion point as a link to `address`, looking as links look: blue and
/// underlined.
void writeLink(wxRichTextCtrl& control, const wxString& text, const std::string& address);

struct SavedDescription
{
    bool pageWritten = false;
    /// Why a file could not be written, one text per file; empty when both were.
    std::vector<std::string> problems;
};

/// Writes through `files` the document as the file `editorDocument` and its page as the file `page` (both
/// relative to the exhibition folder), each replaced whole or left as it was: the page holds the document's
/// texts and link addresses HTML-escaped, pictures as "data:" addresses, and its first paragraph framed. When
/// the page is written, `behaviors` takes one link behaviour per command link of the page
/// (BehaviorList::setLinks); otherwise it keeps the ones it has.
SavedDescription saveDescription(wxRichTextBuffer& document, FolderWriter& files,
                                 const std::string& editorDocument, const std::string& page,
                                 BehaviorList& behaviors);

} // namespace qem
