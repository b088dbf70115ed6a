#pragma once

#include "FormKit.h"

#include <wx/panel.h>

class wxRadioBox;

/// The wizard's first page's base: the "Options" radio box, loading an exhibition from a file (0, chosen at
/// start) or creating a new one (1).
class wPanelMain : public wxPanel
{
public:
    /// The radio box's choices.
    enum Option : int
    {
        OptionLoad = 0,
        OptionCreate = 1,
    };

    explicit wPanelMain(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxSize(300, 105), long style = wxTAB_TRAVERSAL);
    ~wPanelMain() override;

    wxRadioBox* m_radioOptions;

protected:
    virtual void OnOptionsChange(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
