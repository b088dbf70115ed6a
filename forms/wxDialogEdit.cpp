/*
 * Builds the shared delete-or-modify dialog: the toolkit's question icon on the left, and on the
 * right the subclass's question above Delete, Modify and Cancel. The constructor is protected, so
 * only subclasses, each supplying its own question, create this dialog. The close event and the
 * three buttons go to virtual handlers that skip by default, and the destructor undoes each
 * binding.
 */
#include "wxDialogEdit.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxDialogEdit::wxDialogEdit(wxWindow* parent, const wxString& question, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The toolkit's question picture, as its own question boxes show it.
    m_bitmapQuestion =
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_OTHER));
    row->Add(m_bitmapQuestion, 0, wxALL, 15);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_textQuestion = new wxStaticText(this, wxID_ANY, question);
    m_textQuestion->Wrap(-1);
    column->Add(m_textQuestion, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 15);

    // One row of three cells with a 5-pixel gap and at least 250 pixels wide; Delete sits right in
    // its cell, Modify centred and Cancel left, so the three gather toward the middle.
    auto* buttons = new wxGridSizer(1, 3, 0, 5);
    buttons->SetMinSize(wxSize(250, -1));
    m_buttonDelete = new wxButton(this, wxID_ANY, _("Delete"));
    buttons->Add(m_buttonDelete, 0, wxALIGN_RIGHT, 5);
    m_buttonModify = new wxButton(this, wxID_ANY, _("Modify"));
    buttons->Add(m_buttonModify, 0, wxALIGN_CENTER, 5);
    // Made with wxID_ANY rather than wxID_CANCEL, so the toolkit gives this button no built-in
    // cancel action; a click reaches only OnCancelClick.
    m_buttonCancel = new wxButton(this, wxID_ANY, _("Cancel"));
    buttons->Add(m_buttonCancel, 0, 0, 5);
    column->Add(buttons, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    row->Add(column, 1, wxALL, 5);

    SetSizer(row);
    Layout();
    // The dialog is given the size the row needs, since the default size leaves it open.
    row->Fit(this);

    Bind(wxEVT_CLOSE_WINDOW, &wxDialogEdit::OnClose, this);
    m_buttonDelete->Bind(wxEVT_BUTTON, &wxDialogEdit::OnDeleteClick, this);
    m_buttonModify->Bind(wxEVT_BUTTON, &wxDialogEdit::OnModifyClick, this);
    m_buttonCancel->Bind(wxEVT_BUTTON, &wxDialogEdit::OnCancelClick, this);
}

wxDialogEdit::~wxDialogEdit()
{
    Unbind(wxEVT_CLOSE_WINDOW, &wxDialogEdit::OnClose, this);
    m_buttonDelete->Unbind(wxEVT_BUTTON, &wxDialogEdit::OnDeleteClick, this);
    m_buttonModify->Unbind(wxEVT_BUTTON, &wxDialogEdit::OnModifyClick, this);
    m_buttonCancel->Unbind(wxEVT_BUTTON, &wxDialogEdit::OnCancelClick, this);
}
