/*
 * Builds the about box on a white panel: a picture on the left and, on the right, a centred column
 * of credit lines, a link to the site and a picture of the libraries used. Each text line goes
 * through addText, which fixes its size and weight. The finished row is handed to
 * qem::forms::fitPanel only after every control is in place. No events are bound.
 */
#include "wxAbout.h"

#include "FormArt.h"
#include "FormKit.h"
#include "FormLinks.h"

#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// Makes a centred label on `parent` in the default font family at `points` size, bold when asked,
// and appends it to `sizer` with a 5-pixel border; the label is returned, though the calls here
// ignore it.
wxStaticText* addText(wxWindow* parent, wxSizer* sizer, const wxString& text, int points, bool bold)
{
    auto* label =
        new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTER_HORIZONTAL);
    wxFontInfo font(points);
    font.Family(wxFONTFAMILY_DEFAULT);
    if (bold)
        font.Bold();
    label->SetFont(wxFont(font));
    sizer->Add(label, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return label;
}

} // namespace

wxAbout::wxAbout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Default hints set neither a minimum nor a maximum size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxPanel* panel = qem::forms::fillWithWhitePanel(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(panel, wxID_ANY, qem::forms::aboutPicture()), 0, wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    addText(panel, column, _("QEM: virtual exhibitions to build, visit and publish"), 10, true);
    addText(panel, column, _("Developed by"), 10, false);
    addText(panel, column, _("The QEM developers"), 10, true);
    // The shown text and the target are both siteAddress, so the link displays the address itself.
    column->Add(new wxHyperlinkCtrl(panel, wxID_ANY, qem::forms::siteAddress, qem::forms::siteAddress), 0,
                wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // The heading lines above use 10 points; the thanks and library lines drop to 8.
    addText(panel, column, _("With thanks to the curators and visitors who tried the first exhibitions."), 8,
            false);
    addText(panel, column, _("QEM is built on these libraries:"), 8, false);
    column->Add(new wxStaticBitmap(panel, wxID_ANY, qem::forms::librariesPicture()), 0,
                wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    row->Add(column, 1, wxEXPAND, 5);

    qem::forms::fitPanel(panel, row);
}
