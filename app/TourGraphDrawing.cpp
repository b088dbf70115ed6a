#include "TourGraphDrawing.h"

#include "Behavior.h"
#include "FormKit.h"
#include "StopInstance.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <vector>

namespace qem::graph {

namespace {

// The toolkit's own "MEDIUM GREY" and "LIGHT GREY" stock objects differ between its versions; the graph's
// greys are these.
const wxColour kOutlineGrey(100, 100, 100);
const wxColour kFillGrey(192, 192, 192);

const wxPen& outlinePen(bool highlighted)
{
    static const wxPen grey(kOutlineGrey, 1, wxPENSTYLE_SOLID);
    return highlighted ? *wxBLACK_PEN : grey;
}

const wxBrush& fillBrush(bool highlighted)
{
    static const wxBrush grey(kFillGrey, wxBRUSHSTYLE_SOLID);
    return highlighted ? *wxWHITE_BRUSH : grey;
}

/// An entry or exit arrow is black when its condition is set, grey when it is not.
const wxPen& markerPen(bool set)
{
    return outlinePen(set);
}

wxRect toWx(const Rect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

void drawArrow(wxDC& dc, const Arrow& arrow)
{
    for (const Segment& segment : arrow)
        dc.DrawLine(segment.from.x, segment.from.y, segment.to.x, segment.to.y);
}

std::string describe(const Condition* condition)
{
    return condition ? condition->describe() : std::string();
}

std::string describe(const Action* action)
{
    return action ? action->describe() : std::string();
}

} // namespace

Node nodeOf(const StopInstance& instance)
{
    const Ogre::Image& thumbnail = instance.getThumbnail();
    return {instance.x, instance.y, static_cast<int>(thumbnail.getWidth()),
            static_cast<int>(thumbnail.getHeight()), instance.getRadius()};
}

bool drawStopInstance(wxDC& dc, const StopInstance& instance, const wxBitmap& thumbnail, bool highlighted)
{
    if (!thumbnail.IsOk())
        return false;
    const Node node = nodeOf(instance);

    dc.SetPen(outlinePen(highlighted));
    dc.SetBrush(fillBrush(highlighted));
    dc.DrawEllipse(toWx(circleBox(node)));
    dc.DrawRectangle(toWx(frameBox(node)));
    dc.DrawBitmap(thumbnail, node.x, node.y, true);

    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    const wxString name = qem::toWx(instance.getStopName());
    const Point nameAt = nameOrigin(node, dc.GetTextExtent(name).GetWidth());
    dc.DrawText(name, nameAt.x, nameAt.y);

    const Condition* entry = instance.getEntry();
    dc.SetPen(markerPen(entry != nullptr));
    drawArrow(dc, entryArrow(node));
    if (entry) {
        const Rect box = entryLabelBox(node);
        drawLabel(dc, highlighted, entry->describe(), std::string(), {box.left, box.top});
    }

    const Condition* exit = instance.getExit();
    dc.SetPen(markerPen(exit != nullptr));
    drawArrow(dc, exitArrow(node));
    if (exit) {
        const Rect box = exitLabelBox(node);
        drawLabel(dc, highlighted, exit->describe(), std::string(), {box.left, box.top});
    }
    return true;
}

void drawTransitions(wxDC& dc, const StopInstance& instance, bool highlighted)
{
    const Point from = center(nodeOf(instance));
    const BehaviorList& transitions = instance.getTransitions();
    const std::vector<StopInstance*>& successors = instance.getSuccessors();
    for (std::size_t i = 0; i < successors.size() && i < transitions.size(); ++i) {
        const Transition shape = transitionShape(from, center(nodeOf(*successors[i])), instance.getRadius());
        // Arrows are black whatever was drawn before them (the connecting line has a pen of its own).
        dc.SetPen(*wxBLACK_PEN);
        drawArrow(dc, shape.arrow);
        const Behavior& transition = transitions.at(i);
        drawLabel(dc, highlighted, describe(transition.condition.get()), describe(transition.action.get()),
                  shape.labelTopLeft);
    }
}

void drawLabel(wxDC& dc, bool highlighted, const std::string& first, const std::string& second, Point topLeft)
{
    dc.SetPen(outlinePen(highlighted));
    dc.SetBrush(fillBrush(highlighted));
    const wxString firstText = qem::toWx(first);
    const wxSize firstSize = dc.GetTextExtent(firstText);
    const bool twoLines = !second.empty();
    const wxString secondText = twoLines ? qem::toWx(second) : wxString();
    const wxSize secondSize = twoLines ? dc.GetTextExtent(secondText) : wxSize();
    const Label label = labelLayout(topLeft, firstSize.GetWidth(), firstSize.GetHeight(), twoLines,
                                    secondSize.GetWidth(), secondSize.GetHeight());

    dc.DrawRectangle(toWx(label.box));
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(firstText, label.first.x, label.first.y);
    if (twoLines)
        dc.DrawText(secondText, label.second.x, label.second.y);
}

Behavior* transitionAt(StopInstance& instance, Point point)
{
    std::vector<Point> successors;
    for (const StopInstance* successor : instance.getSuccessors())
        successors.push_back(center(nodeOf(*successor)));
    const int index = transitionIndexAt(center(nodeOf(instance)), successors, point);
    if (index < 0 || static_cast<std::size_t>(index) >= instance.getTransitions().size())
        return nullptr;
    return &instance.getTransitions().at(static_cast<std::size_t>(index));
}

bool hitsEntryLabel(const StopInstance& instance, Point point)
{
    return entryHitBox(nodeOf(instance), instance.getEntry() != nullptr).contains(point);
}

bool hitsExitLabel(const StopInstance& instance, Point point)
{
    return exitHitBox(nodeOf(instance), instance.getExit() != nullptr).contains(point);
}

} // namespace qem::graph
