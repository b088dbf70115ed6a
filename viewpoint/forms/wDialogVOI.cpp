/*
 * Builds the layout of the dialog for choosing which items a view includes, and binds its controls
 * to the class's handlers. An outer splitter puts a computation panel beside zone thumbnails
 * above, and available items, move buttons and included items below. A hidden warning row and a
 * Close button sit underneath. Each item list exists twice, as a text list and as an icon view
 * that starts hidden and disabled. Every binding made in the constructor is undone in the
 * destructor.
 */
#include "wDialogVOI.h"

#include "FormKit.h"
#include "ViewpointArt.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

/// A list of items and its icon view inside a vertical static box; the icon view starts disabled and hidden.
wxStaticBoxSizer* itemListBox(wxWindow* parent, const wxString& title, wxListBox*& list, wxListCtrl*& icons)
{
    // The list and icon view are made children of the static box, not of parent, as the toolkit
    // expects for controls inside a static box sizer.
    auto* box = new wxStaticBoxSizer(new wxStaticBox(parent, wxID_ANY, title), wxVERTICAL);
    // The list starts with no strings; its minimum height of 115 keeps it usable when the lower
    // pane is small.
    list = new wxListBox(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    list->SetMinSize(wxSize(-1, 115));
    box->Add(list, 1, wxEXPAND | wxALL, 5);
    icons = new wxListCtrl(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_ICON | wxLC_AUTOARRANGE | wxLC_SINGLE_SEL);
    // The icon view is disabled as well as hidden, so it neither shows nor takes input until it is
    // enabled and shown. It has the same proportion and minimum height as the list, so either can
    // fill the box.
    icons->Enable(false);
    icons->Hide();
    icons->SetMinSize(wxSize(-1, 115));
    box->Add(icons, 1, wxEXPAND | wxALL, 5);
    return box;
}

// Makes a narrow text button with a tooltip, centred in the button column. The width of 50 is
// asked for in the constructor and again through setMinWidth.
wxButton* moveButton(wxWindow* parent, wxSizer* column, const wxString& label, const wxString& tip)
{
    auto* button = new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxSize(50, -1), 0);
    qem::forms::setMinWidth(button, 50);
    button->SetToolTip(tip);
    column->Add(button, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return button;
}

// Both states use moveArrowPicture: the blue arrow for normal use, the grey one as the disabled
// bitmap, so disabling the button shows the grey arrow.
wxBitmapButton* arrowButton(wxWindow* parent, bool up)
{
    auto* button = new wxBitmapButton(parent, wxID_ANY, qem::forms::moveArrowPicture(up, true),
                                      wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    button->SetBitmapDisabled(qem::forms::moveArrowPicture(up, false));
    return button;
}

} // namespace

wDialogVOI::wDialogVOI(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Default size hints set no minimum or maximum for the dialog.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_splitterOuter =
        new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_NO_XP_THEME);
    // The upper pane keeps its height when the dialog is resized.
    m_splitterOuter->SetSashGravity(0);

    // Upper pane: the computation pane beside the zone thumbnails.
    auto* upper = new wxPanel(m_splitterOuter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* upperSizer = new wxBoxSizer(wxVERTICAL);
    m_splitterInner =
        new wxSplitterWindow(upper, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_NO_XP_THEME);

    m_panelComputation =
        new wxPanel(m_splitterInner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_sizerComputation = new wxBoxSizer(wxVERTICAL);
    // The computation panel's sizer starts empty here and is kept in a member rather than a local.
    m_panelComputation->SetSizer(m_sizerComputation);
    m_panelComputation->Layout();
    m_sizerComputation->Fit(m_panelComputation);

    auto* zonePane =
        new wxPanel(m_splitterInner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* zoneSizer = new wxBoxSizer(wxVERTICAL);
    m_listCtrlZones = new wxListCtrl(zonePane, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxLC_ICON | wxLC_AUTOARRANGE | wxLC_SINGLE_SEL);
    zoneSizer->Add(m_listCtrlZones, 1, wxEXPAND | wxALL, 5);
    zonePane->SetSizer(zoneSizer);
    zonePane->Layout();
    zoneSizer->Fit(zonePane);

    // A sash position of 0 asks the splitter for its default split; the real place is set on the
    // first idle below.
    m_splitterInner->SplitVertically(m_panelComputation, zonePane, 0);
    upperSizer->Add(m_splitterInner, 1, wxEXPAND, 5);
    upper->SetSizer(upperSizer);
    upper->Layout();
    upperSizer->Fit(upper);

    // Lower pane: available items, the buttons between, the items to include.
    auto* lower = new wxPanel(m_splitterOuter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // One row and three columns: the two item columns grow with the pane, and the button column
    // between them keeps its width.
    auto* columns = new wxFlexGridSizer(1, 3, 0, 0);
    columns->AddGrowableCol(0);
    columns->AddGrowableCol(2);
    columns->AddGrowableRow(0);
    // Only the width is flexible. Under wxFLEX_GROWMODE_ALL the rows share extra height equally,
    // which gives the single row all of it.
    columns->SetFlexibleDirection(wxHORIZONTAL);
    columns->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    auto* available = new wxBoxSizer(wxVERTICAL);
    // The label and choice both start hidden. The label is not kept in a member, so showing it
    // later can go through m_sizerZone.
    m_sizerZone = new wxBoxSizer(wxHORIZONTAL);
    auto* zoneLabel = new wxStaticText(lower, wxID_ANY, _("Zone:"));
    zoneLabel->Wrap(-1);
    zoneLabel->Hide();
    m_sizerZone->Add(zoneLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_choiceZone = new wxChoice(lower, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    m_choiceZone->Hide();
    // Proportion 1 lets the choice take the row's width beside the label. With no side flags, its
    // border of 5 applies nowhere.
    m_sizerZone->Add(m_choiceZone, 1, 0, 5);
    available->Add(m_sizerZone, 0, wxEXPAND | wxALL, 5);
    available->Add(itemListBox(lower, _("Items"), m_listBoxAvailable, m_listCtrlAvailable), 1,
                   wxEXPAND | wxALL, 5);
    columns->Add(available, 0, wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // Button labels go through translation like their tooltips.
    m_buttonInclude = moveButton(lower, buttons, _(">"), _("Include selected item"));
    m_buttonRemove = moveButton(lower, buttons, _("<"), _("Remove selected item"));
    m_staticline = new wxStaticLine(lower, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    buttons->Add(m_staticline, 0, wxEXPAND | wxALL, 5);
    m_buttonIncludeAll = moveButton(lower, buttons, _(">>>"), _("Include all items"));
    m_buttonRemoveAll = moveButton(lower, buttons, _("<<<"), _("Remove all items"));
    columns->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);

    wxStaticBoxSizer* included =
        itemListBox(lower, _("Items to include into the view"), m_listBoxIncluded, m_listCtrlIncluded);
    auto* order = new wxBoxSizer(wxHORIZONTAL);
    // The arrow buttons are children of the included box's static box, like its list, and sit in a
    // row beneath it. With proportion 1 each takes half the row.
    m_buttonMoveDown = arrowButton(included->GetStaticBox(), false);
    order->Add(m_buttonMoveDown, 1, wxEXPAND | wxALL, 5);
    m_buttonMoveUp = arrowButton(included->GetStaticBox(), true);
    order->Add(m_buttonMoveUp, 1, wxEXPAND | wxALL, 5);
    included->Add(order, 0, wxEXPAND, 0);
    columns->Add(included, 1, wxEXPAND | wxALL, 5);

    lower->SetSizer(columns);
    lower->Layout();
    columns->Fit(lower);

    // The upper pane starts 165 pixels tall; the zero gravity set earlier keeps that height when
    // the dialog resizes.
    m_splitterOuter->SplitHorizontally(upper, lower, 165);
    top->Add(m_splitterOuter, 1, wxEXPAND, 5);

    // What the last view computed leaves unseen, shown by the subclass when there is something to say.
    m_sizerViewWarning = new wxBoxSizer(wxHORIZONTAL);
    m_bitmapViewWarning =
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER));
    m_sizerViewWarning->Add(m_bitmapViewWarning, 0, wxALL, 5);
    m_textViewWarning = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_sizerViewWarning->Add(m_textViewWarning, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(m_sizerViewWarning, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The warning row is laid out but hidden, so showing it later needs only a Show and a Layout.
    top->Show(m_sizerViewWarning, false, true);

    m_buttonClose = new wxButton(this, wxID_CLOSE, _("Close"));
    top->Add(m_buttonClose, 0, wxALIGN_RIGHT | wxALL, 5);
    // Escape acts as the Close button, since both use wxID_CLOSE.
    SetEscapeId(wxID_CLOSE);

    SetSizer(top);
    // The row of "Close" comes on top of the room the splitter was planned with.
    SetSize(GetSize() + wxSize(0, m_buttonClose->GetBestSize().y + 10));
    Layout();

    // The sashes take their places once the dialog has its final size.
    qem::forms::setSashOnFirstIdle(m_splitterOuter, 165);
    qem::forms::setSashOnFirstIdle(m_splitterInner, 0);

    // Each Bind names its control, event type, method and this dialog; the destructor's Unbind
    // must repeat exactly the same arguments to find and remove it.
    m_listCtrlZones->Bind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnZoneThumbnailSelect, this);
    m_choiceZone->Bind(wxEVT_CHOICE, &wDialogVOI::OnZoneChange, this);
    m_listBoxAvailable->Bind(wxEVT_LISTBOX, &wDialogVOI::OnAvailableSelect, this);
    // The double clicks in the text lists reuse the button handlers: on an available item a double
    // click acts as the include button, on an included one as the remove button.
    m_listBoxAvailable->Bind(wxEVT_LISTBOX_DCLICK, &wDialogVOI::OnIncludeClick, this);
    m_listCtrlAvailable->Bind(wxEVT_LIST_ITEM_ACTIVATED, &wDialogVOI::OnAvailableIconActivate, this);
    m_listCtrlAvailable->Bind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnAvailableIconSelect, this);
    m_buttonInclude->Bind(wxEVT_BUTTON, &wDialogVOI::OnIncludeClick, this);
    m_buttonRemove->Bind(wxEVT_BUTTON, &wDialogVOI::OnRemoveClick, this);
    m_buttonIncludeAll->Bind(wxEVT_BUTTON, &wDialogVOI::OnIncludeAllClick, this);
    m_buttonRemoveAll->Bind(wxEVT_BUTTON, &wDialogVOI::OnRemoveAllClick, this);
    m_listBoxIncluded->Bind(wxEVT_LISTBOX, &wDialogVOI::OnIncludedSelect, this);
    m_listBoxIncluded->Bind(wxEVT_LISTBOX_DCLICK, &wDialogVOI::OnRemoveClick, this);
    // The icon views have their own activate and select handlers rather than the text lists' ones.
    m_listCtrlIncluded->Bind(wxEVT_LIST_ITEM_ACTIVATED, &wDialogVOI::OnIncludedIconActivate, this);
    m_listCtrlIncluded->Bind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnIncludedIconSelect, this);
    m_buttonMoveDown->Bind(wxEVT_BUTTON, &wDialogVOI::OnMoveDownClick, this);
    m_buttonMoveUp->Bind(wxEVT_BUTTON, &wDialogVOI::OnMoveUpClick, this);
    m_buttonClose->Bind(wxEVT_BUTTON, &wDialogVOI::OnCloseClick, this);
}

wDialogVOI::~wDialogVOI()
{
    // Each of the constructor's bindings is undone with the same event, method and handler, in the
    // same order, before the base class destroys the child controls.
    m_listCtrlZones->Unbind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnZoneThumbnailSelect, this);
    m_choiceZone->Unbind(wxEVT_CHOICE, &wDialogVOI::OnZoneChange, this);
    m_listBoxAvailable->Unbind(wxEVT_LISTBOX, &wDialogVOI::OnAvailableSelect, this);
    m_listBoxAvailable->Unbind(wxEVT_LISTBOX_DCLICK, &wDialogVOI::OnIncludeClick, this);
    m_listCtrlAvailable->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &wDialogVOI::OnAvailableIconActivate, this);
    m_listCtrlAvailable->Unbind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnAvailableIconSelect, this);
    m_buttonInclude->Unbind(wxEVT_BUTTON, &wDialogVOI::OnIncludeClick, this);
    m_buttonRemove->Unbind(wxEVT_BUTTON, &wDialogVOI::OnRemoveClick, this);
    m_buttonIncludeAll->Unbind(wxEVT_BUTTON, &wDialogVOI::OnIncludeAllClick, this);
    m_buttonRemoveAll->Unbind(wxEVT_BUTTON, &wDialogVOI::OnRemoveAllClick, this);
    m_listBoxIncluded->Unbind(wxEVT_LISTBOX, &wDialogVOI::OnIncludedSelect, this);
    m_listBoxIncluded->Unbind(wxEVT_LISTBOX_DCLICK, &wDialogVOI::OnRemoveClick, this);
    m_listCtrlIncluded->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &wDialogVOI::OnIncludedIconActivate, this);
    m_listCtrlIncluded->Unbind(wxEVT_LIST_ITEM_SELECTED, &wDialogVOI::OnIncludedIconSelect, this);
    m_buttonMoveDown->Unbind(wxEVT_BUTTON, &wDialogVOI::OnMoveDownClick, this);
    m_buttonMoveUp->Unbind(wxEVT_BUTTON, &wDialogVOI::OnMoveUpClick, this);
    m_buttonClose->Unbind(wxEVT_BUTTON, &wDialogVOI::OnCloseClick, this);
}
