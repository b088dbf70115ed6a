// The visit layer's per-frame and per-edit costs on a generated exhibition in the two-room environment, on
// the started runtime (1024 x 768, vsync off):
// - the visit step (updateVisit) between stops and inside a stop of a visit of 10 tours of 20 stops, every
//   entry condition and every one of a stop's 5 transitions and its exit condition tested and none holding,
//   beside the whole runtime frame of the same scene (walking, the visit, the description panel, the
//   animations and the render). Target: the visit step at most 2 % of the frame.
// - the transport's frame (updateVisit while carried) along a route of 1000 points. Target: under 50 µs.
// - 10 000 undo and redo steps over a history of 100 moves of 10 items, twice, with the bytes both stacks
//   hold (records and reserved slots) before and after. Target: no growth.
// - the sample exhibition's transports, from each stop to each stop of each tour, along the walkable way
//   planned around what stands in the way beside the straight segment. Targets: the planned transport's
//   first frame (planning, keys and the carry's start) at most 2 ms, its later frames as costly as the
//   straight one's.
//
// Run under a display (for example xvfb-run -a -s "-screen 0 1280x1024x24" bin/visit_step).

#include "BenchTiming.h"
#include "TestPanel.h"
#include "TwoRooms.h"

#include "Manipulation.h"
#include "Transport.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "Process.h"
#include "Stops.h"
#include "Tours.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Walking.h"
#include "structure/Polyline.h"

#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using qem::runtime;
using qem::bench::Clock;
using qem::bench::Samples;

constexpr int kTours = 10;
constexpr int kStopsPerTour = 20;
constexpr int kItems = 50;
constexpr int kWarmUp = 30;
constexpr int kFrames = 400;
constexpr int kFrameMs = 16;
constexpr int kRoutePoints = 1000;
constexpr int kHistory = 100;
constexpr int kEditedItems = 10;
constexpr int kReplaySteps = 10000;

std::string stopName(int tour, int stop)
{
    return "T" + std::to_string(tour) + " S" + std::to_string(stop);
}

std::string itemName(int item)
{
    return "Item " + std::to_string(item);
}

/// Conditions that never hold where the visitor stands: far-off times, closeness to items and stops within a
/// millimetre, distances beyond a kilometre, clicks and links.
std::string idleCondition(int kind, int tour, int stop)
{
    const std::string item = itemName((stop * 7 + kind) % kItems);
    const std::string other = stopName(tour, (stop + kind + 1) % kStopsPerTour);
    switch (kind % 7) {
    case 0:
        return "3#" + item + "#0.001";
    case 1:
        return "4#" + item + "#100000.0";
    case 2:
        return "5#" + other + "#0.001";
    case 3:
        return "6#" + other + "#100000.0";
    case 4:
        return "1#100000.0";
    case 5:
        return "2#" + item;
    default:
        return "7#more";
    }
}

/// The document: the two rooms, items in rows over both rooms, and the tours' stops, each with its entry
/// condition, five transitions to the next stops and an exit condition.
std::string documentText()
{
    std::ostringstream xml;
    xml << "<scene>\n<environment name=\"Environment\" hidden=\"false\" "
           "file=\"Environment/two-rooms.scene\"/>\n"
        << "<items>\n";
    for (int i = 0; i < kItems; ++i)
        xml << "<item name=\"" << itemName(i) << "\" hidden=\"false\" file=\"" << itemName(i)
            << "/box.dae\"><position x=\"" << 0.5 + (i % 10) * 1.2 << "\" y=\"0.5\" z=\""
            << 0.5 + (i / 10) * 0.7 << "\"/><scale x=\"0.3\" y=\"0.3\" z=\"0.3\"/></item>\n";
    xml << "</items>\n<stops>\n";
    for (int t = 0; t < kTours; ++t)
        for (int s = 0; s < kStopsPerTour; ++s)
            xml << "<stop name=\"" << stopName(t, s) << "\" folder=\"Stops/" << stopName(t, s)
                << "\"><viewpoint>"
                << "<position x=\"" << 0.5 + s * 0.55 << "\" y=\"1.7\" z=\"" << 0.3 + t * 0.35 << "\"/>"
                << "</viewpoint><description source=\"3\"/></stop>\n";
    xml << "</stops>\n<tours>\n";
    for (int t = 0; t < kTours; ++t) {
        xml << "<tour name=\"Tour " << t << "\">\n";
        for (int s = 0; s < kStopsPerTour; ++s) {
            xml << "<stop name=\"" << stopName(t, s) << "\" position=\"0 0\"><entry condition=\""
                << idleCondition(s, t, s) << "\"/><exit condition=\"" << idleCondition(s + 3, t, s)
                << "\"/><behaviors>";
            for (int b = 0; b < 5; ++b)
                xml << "<behavior condition=\"" << idleCondition(b, t, s) << "\" action=\"5#"
                    << stopName(t, (s + b + 1) % kStopsPerTour) << "\"/>";
            xml << "</behaviors></stop>\n";
        }
        xml << "</tour>\n";
    }
    xml << "</tours>\n</scene>\n";
    return xml.str();
}

