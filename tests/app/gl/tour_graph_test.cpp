// The tour graph in a window of its own, on a tour of three stops with thumbnails: mouse gestures sent
// through the toolkit's event processing, the questions it asks through a script, what it reports to the
// editor frame, and what it paints into a memory picture.

#include "GuiHarness.h"
#include "HeadlessOgre.h"
#include "RecordingListener.h"
#include "ScriptedBehaviourDialogs.h"
#include "TempDir.h"
#include "TourScene.h"
#include "XmlText.h"

#include "RenderGraph.h"
#include "TourGraphDrawing.h"

#include "Behavior.h"
#include "Tours.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qem::test::Reply;
using qem::test::ScriptedBehaviourDialogs;
using Calls = std::vector<std::string>;

const Ogre::ColourValue kRed(0.8f, 0.2f, 0.2f);
const Ogre::ColourValue kGreen(0.2f, 0.6f, 0.2f);
const Ogre::ColourValue kBlue(0.2f, 0.2f, 0.8f);

/// Hall at (100, 100), centre (164, 148); Porch at (500, 100), centre (564, 148); Garden at (300, 400),
/// centre (364, 448). Pictures are 128 x 96.
const char* const kThreeStops = "<tour name=\"Main\">"
                                "<stop name=\"Hall\" position=\"100 100\"/>"
                                "<stop name=\"Porch\" position=\"500 100\"/>"
                                "<stop name=\"Garden\" position=\"300 400\"/>"
                                "</tour>";

class TourGraphTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qem::test::startGuiTests(); }

    void SetUp() override
    {
        qem::test::HeadlessOgre::instance().loadImageCodecs();
        sm = qem::test::HeadlessOgre::instance().createSceneManager();
        scene = std::make_unique<qem::test::TourScene>(
            sm, dir / "Show",
            std::vector<qem::test::StopPicture>{{"Hall", kRed}, {"Porch", kGreen}, {"Garden", kBlue}});

        frame = new wxFrame(nullptr, wxID_ANY, "Tour graph", wxDefaultPosition, wxSize(820, 640));
        graph = new RenderGraph(frame, &listener);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(graph, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        graph->setBehaviourDialogs(&dialogs);
        // The frame answers a reported stop by selecting it in its list, whose handler selects it here.
        listener.onCall = [this](const std::string& call) {
            const std::string prefix = "tourStopSelected(";
            if (call.rfind(prefix, 0) == 0 && tour)
                graph->selectStop(
                    tour->findInstance(call.substr(prefix.size(), call.size() - prefix.size() - 1)));
        };
        qem::test::pumpEvents(50);
    }

    void TearDown() override
    {
        frame->Destroy();
        qem::test::pumpEvents(10);
        tour.reset();
        scene.reset();
        qem::test::HeadlessOgre::instance().destroySceneManager(sm);
    }

    void show(const std::string& xml)
    {
        graph->setTour(nullptr, nullptr, nullptr);
        tour = scene->readTour(xml);
        graph->setTour(nullptr, &scene->stops(), tour.get());
        listener.calls.clear();
    }
    StopInstance& stop(const std::string& name) { return *tour->findInstance(name); }
    std::string tourText() const
    {
        const std::unique_ptr<TiXmlElement> element(tour->toXml());
        return qem::test::xmlText(*element);
    }

    /// A mouse event at a position in the window, with the buttons held that `held` names ("left", "right").
    void mouse(wxEventType type, wxPoint position, const std::string& held = std::string())
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.SetEventObject(graph);
        event.SetId(graph->GetId());
        event.SetLeftDown(held == "left");
        event.SetRightDown(held == "right");
        graph->ProcessWindowEvent(event);
    }
    void leftDown(wxPoint p) { mouse(wxEVT_LEFT_DOWN, p, "left"); }
    void leftMove(wxPoint p) { mouse(wxEVT_MOTION, p, "left"); }
    void leftUp(wxPoint p) { mouse(wxEVT_LEFT_UP, p); }
    void rightDown(wxPoint p) { mouse(wxEVT_RIGHT_DOWN, p, "right"); }
    void rightMove(wxPoint p) { mouse(wxEVT_MOTION, p, "right"); }
    void rightUp(wxPoint p) { mouse(wxEVT_RIGHT_UP, p); }
    void rightDrag(wxPoint from, wxPoint to)
    {
        rightDown(from);
        rightMove(to);
        rightUp(to);
    }

    /// The transitions of a stop as "condition -> action" in their text forms, with the successor's name.
    Calls transitions(const std::string& name)
    {
        Calls texts;
        const StopInstance& instance = stop(name);
        for (std::size_t i = 0; i < instance.getTransitions().size(); ++i) {
            const Behavior& transition = instance.getTransitions().at(i);
            texts.push_back(transition.condition->encode() + " -> " + transition.action->encode() + " to " +
                            instance.getSuccessors().at(i)->getStopName());
        }
        return texts;
    }

    /// The graph painted as the window would show it, into a picture of the window's size.
    wxImage painted()
    {
        const wxSize size = graph->GetClientSize();
        wxBitmap picture(size.x, size.y, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(graph->GetBackgroundColour()));
            dc.Clear();
            graph->DoPrepareDC(dc);
            graph->paintGraph(dc);
        }
        return picture.ConvertToImage();
    }
    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    qem::test::TempDir dir;
    Ogre::SceneManager* sm = nullptr;
    std::unique_ptr<qem::test::TourScene> scene;
    std::unique_ptr<Tour> tour;
    wxFrame* frame = nullptr;
    RenderGraph* graph = nullptr;
    qem::test::RecordingListener listener;
    ScriptedBehaviourDialogs dialogs;
};

