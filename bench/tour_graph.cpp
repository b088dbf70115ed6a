// The tour graph's costs beside the runtime frame, in one run:
// - a full repaint: the graph of a generated tour of 100 stops with 128 x 96 thumbnails and 300 transitions,
//   every one with a condition and an action, most stops with entry and exit conditions too (fixed seed),
//   painted whole into a memory picture of the graph's 2000 x 2000 pixels, once just after the tour is shown
//   (every text laid out) and then again and again;
// - the four hit tests (stop, transition label, entry marker, exit marker) at every point of a 10-pixel grid
//   over the same area;
// - one runtime frame of the sample exhibition at 1024 x 768 (the editor's five updates and the render).
// Target: the full repaint costs less than that frame.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bin/tour_graph

#include "BenchTiming.h"
#include "TestPanel.h"
#include "TourScene.h"

#include "RenderGraph.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "FrontEnds.h"
#include "Manipulation.h"
#include "Process.h"
#include "SceneServices.h"
#include "VisitEngine.h"
#include "Walking.h"

#include <OgreRoot.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qem::bench::Clock;
using qem::bench::Samples;

constexpr int kStops = 100;
constexpr int kTransitionsPerStop = 3;
constexpr int kArea = 2000;
constexpr int kGrid = 10;
constexpr int kFrameMs = 16;
constexpr int kWarmUp = 20;
constexpr int kFrames = 200;
constexpr int kRepaints = 40;

std::string stopName(int i)
{
    return "Stop " + std::to_string(i);
}

/// A tour over all the stops: each placed at random in the graph's area, with three transitions to other
/// stops and, for most, entry and exit conditions of every kind the tour editor makes.
std::string generatedTour(std::mt19937& random)
{
    std::uniform_int_distribution<int> x(25, kArea - 128 - 200);
    std::uniform_int_distribution<int> y(40, kArea - 96 - 40);
    std::uniform_int_distribution<int> other(0, kStops - 2);
    std::uniform_int_distribution<int> kind(0, 5);
    const auto condition = [&](int target) {
        switch (kind(random)) {
        case 0:
            return std::string("0");
        case 1:
            return std::string("1#4.0");
        case 2:
            return std::string("2#Vase");
        case 3:
            return "5#" + stopName(target) + "#3.0";
        case 4:
            return "6#" + stopName(target) + "#2.0";
        default:
            return std::string("7#next");
        }
    };

    std::ostringstream xml;
    xml << "<tour name=\"Generated\">";
    for (int i = 0; i < kStops; ++i) {
        xml << "<stop name=\"" << stopName(i) << "\" position=\"" << x(random) << " " << y(random) << "\">";
        if (i % 4 != 0)
            xml << "<entry condition=\"" << condition(i) << "\"/>";
        if (i % 3 != 0)
            xml << "<exit condition=\"" << condition(i) << "\"/>";
        xml << "<behaviors>";
        std::vector<int> targets;
        while (int(targets.size()) < kTransitionsPerStop) {
            int target = other(random);
            if (target >= i)
                ++target; // never the stop itself
            bool taken = false;
            for (int t : targets)
                taken = taken || t == target;
            if (!taken)
                targets.push_back(target);
        }
        for (int target : targets)
            xml << "<behavior condition=\"" << condition(target) << "\" action=\"" << 5 + int(target % 3)
                << "#" << stopName(target) << "\"/>";
        xml << "</behaviors></stop>";
    }
    xml << "</tour>";
    return xml.str();
}

/// The editor's frame: the five updates and the render.
double runtimeFrameUs(Ogre::Root* root)
{
    const Clock::time_point start = Clock::now();
    updateWalking(kFrameMs);
    updateVisit(kFrameMs);
    updateDescriptionDisplay();
    updateCameraAnimation(kFrameMs);
    updateFallingAnimation(kFrameMs);
    root->renderOneFrame();
    return qem::bench::msSince(start) * 1000.0;
}

} // namespace

