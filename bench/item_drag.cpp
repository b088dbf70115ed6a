// Dragging an item of the sample exhibition in move mode: the cost of one motion event through the editor's
// 3-D view (a toolkit mouse event, synthesized, going through the view's pointer routing to the runtime's
// drag) beside the runtime's dragStep alone at the same pointer positions. Both drag the same item along the
// same path from the same start: each drag is undone before the next, and the two ways alternate over the
// rounds, the best round of each counting. Target: the view at most 1.2 times the runtime alone.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bin/item_drag [rounds]

#include "BenchTiming.h"
#include "BenchToolkit.h"

#include "Cameras.h"
#include "Configuration.h"
#include "Exhibition.h"
#include "Manipulation.h"
#include "Picking.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderWx.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "StopViewpoint.h"
#include "Stops.h"

#include <OgreSceneNode.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/init.h>
#include <wx/listbox.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultRounds = 15;
/// Motion events per drag.
constexpr int kSteps = 200;
constexpr double kTargetRatio = 1.2;
const char* const kItem = "Vase";

/// A toolkit mouse event on the view at a pixel, with the left button held or not.
wxMouseEvent mouse(wxWindow* view, wxEventType type, int x, int y, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(view);
    event.SetId(view->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    return event;
}

struct Drag
{
    QEMCMS* frame;
    Item* item;
    std::vector<wxPoint> path; ///< pixels of the view, the press first
    int width;
    int height;

    Ogre::Vector3 home;
    /// How far the last drag took the item.
    mutable float moved = 0.0f;

    double fx(const wxPoint& p) const { return double(p.x) / double(width); }
    double fy(const wxPoint& p) const { return double(p.y) / double(height); }

    /// The drag through the view; the seconds its motion events took.
    double throughView() const
    {
        RenderWx* view = frame->renderView;
        wxMouseEvent hover = mouse(view, wxEVT_MOTION, path[0].x, path[0].y, false);
        view->ProcessWindowEvent(hover);
        wxMouseEvent press = mouse(view, wxEVT_LEFT_DOWN, path[0].x, path[0].y, true);
        view->ProcessWindowEvent(press);
        // The press warps the pointer to the item's grip, after which the view drops one event.
        wxMouseEvent dropped = mouse(view, wxEVT_MOTION, path[0].x, path[0].y, true);
        view->ProcessWindowEvent(dropped);
        // The events as the toolkit hands them over; their handling is timed.
        std::vector<wxMouseEvent> moves;
        moves.reserve(path.size());
        for (std::size_t i = 1; i < path.size(); ++i)
            moves.push_back(mouse(view, wxEVT_MOTION, path[i].x, path[i].y, true));
        const qem::bench::Clock::time_point start = qem::bench::Clock::now();
        for (wxMouseEvent& move : moves)
            view->ProcessWindowEvent(move);
        const double seconds = qem::bench::secondsSince(start);
        moved = item->getNode()->_getDerivedPosition().distance(home);
        wxMouseEvent release = mouse(view, wxEVT_LEFT_UP, path.back().x, path.back().y, false);
        view->ProcessWindowEvent(release);
        undoTransform();
        return seconds;
    }

    /// The same drag on the runtime alone; the seconds its steps took.
    double runtimeAlone() const
    {
        reportHover(fx(path[0]), fy(path[0]));
        leftPress(fx(path[0]), fy(path[0]));
        const qem::bench::Clock::time_point start = qem::bench::Clock::now();
        for (std::size_t i = 1; i < path.size(); ++i)
            dragStep(fx(path[i]), fy(path[i]));
        const double seconds = qem::bench::secondsSince(start);
        moved = item->getNode()->_getDerivedPosition().distance(home);
        leftRelease(fx(path.back()), fy(path.back()));
        undoTransform();
        return seconds;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    const std::string userFolder = qem::bench::startToolkit("item_drag");
    if (userFolder.empty())
        return 1;

    auto* frame = new QEMCMS(qem::applicationDir(), true);
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    Item* item = frame->exhibition ? frame->exhibition->findItem(kItem) : nullptr;
    if (!item) {
        std::fprintf(stderr, "item_drag: the sample's %s is not there\n", kItem);
        return 1;
    }
    // The view where the stop "Sculptures" looks at the item, in move mode, the item selected in the page as
    // the author selects it.
    if (Stop* stop = frame->exhibition->findStop("Sculptures")) {
        const qem::Pose pose = stop->getViewpoint().getPose();
        jumpToPose(pose.position, pose.orientation);
    }
    // Resting on the floor, the item slides over the scene's surfaces under the pointer as the author drags
    // it, each step finding the surface with a ray.
    setItemRestSide(item, 2);
    updateFallingAnimation(4000);
    frame->renderView->renderFrame();
    wxCommandEvent move(wxEVT_BUTTON, WxQEMCMS::IdMoveMode);
    frame->m_buttonMove->ProcessWindowEvent(move);
    frame->m_listItems->SetStringSelection(kItem);
    frame->itemSelected(std::string(kItem));

    const wxSize size = frame->renderView->GetClientSize();
    const Ogre::Vector2 at = projectToViewport(item->getNode()->_getDerivedPosition(), getViewCamera(false));
    Drag drag{frame, item, {}, size.x, size.y, item->getNode()->_getDerivedPosition()};
    // A slow arc across the floor around the item, well inside the view.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        drag.path.emplace_back(int(at.x * size.x + 120.0 * t),
                               int(at.y * size.y + 30.0 * std::sin(6.28 * t)));
    }

    // Both ways must really drag: the item leaves its place, and undo brings it back.
    for (const auto& way : {&Drag::throughView, &Drag::runtimeAlone}) {
        (drag.*way)();
        if (drag.moved < 0.1f || item->getNode()->_getDerivedPosition().distance(drag.home) > 0.001f) {
            std::fprintf(stderr, "item_drag: a drag moved the item %.3f m, or undo did not bring it back\n",
                         drag.moved);
            return 1;
        }
    }

    const std::vector<double> seconds = qem::bench::alternatingBest(
        1, rounds, {[&](int) { return drag.throughView(); }, [&](int) { return drag.runtimeAlone(); }});
    const double viewUs = seconds[0] * 1e6 / kSteps;
    const double aloneUs = seconds[1] * 1e6 / kSteps;
    const double ratio = viewUs / aloneUs;
    std::printf("Dragging \"%s\" of the sample in move mode, %d motion events, best of %d rounds\n", kItem,
                kSteps, rounds);
    std::printf("  through the editor's view: %8.1f us per motion event\n", viewUs);
    std::printf("  dragStep alone:            %8.1f us per step\n", aloneUs);
    std::printf("  view / dragStep: %.2f (target at most %.1f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");
    std::fflush(stdout);
    std::error_code ignored;
    fs::remove_all(userFolder, ignored);
    std::_Exit(0);
}