TEST_F(TourGraphTest, StartsEmptyOverTwoThousandPixelsAndHitsNothing)
{
    int unitX = 0, unitY = 0;
    graph->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(wxSize(unitX, unitY), wxSize(20, 20));
    EXPECT_EQ(graph->GetVirtualSize(), wxSize(2000, 2000));
    EXPECT_EQ(graph->GetName(), "panel");
    EXPECT_EQ(graph->getTour(), nullptr);
    leftDown({10, 10});
    rightDown({10, 10});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(TourGraphTest, StopsArePickedByTheirPicturesEvenWhenHidden)
{
    show(kThreeStops);
    EXPECT_EQ(graph->stopAt({100, 100}), &stop("Hall"));
    EXPECT_EQ(graph->stopAt({227, 195}), &stop("Hall"));
    EXPECT_EQ(graph->stopAt({228, 150}), nullptr);
    stop("Porch").shown = false;
    EXPECT_EQ(graph->stopAt({564, 148}), &stop("Porch"));

    graph->selectStop(&stop("Porch"));
    EXPECT_EQ(graph->getSelected(), &stop("Porch"));
    const std::unique_ptr<Tour> other = scene->readTour("<tour name=\"Other\"><stop name=\"Hall\"/></tour>");
    graph->selectStop(other->findInstance("Hall"));
    EXPECT_EQ(graph->getSelected(), nullptr) << "an instance of another tour is not selected";
}

TEST_F(TourGraphTest, AStopWithoutPictureDrawsNothingAndIsNotHit)
{
    graph->setTour(nullptr, nullptr, nullptr);
    tour.reset();
    scene.reset();
    scene = std::make_unique<qem::test::TourScene>(sm, dir / "Bare",
                                                   std::vector<qem::test::StopPicture>{{"Hall", kRed}}, 0, 0);
    tour = scene->readTour("<tour name=\"Main\"><stop name=\"Hall\" position=\"100 100\"/></tour>");
    graph->setTour(nullptr, &scene->stops(), tour.get());

    EXPECT_FALSE(graph->thumbnailOf(&stop("Hall")).IsOk());
    wxBitmap picture(300, 300, 24);
    wxMemoryDC dc(picture);
    EXPECT_FALSE(
        qem::graph::Painter().drawStopInstance(dc, stop("Hall"), graph->thumbnailOf(&stop("Hall")), false));
    EXPECT_EQ(graph->stopAt({100, 100}), nullptr);
    leftDown({100, 100});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
}

struct DragCase
{
    const char* name;
    wxPoint press;   // window pixels
    wxPoint release; // window pixels
    wxPoint scroll;  // scroll units of 20 pixels
    bool drags;
    wxPoint hallAfter;
};

// A press on a stop and moves with the button held: two pixels on both axes are still a click, three on
// either axis drag; the drop moves the stop by the displacement in graph pixels, whatever the scrolling.
TEST_F(TourGraphTest, LeftDragsMoveAStopByTheDisplacement)
{
    const DragCase cases[] = {
        {"two pixels both ways is a click", {150, 150}, {152, 152}, {0, 0}, false, {100, 100}},
        {"two pixels back is a click", {150, 150}, {148, 148}, {0, 0}, false, {100, 100}},
        {"three pixels across drags", {150, 150}, {153, 150}, {0, 0}, true, {103, 100}},
        {"three pixels up drags", {150, 150}, {150, 147}, {0, 0}, true, {100, 97}},
        {"scrolled view", {50, 50}, {10, 20}, {5, 5}, true, {60, 70}},
        {"past the top-left edge", {110, 110}, {-50, -60}, {0, 0}, true, {-60, -70}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(kThreeStops);
        graph->Scroll(c.scroll.x, c.scroll.y);
        leftDown(c.press);
        EXPECT_EQ(graph->getGesture(), RenderGraph::Pressed);
        EXPECT_EQ(listener.calls, Calls{"tourStopSelected(Hall)"});
        leftMove(c.release);
        EXPECT_EQ(graph->getGesture(), c.drags ? RenderGraph::Dragging : RenderGraph::Pressed);
        EXPECT_EQ(stop("Hall").shown, !c.drags) << "a dragged stop is not drawn in its place";
        leftUp(c.release);
        EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
        EXPECT_TRUE(stop("Hall").shown);
        EXPECT_EQ(wxPoint(stop("Hall").x, stop("Hall").y), c.hallAfter);
        EXPECT_EQ(listener.calls, Calls{"tourStopSelected(Hall)"});
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

struct PressCase
{
    const char* name;
    const char* tour;
    wxPoint point;
    Calls reported;
    Calls asked;
};

// What a left press hits, first to last: a stop's picture, a transition's label, an entry marker, an exit
// marker. Each question here is cancelled and changes nothing.
TEST_F(TourGraphTest, ALeftPressHitsStopsThenTransitionsThenEntriesThenExits)
{
    const char* hallToPorch = "<behaviors><behavior condition=\"1#2.0\" action=\"5#Porch\"/></behaviors>";
    const std::string stopOverLabel =
        std::string("<tour name=\"T\"><stop name=\"Hall\" position=\"100 100\">") + hallToPorch +
        "</stop><stop name=\"Porch\" position=\"500 100\"/>"
        "<stop name=\"Garden\" position=\"400 150\"/></tour>";
    // Porch higher up brings the label (279, 73, 170, 30) over Hall's entry label (248, 65, 170, 15).
    const std::string labelOverEntry =
        std::string("<tour name=\"T\"><stop name=\"Hall\" position=\"100 100\"><entry condition=\"0\"/>") +
        hallToPorch + "</stop><stop name=\"Porch\" position=\"500 -20\"/></tour>";
    // Garden's exit label lies exactly on Hall's entry label.
    const std::string entryOverExit =
        "<tour name=\"T\"><stop name=\"Hall\" position=\"100 100\">"
        "<entry condition=\"0\"/></stop><stop name=\"Garden\" position=\"438 -51\">"
        "<exit condition=\"0\"/></stop></tour>";
    const std::string exitOnly = "<tour name=\"T\"><stop name=\"Hall\" position=\"100 100\">"
                                 "<exit condition=\"1#3.0\"/></stop></tour>";
    const PressCase cases[] = {
        {"stop over a transition label", stopOverLabel.c_str(), {420, 155}, {"tourStopSelected(Garden)"}, {}},
        {"transition label",
         stopOverLabel.c_str(),
         {300, 160},
         {"tourStopSelected(Hall)"},
         {"editTransition(Hall, Porch, 1#2.0 -> 5#Porch)"}},
        {"transition label over an entry label",
         labelOverEntry.c_str(),
         {300, 75},
         {"tourStopSelected(Hall)"},
         {"editTransition(Hall, Porch, 1#2.0 -> 5#Porch)"}},
        {"entry label over an exit label",
         entryOverExit.c_str(),
         {300, 70},
         {"tourStopSelected(Hall)"},
         {"editCondition(Activation, Hall, 0)"}},
        {"exit label",
         exitOnly.c_str(),
         {0, 220},
         {"tourStopSelected(Hall)"},
         {"editCondition(Deactivation, Hall, 1#3.0)"}},
        {"empty entry box",
         kThreeStops,
         {228, 80},
         {"tourStopSelected(Hall)"},
         {"newCondition(Activation, Hall)"}},
        {"beside the empty entry box", kThreeStops, {248, 80}, {}, {}},
        {"empty exit box",
         kThreeStops,
         {80, 196},
         {"tourStopSelected(Hall)"},
         {"newCondition(Deactivation, Hall)"}},
        {"empty space", kThreeStops, {700, 550}, {}, {}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.tour);
        dialogs.calls.clear();
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            dialogs.add(Reply::cancelled());
        const std::string before = tourText();
        leftDown(c.point);
        leftUp(c.point);
        EXPECT_EQ(listener.calls, c.reported);
        EXPECT_EQ(dialogs.calls, c.asked);
        EXPECT_EQ(tourText(), before);
        EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
    }
}

// Entry and exit markers: an accepted new condition shows as a label, whose click offers Delete, which brings
// the empty box back; the stop is reported again each time the condition changed.
TEST_F(TourGraphTest, EntryAndExitConditionsAreAddedEditedAndDeleted)
{
    show(kThreeStops);
    dialogs.add(Reply::accept("1#4.0"));
    leftDown({230, 85});
    EXPECT_EQ(dialogs.calls, Calls{"newCondition(Activation, Hall)"});
    EXPECT_EQ(dialogs.parents.back(), graph);
    ASSERT_NE(stop("Hall").getEntry(), nullptr);
    EXPECT_EQ(stop("Hall").getEntry()->encode(), "1#4.0");
    EXPECT_EQ(listener.calls, (Calls{"tourStopSelected(Hall)", "tourStopSelected(Hall)"}));
    leftUp({230, 85});

    // The label at (248, 65) now takes the click; the empty box is no marker any more.
    listener.calls.clear();
    leftDown({230, 85});
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(listener.calls.empty());

    const Condition* before = stop("Hall").getEntry();
    dialogs.add(Reply::accept("0"));
    leftDown({250, 70});
    EXPECT_EQ(dialogs.calls.back(), "editCondition(Activation, Hall, 1#4.0)");
    EXPECT_EQ(stop("Hall").getEntry()->encode(), "0");
    EXPECT_NE(stop("Hall").getEntry(), before);

    dialogs.add(Reply::deleted());
    leftDown({250, 70});
    EXPECT_EQ(stop("Hall").getEntry(), nullptr);

    dialogs.add(Reply::accept("6#Porch#2.0"));
    leftDown({490, 200});
    EXPECT_EQ(dialogs.calls.back(), "newCondition(Deactivation, Porch)");
    ASSERT_NE(stop("Porch").getExit(), nullptr);
    EXPECT_EQ(stop("Porch").getExit()->encode(), "6#Porch#2.0");
}

// A right drag from the selected stop to another adds one transition after asking for its condition, then
// its action; at most one from one stop to another; nothing over empty space, onto the source itself, or
// when either question is cancelled.
TEST_F(TourGraphTest, RightDragsAddTransitions)
{
    show(kThreeStops);
    dialogs.add(Reply::accept("0"));
    dialogs.add(Reply::accept("", "7#Porch"));
    rightDown({150, 150});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Connecting);
    EXPECT_EQ(graph->getSelected(), &stop("Hall"));
    rightMove({550, 150});
    EXPECT_EQ(graph->getGestureInstance(), &stop("Porch"));
    rightUp({550, 150});
    EXPECT_EQ(dialogs.calls, (Calls{"newCondition(Transition, Hall, Porch)", "newAction(Hall, Porch)"}));
    EXPECT_EQ(dialogs.parents, (std::vector<wxWindow*>{nullptr, nullptr}));
    EXPECT_EQ(transitions("Hall"), Calls{"0 -> 7#Porch to Porch"});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
    EXPECT_EQ(graph->getGestureInstance(), nullptr);

    dialogs.calls.clear();
    rightDrag({150, 150}, {550, 150});
    EXPECT_TRUE(dialogs.calls.empty()) << "once is enough from Hall to Porch";

    dialogs.add(Reply::accept("1#5.0"));
    dialogs.add(Reply::accept("", "6#Hall"));
    rightDrag({550, 150}, {150, 150});
    EXPECT_EQ(transitions("Porch"), Calls{"1#5.0 -> 6#Hall to Hall"});

    dialogs.calls.clear();
    rightDrag({150, 150}, {760, 560});
    rightDrag({150, 150}, {160, 160});
    EXPECT_TRUE(dialogs.calls.empty()) << "empty space and the source itself";

    dialogs.add(Reply::accept("0"));
    dialogs.add(Reply::cancelled());
    rightDrag({150, 150}, {350, 450});
    dialogs.add(Reply::cancelled());
    rightDrag({350, 450}, {150, 150});
    EXPECT_EQ(dialogs.calls, (Calls{"newCondition(Transition, Hall, Garden)", "newAction(Hall, Garden)",
                                    "newCondition(Transition, Garden, Hall)"}));
    EXPECT_EQ(transitions("Hall"), Calls{"0 -> 7#Porch to Porch"});
    EXPECT_TRUE(transitions("Garden").empty());
}

// A transition's label: Modify stores what was built and keeps the very object of a part whose question was
// cancelled; Delete removes the arrow with its successor.
TEST_F(TourGraphTest, TransitionLabelsModifyAndDelete)
{
    show("<tour name=\"Main\"><stop name=\"Hall\" position=\"100 100\"><behaviors>"
         "<behavior condition=\"1#2.0\" action=\"5#Porch\"/></behaviors></stop>"
         "<stop name=\"Porch\" position=\"500 100\"/></tour>");
    const Action* action = stop("Hall").getTransitions().at(0).action.get();

    dialogs.add(Reply::accept("6#Hall#3.0"));
    leftDown({300, 140});
    EXPECT_EQ(dialogs.calls, Calls{"editTransition(Hall, Porch, 1#2.0 -> 5#Porch)"});
    EXPECT_EQ(dialogs.parents.back(), graph);
    EXPECT_EQ(transitions("Hall"), Calls{"6#Hall#3.0 -> 5#Porch to Porch"});
    EXPECT_EQ(stop("Hall").getTransitions().at(0).action.get(), action);

    dialogs.add(Reply::deleted());
    leftDown({300, 140});
    EXPECT_TRUE(transitions("Hall").empty());
    EXPECT_FALSE(stop("Hall").hasSuccessor(&stop("Porch")));
    EXPECT_EQ(listener.calls, (Calls{"tourStopSelected(Hall)", "tourStopSelected(Hall)"}));
}

// A text too long for its label ends in an ellipsis inside the box, drawing nothing beyond its sides; resting
// the pointer on the label shows it whole, and nothing is shown over empty space.
TEST_F(TourGraphTest, LongLabelsStayInTheirBoxesAndShowWholeInATooltip)
{
    show("<tour name=\"Main\"><stop name=\"Hall\" position=\"100 100\"><behaviors>"
         "<behavior condition=\"7#A link whose words run on far beyond the box\" action=\"5#Porch\"/>"
         "</behaviors></stop><stop name=\"Porch\" position=\"500 100\"/></tour>");
    const Behavior& transition = stop("Hall").getTransitions().at(0);
    const std::string condition = transition.condition->describe();
    const std::string action = transition.action->describe();

    // The label's box lies around the middle of the two stops' centres, (364, 148).
    wxMemoryDC measure;
    measure.SetFont(*wxNORMAL_FONT);
    qem::graph::Painter painter;
    const qem::graph::LabelShown shown = painter.layoutLabel(measure, condition, action, {279, 133});
    EXPECT_NE(shown.first, condition);
    EXPECT_EQ(shown.first.substr(shown.first.size() - 3), "\u2026") << shown.first;
    EXPECT_EQ(condition.rfind(shown.first.substr(0, shown.first.size() - 3), 0), 0u) << shown.first;
    EXPECT_EQ(shown.second, action) << "a text that fits stays whole";

    const wxImage picture = painted();
    const wxColour background = graph->GetBackgroundColour();
    for (int y = 133; y < 163; ++y) {
        if (y == 148)
            continue; // the arrow
        for (const int x : {265, 270, 275, 278, 450, 455, 460, 463}) {
            EXPECT_EQ(pixel(picture, x, y), background) << "drawn beside the label at " << x << ", " << y;
        }
    }

    mouse(wxEVT_MOTION, {300, 140});
    EXPECT_EQ(graph->GetToolTipText().utf8_string(), condition + "\n" + action);
    mouse(wxEVT_MOTION, {300, 300});
    EXPECT_EQ(graph->GetToolTipText(), "");
    qem::test::screenshot("long label", frame);
}

// A gesture ends only with the release of the button that began it; showing a tour ends any at once.
TEST_F(TourGraphTest, TheOtherButtonIsIgnoredAndSetTourEndsAGesture)
{
    show(kThreeStops);
    leftDown({150, 150});
    rightDown({550, 150});
    rightUp({550, 150});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Pressed);
    leftUp({150, 150});
    EXPECT_EQ(listener.calls, Calls{"tourStopSelected(Hall)"});

    rightDown({150, 150});
    leftDown({550, 150});
    leftUp({550, 150});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Connecting);
    rightUp({150, 150});
    EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);

    leftDown({150, 150});
    leftMove({170, 170});
    ASSERT_EQ(graph->getGesture(), RenderGraph::Dragging);
    graph->setTour(nullptr, &scene->stops(), tour.get());
    EXPECT_EQ(graph->getGesture(), RenderGraph::Idle);
    EXPECT_TRUE(stop("Hall").shown);
    EXPECT_FALSE(graph->HasCapture());
    leftUp({170, 170});
    EXPECT_EQ(wxPoint(stop("Hall").x, stop("Hall").y), wxPoint(100, 100));
    EXPECT_TRUE(dialogs.calls.empty());
}

