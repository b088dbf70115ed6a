/*
 * Builds the help dialog on a white panel: a grid pairing the manual's label with an "Open PDF"
 * button, and the video's label with a link to qem::forms::videoAddress. Only the button is bound,
 * to a virtual handler that skips by default and that the destructor unbinds; the link needs no
 * handler here.
 */
#include "wxHelp.h"

#include "FormKit.h"
#include "FormLinks.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxHelp::wxHelp(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxPanel* panel = qem::forms::fillWithWhitePanel(this);
    // The grid fills row by row, so each label lands to the left of its own control.
    auto* grid = new wxGridSizer(2, 2, 0, 0);
    m_textManual = new wxStaticText(panel, wxID_ANY, _("Usage manual (PDF reader required) "));
    grid->Add(m_textManual, 0, wxALL, 5);
    m_buttonOpenPdf = new wxButton(panel, wxID_ANY, _("Open PDF"));
    grid->Add(m_buttonOpenPdf, 0, wxALL, 5);
    m_textVideo = new wxStaticText(panel, wxID_ANY, _("Video introduction (internet connection required)"));
    grid->Add(m_textVideo, 0, wxALL, 5);
    // The link shows "Open Url" rather than the address itself.
    m_linkVideo = new wxHyperlinkCtrl(panel, wxID_ANY, _("Open Url"), qem::forms::videoAddress);
    grid->Add(m_linkVideo, 0, wxALL | wxALIGN_CENTER, 5);

    // Called only after all four controls are in the grid.
    qem::forms::fitPanel(panel, grid);

    m_buttonOpenPdf->Bind(wxEVT_BUTTON, &wxHelp::OnOpenPdfClick, this);
}

wxHelp::~wxHelp()
{
    m_buttonOpenPdf->Unbind(wxEVT_BUTTON, &wxHelp::OnOpenPdfClick, this);
}