int main()
{
    int status = 0;
    qem::test::TempDir folder;
    try {
        qem::test::TestPanel& panel = qem::test::startedRuntime(1024, 768);
        Ogre::Root* root = panel.getRoot();

        // One runtime frame of the sample exhibition.
        std::unique_ptr<Exhibition> sample =
            Exhibition::load(panel.getSceneManager(), root, panel.getRenderWindow(),
                             qem::sampleExhibitionPath(qem::applicationDir()), nullptr);
        if (!sample)
            throw std::runtime_error("the sample exhibition does not load");
        Samples frame; // microseconds
        for (int i = 0; i < kWarmUp; ++i)
            runtimeFrameUs(root);
        for (int i = 0; i < kFrames; ++i)
            frame.add(runtimeFrameUs(root));

        // The generated tour, on a scene of its own so that its stops do not meet the sample's.
        Ogre::SceneManager* graphScene = root->createSceneManager();
        std::vector<qem::test::StopPicture> pictures;
        std::mt19937 random(20240611);
        std::uniform_real_distribution<float> channel(0.2f, 0.9f);
        for (int i = 0; i < kStops; ++i)
            pictures.push_back(
                {stopName(i), Ogre::ColourValue(channel(random), channel(random), channel(random))});
        auto scene =
            std::make_unique<qem::test::TourScene>(graphScene, folder.path() / "Generated", pictures);
        std::unique_ptr<Tour> tour = scene->readTour(generatedTour(random));
        std::size_t transitions = 0;
        for (const StopInstance* instance : tour->getInstances())
            transitions += instance->getTransitions().size();
        if (tour->size() != kStops || transitions != kStops * kTransitionsPerStop)
            throw std::runtime_error("the generated tour lost stops or transitions");

        auto* window = new wxFrame(nullptr, wxID_ANY, "Tour graph", wxDefaultPosition, wxSize(800, 600));
        auto* graph = new RenderGraph(window, nullptr);
        const Clock::time_point converted = Clock::now();
        graph->setTour(nullptr, &scene->stops(), tour.get());
        const double conversionMs = qem::bench::msSince(converted);
        graph->selectStop(tour->getInstance(0));

        wxBitmap picture(kArea, kArea, 24);
        Samples repaint;      // microseconds
        Samples firstRepaint; // microseconds, just after the tour is shown: every text laid out and kept
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(graph->GetBackgroundColour()));
            for (int i = 0; i < 5; ++i) {
                graph->setTour(nullptr, &scene->stops(), tour.get());
                graph->selectStop(tour->getInstance(0));
                const Clock::time_point start = Clock::now();
                dc.Clear();
                graph->paintGraph(dc);
                firstRepaint.add(qem::bench::msSince(start) * 1000.0);
            }
            for (int i = 0; i < kRepaints + 3; ++i) {
                const Clock::time_point start = Clock::now();
                dc.Clear();
                graph->paintGraph(dc);
                const double us = qem::bench::msSince(start) * 1000.0;
                if (i >= 3)
                    repaint.add(us);
            }
        }

        Samples hits; // microseconds for the whole grid, each of the four tests at every point
        std::size_t found = 0;
        for (int round = 0; round < 5; ++round) {
            found = 0;
            const Clock::time_point start = Clock::now();
            for (int y = 0; y < kArea; y += kGrid) {
                for (int x = 0; x < kArea; x += kGrid) {
                    const qem::graph::Point point{x, y};
                    found += graph->stopAt(point) != nullptr;
                    found += graph->transitionAt(point).first != nullptr;
                    found += graph->entryLabelAt(point) != nullptr;
                    found += graph->exitLabelAt(point) != nullptr;
                }
            }
            hits.add(qem::bench::msSince(start) * 1000.0);
        }
        const int points = (kArea / kGrid) * (kArea / kGrid);

        std::printf("tour graph: %d stops with 128 x 96 thumbnails, %zu transitions, painted into %d x %d\n",
                    kStops, transitions, kArea, kArea);
        std::printf("  thumbnails made into bitmaps once (setTour): %8.1f ms\n", conversionMs);
        std::printf("  first repaint of a shown tour: median %8.1f us\n", firstRepaint.median());
        std::printf("  full repaint:            median %8.1f us, p95 %8.1f us\n", repaint.median(),
                    repaint.percentile(0.95));
        std::printf("  four hit tests at %d points: %8.1f us (%.3f us a point, %zu hits)\n", points,
                    hits.median(), hits.median() / points, found);
        std::printf("sample exhibition, runtime frame at 1024 x 768: median %8.1f us, p95 %8.1f us\n",
                    frame.median(), frame.percentile(0.95));
        const bool met = repaint.median() < frame.median();
        std::printf("full repaint / runtime frame: %.2f (target below 1): %s\n",
                    repaint.median() / frame.median(), met ? "met" : "NOT met");

        window->Destroy();
        tour.reset();
        scene.reset();
        root->destroySceneManager(graphScene);
        sample.reset();
        resetScene();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tour_graph: %s\n", e.what());
        status = 1;
    }
    return status;
}