// The document destroys a stop right after reporting its removal from the tour, and a tour after reporting
// its removal: the graph lets go of them first.
TEST_F(TourGraphTest, LetsGoOfRemovedStopsAndTours)
{
    show(kThreeStops);
    graph->selectStop(&stop("Porch"));
    std::unique_ptr<StopInstance> porch = tour->takeStop("Porch");
    graph->tourStopRemoved("Other");
    EXPECT_EQ(graph->getSelected(), porch.get()) << "another tour's report changes nothing";
    graph->tourStopRemoved("Main");
    EXPECT_EQ(graph->getSelected(), nullptr);
    EXPECT_FALSE(graph->thumbnailOf(porch.get()).IsOk());
    EXPECT_EQ(graph->stopAt({550, 150}), nullptr);
    porch.reset();
    (void)painted();

    graph->tourRemoved("Main");
    EXPECT_EQ(graph->getTour(), nullptr);
    EXPECT_FALSE(graph->thumbnailOf(&stop("Hall")).IsOk());
}

// Stops are drawn over transitions, both over the connecting line; the highlighted stop black on white, the
// others grey on light grey; while a stop is dragged neither it nor any transition is drawn.
TEST_F(TourGraphTest, PaintsStopsTransitionsAndTheConnectingLine)
{
    show("<tour name=\"Main\"><stop name=\"Hall\" position=\"100 100\"><entry condition=\"0\"/><behaviors>"
         "<behavior condition=\"1#2.0\" action=\"7#Porch\"/></behaviors></stop>"
         "<stop name=\"Porch\" position=\"500 100\"/>"
         "<stop name=\"Garden\" position=\"300 400\"/></tour>");
    graph->selectStop(&stop("Hall"));
    const wxColour background = graph->GetBackgroundColour();
    const wxColour outlineGrey(100, 100, 100), fillGrey(192, 192, 192);

    const wxImage idle = painted();
    EXPECT_EQ(pixel(idle, 164, 148), wxColour(204, 51, 51)) << "Hall's picture";
    EXPECT_EQ(pixel(idle, 99, 150), *wxBLACK) << "Hall's frame";
    EXPECT_EQ(pixel(idle, 164, 75), *wxWHITE) << "Hall's circle";
    EXPECT_EQ(pixel(idle, 499, 150), outlineGrey) << "Porch's frame";
    EXPECT_EQ(pixel(idle, 564, 75), fillGrey) << "Porch's circle";
    EXPECT_EQ(pixel(idle, 260, 148), *wxBLACK) << "the arrow from Hall to Porch";
    EXPECT_EQ(pixel(idle, 250, 65), *wxBLACK) << "the entry label's outline";

    leftDown({150, 150});
    leftMove({153, 150});
    ASSERT_EQ(graph->getGesture(), RenderGraph::Dragging);
    const wxImage dragging = painted();
    EXPECT_EQ(pixel(dragging, 164, 148), background) << "nothing at the dragged stop's place";
    EXPECT_EQ(pixel(dragging, 260, 148), background) << "no arrow while dragging";
    EXPECT_EQ(pixel(dragging, 564, 148), wxColour(51, 153, 51)) << "Porch stays";
    leftUp({153, 150});

    const wxImage dropped = painted();
    EXPECT_EQ(pixel(dropped, 166, 148), wxColour(204, 51, 51));
    EXPECT_EQ(pixel(dropped, 260, 148), *wxBLACK);

    rightDown({150, 150});
    rightMove({167, 350});
    const wxImage connecting = painted();
    const wxColour line = graph->connectingLineColour();
    EXPECT_NE(line, background) << "the line shows on this background";
    EXPECT_EQ(pixel(connecting, 167, 300), line);
    rightUp({167, 350});
    EXPECT_EQ(pixel(painted(), 167, 300), background);

    qem::test::pumpEvents(100);
    qem::test::screenshot("three-stops", frame);
}

