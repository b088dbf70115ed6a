/*
 * Builds a fixed 25-pixel-high panel row that holds a right-aligned label, a horizontal gauge of
 * range 100 and a centred number. All three sit in one flexible grid row in which only the middle
 * column grows.
 */
#include "wxProgress.h"

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxProgress::wxProgress(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    // The 200-pixel minimum width is the figure that the gauge's minimum below is computed from. A
    // maximum of -1 by 25 caps only the height.
    SetMinSize(wxSize(200, 25));
    SetMaxSize(wxSize(-1, 25));

    // One row of three columns. Only column 1, the gauge, takes extra width, so the label and
    // number keep their 85 and 35 pixels.
    auto* row = new wxFlexGridSizer(1, 3, 0, 0);
    row->AddGrowableCol(1);
    row->AddGrowableRow(0);
    row->SetFlexibleDirection(wxBOTH);
    row->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_textLabel =
        new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(85, -1), wxALIGN_RIGHT);
    m_textLabel->Wrap(-1);
    m_textLabel->SetMinSize(wxSize(85, -1));
    m_textLabel->SetMaxSize(wxSize(85, -1));
    row->Add(m_textLabel, 0, wxALIGN_CENTER_VERTICAL, 5);

    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_gauge->SetValue(0);
    // The gauge takes what the row leaves it: at the row's narrowest, its width less the label's and the
    // number's (this toolkit's gauges would ask for more).
    m_gauge->SetMinSize(wxSize(200 - 85 - 35 - 2 * 2, -1));
    row->Add(m_gauge, 1, wxEXPAND | wxALL, 2);

    m_textValue = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(35, -1),
                                   wxALIGN_CENTRE_HORIZONTAL);
    m_textValue->Wrap(-1);
    m_textValue->SetMinSize(wxSize(35, -1));
    m_textValue->SetMaxSize(wxSize(35, -1));
    row->Add(m_textValue, 0, wxALIGN_CENTER_VERTICAL, 5);

    SetSizer(row);
    Layout();
}
