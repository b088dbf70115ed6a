/*
 * Builds the description editor from one static table of tools. The constructor walks the table to
 * add each tool to the frame's tool bar, with its translated label and tooltip, its kind and its
 * picture, and a separator where the entry asks for one. It then binds each entry's handler to
 * that entry's id, and the destructor walks the same table to unbind them, so an entry added to
 * the table is built, bound and unbound with no other change. A tool's picture comes from the art
 * provider when the entry holds an art id, and from the editor's own pictures otherwise.
 */
#include "dHTMLEditor.h"

#include "DescriptionEditorArt.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <iterator>
#include <variant>

using qem::forms::EditorPicture;

/// One tool of the bar: its id, label and tooltip (translated when the bar is built), kind, picture (the
/// toolkit's art where it has one), handler, and whether a separator follows it.
struct dHTMLEditor::Tool
{
    // The id is used three times: to add the tool, to bind its handler and to unbind it.
    int id;
    // The label and tooltip stay untranslated in the table, because wxTRANSLATE only marks them
    // for extraction; wxGetTranslation turns them into the user's language when the bar is built.
    const char* label;
    const char* tooltip;
    wxItemKind kind;
    // The alternative that is held picks where the picture comes from: a string is an art provider
    // id such as wxART_COPY, and an EditorPicture names one of the editor's own drawings.
    std::variant<const char*, EditorPicture> picture;
    // This is a member pointer, so Bind calls it on this frame.
    void (dHTMLEditor::*handler)(wxCommandEvent&);
    bool separatorAfter;
};

// The table is a function-local static, so it is built once and the returned pointer stays valid
// after the call; count receives its length, which is 21 here.
const dHTMLEditor::Tool* dHTMLEditor::tools(std::size_t& count)
{
    // The order of the entries is the order of the tools on the bar. The three align entries are
    // radio tools placed next to each other, which the tool bar treats as one radio group; putting
    // another tool between them would split that group.
    static const Tool table[] = {
        {ID_CLEAR, wxTRANSLATE("Clear"), wxTRANSLATE("Clear"), wxITEM_NORMAL, EditorPicture::Clear,
         &dHTMLEditor::OnClearClick, false},
        {ID_LOAD, wxTRANSLATE("Load"), wxTRANSLATE("Load"), wxITEM_NORMAL, wxART_FILE_OPEN,
         &dHTMLEditor::OnLoadClick, false},
        {ID_SAVE, wxTRANSLATE("Save"), wxTRANSLATE("Save"), wxITEM_NORMAL, wxART_FILE_SAVE,
         &dHTMLEditor::OnSaveClick, true},
        {wxID_COPY, wxTRANSLATE("Copy"), wxTRANSLATE("Copy"), wxITEM_NORMAL, wxART_COPY,
         &dHTMLEditor::OnCopyClick, false},
        {wxID_CUT, wxTRANSLATE("Cut"), wxTRANSLATE("Cut"), wxITEM_NORMAL, wxART_CUT, &dHTMLEditor::OnCutClick,
         false},
        {wxID_PASTE, wxTRANSLATE("Paste"), wxTRANSLATE("Paste"), wxITEM_NORMAL, wxART_PASTE,
         &dHTMLEditor::OnPasteClick, true},
        {ID_LIST, wxTRANSLATE("List"), wxTRANSLATE("List"), wxITEM_NORMAL, EditorPicture::List,
         &dHTMLEditor::OnListClick, false},
        {ID_IMAGE, wxTRANSLATE("Image"), wxTRANSLATE("Insert image"), wxITEM_NORMAL, EditorPicture::Image,
         &dHTMLEditor::OnImageClick, false},
        {ID_ACTION, wxTRANSLATE("Action"), wxTRANSLATE("Insert action"), wxITEM_NORMAL, EditorPicture::Action,
         &dHTMLEditor::OnActionClick, false},
        {ID_LINK, wxTRANSLATE("Link"), wxTRANSLATE("Insert link"), wxITEM_NORMAL, EditorPicture::Link,
         &dHTMLEditor::OnLinkClick, true},
        {ID_INDENT_LESS, wxTRANSLATE("Indent less"), wxTRANSLATE("Indent less"), wxITEM_NORMAL,
         EditorPicture::IndentLess, &dHTMLEditor::OnIndentLessClick, false},
        {ID_INDENT_MORE, wxTRANSLATE("Indent more"), wxTRANSLATE("Indent more"), wxITEM_NORMAL,
         EditorPicture::IndentMore, &dHTMLEditor::OnIndentMoreClick, true},
        {ID_ALIGN_LEFT, wxTRANSLATE("Align left"), wxTRANSLATE("Align left"), wxITEM_RADIO,
         EditorPicture::AlignLeft, &dHTMLEditor::OnAlignLeftClick, false},
        {ID_ALIGN_CENTRE, wxTRANSLATE("Align centre"), wxTRANSLATE("Align centre"), wxITEM_RADIO,
         EditorPicture::AlignCentre, &dHTMLEditor::OnAlignCentreClick, false},
        {ID_ALIGN_RIGHT, wxTRANSLATE("Align right"), wxTRANSLATE("Align right"), wxITEM_RADIO,
         EditorPicture::AlignRight, &dHTMLEditor::OnAlignRightClick, true},
        {ID_UNDERLINE, wxTRANSLATE("Underline"), wxTRANSLATE("Underline"), wxITEM_CHECK,
         EditorPicture::Underline, &dHTMLEditor::OnUnderlineClick, false},
        {ID_ITALIC, wxTRANSLATE("Italic"), wxTRANSLATE("Italic"), wxITEM_CHECK, EditorPicture::Italic,
         &dHTMLEditor::OnItalicClick, false},
        {ID_BOLD, wxTRANSLATE("Bold"), wxTRANSLATE("Bold"), wxITEM_CHECK, EditorPicture::Bold,
         &dHTMLEditor::OnBoldClick, false},
        {ID_FONT, wxTRANSLATE("Font"), wxTRANSLATE("Font"), wxITEM_NORMAL, EditorPicture::Font,
         &dHTMLEditor::OnFontClick, true},
        {wxID_UNDO, wxTRANSLATE("Undo"), wxTRANSLATE("Undo"), wxITEM_NORMAL, wxART_UNDO,
         &dHTMLEditor::OnUndoClick, false},
        {wxID_REDO, wxTRANSLATE("Redo"), wxTRANSLATE("Redo"), wxITEM_NORMAL, wxART_REDO,
         &dHTMLEditor::OnRedoClick, false},
    };
    // std::size counts the entries at compile time, so adding or removing a row needs no other
    // edit.
    count = std::size(table);
    return table;
}

