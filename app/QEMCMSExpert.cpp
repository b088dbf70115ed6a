// The editor frame's expert mode: the switch that puts the "Advanced" menu on the menu bar and takes it off
// again, and the hidden key that toggles it. While it is on, the Stops page's Compute opens the stop's
// problem settings in place of the stop-viewpoint dialog.

#include "QEMCMS.h"

#include "Exhibition.h"
#include "ExpertDialogs.h"
#include "FormKit.h"
#include "Stops.h"
#include "StopViewpoint.h"

#include <wx/accel.h>
#include <wx/menu.h>

void QEMCMS::installExpertModeSwitch()
{
    // The key is not shown in any menu: expert mode is for those who know of it.
    wxAcceleratorEntry toggle(wxACCEL_CTRL | wxACCEL_SHIFT, 'E', mExpertToggleId);
    SetAcceleratorTable(wxAcceleratorTable(1, &toggle));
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
