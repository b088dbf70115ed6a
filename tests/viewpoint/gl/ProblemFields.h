#pragma once

// The sixteen number fields of the problem panel, in the order the panel shows them: the position bounds,
// the look-at bounds, then roll and the vertical field of view, each minimum before its maximum.

#include "wxProblem.h"

#include <vector>

namespace qem::test {

inline std::vector<wxTextCtrl*> problemNumberFields(const wxProblem& panel)
{
    return {panel.m_textCtrlPositionMinX, panel.m_textCtrlPositionMinY, panel.m_textCtrlPositionMinZ,
            panel.m_textCtrlPositionMaxX, panel.m_textCtrlPositionMaxY, panel.m_textCtrlPositionMaxZ,
            panel.m_textCtrlLookAtMinX,   panel.m_textCtrlLookAtMinY,   panel.m_textCtrlLookAtMinZ,
            panel.m_textCtrlLookAtMaxX,   panel.m_textCtrlLookAtMaxY,   panel.m_textCtrlLookAtMaxZ,
            panel.m_textCtrlRollMin,      panel.m_textCtrlRollMax,      panel.m_textCtrlFovMin,
            panel.m_textCtrlFovMax};
}

} // namespace qem::test
