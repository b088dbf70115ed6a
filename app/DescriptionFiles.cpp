#include "DescriptionFiles.h"

#include "Behavior.h"
#include "DescriptionPage.h"
#include "FolderWriter.h"
#include "FormKit.h"
#include "NaviText.h"

#include <wx/font.h>
#include <wx/mstream.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextxml.h>

#include <stdexcept>

namespace qem {

namespace {

/// The document in the format of `type`, as its handler writes it.
std::string written(wxRichTextBuffer& buffer, wxRichTextFileType type)
{
    wxRichTextFileHandler* handler = wxRichTextBuffer::FindHandler(type);
    wxMemoryOutputStream bytes;
    const bool saved =
        handler && handler->SaveFile(&buffer, bytes); // into memory, outside the exhibition folder
    if (!saved)
        throw std::runtime_error("the document could not be written in this format");
    std::string out(bytes.GetLength(), '\0');
    if (!out.empty())
        bytes.CopyTo(out.data(), out.size());
    return out;
}

/// Escapes, in place, what the toolkit's HTML writer would write into a page as it stands: the texts and
/// the link addresses, all of which are text to the page, never markup. The language's own dynamic_cast:
/// the toolkit's wxDynamicCast casts down before it checks the type, which is undefined for the objects
/// that are not of it.
void escapeForPage(wxRichTextObject& object)
{
    if (auto* text = dynamic_cast<wxRichTextPlainText*>(&object))
        text->SetText(toWx(escapeHtml(fromWx(text->GetText()), false)));
    wxRichTextAttr& attributes = object.GetAttributes();
    if (attributes.HasURL())
        attributes.SetURL(toWx(escapeHtml(fromWx(attributes.GetURL()), false)));
    if (auto* composite = dynamic_cast<wxRichTextCompositeObject*>(&object))
        for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
             node = node->GetNext())
            escapeForPage(*node->GetData());
}

/// The page of the document: the toolkit's HTML writer (pictures held in the page as "data:" addresses) on
/// a copy whose texts and addresses are escaped first.
std::string pageOf(const wxRichTextBuffer& document)
{
    wxRichTextBuffer copy(document);
    escapeForPage(copy);
    copy.UpdateRanges();
    copy.Invalidate(wxRICHTEXT_ALL);
    return frameFirstParagraph(written(copy, wxRICHTEXT_TYPE_HTML));
}

} // namespace

void addDescriptionFormats()
{
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_HTML))
        wxRichTextBuffer::AddHandler(new wxRichTextHTMLHandler);
    // The pictures a page holds, in whatever form the author brings them.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
}

wxFont descriptionFont()
{
    return wxFont(18, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

void writeLink(wxRichTextCtrl& control, const wxString& text, const std::string& address)
{
    control.BeginTextColour(*wxBLUE);
    control.BeginUnderline();
    control.BeginURL(toWx(address));
    control.WriteText(text);
    control.EndURL();
    control.EndUnderline();
    control.EndTextColour();
}

SavedDescription saveDescription(wxRichTextBuffer& document, FolderWriter& files,
                                 const std::string& editorDocument, const std::string& page,
                                 BehaviorList& behaviors)
{
    addDescriptionFormats();
    SavedDescription saved;
    std::string text;
    try {
        files.writeFile(editorDocument, written(document, wxRICHTEXT_TYPE_XML));
    } catch (const std::exception& e) {
        saved.problems.push_back(e.what());
    }
    try {
        text = pageOf(document);
        files.writeFile(page, text);
        saved.pageWritten = true;
    } catch (const std::exception& e) {
        saved.problems.push_back(e.what());
    }
    // The link behaviours follow the page on disk: without a new page, the old one's stay.
    if (saved.pageWritten)
        behaviors.setLinks(commandLinkNames(text));
    return saved;
}

} // namespace qem
