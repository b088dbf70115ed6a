/*
 * Builds the computation panel's controls in a single constructor pass and ties its three buttons
 * to virtual handlers, which the destructor unties with matching calls. Everything hangs from one
 * outer column of four rows. The first row is the head, with the buttons, preview and quality
 * label. Below it come the quality gauge with its number, a separator and the scrolled results.
 */
#include "wxComputation.h"

#include "FormKit.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

wxComputation::wxComputation(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* outer = new wxFlexGridSizer(4, 1, 0, 0);
    outer->AddGrowableCol(0);
    // Row 3, the results window, is the only row that grows, so the head, quality row and
    // separator keep their natural height and all spare height goes to the results.
    outer->AddGrowableRow(3);
    outer->SetFlexibleDirection(wxBOTH);
    outer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The buttons and the preview side by side; the quality label falls below the buttons.
    auto* head = new wxFlexGridSizer(0, 2, 0, 0);
    head->AddGrowableCol(0);
    head->AddGrowableRow(0);
    head->SetFlexibleDirection(wxBOTH);
    head->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // This stretch spacer and the one at the foot of the column share any spare height, centring
    // the buttons and search row against the taller preview.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    m_buttonFindBestCamera = new wxButton(this, wxID_ANY, _("Find Best Camera"));
    qem::forms::setMinWidth(m_buttonFindBestCamera, 100);
    buttons->Add(m_buttonFindBestCamera, 0, wxEXPAND | wxALL, 5);
    m_buttonEvaluateCamera = new wxButton(this, wxID_ANY, _("Evaluate Camera"));
    qem::forms::setMinWidth(m_buttonEvaluateCamera, 100);
    buttons->Add(m_buttonEvaluateCamera, 0, wxEXPAND | wxALL, 5);
    m_sizerSearch = new wxBoxSizer(wxHORIZONTAL);
    m_gaugeSearch = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    // The 40-pixel minimum keeps the gauge visible in a narrow column; proportion 1 gives it the
    // width left in the row beside Stop.
    m_gaugeSearch->SetMinSize(wxSize(40, -1));
    m_sizerSearch->Add(m_gaugeSearch, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    // The verb: ends the search (the noun, a stop of the exhibition, is another text).
    m_buttonStop = new wxButton(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("search", "Stop"));
    m_sizerSearch->Add(m_buttonStop, 0, wxALL, 5);
    buttons->Add(m_sizerSearch, 0, wxEXPAND, 0);
    // Hides the sizer's gauge and button together (the recursive flag); once shown again, the row
    // takes space only after a new Layout.
    buttons->Show(m_sizerSearch, false, true);
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    head->Add(buttons, 0, wxEXPAND, 5);

    // wxNullBitmap leaves it blank, while the 128 x 96 size holds its place before any image is
    // set.
    m_bitmapPreview = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(128, 96), 0);
    head->Add(m_bitmapPreview, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    m_textQuality = new wxStaticText(this, wxID_ANY, _("Viewpoint quality:"));
    m_textQuality->Wrap(-1);
    // Hidden but kept in the sizer, so it takes no space until shown.
    m_textQuality->Hide();
    head->Add(m_textQuality, 0, wxALL, 5);
    outer->Add(head, 0, wxEXPAND, 5);

    auto* quality = new wxFlexGridSizer(0, 2, 0, 0);
    quality->AddGrowableCol(0);
    quality->SetFlexibleDirection(wxBOTH);
    quality->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_gaugeQuality = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_gaugeQuality->SetValue(0);
    m_gaugeQuality->SetMinSize(wxSize(50, 20));
    quality->Add(m_gaugeQuality, 0, wxEXPAND | wxALL, 5);
    m_textQualityValue = new wxStaticText(this, wxID_ANY, _("0"), wxDefaultPosition, wxSize(30, -1),
                                          wxALIGN_CENTRE_HORIZONTAL);
    // Wrap(-1) turns wrapping off. In the next step a "0.000" measuring 34 pixels raises the
    // minimum to 34, while one measuring 24 leaves the floor of 30.
    m_textQualityValue->Wrap(-1);
    // Wide enough for the quality it shows, "%.3f", in this toolkit's font.
    m_textQualityValue->SetMinSize(wxSize(std::max(30, m_textQualityValue->GetTextExtent("0.000").x),
                                          m_textQualityValue->GetMinSize().y));
    quality->Add(m_textQualityValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    outer->Add(quality, 0, wxEXPAND, 5);

    m_staticline = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    outer->Add(m_staticline, 0, wxEXPAND | wxALL, 5);

    m_scrolledResults = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    m_scrolledResults->SetScrollRate(5, 5);
    auto* results = new wxBoxSizer(wxVERTICAL);
    // The rows live on a panel of their own inside the scrolled window, so m_sizerRows can be
    // cleared and refilled without touching the scrolled window's sizer.
    m_panelRows = new wxPanel(m_scrolledResults, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_sizerRows = new wxBoxSizer(wxVERTICAL);
    m_panelRows->SetSizer(m_sizerRows);
    // Layout and Fit here measure the still-empty rows; rows added later are sized only once the
    // panel and scrolled window are laid out again.
    m_panelRows->Layout();
    m_sizerRows->Fit(m_panelRows);
    results->Add(m_panelRows, 1, wxEXPAND | wxALL, 5);
    m_scrolledResults->SetSizer(results);
    m_scrolledResults->Layout();
    results->Fit(m_scrolledResults);
    outer->Add(m_scrolledResults, 1, wxEXPAND | wxALL, 5);

    SetSizer(outer);
    qem::forms::setMinSizeFitting(this, wxSize(250, 200));
    Layout();

    // Bound on the buttons themselves, each handler sees only its own button's clicks.
    m_buttonFindBestCamera->Bind(wxEVT_BUTTON, &wxComputation::OnFindBestCameraClick, this);
    m_buttonEvaluateCamera->Bind(wxEVT_BUTTON, &wxComputation::OnEvaluateCameraClick, this);
    m_buttonStop->Bind(wxEVT_BUTTON, &wxComputation::OnStopClick, this);
}

wxComputation::~wxComputation()
{
    // Each Unbind repeats its Bind's event type, method and this; one that differs finds nothing
    // to remove.
    m_buttonFindBestCamera->Unbind(wxEVT_BUTTON, &wxComputation::OnFindBestCameraClick, this);
    m_buttonEvaluateCamera->Unbind(wxEVT_BUTTON, &wxComputation::OnEvaluateCameraClick, this);
    m_buttonStop->Unbind(wxEVT_BUTTON, &wxComputation::OnStopClick, this);
}