// A label drawn from kept text pictures is the label drawn then and there, pixel for pixel, wherever it is
// put and however often: in another font, and with a text too long for its box.
TEST_F(TourGraphTest, LabelsFromKeptTextPicturesMatchLabelsDrawnAtOnce)
{
    struct LabelText
    {
        bool highlighted;
        const char* first;
        const char* second;
        qem::graph::Point at;
    };
    const LabelText labels[] = {
        {true, "timeSpent(2.0)", "teleport(Porch)", {13, 7}},
        {false, "unconditionally", "", {201, 60}},
        {false,
         "farFromStop(A stop with a name much too long for its box, 2.0)",
         "showPath(Porch)",
         {120, 85}},
    };
    const auto draw = [&labels](qem::graph::Painter* painter, const wxFont& font) {
        wxBitmap picture(500, 140, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            dc.SetFont(font);
            for (const LabelText& l : labels) {
                if (painter)
                    painter->drawLabel(dc, l.highlighted, l.first, l.second, l.at);
                else
                    qem::graph::drawLabelNow(dc, l.highlighted, l.first, l.second, l.at);
            }
        }
        return picture.ConvertToImage();
    };
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };

    qem::graph::Painter painter;
    for (const wxFont& font : {*wxNORMAL_FONT, *wxNORMAL_FONT, wxFont(wxFontInfo(7)), *wxNORMAL_FONT}) {
        SCOPED_TRACE(font.GetNativeFontInfoUserDesc().utf8_string());
        EXPECT_TRUE(same(draw(&painter, font), draw(nullptr, font)));
    }
    EXPECT_FALSE(same(draw(nullptr, *wxNORMAL_FONT), draw(nullptr, wxFont(wxFontInfo(7)))));
}

} // namespace
