/*
 * Lays out the start dialog in two columns: a picture on the left and, on the right, a block with
 * the viewer and editor picture buttons, a wrapped message and a Yes/No pair, then a rule, a
 * two-entry language radio box and a manual button. Every control's event is bound to a protected
 * virtual handler whose default skips it, so a subclass supplies all behaviour by overriding; the
 * destructor unbinds the same pairs. Unlike the question box, the dialog is laid out but never
 * fitted, so it keeps the size passed in.
 */
#include "wxSelectApplication.h"

#include "FormArt.h"
#include "FormKit.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxSelectApplication::wxSelectApplication(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    // One row and two columns; only column 1 and the row grow, so extra width goes to the controls
    // on the right while the picture keeps its own width.
    auto* columns = new wxFlexGridSizer(1, 2, 0, 0);
    columns->AddGrowableCol(1);
    columns->AddGrowableRow(0);
    columns->SetFlexibleDirection(wxBOTH);
    columns->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    auto* picture = new wxStaticBitmap(this, wxID_ANY, qem::forms::startDialogPicture());
    picture->SetBackgroundColour(*wxWHITE);
    // A width of -1 leaves the width to the bitmap; only the height gets a minimum, 250 pixels.
    picture->SetMinSize(wxSize(-1, 250));
    columns->Add(picture, 0, wxALL, 5);

    // Four rows hold the block, the rule, the language box and the manual button; only row 0, the
    // block, takes extra height.
    auto* right = new wxFlexGridSizer(4, 1, 0, 0);
    right->AddGrowableCol(0);
    right->AddGrowableRow(0);
    right->SetFlexibleDirection(wxBOTH);
    right->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Its four rows are the viewer button, the editor button, the message and the answer grid, at
    // least 140 pixels tall in all.
    auto* block = new wxFlexGridSizer(4, 1, 0, 0);
    block->SetFlexibleDirection(wxBOTH);
    block->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    block->SetMinSize(wxSize(-1, 140));

    m_buttonViewer = new wxBitmapButton(this, wxID_ANY, qem::forms::viewerNamePicture(), wxDefaultPosition,
                                        wxSize(175, 55), wxBU_AUTODRAW);
    m_buttonViewer->SetToolTip(_("QEM Viewer: visit a virtual exhibition"));
    m_buttonViewer->SetMinSize(wxSize(175, 55));
    block->Add(m_buttonViewer, 0, wxALL | wxEXPAND, 5);

    m_buttonEditor = new wxBitmapButton(this, wxID_ANY, qem::forms::editorNamePicture(), wxDefaultPosition,
                                        wxSize(175, 55), wxBU_AUTODRAW);
    m_buttonEditor->SetToolTip(_("QEM Editor: build and change virtual exhibitions"));
    m_buttonEditor->SetMinSize(wxSize(175, 55));
    block->Add(m_buttonEditor, 0, wxALL | wxEXPAND, 5);

    m_textMessage = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(175, 90), 0);
    // Wrapping at 175 pixels, the control's own width, breaks a long question into lines inside
    // the 95-pixel minimum instead of widening the column.
    m_textMessage->Wrap(175);
    m_textMessage->SetMinSize(wxSize(175, 95));
    block->Add(m_textMessage, 0, wxALL | wxEXPAND, 5);

    auto* answers = new wxGridSizer(1, 2, 0, 0);
    m_buttonYes = new wxButton(this, wxID_ANY, _("Yes"));
    answers->Add(m_buttonYes, 0, wxALL | wxALIGN_RIGHT, 5);
    m_buttonNo = new wxButton(this, wxID_ANY, _("No"));
    answers->Add(m_buttonNo, 0, wxALL, 5);
    block->Add(answers, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    right->Add(block, 1, wxEXPAND, 5);

    m_staticline = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    right->Add(m_staticline, 0, wxEXPAND | wxALL, 5);

    // The selection index follows this order, 0 for English and 1 for Italiano; the labels
    // themselves pass through translation.
    const wxString languages[] = {_("English"), _("Italiano")};
    m_radioLanguage = new wxRadioBox(this, wxID_ANY, _("Select the language"), wxDefaultPosition,
                                     wxDefaultSize, 2, languages, 1, wxRA_SPECIFY_COLS);
    m_radioLanguage->SetSelection(0);
    right->Add(m_radioLanguage, 0, wxALL | wxEXPAND, 5);

    m_buttonManual = new wxButton(this, wxID_ANY, _("Manual (PDF)"));
    right->Add(m_buttonManual, 0, wxALL | wxALIGN_RIGHT, 5);

    columns->Add(right, 1, wxEXPAND, 5);

    SetSizer(columns);
    Layout();

    // The close event is bound on the dialog itself, so OnClose also sees a close from the title
    // bar, not only a button's.
    Bind(wxEVT_CLOSE_WINDOW, &wxSelectApplication::OnClose, this);
    m_buttonViewer->Bind(wxEVT_BUTTON, &wxSelectApplication::OnViewerClick, this);
    m_buttonEditor->Bind(wxEVT_BUTTON, &wxSelectApplication::OnEditorClick, this);
    m_buttonYes->Bind(wxEVT_BUTTON, &wxSelectApplication::OnYesClick, this);
    m_buttonNo->Bind(wxEVT_BUTTON, &wxSelectApplication::OnNoClick, this);
    m_radioLanguage->Bind(wxEVT_RADIOBOX, &wxSelectApplication::OnLanguageChange, this);
    m_buttonManual->Bind(wxEVT_BUTTON, &wxSelectApplication::OnManualClick, this);
}

wxSelectApplication::~wxSelectApplication()
{
    // Mirrors each Bind of the constructor with the same event, handler and object.
    Unbind(wxEVT_CLOSE_WINDOW, &wxSelectApplication::OnClose, this);
    m_buttonViewer->Unbind(wxEVT_BUTTON, &wxSelectApplication::OnViewerClick, this);
    m_buttonEditor->Unbind(wxEVT_BUTTON, &wxSelectApplication::OnEditorClick, this);
    m_buttonYes->Unbind(wxEVT_BUTTON, &wxSelectApplication::OnYesClick, this);
    m_buttonNo->Unbind(wxEVT_BUTTON, &wxSelectApplication::OnNoClick, this);
    m_radioLanguage->Unbind(wxEVT_RADIOBOX, &wxSelectApplication::OnLanguageChange, this);
    m_buttonManual->Unbind(wxEVT_BUTTON, &wxSelectApplication::OnManualClick, this);
}
