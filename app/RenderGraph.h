#pragma once

// The tour graph of the editor's Tours page: the selected tour drawn as a graph of its stops, with their
// entry and exit markers and the transitions between them, edited with the mouse. The editor frame makes one
// when it is built and shows it in the 3-D view's place while the Tours page is shown; the page hands it the
// selected tour and stop. Every press that hits something reports the stop concerned through
// Listener::tourStopSelected.

#include <wx/scrolwin.h>

#include <vector>

class Items;
class Listener;
class Stops;
class StopInstance;
class Tour;

class RenderGraph : public wxScrolledWindow
{
public:
    /// An empty graph over a scroll area of 2000 x 2000 pixels; `listener` (the editor frame) is not owned.
    RenderGraph(wxWindow* parent, Listener* listener);
    ~RenderGraph() override;

    /// Shows `tour` (none: an empty graph) with the document's items and stops, from the top left of the
    /// scroll area, nothing selected and no gesture running.
    void setTour(Items* items, Stops* stops, Tour* tour);
    /// Highlights the instance when it is one of the shown tour's; otherwise (also for none) nothing is.
    void selectStop(StopInstance* instance);

    Tour* getTour() const { return mTour; }
    StopInstance* getSelected() const { return mSelected; }

private:
    void onPaint(wxPaintEvent& event);
    /// Draws the graph on a device context prepared with the scroll origin.
    void paintGraph(wxDC& dc);

    Tour* mTour = nullptr;
    Items* mItems = nullptr;
    Stops* mStops = nullptr;
    Listener* mListener;
    /// The shown tour's instances in tour order; the tour owns them.
    std::vector<StopInstance*> mInstances;
    /// 0 idle, 1 pressed, 2 dragging, 3 connecting.
    int mGesture = 0;
    StopInstance* mGestureInstance = nullptr;
    StopInstance* mSelected = nullptr;
    wxPoint mGesturePoint;

    wxDECLARE_CLASS(RenderGraph);
};
