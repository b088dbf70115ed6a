/*
 * Swaps what fills the form's right-hand panel sizer among the 3-D view, the tour graph and an
 * empty-state panel built here. Every swap goes through show(), which replaces one window with the
 * other in the sizer. While the empty state stands, mHiddenByEmptyState holds the window it
 * replaced, and showView and showGraph only update that record, so leaving the empty state brings
 * back the last one asked for. The view runs only while it is in the sizer.
 */
#include "RightPane.h"

#include "FormKit.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "WxQEMCMS.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <utility>

namespace {

/// The panel a frame without an exhibition shows: that there is none, and the commands that bring one, which
/// run the File menu's own.
wxPanel* makeEmptyState(wxWindow* parent, wxWindow* frame)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(panel, wxID_ANY, _("No exhibition is open."));
    title->SetFont(title->GetFont().Bold().Larger());
    auto* hint = new wxStaticText(
        panel, wxID_ANY, _("Create a new exhibition or load one; the File menu holds the same commands."));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [label, command] : {std::pair{_("New Exhibition"), int(WxQEMCMS::IdNewExhibition)},
                                         std::pair{_("Load Exhibition"), int(WxQEMCMS::IdLoadExhibition)}}) {
        auto* button = new wxButton(panel, wxID_ANY, label);
        // The id is copied into the capture because a structured binding cannot be captured in
        // C++17; the forwarded menu event runs the frame's own menu handler.
        button->Bind(wxEVT_BUTTON, [frame, id = command](wxCommandEvent&) {
            wxCommandEvent menu(wxEVT_MENU, id);
            frame->ProcessWindowEvent(menu);
        });
        buttons->Add(button, 0, wxALL, 5);
    }
    column->AddStretchSpacer();
    column->Add(title, 0, wxALIGN_CENTER | wxALL, 5);
    column->Add(hint, 0, wxALIGN_CENTER | wxALL, 5);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    column->AddStretchSpacer();
    panel->SetSizer(column);
    // Hidden at first: showEmpty later swaps it into the sizer in place of the view or the graph.
    panel->Hide();
    return panel;
}

} // namespace

RightPane::RightPane(WxQEMCMS& form, RenderWx& view, RenderGraph& graph)
    : mForm(form), mView(view), mGraph(graph), mEmptyState(makeEmptyState(form.m_panelRight, &form))
{
}

void RightPane::showView()
{
    mForm.Freeze();
    // While the empty state stands in, the view stays stopped; show() only records it as what
    // returns.
    if (!mHiddenByEmptyState)
        mView.setRunning(true);
    show(&mView, &mGraph);
    mForm.Thaw();
}

void RightPane::showGraph()
{
    if (mView.isRunning())
        mView.setRunning(false);
    show(&mGraph, &mView);
}

void RightPane::showEmpty(bool empty)
{
    // A repeated call in the current state does nothing; a non-null mHiddenByEmptyState marks the
    // empty state as shown.
    if (empty == (mHiddenByEmptyState != nullptr))
        return;
    mForm.Freeze();
    if (empty) {
        // The pages have nothing to show; the 3-D view, nothing but black.
        if (mForm.m_splitter->IsSplit())
            mForm.m_splitter->Unsplit(mForm.m_panelLeft);
        // Whichever window the sizer holds is what gets replaced: if the graph is there, the graph
        // is remembered.
        mHiddenByEmptyState = mForm.m_sizerRight->GetItem(&mGraph) ? static_cast<wxWindow*>(&mGraph) : &mView;
        if (mHiddenByEmptyState == &mView && mView.isRunning())
            mView.setRunning(false);
        show(mEmptyState, mHiddenByEmptyState);
    } else {
        show(mHiddenByEmptyState, mEmptyState);
        if (mHiddenByEmptyState == &mView)
            mView.setRunning(true);
        mHiddenByEmptyState = nullptr;
    }
    mForm.m_panelRight->Layout();
    mForm.Thaw();
}

void RightPane::show(wxWindow* shown, wxWindow* hidden)
{
    // The empty state stays until an exhibition opens; what it then gives way to is what was asked for last.
    if (mHiddenByEmptyState && shown != mEmptyState && hidden != mEmptyState) {
        mHiddenByEmptyState = shown;
        return;
    }
    // If the sizer already holds `shown`, Replace is skipped, so repeated calls change nothing.
    if (mForm.m_sizerRight->GetItem(shown))
        return;
    mForm.m_sizerRight->Replace(hidden, shown);
    hidden->Hide();
    shown->Show();
}
