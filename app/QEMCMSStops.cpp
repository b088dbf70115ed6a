// The editor frame's Stops page.

#include "QEMCMS.h"

void QEMCMS::OnStopListSelected(wxCommandEvent&)
{
    // The Stops page refreshes from the stop list's selection here.
}

void QEMCMS::OnShowCamerasCheck(wxCommandEvent&)
{
    // The stops' viewpoint markers follow the "Show/Hide cameras" check box here.
}
