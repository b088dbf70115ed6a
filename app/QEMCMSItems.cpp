// The editor frame's Items page and item context menu.

#include "QEMCMS.h"

#include "RuntimeState.h"

#include <wx/menu.h>

void QEMCMS::buildItemMenu()
{
    itemMenu = std::make_unique<wxMenu>();
}

void QEMCMS::setManipulationMode(int mode)
{
    qem::runtime().editing.manipulationMode = mode;
}

void QEMCMS::OnItemListSelected(wxCommandEvent&)
{
    // The Items page refreshes from the item list's selection here.
}

void QEMCMS::warpPointerToItem(Ogre::Camera*)
{
}

void QEMCMS::showItemMenu(int, int)
{
}
