/*
 * Builds the wizard's first page: a one-column radio box with two options, starting on loading
 * from a file. Its changes go to OnOptionsChange, which skips unless a subclass overrides it. The
 * destructor undoes that binding.
 */
#include "wPanelMain.h"

#include "FormKit.h"

#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

wPanelMain::wPanelMain(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->SetMinSize(wxSize(300, 105));
    const wxString options[] = {_("Load the virtual exhibition from file"),
                                _("Create a new virtual exhibition")};
    m_radioOptions = new wxRadioBox(this, wxID_ANY, _("Options"), wxDefaultPosition, wxDefaultSize, 2,
                                    options, 1, wxRA_SPECIFY_COLS);
    // OptionLoad is 0 and names the first string in options, so the enum's order must follow the
    // array's.
    m_radioOptions->SetSelection(OptionLoad);
    column->Add(m_radioOptions, 1, wxEXPAND, 0);
    SetSizer(column);
    Layout();

    m_radioOptions->Bind(wxEVT_RADIOBOX, &wPanelMain::OnOptionsChange, this);
}

wPanelMain::~wPanelMain()
{
    m_radioOptions->Unbind(wxEVT_RADIOBOX, &wPanelMain::OnOptionsChange, this);
}
