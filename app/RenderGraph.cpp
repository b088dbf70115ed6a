#include "RenderGraph.h"

#include "Tours.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_CLASS(RenderGraph, wxScrolledWindow);

RenderGraph::RenderGraph(wxWindow* parent, Listener* listener)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      mListener(listener)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    Bind(wxEVT_PAINT, &RenderGraph::onPaint, this);
    setTour(nullptr, nullptr, nullptr);
}

RenderGraph::~RenderGraph() = default;

void RenderGraph::setTour(Items* items, Stops* stops, Tour* tour)
{
    // 100 x 100 units of 20 pixels: the graph's 2000 x 2000 pixels, scrolled to the top left.
    SetScrollbars(20, 20, 100, 100, 0, 0);
    mItems = items;
    mStops = stops;
    mTour = tour;
    mInstances = tour ? tour->getInstances() : std::vector<StopInstance*>();
    mGesture = 0;
    mGestureInstance = nullptr;
    mSelected = nullptr;
    Refresh(true);
}

void RenderGraph::selectStop(StopInstance* instance)
{
    const bool shown = std::find(mInstances.begin(), mInstances.end(), instance) != mInstances.end();
    mSelected = instance && shown ? instance : nullptr;
    Refresh(true);
}

void RenderGraph::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    paintGraph(dc);
}

void RenderGraph::paintGraph(wxDC& dc)
{
    dc.SetFont(*wxNORMAL_FONT);
}
