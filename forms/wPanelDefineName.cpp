/*
 * Builds the name page's layout: a titled box holding a grid with the "Name" label and the text
 * field that callers read through m_textName. No events are bound; the field is read directly.
 */
#include "wPanelDefineName.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wPanelDefineName::wPanelDefineName(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Insert the name of the exhibition"));
    box->SetMinSize(wxSize(300, 105));
    // The label and the field are made children of the box's own frame, as the toolkit requires
    // for controls placed in a static box sizer.
    wxStaticBox* frame = box->GetStaticBox();
    auto* row = new wxFlexGridSizer(0, 2, 0, 0);
    // Zero rows lets the grid add rows as needed, and only column 1, the text field, takes spare
    // width.
    row->AddGrowableCol(1);
    row->SetFlexibleDirection(wxBOTH);
    row->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    row->Add(new wxStaticText(frame, wxID_ANY, _("Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_textName = new wxTextCtrl(frame, wxID_ANY, wxEmptyString);
    row->Add(m_textName, 1, wxEXPAND | wxALL, 5);
    box->Add(row, 1, wxEXPAND, 5);
    SetSizer(box);
    Layout();
}
