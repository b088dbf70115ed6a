#include "FrameStop.h"

#include "FormKit.h"
#include "Tours.h"

#include <wx/checklst.h>
#include <wx/msgdlg.h>

FrameStop::FrameStop(wxWindow* parent, wxArrayString stops, const Tour& tour)
    : wxAddStop(parent, wxID_ANY, _("Tour"), wxDefaultPosition, wxSize(-1, 250))
{
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (!tour.findInstance(qem::fromWx(stops[i])))
            candidates.Add(stops[i]);

    if (candidates.empty()) {
        wxMessageBox(_("There are not stops to add to the current tour."), _("Tour"),
                     wxOK | wxICON_INFORMATION, this);
        Close();
        return;
    }
    m_checkListStops->Append(candidates);
    // The list is filled now: the dialog grows to show it with every button below it.
    qem::forms::growToFit(this);
    ShowModal();
}

void FrameStop::OnSelectAllClick(wxCommandEvent&)
{
    for (unsigned i = 0; i < candidates.size(); ++i)
        m_checkListStops->Check(i, true);
}

void FrameStop::OnUnselectAllClick(wxCommandEvent&)
{
    for (unsigned i = 0; i < candidates.size(); ++i)
        m_checkListStops->Check(i, false);
}

void FrameStop::OnInvertSelectionClick(wxCommandEvent&)
{
    for (unsigned i = 0; i < candidates.size(); ++i)
        m_checkListStops->Check(i, !m_checkListStops->IsChecked(i));
}

void FrameStop::OnOkClick(wxCommandEvent&)
{
    for (unsigned i = 0; i < candidates.size(); ++i)
        if (m_checkListStops->IsChecked(i))
            chosen.Add(candidates[i]);
    // Closing as the close box does: the toolkit's own OK processing does not run.
    Close();
}