std::unique_ptr<Exhibition> generateExhibition(Ogre::SceneManager* sm, Ogre::Root* root,
                                               Ogre::RenderWindow* window, const fs::path& folder)
{
    const fs::path show = folder / "Show";
    qem::test::writeTwoRoomsModel(sm, show / "Environment");
    for (int i = 0; i < kItems; ++i) {
        fs::create_directories(show / itemName(i));
        fs::copy_file(qem::test::fixturesDir() / "visit" / "box.dae", show / itemName(i) / "box.dae");
    }
    qem::test::writeFile(show / "Show.qem", documentText());
    return Exhibition::load(sm, root, window, (show / "Show.qem").string(), nullptr);
}

/// The front ends' frame: the five updates and the render. The visit step's own time goes to `visit`.
void runtimeFrame(Ogre::Root* root, Samples& visit, Samples& frame)
{
    const Clock::time_point start = Clock::now();
    updateWalking(kFrameMs);
    const Clock::time_point visitStart = Clock::now();
    updateVisit(kFrameMs);
    visit.add(qem::bench::msSince(visitStart) * 1000.0);
    updateDescriptionDisplay();
    updateCameraAnimation(kFrameMs);
    updateFallingAnimation(kFrameMs);
    root->renderOneFrame();
    frame.add(qem::bench::msSince(start) * 1000.0);
}

void measureVisitStep(const char* situation, Ogre::Root* root)
{
    Samples visit, frame; // microseconds
    for (int i = 0; i < kWarmUp; ++i)
        runtimeFrame(root, visit, frame);
    visit = Samples();
    frame = Samples();
    for (int i = 0; i < kFrames; ++i)
        runtimeFrame(root, visit, frame);
    const double share = 100.0 * visit.median() / frame.median();
    std::printf("visit step %-14s median %7.2f us, p95 %7.2f us; runtime frame median %8.1f us: %.3f %% "
                "(target: at most 2 %%): %s\n",
                situation, visit.median(), visit.percentile(0.95), frame.median(), share,
                share <= 2.0 ? "within target" : "OVER TARGET");
}

void measureTransport(Exhibition& show)
{
    // A zigzag of 1000 points, each leg 0.5 m along z and 1.5 m across on x, back and forth.
    std::vector<Ogre::Vector3> points;
    for (int i = 0; i < kRoutePoints; ++i)
        points.emplace_back(1.0f + (i % 2) * 1.5f, 1.7f, 0.5f * float(i));
    const Polyline route(points);
    const qem::Pose start{points.front(), Ogre::Quaternion::IDENTITY};
    const qem::Pose end{points.back(), Ogre::Quaternion::IDENTITY};
    const std::optional<qem::TransportKeys> keys =
        qem::transportKeys(route, start, end, runtime().navigation.settings.currentSpeed);
    jumpToPose(start.position, start.orientation);
    runtime().visit.currentStop = show.findTour("Tour 0")->getInstance(0);
    runtime().visit.currentBehaviours = nullptr;
    const Clock::time_point built = Clock::now();
    qem::startTransport(*keys);
    const double startUs = qem::bench::msSince(built) * 1000.0;

    Samples first,
        step; // microseconds: the first frame, which starts the carry, and the others
    int frames = 0;
    while (runtime().visit.carried()) {
        const Clock::time_point at = Clock::now();
        updateVisit(kFrameMs);
        const double us = qem::bench::msSince(at) * 1000.0;
        if (runtime().visit.carried()) // the last frame enters the stop
            (frames == 0 ? first : step).add(us);
        ++frames;
    }
    std::printf(
        "transport along %d points (%.0f m, %zu keys a track, %.1f s): start %.0f us, first frame %.0f us; "
        "then a frame median %.2f us, p95 %.2f us, max %.2f us (target: under 50 us): %s\n",
        kRoutePoints, route.getLength(), keys->gaze.size(), keys->length, startUs, first.median(),
        step.median(), step.percentile(0.95), step.percentile(1.0),
        step.percentile(0.95) < 50.0 ? "within target" : "OVER TARGET");
}

