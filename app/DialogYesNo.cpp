/*
 * Fills the yes/no box with its message and the question icon, and maps its two buttons to end
 * codes.
 */
#include "DialogYesNo.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

DialogYesNo::DialogYesNo(wxWindow* parent, const wxString& title, const wxString& message)
    : wxMsgYesNo(parent, wxID_ANY, title)
{
    m_textMessage->SetLabel(message);
    m_bitmapIcon->SetBitmap(wxArtProvider::GetBitmap(wxART_QUESTION, wxART_OTHER));
    // Fitting after the label is set sizes the box to the message.
    GetSizer()->Fit(this);
}

void DialogYesNo::OnYesClick(wxCommandEvent&)
{
    EndModal(wxYES);
}

void DialogYesNo::OnNoClick(wxCommandEvent&)
{
    EndModal(wxNO);
}
