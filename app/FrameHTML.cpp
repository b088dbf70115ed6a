#include "FrameHTML.h"

#include "DescriptionFiles.h"
#include "DescriptionPage.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "ExhibitionPath.h"
#include "FileFilters.h"
#include "FolderWriter.h"
#include "NaviLink.h"
#include "StartFolder.h"
#include "Stops.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <filesystem>

using qem::fromWx;
using qem::toWx;

namespace {

// Left indents of paragraphs, in tenths of a millimetre.
constexpr int kIndentStep = 100;
constexpr int kIndentMost = 300;

/// The list style of bullet lists: ten levels, each 6 mm further in, circles and squares in turn.
wxRichTextListStyleDefinition* bulletListStyle()
{
    auto* style = new wxRichTextListStyleDefinition(wxT("Bullet List"));
    for (int level = 0; level < 10; ++level)
        style->SetAttributes(level, (level + 1) * 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD,
                             level % 2 == 0 ? wxT("standard/circle") : wxT("standard/square"));
    return style;
}

/// A message over the editor: its own window, so that closing the message leaves the editor in front (the
/// other windows, disabled meanwhile, would otherwise come up above it).
void tell(wxWindow* editor, const wxString& message, const wxString& caption)
{
    wxMessageBox(message, caption, wxOK, editor);
}

} // namespace

FrameHTML::FrameHTML(wxWindow* parent, qem::FolderWriter& files, Stop* stop)
    : dHTMLEditor(parent), mStop(stop), mFiles(files), mExhibitionFolder(files.getFolder()),
      mStyleSheet(std::make_unique<wxRichTextStyleSheet>())
{
    qem::addDescriptionFormats();

    // The stop's files, only where the document places them inside the exhibition folder: a document
    // from elsewhere never makes the editor read or write any other file.
    const StopDescription& description = mStop->getDescription();
    if (description.source != StopDescription::SourceUrl)
        if (const std::optional<std::string> page = qem::relativeInsideFolder(description.url)) {
            mPage = *page;
            mEditorDocument = std::filesystem::u8path(*page).replace_extension(".xml").generic_u8string();
            mPagePath = qem::joinPath(mExhibitionFolder, mPage);
            mEditorDocumentPath = qem::joinPath(mExhibitionFolder, mEditorDocument);
        }

    // Typed before the control takes the key: text typed after a link, a new line included, is plain.
    m_richText->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        plainAfterLink();
        event.Skip();
    });

    mStyleSheet->AddListStyle(bulletListStyle());
    m_richText->SetStyleSheet(mStyleSheet.get());
    m_richText->SetFont(qem::descriptionFont());
    // A page with no editor document beside it (a page written elsewhere) cannot be shown here: the editor
    // opens empty, and says so, rather than look as if the stop had no text.
    const bool pageWithoutDocument = !mEditorDocumentPath.empty() &&
                                     !wxFileExists(toWx(mEditorDocumentPath)) &&
                                     wxFileExists(toWx(mPagePath));
    if (!mEditorDocumentPath.empty() && !pageWithoutDocument)
        m_richText->LoadFile(toWx(mEditorDocumentPath), wxRICHTEXT_TYPE_ANY);

    // This toolkit's tool buttons take more room than the design's 545 pixels: the editor opens wide enough
    // to show every tool rather than folding the last ones away.
    const wxSize client = GetClientSize();
    const int toolsWidth = m_toolBar->GetBestSize().x;
    if (client.x < toolsWidth)
        SetClientSize(toolsWidth, client.y);

    mDisabler = std::make_unique<wxWindowDisabler>(this);
    Centre();
    Show();
    if (pageWithoutDocument)
        CallAfter([this] {
            tell(this,
                 wxString::Format(
                     _("The page \"%s\" of this stop has no editor document beside it (it was not "
                       "written with this editor), so its text cannot be shown here.\nThe editor "
                       "opens empty: saving replaces the page with what you write."),
                     wxFileName(toWx(mPagePath)).GetFullName()),
                 _("Description editor"));
        });
}

FrameHTML::~FrameHTML()
{
    // The control must not outlive its style sheet holding on to it.
    m_richText->SetStyleSheet(nullptr);
}