/// Every transport the sample's tours make, from each of its stops to each stop of each tour, once along the
/// walkable way the visit plans and once along the straight segment, the two in alternation: the first frame
/// (what starts the transport: the way planned, the keys, the carry started and applied once) and the
/// frames that follow.
void measureSampleTransports(Ogre::Root* root, Ogre::SceneManager* sm, Ogre::RenderWindow* window,
                             const fs::path& folder)
{
    fs::copy(fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition", folder / "Sample",
             fs::copy_options::recursive);
    std::unique_ptr<Exhibition> sample =
        Exhibition::load(sm, root, window, (folder / "Sample" / "Sample Exhibition.qem").string(), nullptr);
    if (!sample)
        throw std::runtime_error("the sample exhibition does not load");
    startVisit(sample.get());

    Samples plannedFirst, straightFirst, plannedFrame, straightFrame; // microseconds
    const auto carry = [&](StopInstance* to, const qem::Pose& start, bool planned) {
        jumpToPose(start.position, start.orientation);
        const Clock::time_point begun = Clock::now();
        if (planned) {
            transportToStop(to);
        } else {
            const qem::Pose end = to->getStop().getViewpoint().getPose();
            runtime().visit.currentStop = to;
            runtime().visit.currentBehaviours = nullptr;
            const Polyline straight(start.position, end.position);
            qem::startTransport(
                *qem::transportKeys(straight, start, end, runtime().navigation.settings.currentSpeed));
        }
        (planned ? plannedFirst : straightFirst).add(qem::bench::msSince(begun) * 1000.0);
        while (runtime().visit.carried()) {
            const Clock::time_point at = Clock::now();
            updateVisit(kFrameMs);
            if (runtime().visit.carried()) // the last frame enters the stop
                (planned ? plannedFrame : straightFrame).add(qem::bench::msSince(at) * 1000.0);
        }
    };
    int transports = 0;
    for (int round = 0; round < 3; ++round)
        for (std::size_t t = 0; t < sample->getTours().size(); ++t) {
            const Tour& tour = *sample->getTours().getTour(int(t));
            for (std::size_t s = 0; s < sample->getStops().size(); ++s) {
                const Stop& from = *sample->getStops().getStop(int(s));
                for (StopInstance* to : tour.getInstances()) {
                    if (&to->getStop() == &from)
                        continue;
                    qem::runVisitAction(ATour(tour.getName()));
                    const qem::Pose start = from.getViewpoint().getPose();
                    const bool plannedFirstNow = transports % 2 == 0;
                    carry(to, start, plannedFirstNow);
                    carry(to, start, !plannedFirstNow);
                    ++transports;
                }
            }
        }
    const double worstFirst = plannedFirst.percentile(1.0);
    const double frameRatio = plannedFrame.median() / straightFrame.median();
    std::printf("the sample's transports, %d from every stop to every stop of each tour, planned beside "
                "straight:\n"
                "  first frame: planned median %.0f us, max %.0f us; straight median %.0f us, max %.0f us "
                "(target: planned at most 2 ms): %s\n"
                "  then a frame: planned median %.2f us, p95 %.2f us; straight median %.2f us, p95 %.2f us: "
                "planned / straight %.2f (target: unchanged): %s\n",
                transports, plannedFirst.median(), worstFirst, straightFirst.median(),
                straightFirst.percentile(1.0), worstFirst <= 2000.0 ? "within target" : "OVER TARGET",
                plannedFrame.median(), plannedFrame.percentile(0.95), straightFrame.median(),
                straightFrame.percentile(0.95), frameRatio,
                frameRatio <= 1.1 ? "within target" : "OVER TARGET");
    sample.reset();
    resetScene();
}

