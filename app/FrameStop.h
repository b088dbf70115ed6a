#pragma once

// The add-stops dialog of the Tours page: a check list of the exhibition's stops that the selected tour does
// not hold yet (never the entry stop), from which the author picks those to add. The whole exchange runs in
// the constructor; the caller then reads the chosen names.

#include "wxAddStop.h"

#include <wx/arrstr.h>

class Tour;

class FrameStop : public wxAddStop
{
public:
    /// Offers every name of `stops` (the exhibition's stop names in list order, the entry stop first) but the
    /// first and those of stops `tour` holds, and runs the dialog modally. With nothing to offer it says so
    /// ("There are not stops to add to the current tour.") and is never shown.
    FrameStop(wxWindow* parent, wxArrayString stops, const Tour& tour);

    /// The names checked when OK was pressed, in the list's order; empty after Cancel, the close box, or
    /// when nothing was offered.
    wxArrayString chosen;
    /// The names offered; entry i of the check list is candidate i.
    wxArrayString candidates;

protected:
    void OnSelectAllClick(wxCommandEvent& event) override;
    void OnUnselectAllClick(wxCommandEvent& event) override;
    void OnInvertSelectionClick(wxCommandEvent& event) override;
    void OnOkClick(wxCommandEvent& event) override;
};
