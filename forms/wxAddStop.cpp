/*
 * Builds the add-stops dialog as a one-column grid of five rows: the prompt, an initially empty
 * check list, three selection buttons, a separator and the standard OK and Cancel. The selection
 * buttons and OK are bound to virtual handlers that skip by default. The destructor unbinds the
 * same four, so every Bind added here needs a matching Unbind.
 */
#include "wxAddStop.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxAddStop::wxAddStop(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxSize(150, -1), wxDefaultSize);

    auto* rows = new wxFlexGridSizer(5, 1, 0, 0);
    rows->AddGrowableCol(0);
    // Row 1 is the check list, so when the resizable dialog grows, only the list gets the extra
    // height; column 0 lets every row take the full width.
    rows->AddGrowableRow(1);
    rows->SetFlexibleDirection(wxBOTH);
    rows->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_textPrompt = new wxStaticText(this, wxID_ANY, _("Select the Stops to include into the tour:"));
    m_textPrompt->Wrap(-1);
    rows->Add(m_textPrompt, 0, wxALL, 10);

    m_checkListStops = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    rows->Add(m_checkListStops, 0, wxALL | wxEXPAND, 5);

    auto* selection = new wxGridSizer(1, 3, 0, 0);
    m_buttonSelectAll = new wxButton(this, wxID_ANY, _("Select All"));
    selection->Add(m_buttonSelectAll, 0, wxALL | wxEXPAND, 5);
    m_buttonUnselectAll = new wxButton(this, wxID_ANY, _("Unselect All"));
    selection->Add(m_buttonUnselectAll, 0, wxALL | wxEXPAND, 5);
    m_buttonInvertSelection = new wxButton(this, wxID_ANY, _("Invert Selection"));
    selection->Add(m_buttonInvertSelection, 0, wxALL | wxEXPAND, 5);
    rows->Add(selection, 1, wxEXPAND, 5);

    m_staticline = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    rows->Add(m_staticline, 0, wxEXPAND | wxALL, 5);

    m_sdbSizer = new wxStdDialogButtonSizer();
    m_sdbSizerOK = new wxButton(this, wxID_OK);
    m_sdbSizer->AddButton(m_sdbSizerOK);
    m_sdbSizerCancel = new wxButton(this, wxID_CANCEL);
    m_sdbSizer->AddButton(m_sdbSizerCancel);
    // Realize must follow the AddButton calls; it places OK and Cancel in the platform's usual
    // order.
    m_sdbSizer->Realize();
    rows->Add(m_sdbSizer, 1, wxEXPAND | wxALL, 5);

    SetSizer(rows);
    // The width comes from the layout when the caller leaves it open; the height stays as given.
    if (size.GetWidth() == wxDefaultCoord)
        SetSize(GetBestSize().GetWidth(), wxDefaultCoord);
    Layout();

    m_buttonSelectAll->Bind(wxEVT_BUTTON, &wxAddStop::OnSelectAllClick, this);
    m_buttonUnselectAll->Bind(wxEVT_BUTTON, &wxAddStop::OnUnselectAllClick, this);
    m_buttonInvertSelection->Bind(wxEVT_BUTTON, &wxAddStop::OnInvertSelectionClick, this);
    // Cancel is not bound: its wxID_CANCEL id lets the toolkit end the dialog by itself.
    m_sdbSizerOK->Bind(wxEVT_BUTTON, &wxAddStop::OnOkClick, this);
}

wxAddStop::~wxAddStop()
{
    m_buttonSelectAll->Unbind(wxEVT_BUTTON, &wxAddStop::OnSelectAllClick, this);
    m_buttonUnselectAll->Unbind(wxEVT_BUTTON, &wxAddStop::OnUnselectAllClick, this);
    m_buttonInvertSelection->Unbind(wxEVT_BUTTON, &wxAddStop::OnInvertSelectionClick, this);
    m_sdbSizerOK->Unbind(wxEVT_BUTTON, &wxAddStop::OnOkClick, this);
}
