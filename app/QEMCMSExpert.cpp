// The editor frame's expert mode: the switch that puts the "Advanced" menu on the menu bar and takes it off
// again, and the frame's keys, the menus' and the hidden one that toggles expert mode. The computation of a
// stop's viewpoint the Stops page asks for runs the dialog of the mode: while expert mode is on, the stop's
// problem settings in place of the stop-viewpoint dialog.

#include "QEMCMS.h"

#include "DialogVOI.h"
#include "Exhibition.h"
#include "ExpertDialogs.h"
#include "FormKit.h"
#include "Stops.h"
#include "StopViewpoint.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <utility>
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

std::optional<qem::ViewPose> QEMCMS::computeViewpoint(Stop& stop)
{
    computedView.reset();
    runViewpointDialog(stop);
    return std::exchange(computedView, std::nullopt);
}

void QEMCMS::runViewpointDialog(Stop& stop)
{
    if (viewpointDialogStandIn)
        viewpointDialogStandIn(stop);
    else if (expertMode)
        runExpertComputation(stop);
    else
        runStopViewpointDialog(stop);
}

void QEMCMS::runStopViewpointDialog(Stop& stop)
{
    qem::runStopViewpointDialog(this, exhibition.get(), stop.getViewpoint().getProblem(), this);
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

void QEMCMS::clearExpertMode()
{
    expertMode = false;
    for (const wxString& title : {_("Advanced"), _("Expert Mode")}) {
        const int index = m_menubar->FindMenu(title);
        if (index == wxNOT_FOUND)
            continue;
        wxMenu* menu = m_menubar->Remove(static_cast<size_t>(index));
        // The "Advanced" menu stays with the frame, ready for expert mode to put it back.
        if (menu == m_menuAdvanced)
            mAdvancedMenu.reset(menu);
        else
            delete menu;
    }
}
