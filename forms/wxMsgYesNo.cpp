/*
 * Builds the question box: an icon beside a column that holds the centred message above a one-row
 * grid of the Yes and No buttons. Each button's click goes to a protected virtual handler whose
 * default skips the event, so a subclass gives the answers their meaning by overriding it.
 */
#include "wxMsgYesNo.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxMsgYesNo::wxMsgYesNo(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_bitmapIcon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    row->Add(m_bitmapIcon, 0, wxALL, 15);

    auto* column = new wxBoxSizer(wxVERTICAL);
    m_textMessage = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTER_HORIZONTAL);
    column->Add(m_textMessage, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 15);

    auto* buttons = new wxGridSizer(1, 2, 0, 5);
    m_buttonYes = new wxButton(this, wxID_ANY, _("Yes"));
    buttons->Add(m_buttonYes, 0, 0, 0);
    m_buttonNo = new wxButton(this, wxID_ANY, _("No"));
    buttons->Add(m_buttonNo, 0, 0, 0);
    column->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    row->Add(column, 1, wxALL, 5);

    SetSizer(row);
    Layout();
    // Fit sizes the dialog to the sizer's minimum at this moment, while the message text is still
    // empty.
    row->Fit(this);

    m_buttonYes->Bind(wxEVT_BUTTON, &wxMsgYesNo::OnYesClick, this);
    m_buttonNo->Bind(wxEVT_BUTTON, &wxMsgYesNo::OnNoClick, this);
}

wxMsgYesNo::~wxMsgYesNo()
{
    // Unbind matches the handler and object exactly, so these mirror the constructor's Bind calls
    // pair by pair.
    m_buttonYes->Unbind(wxEVT_BUTTON, &wxMsgYesNo::OnYesClick, this);
    m_buttonNo->Unbind(wxEVT_BUTTON, &wxMsgYesNo::OnNoClick, this);
}
