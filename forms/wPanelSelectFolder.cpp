/*
 * Builds the folder page: a titled box with a folder picker that accepts typed paths, and a
 * wrapped hint below it. Both controls are children of the box's frame, as the toolkit requires
 * for items in a static box sizer. No events are bound here.
 */
#include "wPanelSelectFolder.h"

#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

wPanelSelectFolder::wPanelSelectFolder(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Select the folder"));
    box->SetMinSize(wxSize(300, 105));
    wxStaticBox* frame = box->GetStaticBox();
    // The text field lets a path be typed or pasted; the folder's existence is checked when the page is left.
    m_pickerFolder =
        new wxDirPickerCtrl(frame, wxID_ANY, wxEmptyString, _("Select the project folder"), wxDefaultPosition,
                            wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    box->Add(m_pickerFolder, 0, wxEXPAND | wxALL, 5);
    m_textHint = new wxStaticText(frame, wxID_ANY,
                                  _("Select the exhibition folder. The directory for the new project will be "
                                    "automatically created in the selected folder."));
    // 275 pixels plus the 5-pixel border on each side comes to 285, inside the box's 300-pixel
    // minimum width.
    m_textHint->Wrap(275);
    box->Add(m_textHint, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(box);
    Layout();
}
