#include "wPanelSelectEnvironment.h"

#include "FileFilters.h"

#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

wPanelSelectEnvironment::wPanelSelectEnvironment(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Select the environment file"));
    box->SetMinSize(wxSize(300, 105));
    // The text field lets a path be typed or pasted; the file's existence is checked when the page is left.
    m_pickerEnvironment =
        new wxFilePickerCtrl(box->GetStaticBox(), wxID_ANY, wxEmptyString, _("Select the environment file"),
                             qem::forms::environmentWildcard(), wxDefaultPosition, wxDefaultSize,
                             wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    // The design's 25 pixels are less than this toolkit's button and field need.
    m_pickerEnvironment->SetMinSize(wxSize(250, std::max(25, m_pickerEnvironment->GetBestSize().y)));
    box->Add(m_pickerEnvironment, 0, wxEXPAND | wxALL, 5);
    SetSizer(box);
    Layout();
}
