#pragma once

// The editor frame's right-hand panel: the 3-D view; in its place the tour graph while the Tours page is
// shown; and, while no exhibition is open, the empty state, which says so and offers the File menu's New and
// Load (the pages then leave the splitter as well).

class RenderGraph;
class RenderWx;
class WxQEMCMS;
class wxPanel;
class wxWindow;

class RightPane
{
public:
    /// The 3-D view `view` and the tour graph `graph` are children of the form's right-hand panel, the view
    /// in its sizer; builds the empty state there, hidden.
    RightPane(WxQEMCMS& form, RenderWx& view, RenderGraph& graph);
    RightPane(const RightPane&) = delete;
    RightPane& operator=(const RightPane&) = delete;

    /// The 3-D view in the tour graph's place, running unless the empty state stands in for it.
    void showView();
    /// The tour graph in the 3-D view's place; the view stops.
    void showGraph();
    /// Shows (true) or leaves (false) the empty state: the pages go and the empty state takes the place of
    /// the view or the graph, whichever was shown; leaving it brings back the last one asked for.
    void showEmpty(bool empty);

private:
    /// Puts `shown` into the panel's sizer in place of `hidden`, when it is not there yet. While the empty
    /// state stands, only remembers `shown` as what it gives way to.
    void show(wxWindow* shown, wxWindow* hidden);

    WxQEMCMS& mForm;
    RenderWx& mView;
    RenderGraph& mGraph;
    /// What the frame shows without an exhibition.
    wxPanel* mEmptyState;
    /// The window the empty state stands in for (the 3-D view or the tour graph); none while it is not shown.
    wxWindow* mHiddenByEmptyState = nullptr;
};
