#pragma once

#include "FormKit.h"

#include <wx/frame.h>
#include <wx/intl.h>

class wxMenu;
class wxRichTextCtrl;
class wxToolBar;

/// The description editor's base: a frame with a tool bar over a rich-text control. Each tool's id reaches
/// its handler whether it comes from the tool bar, an accelerator or a menu (the toolkit sends all three as
/// the same command). Cut, copy, paste, undo, redo and select all use the toolkit's standard ids, which the
/// rich-text control also answers itself.
class dHTMLEditor : public wxFrame
{
public:
    /// The tools that have no standard id.
    enum ToolId
    {
        ID_CLEAR = 1000,
        ID_LOAD = 1001,
        ID_SAVE = 1002,
        ID_LIST = 1003,
        ID_IMAGE = 1004,
        ID_ACTION = 1005,
        ID_LINK = 1006,
        ID_INDENT_LESS = 1007,
        ID_INDENT_MORE = 1008,
        ID_ALIGN_LEFT = 1009,
        ID_ALIGN_CENTRE = 1010,
        ID_ALIGN_RIGHT = 1011,
        ID_UNDERLINE = 1012,
        ID_ITALIC = 1013,
        ID_BOLD = 1014,
        ID_FONT = 1015,
    };

    explicit dHTMLEditor(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("HTML Editor"),
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(545, 350),
                         long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                      wxTAB_TRAVERSAL);
    ~dHTMLEditor() override;

    wxToolBar* m_toolBar;
    wxRichTextCtrl* m_richText;

    /// A new context menu for the text (the caller owns it): "Edit", "Format" and "Insert", whose items send
    /// the tools' ids.
    static wxMenu* makeContextMenu();

protected:
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnClearClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLoadClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSaveClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCopyClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCutClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPasteClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnListClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnImageClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnActionClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLinkClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIndentLessClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnIndentMoreClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAlignLeftClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAlignCentreClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAlignRightClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnUnderlineClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnItalicClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnBoldClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFontClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnUndoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRedoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnTextRightDown(wxMouseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnTextUpdateUI(wxUpdateUIEvent& event) { qem::forms::skipEvent(event); }

private:
    struct Tool;
    static const Tool* tools(std::size_t& count);
};
