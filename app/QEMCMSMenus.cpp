// The editor frame's menu commands.

#include "QEMCMS.h"

#include "Cameras.h"
#include "Exhibition.h"
#include "GuardedCall.h"
#include "SceneHelpers.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSceneNode.h>

#include <wx/choicdlg.h>
#include <wx/intl.h>

void QEMCMS::OnChooseCameraSelected(wxCommandEvent&)
{
    qem::guardedCall(this, [&] { chooseCamera(); });
}

void QEMCMS::chooseCamera()
{
    const std::vector<std::string> cameras = listCameras();
    if (!cameras.empty()) {
        wxArrayString names;
        for (const std::string& camera : cameras)
            names.Add(qem::toWx(camera));
        const wxString chosen = wxGetSingleChoice(_("Select the Camera:"), _("QEM"), names);
        if (!chosen.empty())
            goToCamera(qem::fromWx(chosen), true);
        return;
    }
    if (!exhibition || !exhibition->getEnvironment())
        return;
    const Ogre::AxisAlignedBox box = getNodeBoundingBox(exhibition->getEnvironment()->getNode());
    if (!box.isNull())
        goToPose(box.getCenter(), true, Ogre::Quaternion::IDENTITY);
}

void QEMCMS::OnShowStructureSelected(wxCommandEvent&)
{
    // Showing the environment's structure belongs to the Advanced menu's commands; loading and creating run
    // this handling after every exhibition they open.
}
