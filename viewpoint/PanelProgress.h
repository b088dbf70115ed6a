#pragma once

#include "wxProgress.h"

#include <wx/string.h>

namespace qem {

/// A quality or weighted score on a gauge of range 100: value x 100 truncated toward zero, held within the
/// gauge's range (a weighted score above 1 fills it).
int gaugePercent(double value);

/// A quality or weighted score as the panels show it, with three decimals.
wxString qualityText(double value);

} // namespace qem

/// One result row of the computation panel: a constraint's id, its weighted score on a gauge and as a
/// number. A row without a label hides its label.
class PanelProgress : public wxProgress
{
public:
    PanelProgress(wxWindow* parent, const wxString& label, double value);
};