bool FrameHTML::save()
{
    qem::SavedDescription saved;
    if (mPagePath.empty())
        saved.problems.push_back(
            fromWx(wxString::Format(_("The page \"%s\" does not lie inside the exhibition folder."),
                                    toWx(mStop->getDescription().url))));
    else
        saved = qem::saveDescription(m_richText->GetBuffer(), mFiles, mEditorDocument, mPage,
                                     mStop->getBehaviors());
    if (saved.problems.empty()) {
        // What stands now is saved: closing asks again only after further edits.
        m_richText->GetCommandProcessor()->MarkAsSaved();
        mReplacedSinceSave = false;
    }
    showDescription(mStop->getName(), mExhibitionFolder, &mStop->getDescription());
    if (saved.pageWritten && onSaved)
        onSaved();

    if (saved.problems.empty())
        return true;
    wxString message = _("The description could not be saved:");
    for (const std::string& problem : saved.problems)
        message << "\n" << toWx(problem);
    if (!saved.pageWritten)
        message << "\n\n" << _("The stop's links are kept as they were.");
    wxMessageBox(message, _("Description editor"), wxOK | wxICON_ERROR, this);
    return false;
}

bool FrameHTML::TryBefore(wxEvent& event)
{
    if (!event.IsCommandEvent() || event.GetEventType() == wxEVT_CHILD_FOCUS)
        return dHTMLEditor::TryBefore(event);
    if (mOffer) {
        if (mOffer->id == event.GetId() || mOffer->type == event.GetEventType()) {
            // The offered command came back up from the focused window, which left it: refused here, so
            // that it ends its way there, and the frame takes it once the offer is over.
            mOfferCameBack = true;
            return true;
        }
        return dHTMLEditor::TryBefore(event);
    }

    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this && wxGetTopLevelParent(focus) == this) {
        mOffer = Offer{event.GetId(), event.GetEventType()};
        mOfferCameBack = false;
        const bool taken = focus->GetEventHandler()->ProcessEvent(event);
        const bool cameBack = mOfferCameBack;
        mOffer.reset();
        mOfferCameBack = false;
        if (taken && !cameBack)
            return true;
    }
    return dHTMLEditor::TryBefore(event);
}

bool FrameHTML::hasUnsavedEdits() const
{
    return mReplacedSinceSave || m_richText->GetCommandProcessor()->IsDirty();
}

void FrameHTML::OnClose(wxCloseEvent&)
{
    if (hasUnsavedEdits()) {
        DialogYesNo question(this, _("Description editor"), _("Do you want to save the description?"));
        if (question.ShowModal() == wxYES && !save())
            return; // the edits stay in the open editor, to be saved again or discarded
    }
    mDisabler.reset();
    Destroy();
}

void FrameHTML::OnClearClick(wxCommandEvent&)
{
    m_richText->Clear();
    mReplacedSinceSave = true;
}

void FrameHTML::OnLoadClick(wxCommandEvent&)
{
    wxArrayInt types;
    const wxString filter =
        wxRichTextBuffer::GetExtWildcard(false, false, &types) + wxT("|") + _("All files (*.*)|*.*");
    wxFileDialog dialog(this, _("Choose a filename"), qem::startFolder(), wxEmptyString,
                        qem::forms::caselessWildcard(filter), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                        wxT("filedlg"));
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    qem::rememberChoice(dialog.GetPath(), false);
    const int index = dialog.GetFilterIndex();
    const auto type = index >= 0 && static_cast<std::size_t>(index) < types.size()
                          ? static_cast<wxRichTextFileType>(types[static_cast<std::size_t>(index)])
                          : wxRICHTEXT_TYPE_TEXT;
    m_richText->LoadFile(dialog.GetPath(), type);
    mReplacedSinceSave = true;
}

void FrameHTML::OnSaveClick(wxCommandEvent&)
{
    save();
}

void FrameHTML::OnCopyClick(wxCommandEvent&)
{
    if (m_richText->CanCopy())
        m_richText->Copy();
}

void FrameHTML::OnCutClick(wxCommandEvent&)
{
    if (m_richText->CanCut())
        m_richText->Cut();
}

void FrameHTML::OnPasteClick(wxCommandEvent&)
{
    m_richText->Paste();
}