namespace {

wxBitmap toolPicture(const std::variant<const char*, EditorPicture>& picture)
{
    // get_if gives null when the variant holds an EditorPicture, so the std::get below always
    // finds the alternative it asks for.
    if (const auto* art = std::get_if<const char*>(&picture))
        return wxArtProvider::GetBitmap(*art, wxART_TOOLBAR, wxSize(16, 16));
    return qem::forms::editorPicture(std::get<EditorPicture>(picture));
}

} // namespace

dHTMLEditor::dHTMLEditor(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    wxIcon icon;
    icon.CopyFromBitmap(qem::forms::editorPicture(EditorPicture::Icon));
    SetIcon(icon);

    // CreateToolBar makes the frame's own tool bar, which the frame lays out above its client
    // area, so the sizer below only has to hold the text.
    m_toolBar = CreateToolBar(wxTB_FLAT | wxTB_DOCKABLE | wxTB_HORIZONTAL, wxID_ANY);
    // This size has to be set before any tool is added.
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    std::size_t count = 0;
    const Tool* table = tools(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Tool& tool = table[i];
        // The same entry supplies the id, the label, the picture, the kind (normal, check or
        // radio) and the tooltip, so a tool's look and its binding cannot drift apart.
        m_toolBar->AddTool(tool.id, wxGetTranslation(tool.label), toolPicture(tool.picture), wxNullBitmap,
                           tool.kind, wxGetTranslation(tool.tooltip), wxEmptyString);
        if (tool.separatorAfter)
            m_toolBar->AddSeparator();
    }
    // Realize must follow the last AddTool or AddSeparator for the tools to be shown.
    m_toolBar->Realize();

    auto* column = new wxBoxSizer(wxVERTICAL);
    // wxWANTS_CHARS lets keys such as Tab and Enter reach the control while it has focus.
    m_richText = new wxRichTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxVSCROLL | wxHSCROLL | wxNO_BORDER | wxWANTS_CHARS);
    column->Add(m_richText, 1, wxEXPAND, 0);
    SetSizer(column);
    Layout();

    const wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'X', wxID_CUT},  {wxACCEL_CTRL, 'C', wxID_COPY}, {wxACCEL_CTRL, 'V', wxID_PASTE},
        {wxACCEL_CTRL, 'Z', wxID_UNDO}, {wxACCEL_CTRL, 'Y', wxID_REDO}, {wxACCEL_CTRL, 'A', wxID_SELECTALL},
        {wxACCEL_CTRL, 'B', ID_BOLD},   {wxACCEL_CTRL, 'I', ID_ITALIC}, {wxACCEL_CTRL, 'U', ID_UNDERLINE},
    };
    // The table constructor takes its count as an int, hence the cast of the array size.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));

    Bind(wxEVT_CLOSE_WINDOW, &dHTMLEditor::OnClose, this);
    for (std::size_t i = 0; i < count; ++i)
        Bind(wxEVT_TOOL, table[i].handler, this, table[i].id);
    m_richText->Bind(wxEVT_RIGHT_DOWN, &dHTMLEditor::OnTextRightDown, this);
    // The text's own update only: the tools' updates offered to the text must not reach it.
    m_richText->Bind(wxEVT_UPDATE_UI, &dHTMLEditor::OnTextUpdateUI, this, m_richText->GetId());
}

