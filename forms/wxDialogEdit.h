#pragma once

#include "FormKit.h"

#include <wx/dialog.h>

class wxButton;
class wxStaticBitmap;
class wxStaticText;

/// What the transition and condition edit dialogs share, which differ only in their question: the question
/// icon, the question and the "Delete", "Modify" and "Cancel" buttons.
class wxDialogEdit : public wxDialog
{
public:
    ~wxDialogEdit() override;

    wxButton* m_buttonDelete;
    wxButton* m_buttonModify;
    wxButton* m_buttonCancel;
    wxStaticBitmap* m_bitmapQuestion;
    wxStaticText* m_textQuestion;

protected:
    wxDialogEdit(wxWindow* parent, const wxString& question, wxWindowID id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style);

    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnDeleteClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnModifyClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCancelClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