void FrameHTML::OnListClick(wxCommandEvent&)
{
    const int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER;
    if (m_richText->HasSelection()) {
        m_richText->SetListStyle(m_richText->GetSelectionRange(), wxT("Bullet List"), flags, 1, -1);
        return;
    }
    // The current paragraph becomes a list item: the style goes onto a blank written there for the purpose.
    const long at = m_richText->GetInsertionPoint();
    m_richText->WriteText(wxT(" "));
    m_richText->SetListStyle(wxRichTextRange(at, at + 1), wxT("Bullet List"), flags, 1, -1);
    m_richText->Remove(at, at + 1);
}

void FrameHTML::OnImageClick(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Choose the Image"), qem::startFolder(), wxEmptyString,
                        qem::forms::caselessWildcard(wxImage::GetImageExtWildcard()), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    qem::rememberChoice(dialog.GetPath(), false);
    wxImage picture;
    if (picture.LoadFile(dialog.GetPath(), wxBITMAP_TYPE_ANY))
        m_richText->WriteImage(picture, wxBITMAP_TYPE_PNG);
}

void FrameHTML::OnActionClick(wxCommandEvent&)
{
    if (!m_richText->HasSelection()) {
        tell(this,
             _("It is not possible to insert the command.") + "\n" +
                 _("Select the text that the command link should show, then insert the command."),
             _("No selection found"));
        return;
    }
    const wxString text = m_richText->GetStringSelection();
    // The behaviours' text form separates its fields with "#": a link of such a name could not be stored.
    if (text.Contains(wxT("#"))) {
        tell(this, _("It is not possible to insert the command: the text of a command cannot contain \"#\"."),
             _("Invalid selection"));
        return;
    }
    replaceSelectionWithLink(text, qem::commandLinkAddress(fromWx(text)));
}

void FrameHTML::OnLinkClick(wxCommandEvent&)
{
    if (!m_richText->HasSelection()) {
        tell(this,
             _("It is not possible to insert the URL.") + "\n" +
                 _("Select the text that the link should show, then insert the URL."),
             _("No selection found"));
        return;
    }
    wxTextEntryDialog question(this, _("URL:"), _("Insert URL"), wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
    if (question.ShowModal() != wxID_OK)
        return; // the author changed their mind: nothing to tell
    const wxString url = question.GetValue();
    if (url.empty()) {
        tell(this, _("It is not possible to insert the URL."), _("Empty url"));
        return;
    }
    replaceSelectionWithLink(m_richText->GetStringSelection(),
                             qem::addressLinkAddress(qem::completeAddress(fromWx(url))));
}

void FrameHTML::replaceSelectionWithLink(const wxString& text, const std::string& address)
{
    m_richText->DeleteSelection();
    qem::writeLink(*m_richText, text, address);
}

void FrameHTML::plainAfterLink()
{
    if (m_richText->HasSelection())
        return;
    const long at = m_richText->GetInsertionPoint();
    wxRichTextAttr before;
    if (at == 0 || !m_richText->GetStyle(at - 1, before) || !before.HasURL())
        return;
    // Inside a link the text typed belongs to it: the same link goes on after the insertion point.
    wxRichTextAttr after;
    if (at < m_richText->GetLastPosition() && m_richText->GetRange(at, at + 1) != wxT("\n") &&
        m_richText->GetStyle(at, after) && after.HasURL() && after.GetURL() == before.GetURL())
        return;
    // At a link's end the control would carry on in the link's style, the address and its blue underline
    // with it.
    wxRichTextAttr plain = m_richText->GetDefaultStyleEx();
    plain.SetURL(wxEmptyString);
    plain.RemoveFlag(wxTEXT_ATTR_URL);
    plain.SetTextColour(
        m_richText->GetBasicStyle().HasTextColour() ? m_richText->GetBasicStyle().GetTextColour() : *wxBLACK);
    plain.SetFontUnderlined(false);
    m_richText->SetAndShowDefaultStyle(plain);
}

int FrameHTML::currentIndent() const
{
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
    if (!m_richText->GetStyle(m_richText->GetInsertionPoint(), attributes))
        return 0;
    return attributes.GetLeftIndent();
}

void FrameHTML::setIndent(int indent)
{
    const long at = m_richText->GetInsertionPoint();
    const wxRichTextRange range =
        m_richText->HasSelection() ? m_richText->GetSelectionRange() : wxRichTextRange(at, at + 1);
    wxRichTextAttr attributes;
    attributes.SetLeftIndent(indent, 0);
    attributes.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
    m_richText->SetStyle(range, attributes);
}

void FrameHTML::OnIndentLessClick(wxCommandEvent&)
{
    const int indent = currentIndent();
    if (indent > 0)
        setIndent(std::max(0, indent - kIndentStep));
}

void FrameHTML::OnIndentMoreClick(wxCommandEvent&)
{
    setIndent(currentIndent() + kIndentStep);
}

void FrameHTML::OnAlignLeftClick(wxCommandEvent&)
{
    m_richText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT);
}