dHTMLEditor::~dHTMLEditor()
{
    Unbind(wxEVT_CLOSE_WINDOW, &dHTMLEditor::OnClose, this);
    std::size_t count = 0;
    const Tool* table = tools(count);
    for (std::size_t i = 0; i < count; ++i)
        Unbind(wxEVT_TOOL, table[i].handler, this, table[i].id);
    m_richText->Unbind(wxEVT_RIGHT_DOWN, &dHTMLEditor::OnTextRightDown, this);
    // The unbinding has to repeat the id filter that was used when binding, or the handler would
    // stay connected.
    m_richText->Unbind(wxEVT_UPDATE_UI, &dHTMLEditor::OnTextUpdateUI, this, m_richText->GetId());
}

// Each call builds a new menu tree. AppendSubMenu hands each submenu to the top menu, so deleting
// the returned menu also frees the submenus. The text after a tab character is shown as the item's
// shortcut.
wxMenu* dHTMLEditor::makeContextMenu()
{
    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO, _("Undo\tCtrl+Z"));
    edit->Append(wxID_REDO, _("Redo\tCtrl+Y"));
    edit->AppendSeparator();
    edit->Append(wxID_CUT, _("Cut\tCtrl+X"));
    edit->Append(wxID_COPY, _("Copy\tCtrl+C"));
    edit->Append(wxID_PASTE, _("Paste\tCtrl+V"));
    edit->AppendSeparator();
    edit->Append(wxID_SELECTALL, _("Select All\tCtrl+A"));

    auto* format = new wxMenu;
    // These items send the tool ids, so they reach the same handlers as the tools.
    format->AppendCheckItem(ID_BOLD, _("Bold\tCtrl+B"));
    format->AppendCheckItem(ID_ITALIC, _("Italic\tCtrl+I"));
    format->AppendCheckItem(ID_UNDERLINE, _("Underline\tCtrl+U"));
    format->AppendSeparator();
    format->AppendCheckItem(ID_ALIGN_LEFT, _("Left Align"));
    format->AppendCheckItem(ID_ALIGN_RIGHT, _("Right Align"));
    format->AppendCheckItem(ID_ALIGN_CENTRE, _("Centre"));
    format->AppendSeparator();
    format->Append(ID_INDENT_MORE, _("Indent More"));
    format->Append(ID_INDENT_LESS, _("Indent Less"));
    format->AppendSeparator();
    format->Append(ID_FONT, _("Font..."));
    format->AppendSeparator();
    format->Append(ID_LIST, _("Itemize List"));

    auto* insert = new wxMenu;
    // "Command" sends the id of the action tool and "URL..." sends the id of the link tool,
    // although their labels differ from the tools' labels.
    insert->Append(ID_ACTION, _("Command"));
    insert->Append(ID_LINK, _("URL..."));
    insert->Append(ID_IMAGE, _("Image"));

    auto* menu = new wxMenu;
    menu->AppendSubMenu(edit, _("Edit"));
    menu->AppendSubMenu(format, _("Format"));
    menu->AppendSubMenu(insert, _("Insert"));
    return menu;
}
