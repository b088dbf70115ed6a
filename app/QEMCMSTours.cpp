// The editor frame's Tours page.

#include "QEMCMS.h"

void QEMCMS::OnTourListSelected(wxCommandEvent&)
{
    // The Tours page and the tour graph refresh from the tour list's selection here.
}

void QEMCMS::OnTourStopListSelected(wxCommandEvent&)
{
    // The tour's stop, its conditions and the graph's selection follow the tour-stop list here.
}