void FrameHTML::OnAlignCentreClick(wxCommandEvent&)
{
    m_richText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
}

void FrameHTML::OnAlignRightClick(wxCommandEvent&)
{
    m_richText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
}

void FrameHTML::OnUnderlineClick(wxCommandEvent&)
{
    m_richText->ApplyUnderlineToSelection();
}

void FrameHTML::OnItalicClick(wxCommandEvent&)
{
    m_richText->ApplyItalicToSelection();
}

void FrameHTML::OnBoldClick(wxCommandEvent&)
{
    m_richText->ApplyBoldToSelection();
}

void FrameHTML::OnFontClick(wxCommandEvent&)
{
    const wxRichTextRange range = m_richText->HasSelection()
                                      ? m_richText->GetSelectionRange()
                                      : wxRichTextRange(0, m_richText->GetLastPosition() + 1);
    wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT, this, _("Formatting"));
    dialog.GetStyle(m_richText, range);
    if (dialog.ShowModal() == wxID_OK)
        dialog.ApplyStyle(m_richText, range,
                          wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                              wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void FrameHTML::OnUndoClick(wxCommandEvent&)
{
    m_richText->Undo();
}

void FrameHTML::OnRedoClick(wxCommandEvent&)
{
    m_richText->Redo();
}

void FrameHTML::OnTextRightDown(wxMouseEvent& event)
{
    // Shown on the text, whose own commands (cut, copy, ...) it then runs; the others reach the frame.
    const std::unique_ptr<wxMenu> menu(makeContextMenu());
    m_richText->PopupMenu(menu.get(), event.GetPosition());
}

void FrameHTML::OnTextUpdateUI(wxUpdateUIEvent&)
{
    wxToolBar& tools = *m_toolBar;
    const bool selection = m_richText->HasSelection();
    tools.EnableTool(ID_ACTION, selection);
    tools.EnableTool(ID_LINK, selection);

    const std::pair<int, wxTextAttrAlignment> alignments[] = {{ID_ALIGN_LEFT, wxTEXT_ALIGNMENT_LEFT},
                                                              {ID_ALIGN_CENTRE, wxTEXT_ALIGNMENT_CENTRE},
                                                              {ID_ALIGN_RIGHT, wxTEXT_ALIGNMENT_RIGHT}};
    for (const auto& [id, alignment] : alignments)
        if (m_richText->IsSelectionAligned(alignment)) {
            tools.ToggleTool(id, true);
            break;
        }

    tools.EnableTool(wxID_UNDO, m_richText->CanUndo());
    tools.EnableTool(wxID_REDO, m_richText->CanRedo());
    tools.EnableTool(wxID_COPY, m_richText->CanCopy());
    tools.EnableTool(wxID_CUT, m_richText->CanCut());
    tools.EnableTool(wxID_PASTE, m_richText->CanPaste());
    tools.ToggleTool(ID_UNDERLINE, m_richText->IsSelectionUnderlined());
    tools.ToggleTool(ID_ITALIC, m_richText->IsSelectionItalics());
    tools.ToggleTool(ID_BOLD, m_richText->IsSelectionBold());

    const int indent = currentIndent();
    tools.EnableTool(ID_INDENT_LESS, indent > 0);
    tools.EnableTool(ID_INDENT_MORE, indent < kIndentMost);
    tools.EnableTool(ID_SAVE, hasUnsavedEdits());
}
