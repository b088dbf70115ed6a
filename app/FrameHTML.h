#pragma once

// The description editor: the frame in which the author writes a stop's own description page as rich text
// (formatting, bullet lists, pictures, address links and command links). The control's own document (the
// editor document, "<page>.xml") is kept beside the page; Save writes both and rebuilds the stop's link
// behaviours from the page's command links (DescriptionPage.h).
//
// The Stops page opens it with one call and keeps no pointer:
//     new FrameHTML(editorFrame, exhibition, stop);
// It writes through the exhibition (the folder's one writer, qem::FolderWriter), which must outlive it. It
// shows itself at once and, while it is open, keeps every other top-level window of the program disabled;
// closing it (after the save question when there are edits its last save did not write) enables them again
// and destroys it.

#include "dHTMLEditor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Stop;
class wxRichTextStyleSheet;
namespace qem {
class FolderWriter;
}
class wxWindowDisabler;

class FrameHTML : public dHTMLEditor
{
public:
    /// Opens the editor on the stop's own description, whose files it writes through `files` (the
    /// exhibition's writer); the stop stays the caller's. The editor document is loaded by its extension;
    /// one that cannot be read leaves the text empty (the toolkit reports why).
    FrameHTML(wxWindow* parent, qem::FolderWriter& files, Stop* stop);
    ~FrameHTML() override;

    /// Saves the description: the editor document and the page are written (each replaced whole or left as
    /// it was), the page's first paragraph framed, the stop's link behaviours rebuilt from the page's command
    /// links and the description shown again in the 3-D view. A file that cannot be written is reported to
    /// the author; when the page is not written, the stop keeps its behaviours. False when anything failed.
    bool save();

    /// The page and the editor document; empty when the stop's page does not lie inside the exhibition
    /// folder (nothing is then read or written).
    const std::string& pagePath() const { return mPagePath; }
    const std::string& editorDocumentPath() const { return mEditorDocumentPath; }

    /// Whether the text has edits that the last save (or the opening) did not write: closing then asks
    /// whether to save them.
    bool hasUnsavedEdits() const;

    /// Told after each save that wrote the page, which rebuilt the stop's behaviours.
    std::function<void()> onSaved;

protected:
    /// Command events reach the window that has the keyboard focus first (so the text control cuts, copies,
    /// pastes, undoes and selects all itself), and the frame only when that window leaves them.
    bool TryBefore(wxEvent& event) override;

    void OnClose(wxCloseEvent& event) override;
    void OnClearClick(wxCommandEvent& event) override;
    void OnLoadClick(wxCommandEvent& event) override;
    void OnSaveClick(wxCommandEvent& event) override;
    void OnCopyClick(wxCommandEvent& event) override;
    void OnCutClick(wxCommandEvent& event) override;
    void OnPasteClick(wxCommandEvent& event) override;
    void OnListClick(wxCommandEvent& event) override;
    void OnImageClick(wxCommandEvent& event) override;
    void OnActionClick(wxCommandEvent& event) override;
    void OnLinkClick(wxCommandEvent& event) override;
    void OnIndentLessClick(wxCommandEvent& event) override;
    void OnIndentMoreClick(wxCommandEvent& event) override;
    void OnAlignLeftClick(wxCommandEvent& event) override;
    void OnAlignCentreClick(wxCommandEvent& event) override;
    void OnAlignRightClick(wxCommandEvent& event) override;
    void OnUnderlineClick(wxCommandEvent& event) override;
    void OnItalicClick(wxCommandEvent& event) override;
    void OnBoldClick(wxCommandEvent& event) override;
    void OnFontClick(wxCommandEvent& event) override;
    void OnUndoClick(wxCommandEvent& event) override;
    void OnRedoClick(wxCommandEvent& event) override;
    void OnTextRightDown(wxMouseEvent& event) override;
    void OnTextUpdateUI(wxUpdateUIEvent& event) override;

private:
    /// The paragraph's left indent at the insertion point (tenths of a millimetre).
    int currentIndent() const;
    /// Sets the left indent (and no sub-indent) of the selected paragraphs, or of the insertion point's.
    void setIndent(int indent);
    /// Writes `text` back in place of the selection as a link to `address`: blue and underlined.
    void replaceSelectionWithLink(const wxString& text, const std::string& address);
    /// At the end of a link (not inside one), what is typed next is plain text, not more of the link.
    void plainAfterLink();

    Stop* mStop;
    qem::FolderWriter& mFiles;
    std::string mExhibitionFolder;
    /// The page and the editor document relative to the exhibition folder, and in full.
    std::string mPage;
    std::string mEditorDocument;
    std::string mPagePath;
    std::string mEditorDocumentPath;
    /// The text was replaced whole (cleared, or loaded from a file) since the last save: the control forgets
    /// its edits then, so they are counted here.
    bool mReplacedSinceSave = false;
    std::unique_ptr<wxRichTextStyleSheet> mStyleSheet;
    std::unique_ptr<wxWindowDisabler> mDisabler;

    /// The command being offered to the focused window, while the offer runs.
    struct Offer
    {
        int id;
        wxEventType type;
    };
    std::optional<Offer> mOffer;
    bool mOfferCameBack = false;
};
