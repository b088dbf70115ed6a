// The editor frame's expert mode: the switch that puts the "Advanced" menu on the menu bar and takes it off
// again, and the frame's keys, the menus' and the hidden one that toggles expert mode. While it is on, the
// Stops page's Compute opens the stop's problem settings in place of the stop-viewpoint dialog.

#include "QEMCMS.h"

#include "Exhibition.h"
#include "ExpertDialogs.h"
#include "FormKit.h"
#include "Stops.h"
#include "StopViewpoint.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <vector>

void QEMCMS::installKeys()
{
    // The toolkit looks the frame's table up before the control with the focus sees a key, so the menus'
    // keys reach their commands from anywhere in the frame: a page's list would otherwise take Ctrl+N to move
    // its cursor. The expert switch is in no menu: expert mode is for those who know of it.
    std::vector<wxAcceleratorEntry> keys = menuKeys();
    keys.emplace_back(wxACCEL_CTRL | wxACCEL_SHIFT, 'E', mExpertToggleId);
    SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { setExpertMode(!expertMode); }, mExpertToggleId);
}

void QEMCMS::runExpertComputation(Stop& stop)
{
    qem::runProblemSettingsDialog(this, exhibition.get(), stop.getViewpoint().getProblem(), this);
}

void QEMCMS::setExpertMode(bool on)
{
    if (!on) {
        clearExpertMode();
        return;
    }
    expertMode = true;
    if (m_menubar->FindMenu(_("Advanced")) == wxNOT_FOUND && mAdvancedMenu)
        m_menubar->Append(mAdvancedMenu.release(), _("Advanced"));
    updateExpertCommands();
}

void QEMCMS::updateExpertCommands()
{
    if (m_menubar->FindMenu(_("Advanced")) == wxNOT_FOUND)
        return;
    for (const int id : {IdShowStructure, IdZovParameters, IdShowLog})
        m_menubar->Enable(id, exhibition != nullptr);
}
