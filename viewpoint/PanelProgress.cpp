/*
 * Builds one result row whose value appears twice: as a gauge position from gaugePercent and as
 * three-decimal text from qualityText.
 */
#include "PanelProgress.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace qem {

int gaugePercent(double value)
{
    // For example, 0.756 becomes 75.6 and is truncated to 75, while 1.2 becomes 120 and is capped
    // at 100 below.
    const double percent = std::trunc(value * 100.0);
    if (!(percent > 0.0)) // negative, or not a number
        return 0;
    return int(std::min(percent, 100.0));
}

wxString qualityText(double value)
{
    return wxString::Format("%.3f", value);
}

} // namespace qem

PanelProgress::PanelProgress(wxWindow* parent, const wxString& label, double value)
    : wxProgress(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 25))
{
    if (label.empty())
        m_textLabel->Hide();
    else
        m_textLabel->SetLabelText(label);
    m_gauge->SetValue(qem::gaugePercent(value));
    m_textValue->SetLabel(qem::qualityText(value));
}