struct StackBytes
{
    std::size_t records;
    std::size_t slots;
};

StackBytes stackBytes()
{
    const qem::EditingState& editing = runtime().editing;
    return {(editing.undoStack.size() + editing.redoStack.size()) * sizeof(qem::TransformRecord),
            (editing.undoStack.capacity() + editing.redoStack.capacity()) *
                sizeof(std::unique_ptr<qem::TransformRecord>)};
}

void measureUndoRedo(Exhibition& show)
{
    for (int i = 0; i < kHistory; ++i) {
        Item& item = *show.findItem(itemName(i % kEditedItems));
        qem::StartTransform before;
        before.position = item.getNode()->getPosition();
        before.orientation = item.getNode()->getOrientation();
        before.scale = item.getNode()->getScale();
        item.getNode()->translate(0.05f, 0, 0);
        qem::pushUndo(qem::makeTransformRecord(item, before));
    }
    // Half the history back and forth, again and again.
    const auto steps = [] {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kReplaySteps / kHistory; ++i) {
            for (int j = 0; j < kHistory / 2; ++j)
                undoTransform();
            for (int j = 0; j < kHistory / 2; ++j)
                redoTransform();
        }
        return qem::bench::msSince(start) * 1000.0 / kReplaySteps;
    };
    const StackBytes before = stackBytes();
    const double first = steps();
    const StackBytes after = stackBytes();
    const double second = steps();
    const StackBytes again = stackBytes();
    const bool grew =
        after.records != before.records || again.records != after.records || again.slots != after.slots;
    std::printf(
        "undo and redo, %d steps twice over %d records: %.1f us a step; bytes held: records %zu -> %zu -> "
        "%zu, reserved stack slots %zu -> %zu -> %zu (target: no growth): %s\n",
        kReplaySteps, kHistory, (first + second) / 2, before.records, after.records, again.records,
        before.slots, after.slots, again.slots, grew ? "GROWS" : "no growth");
}

} // namespace

int main()
{
    int status = 0;
    qem::test::TempDir folder;
    try {
        qem::test::TestPanel& panel = qem::test::startedRuntime(1024, 768);
        Ogre::Root* root = panel.getRoot();
        Ogre::SceneManager* sm = panel.getSceneManager();
        std::unique_ptr<Exhibition> show =
            generateExhibition(sm, root, panel.getRenderWindow(), folder.path());
        if (!show)
            throw std::runtime_error("the generated exhibition does not load");
        sm->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        std::printf(
            "generated visit: %d tours of %d stops, 5 transitions and an exit condition a stop, %d items, "
            "none of the conditions holding\n",
            kTours, kStopsPerTour, kItems);

        startVisit(show.get());
        qem::runVisitAction(ATour("Tour 0"));
        jumpToPose({3, 1.7f, 3.8f}, Ogre::Quaternion::IDENTITY);
        measureVisitStep("between stops", root);
        qem::runVisitAction(ASTeleport(stopName(0, 0)));
        jumpToPose({3, 1.7f, 3.8f}, Ogre::Quaternion::IDENTITY);
        measureVisitStep("inside a stop", root);
        if (runtime().visit.currentStop != show->findTour("Tour 0")->getInstance(0) ||
            !runtime().visit.currentBehaviours)
            throw std::runtime_error("a condition held: the visit left the stop");

        measureTransport(*show);
        measureUndoRedo(*show);
        show.reset();
        resetScene();
        measureSampleTransports(root, sm, panel.getRenderWindow(), folder.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "visit_step: %s\n", e.what());
        status = 1;
    }
    return status;
}
