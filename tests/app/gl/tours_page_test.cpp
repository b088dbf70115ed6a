// The editor's Tours page on a copy of the sample exhibition (tours "Sculptures": Hall, Sculptures, Lamp
// Corner; "Pictures": Doorway, Pictures), with the editor's 3-D view, under the virtual X server: the page's
// states, creating, renaming and deleting tours with their questions, adding and removing stops, the entry
// and exit conditions through scripted answers, and the tour preview. Each test starts the renderer of its
// own process (CTest runs every test alone).

#include "EditorSupport.h"
#include "GuiHarness.h"
#include "ScriptedBehaviourDialogs.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "WizardDriver.h"

#include "BehaviourDialogs.h"
#include "Configuration.h"
#include "Exhibition.h"
#include "FrameStop.h"
#include "FrontEnds.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "TourGraphDrawing.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::entries;
using qem::test::NoClose;
using qem::test::Reply;
using qem::test::ScriptedBehaviourDialogs;
using qem::test::ScriptedDialogs;
using Names = std::vector<std::string>;

const char* const kRefusal = "The name of the tour has to be unique. Please insert an unique name.";

void click(wxButton* button)
{
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

/// Selects an entry as the author does: the list's selection event follows.
void select(wxListBox* list, int index)
{
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->GetEventHandler()->ProcessEvent(event);
}

class ToursPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::prepareEditorTests();

        // The editor as the program makes it, with the wizard cancelled and the close question answered no,
        // then a copy of the sample loaded.
        {
            ScriptedDialogs start{
                DialogAnswer::run([](wxDialog& wizard) { qem::test::WizardDriver(wizard).cancel(); }),
                DialogAnswer::yes().titled("Question"), DialogAnswer::no().titled("Quit")};
            frame =
                dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(qem::applicationDir(), false));
        }
        ASSERT_NE(frame, nullptr);
        alive = frame;
        frame->loadExhibition(qem::test::copyOfSample(temp.path()).string());
        ASSERT_NE(frame->exhibition, nullptr);
        auto scripted = std::make_unique<ScriptedBehaviourDialogs>();
        behaviour = scripted.get();
        frame->setBehaviourDialogs(std::move(scripted));
        frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
        qem::test::pumpEvents(200);
    }

    void TearDown() override
    {
        if (alive) {
            if (frame->previewRunning)
                click(frame->m_buttonStartPreview);
            frame->setBehaviourDialogs(nullptr);
            frame->Destroy();
        }
        qem::test::pumpEvents(100);
    }

    Exhibition& exhibition() { return *frame->exhibition; }
    void selectTour(const std::string& name)
    {
        select(frame->m_listTours, frame->m_listTours->FindString(wxString::FromUTF8(name)));
    }
    void selectStop(const std::string& name)
    {
        select(frame->m_listTourStops, frame->m_listTourStops->FindString(wxString::FromUTF8(name)));
    }
    bool conditionsShown() const { return frame->m_sizerConditions->GetStaticBox()->IsShown(); }
    std::string entryText() const { return frame->m_textEntryCondition->GetLabel().utf8_string(); }
    std::string exitText() const { return frame->m_textExitCondition->GetLabel().utf8_string(); }
    /// The entry stop's page, which lists the tours.
    std::string toursPage() const
    {
        return qem::test::readFile(temp / "Sample" / "Stops" / "--- Entry ---" / "description.html");
    }

    qem::test::TempDir temp;
    NoClose noClose;
    QEMCMS* frame = nullptr;
    wxWeakRef<QEMCMS> alive;
    ScriptedBehaviourDialogs* behaviour = nullptr;
};

struct StateCase
{
    const char* name;
    const char* tour; // none: no tour selected
    const char* stop; // none: no stop selected
    bool tourButtons; // Delete, Rename, Add
    bool stopButtons; // Remove, Preview
    Names stops;
};

// The selections give three states: no tour, a tour, a tour with one of its stops.
TEST_F(ToursPageTest, ButtonsAndConditionsFollowTheSelections)
{
    const StateCase cases[] = {
        {"no tour", nullptr, nullptr, false, false, {}},
        {"a tour", "Sculptures", nullptr, true, false, {"Hall", "Sculptures", "Lamp Corner", "Gallery Door"}},
        {"a stop with both conditions",
         "Sculptures",
         "Sculptures",
         true,
         true,
         {"Hall", "Sculptures", "Lamp Corner", "Gallery Door"}},
        {"a stop without exit",
         "Sculptures",
         "Hall",
         true,
         true,
         {"Hall", "Sculptures", "Lamp Corner", "Gallery Door"}},
        {"the other tour", "Pictures", nullptr, true, false, {"Doorway", "Pictures"}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tour)
            selectTour(c.tour);
        else
            select(frame->m_listTours, wxNOT_FOUND);
        if (c.stop)
            selectStop(c.stop);
        Tour* tour = c.tour ? exhibition().findTour(c.tour) : nullptr;
        EXPECT_EQ(frame->m_buttonDeleteTour->IsEnabled(), c.tourButtons);
        EXPECT_EQ(frame->m_buttonRenameTour->IsEnabled(), c.tourButtons);
        EXPECT_EQ(frame->m_buttonAddTourStop->IsEnabled(), c.tourButtons);
        EXPECT_EQ(frame->m_buttonRemoveTourStop->IsEnabled(), c.stopButtons);
        EXPECT_EQ(frame->m_buttonPreview->IsEnabled(), c.stopButtons);
        EXPECT_EQ(entries(frame->m_listTourStops), c.stops);
        EXPECT_EQ(frame->tourGraph->getTour(), tour);
        EXPECT_EQ(conditionsShown(), c.stop != nullptr);
        StopInstance* stop = c.stop ? tour->findInstance(c.stop) : nullptr;
        EXPECT_EQ(frame->tourGraph->getSelected(), stop);
        if (stop) {
            EXPECT_TRUE(frame->m_buttonEditEntry->IsEnabled());
            EXPECT_TRUE(frame->m_buttonEditExit->IsEnabled());
            EXPECT_EQ(entryText(), stop->getEntry() ? stop->getEntry()->describe() : "");
            EXPECT_EQ(exitText(), stop->getExit() ? stop->getExit()->describe() : "");
        }
    }
    EXPECT_EQ(exitText(), "") << "Hall has no exit condition";
}

// A condition on the distance to a stop that the tour does not hold never holds (the visit looks the stop up
// in its own tour): the page says which condition of which stop, until the stop joins the tour.
TEST_F(ToursPageTest, TheHintNamesAConditionOnAStopOutsideTheTour)
{
    const auto hint = [this] {
        return qem::test::shownLabel(frame->m_listTourStops->GetParent(), "never holds");
    };
    selectTour("Pictures");
    EXPECT_EQ(hint(), "") << "the sample's conditions name stops of their own tours";

    exhibition()
        .findTour("Pictures")
        ->findInstance("Pictures")
        ->setEntry(Condition::fromString("6#Hall#5.0"));
    selectTour("Pictures");
    EXPECT_NE(hint().find("The condition farFromStop(Hall, 5.0) of the stop \"Pictures\" names the stop "
                          "\"Hall\", which is not in this tour"),
              std::string::npos)
        << hint();
    qem::test::pumpEvents(100);
    qem::test::screenshot("stray-condition", frame);

    selectTour("Sculptures");
    EXPECT_EQ(hint(), "") << "the other tour holds Hall";
    ASSERT_TRUE(exhibition().addTourStop("Pictures", "Hall"));
    selectTour("Pictures");
    EXPECT_EQ(hint(), "");
}

// A press on a stop in the graph selects it in the page's list, which shows its conditions.
TEST_F(ToursPageTest, AStopPressedInTheGraphIsSelectedOnThePage)
{
    selectTour("Sculptures");
    StopInstance* lamp = exhibition().findTour("Sculptures")->findInstance("Lamp Corner");
    const wxPoint at = frame->tourGraph->CalcScrolledPosition(wxPoint(lamp->x + 5, lamp->y + 5));
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(at);
    press.SetLeftDown(true);
    press.SetEventObject(frame->tourGraph);
    frame->tourGraph->ProcessWindowEvent(press);
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetPosition(at);
    frame->tourGraph->ProcessWindowEvent(release);

    EXPECT_EQ(frame->m_listTourStops->GetStringSelection(), "Lamp Corner");
    EXPECT_EQ(frame->tourGraph->getSelected(), lamp);
    EXPECT_TRUE(conditionsShown());
    EXPECT_EQ(entryText(), lamp->getEntry()->describe());
}

TEST_F(ToursPageTest, CreateAsksAgainUntilTheNameIsFreeAndValid)
{
    ScriptedDialogs dialogs;
    for (const char* refused : {"Sculptures", "", ".", "..", "a/b", "a\\b", "a#b"}) {
        dialogs.answer(DialogAnswer::text(refused).titled("Tour"));
        dialogs.answer(DialogAnswer::ok().titled("Tour name"));
    }
    dialogs.answer(DialogAnswer::text("Garden walk").titled("Tour"));
    click(frame->m_buttonCreateTour);

    ASSERT_EQ(dialogs.shown().size(), 15u);
    EXPECT_NE(dialogs.shown()[0].text.find("Insert the name of the Tour"), std::string::npos)
        << dialogs.shown()[0].text;
    // A name another tour has is refused as taken, an empty one as empty, the others saying why.
    EXPECT_EQ(dialogs.shown()[1].text, kRefusal);
    EXPECT_EQ(dialogs.shown()[3].text, "A name cannot be empty: please insert one.");
    for (std::size_t i = 5; i < 15; i += 2)
        EXPECT_NE(dialogs.shown()[i].text.find("cannot be a name"), std::string::npos)
            << dialogs.shown()[i].text;
    for (std::size_t i = 1; i < 15; i += 2)
        EXPECT_EQ(dialogs.shown()[i].title, "Tour name");
    EXPECT_EQ(exhibition().getTours().getNames(), (Names{"Sculptures", "Pictures", "Garden walk"}));
    EXPECT_EQ(entries(frame->m_listTours), (Names{"Sculptures", "Pictures", "Garden walk"}));
    EXPECT_EQ(frame->m_listTours->GetStringSelection(), "Garden walk");
    EXPECT_EQ(frame->tourGraph->getTour(), exhibition().findTour("Garden walk"));
    EXPECT_NE(toursPage().find("Garden walk"), std::string::npos);

    ScriptedDialogs cancelled{DialogAnswer::cancel().titled("Tour")};
    click(frame->m_buttonCreateTour);
    EXPECT_EQ(exhibition().getTours().size(), 3u);
}

// Rename refuses another tour's name and names that cannot be one; the document's rename rewrites the menu of
// tours.
TEST_F(ToursPageTest, RenameRefusesTakenNamesAndRewritesTheMenuOfTours)
{
    selectTour("Sculptures");
    {
        ScriptedDialogs dialogs{DialogAnswer::cancel().titled("Tour")};
        click(frame->m_buttonRenameTour);
    }
    EXPECT_EQ(entries(frame->m_listTours), (Names{"Sculptures", "Pictures"}));

    ScriptedDialogs dialogs;
    for (const char* refused : {"Pictures", "", "a/b"}) {
        dialogs.answer(DialogAnswer::text(refused).titled("Tour"));
        dialogs.answer(DialogAnswer::ok().titled("Tour name"));
    }
    dialogs.answer(DialogAnswer::text("Statues").titled("Tour"));
    click(frame->m_buttonRenameTour);
    ASSERT_EQ(dialogs.shown().size(), 7u);
    EXPECT_NE(dialogs.shown()[0].text.find("Insert the new name of the Tour"), std::string::npos);
    EXPECT_EQ(dialogs.shown()[1].text, kRefusal);
    EXPECT_EQ(entries(frame->m_listTours), (Names{"Statues", "Pictures"}));
    EXPECT_EQ(frame->m_listTours->GetStringSelection(), "Statues");
    EXPECT_NE(exhibition().findTour("Statues"), nullptr);
    EXPECT_NE(toursPage().find("8#Statues"), std::string::npos) << toursPage();
    EXPECT_EQ(toursPage().find("8#Sculptures"), std::string::npos) << toursPage();
}

TEST_F(ToursPageTest, DeleteAsksFirst)
{
    selectTour("Pictures");
    {
        ScriptedDialogs dialogs{DialogAnswer::no().titled("Tour")};
        click(frame->m_buttonDeleteTour);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_NE(dialogs.shown()[0].text.find("Do you really want to remove the tour 'Pictures'?"),
                  std::string::npos)
            << dialogs.shown()[0].text;
    }
    EXPECT_EQ(exhibition().getTours().size(), 2u);

    ScriptedDialogs dialogs{DialogAnswer::yes().titled("Tour")};
    click(frame->m_buttonDeleteTour);
    EXPECT_EQ(exhibition().getTours().getNames(), Names{"Sculptures"});
    EXPECT_EQ(entries(frame->m_listTours), Names{"Sculptures"});
    EXPECT_EQ(toursPage().find("8#Pictures"), std::string::npos);
    EXPECT_EQ(frame->m_listTours->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->tourGraph->getTour(), nullptr);
}

// Add offers the stops the tour lacks (never the entry stop) and adds the checked ones in list order; with
// none left it only says so. Remove takes the selected stop out at once, with the transitions into it.
TEST_F(ToursPageTest, AddAndRemoveStops)
{
    selectTour("Sculptures");
    {
        Names offered;
        ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
            auto& dialog = dynamic_cast<FrameStop&>(shown);
            for (const wxString& name : dialog.candidates)
                offered.push_back(name.utf8_string());
            dialog.m_checkListStops->Check(1);
            dialog.m_checkListStops->Check(0);
            click(dialog.m_sdbSizerOK);
        })};
        click(frame->m_buttonAddTourStop);
        EXPECT_EQ(offered, (Names{"Pictures", "Doorway"}));
    }
    EXPECT_EQ(entries(frame->m_listTourStops),
              (Names{"Hall", "Sculptures", "Lamp Corner", "Gallery Door", "Pictures", "Doorway"}));
    EXPECT_EQ(frame->tourGraph->getTour()->size(), 6u);
    {
        ScriptedDialogs dialogs{DialogAnswer::ok().titled("Tour")};
        click(frame->m_buttonAddTourStop);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, "There are not stops to add to the current tour.");
    }

    selectStop("Lamp Corner");
    StopInstance* sculptures = exhibition().findTour("Sculptures")->findInstance("Sculptures");
    ASSERT_EQ(sculptures->getTransitions().size(), 1u);
    click(frame->m_buttonRemoveTourStop);
    EXPECT_EQ(entries(frame->m_listTourStops),
              (Names{"Hall", "Sculptures", "Gallery Door", "Pictures", "Doorway"}));
    EXPECT_TRUE(sculptures->getTransitions().empty()) << "the transition into the removed stop went with it";
    EXPECT_EQ(frame->tourGraph->getSelected(), nullptr);
    EXPECT_FALSE(frame->m_buttonRemoveTourStop->IsEnabled());
}

// Enter and Exit "Edit": a new condition where there is none, the edit question where there is one; Delete
// empties the text, Cancel changes nothing.
TEST_F(ToursPageTest, EditButtonsAskForNewOrEditConditions)
{
    selectTour("Sculptures");
    selectStop("Hall");
    StopInstance* hall = exhibition().findTour("Sculptures")->findInstance("Hall");

    behaviour->add(Reply::accept("1#3.0"));
    click(frame->m_buttonEditExit);
    behaviour->add(Reply::cancelled());
    click(frame->m_buttonEditEntry);
    behaviour->add(Reply::deleted());
    click(frame->m_buttonEditEntry);
    EXPECT_EQ(behaviour->calls,
              (Names{"newCondition(Deactivation, Hall)", "editCondition(Activation, Hall, 5#Hall#2.5)",
                     "editCondition(Activation, Hall, 5#Hall#2.5)"}));
    EXPECT_EQ(behaviour->parents, (std::vector<wxWindow*>{frame, frame, frame}));
    EXPECT_EQ(behaviour->items.front(), exhibition().getItems().getNames());
    ASSERT_NE(hall->getExit(), nullptr);
    EXPECT_EQ(hall->getExit()->encode(), "1#3.0");
    EXPECT_EQ(exitText(), hall->getExit()->describe());
    EXPECT_EQ(hall->getEntry(), nullptr);
    EXPECT_EQ(entryText(), "");
    EXPECT_EQ(frame->tourGraph->getSelected(), hall);
}

// A stop renamed in the document shows its new name on the page and in the graph, and the conditions and
// actions naming it follow.
TEST_F(ToursPageTest, ARenamedStopShowsItsNewName)
{
    selectTour("Pictures");
    const auto paintGraph = [this] {
        wxBitmap picture(900, 700, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            frame->tourGraph->paintGraph(dc);
        }
        return picture.ConvertToImage();
    };
    const wxImage before = paintGraph();
    ASSERT_TRUE(exhibition().renameStop("Doorway", "Gate"));
    selectTour("Pictures");
    EXPECT_EQ(entries(frame->m_listTourStops), (Names{"Gate", "Pictures"}));
    selectStop("Gate");
    const StopInstance* gate = exhibition().findTour("Pictures")->findInstance("Gate");
    EXPECT_EQ(frame->tourGraph->getSelected(), gate);
    EXPECT_NE(gate->getTransitions().at(0).condition->describe().find("Gate"), std::string::npos)
        << "walking away from the stop, under its new name";

    const wxImage after = paintGraph();
    // The name under the thumbnail changed.
    bool differs = false;
    for (int y = gate->y + 96; y < gate->y + 112 && !differs; ++y)
        for (int x = gate->x; x < gate->x + 128 && !differs; ++x)
            differs = before.GetRed(x, y) != after.GetRed(x, y);
    EXPECT_TRUE(differs);
}

// Start Preview runs the visit in the 3-D view with the page locked and the notebook kept on the Tours page;
// Stop Preview brings the graph back with the view's tick stopped.
TEST_F(ToursPageTest, PreviewTogglesTheLabelAndKeepsThePage)
{
    selectTour("Sculptures");
    click(frame->m_buttonStartPreview);
    EXPECT_TRUE(frame->previewRunning);
    EXPECT_EQ(frame->m_buttonStartPreview->GetLabel(), "Stop Preview");
    EXPECT_TRUE(frame->renderView->IsShown());
    EXPECT_TRUE(frame->renderView->isRunning());
    EXPECT_FALSE(frame->tourGraph->IsShown());
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             frame->m_listTours, frame->m_listTourStops, frame->m_buttonCreateTour, frame->m_buttonDeleteTour,
             frame->m_buttonRenameTour, frame->m_buttonAddTourStop, frame->m_buttonRemoveTourStop,
             frame->m_buttonPreview, frame->m_buttonEditEntry, frame->m_buttonEditExit})
        EXPECT_FALSE(control->IsEnabled()) << control->GetName();
    qem::test::pumpEvents(200);
    qem::test::screenshot("preview", frame);

    frame->m_notebook->SetSelection(WxQEMCMS::PageItems);
    qem::test::pumpEvents(100);
    EXPECT_EQ(frame->m_notebook->GetSelection(), WxQEMCMS::PageTours);

    click(frame->m_buttonStartPreview);
    EXPECT_FALSE(frame->previewRunning);
    EXPECT_EQ(frame->m_buttonStartPreview->GetLabel(), "Start Preview");
    EXPECT_TRUE(frame->tourGraph->IsShown());
    EXPECT_FALSE(frame->renderView->IsShown());
    EXPECT_FALSE(frame->renderView->isRunning());
    EXPECT_FALSE(qem::runtime().visit.active);
    EXPECT_TRUE(frame->m_listTours->IsEnabled());
    EXPECT_TRUE(frame->m_buttonCreateTour->IsEnabled());
}

// With one tour the visit enters it at once and the page shows that tour, yet the tour in use cannot be
// deleted, renamed or added to until the preview stops.
TEST_F(ToursPageTest, TheTourOfARunningPreviewCannotBeChanged)
{
    selectTour("Pictures");
    {
        ScriptedDialogs dialogs{DialogAnswer::yes().titled("Tour")};
        click(frame->m_buttonDeleteTour);
    }
    select(frame->m_listTours, wxNOT_FOUND);
    click(frame->m_buttonStartPreview);
    EXPECT_TRUE(qem::runtime().visit.active);
    EXPECT_EQ(qem::runtime().visit.currentTour, exhibition().findTour("Sculptures"));
    EXPECT_EQ(frame->m_listTours->GetStringSelection(), "Sculptures");
    EXPECT_FALSE(frame->m_buttonDeleteTour->IsEnabled());
    EXPECT_FALSE(frame->m_buttonRenameTour->IsEnabled());
    EXPECT_FALSE(frame->m_buttonAddTourStop->IsEnabled());
    qem::test::pumpEvents(300);
    EXPECT_FALSE(frame->m_buttonDeleteTour->IsEnabled());

    click(frame->m_buttonStartPreview);
    EXPECT_EQ(frame->m_listTours->GetStringSelection(), "Sculptures");
    EXPECT_TRUE(frame->m_buttonDeleteTour->IsEnabled());
}

// "Preview" starts the visit at the selected stop; stopping selects that stop again and shows the graph.
TEST_F(ToursPageTest, PreviewFromTheThirdStopStartsThereAndStoppingReselectsIt)
{
    selectTour("Sculptures");
    selectStop("Lamp Corner");
    click(frame->m_buttonPreview);
    Tour* tour = exhibition().findTour("Sculptures");
    EXPECT_TRUE(qem::runtime().visit.active);
    EXPECT_EQ(qem::runtime().visit.currentTour, tour);
    EXPECT_EQ(qem::runtime().visit.currentStop, tour->findInstance("Lamp Corner"));

    click(frame->m_buttonStartPreview);
    EXPECT_EQ(frame->m_listTourStops->GetSelection(), 2);
    EXPECT_EQ(frame->tourGraph->getSelected(), tour->findInstance("Lamp Corner"));
    EXPECT_TRUE(conditionsShown());
    EXPECT_TRUE(frame->tourGraph->IsShown());
    EXPECT_FALSE(frame->renderView->isRunning());
}

TEST_F(ToursPageTest, PreviewWithoutToursLeavesTheVisitInactive)
{
    for (const char* tour : {"Sculptures", "Pictures"}) {
        selectTour(tour);
        ScriptedDialogs dialogs{DialogAnswer::yes().titled("Tour")};
        click(frame->m_buttonDeleteTour);
    }
    ASSERT_EQ(exhibition().getTours().size(), 0u);
    click(frame->m_buttonStartPreview);
    EXPECT_EQ(frame->m_buttonStartPreview->GetLabel(), "Stop Preview");
    EXPECT_TRUE(frame->renderView->IsShown());
    EXPECT_FALSE(qem::runtime().visit.active);
    click(frame->m_buttonStartPreview);
    EXPECT_TRUE(frame->tourGraph->IsShown());
}

// A document that fails to load half way (its engine settings cannot be read) leaves no exhibition open: the
// graph, shown on the Tours page, has let go of the old one's tour before it was destroyed.
TEST_F(ToursPageTest, TheGraphLetsGoOfAClosedExhibition)
{
    selectTour("Sculptures");
    selectStop("Hall");
    ASSERT_NE(frame->tourGraph->getTour(), nullptr);
    ScriptedDialogs dialogs{DialogAnswer::ok()};
    frame->loadExhibition((qem::test::fixturesDir() / "document" / "broken" / "bad-zov.qem").string());
    ASSERT_EQ(frame->exhibition, nullptr);
    EXPECT_EQ(frame->tourGraph->getTour(), nullptr);
    EXPECT_EQ(frame->tourGraph->getSelected(), nullptr);
    frame->tourGraph->Refresh();
    qem::test::pumpEvents(100);
}

// ---- Editing tours through the program's own condition, action and edit dialogs ----

/// The Tours page answering with the program's dialogs, acted on from a script, on a tour "Walk" of Hall,
/// Sculptures and Lamp Corner placed apart in the graph: Hall at (100, 100), Sculptures at (500, 100) and
/// Lamp Corner at (300, 400), with neither conditions nor transitions.
class TourEditingTest : public ToursPageTest
{
protected:
    void SetUp() override
    {
        ToursPageTest::SetUp();
        ASSERT_NE(frame->exhibition, nullptr);
        frame->setBehaviourDialogs(qem::programBehaviourDialogs());
        behaviour = nullptr;
        ASSERT_TRUE(exhibition().addTour("Walk"));
        const std::pair<const char*, wxPoint> places[] = {
            {"Hall", {100, 100}}, {"Sculptures", {500, 100}}, {"Lamp Corner", {300, 400}}};
        for (const auto& [name, place] : places) {
            ASSERT_TRUE(exhibition().addTourStop("Walk", name));
            StopInstance* instance = exhibition().findTour("Walk")->findInstance(name);
            instance->x = place.x;
            instance->y = place.y;
        }
        selectTour("Walk");
        frame->tourGraph->Refresh();
        qem::test::pumpEvents(50);
    }

    StopInstance& instance(const std::string& name)
    {
        return *exhibition().findTour("Walk")->findInstance(name);
    }
    qem::graph::Node node(const std::string& name) { return qem::graph::nodeOf(instance(name)); }
    static qem::graph::Point middle(const qem::graph::Rect& box)
    {
        return {box.left + box.width / 2, box.top + box.height / 2};
    }

    /// A mouse event at a point of the graph's virtual area, with the button `held` ("left", "right") down.
    void mouse(wxEventType type, qem::graph::Point at, const std::string& held = std::string())
    {
        wxMouseEvent event(type);
        event.SetPosition(frame->tourGraph->CalcScrolledPosition(wxPoint(at.x, at.y)));
        event.SetLeftDown(held == "left");
        event.SetRightDown(held == "right");
        event.SetEventObject(frame->tourGraph);
        frame->tourGraph->ProcessWindowEvent(event);
    }
    void leftClick(qem::graph::Point at)
    {
        mouse(wxEVT_LEFT_DOWN, at, "left");
        mouse(wxEVT_LEFT_UP, at);
    }
    void rightDrag(const std::string& from, const std::string& to)
    {
        mouse(wxEVT_RIGHT_DOWN, qem::graph::center(node(from)), "right");
        mouse(wxEVT_MOTION, qem::graph::center(node(to)), "right");
        mouse(wxEVT_RIGHT_UP, qem::graph::center(node(to)));
    }
    /// The transitions of a stop as "condition text | action text -> successor", as their labels show them.
    Names labels(const std::string& name)
    {
        Names texts;
        const StopInstance& from = instance(name);
        for (std::size_t i = 0; i < from.getTransitions().size(); ++i) {
            const Behavior& transition = from.getTransitions().at(i);
            texts.push_back(transition.condition->describe() + " | " + transition.action->describe() +
                            " -> " + from.getSuccessors().at(i)->getStopName());
        }
        return texts;
    }
};

// A right drag from one stop to another asks for the transition's condition, then its action, and adds one
// transition whose label shows both; a second drag between the same stops asks nothing.
TEST_F(TourEditingTest, ARightDragAddsATransitionThroughBothDialogs)
{
    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Ok")}),
                                DialogAnswer::act({DialogStep::choose(2), DialogStep::press("Ok")})};
        rightDrag("Hall", "Sculptures");
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].title, "Transition Condition");
        EXPECT_EQ(dialogs.shown()[0].text,
                  "The transition connecting the stop \"Hall\" and the stop \"Sculptures\" is executed:");
        EXPECT_EQ(dialogs.shown()[0].choices.at(0), "as soon as the stop \"Hall\" becomes active");
        EXPECT_EQ(dialogs.shown()[1].title, "Transition Action");
        EXPECT_EQ(dialogs.shown()[1].choices.at(2), "Teleport to the stop \"Sculptures\"");
    }
    EXPECT_EQ(labels("Hall"),
              Names{Condition().describe() + " | " + ASTeleport("Sculptures").describe() + " -> Sculptures"});
    EXPECT_EQ(instance("Hall").getTransitions().at(0).condition->encode(), "0");
    EXPECT_EQ(instance("Hall").getTransitions().at(0).action->encode(), "7#Sculptures");
    EXPECT_EQ(frame->tourGraph->getGesture(), RenderGraph::Idle);

    {
        ScriptedDialogs none;
        rightDrag("Hall", "Sculptures");
    }
    EXPECT_EQ(instance("Hall").getTransitions().size(), 1u);

    // The action dialog cancelled: nothing is added.
    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Ok")}),
                                DialogAnswer::act({DialogStep::press("Cancel")})};
        rightDrag("Sculptures", "Hall");
    }
    EXPECT_TRUE(instance("Sculptures").getTransitions().empty());
}

// A click on a transition's label asks to delete or modify it; Delete removes the arrow and the successor,
// and a second click there finds nothing to edit.
TEST_F(TourEditingTest, ALabelClickThenDeleteRemovesTheArrow)
{
    instance("Hall").addTransition(Condition::fromString("1#3.0"), Action::fromString("6#Sculptures"),
                                   &instance("Sculptures"));
    frame->tourGraph->Refresh();
    const qem::graph::Point label =
        middle(qem::graph::transitionShape(qem::graph::center(node("Hall")),
                                           qem::graph::center(node("Sculptures")), node("Hall").radius)
                   .hitBox);
    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Delete")})};
        leftClick(label);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, "DialogEditTransition");
        EXPECT_EQ(dialogs.shown()[0].title, "Transition");
    }
    EXPECT_TRUE(instance("Hall").getTransitions().empty());
    EXPECT_FALSE(instance("Hall").hasSuccessor(&instance("Sculptures")));
    EXPECT_EQ(frame->m_listTourStops->GetStringSelection(), "Hall");
    {
        ScriptedDialogs none;
        leftClick(label);
    }
}

// A click on the empty entry box asks for a new activation condition; with one, the click on its label asks
// to edit it, and Delete brings the empty box back.
TEST_F(TourEditingTest, TheEntryBoxAsksForANewConditionOrToEditIt)
{
    {
        ScriptedDialogs dialogs{
            DialogAnswer::act({DialogStep::choose(1), DialogStep::spin(5), DialogStep::press("Ok")})};
        leftClick(middle(qem::graph::entryHitBox(node("Lamp Corner"), false)));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, "DialogCondition");
        EXPECT_EQ(dialogs.shown()[0].title, "Activation Condition");
    }
    ASSERT_NE(instance("Lamp Corner").getEntry(), nullptr);
    EXPECT_EQ(instance("Lamp Corner").getEntry()->encode(), "1#5.0");
    EXPECT_EQ(frame->m_listTourStops->GetStringSelection(), "Lamp Corner");
    EXPECT_EQ(entryText(), instance("Lamp Corner").getEntry()->describe());

    const qem::graph::Point label = middle(qem::graph::entryHitBox(node("Lamp Corner"), true));
    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Delete")})};
        leftClick(label);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, "DialogEditCondition");
        EXPECT_EQ(dialogs.shown()[0].title, "Activation Condition");
    }
    EXPECT_EQ(instance("Lamp Corner").getEntry(), nullptr);
    EXPECT_EQ(entryText(), "");
    EXPECT_EQ(frame->tourGraph->entryLabelAt(middle(qem::graph::entryHitBox(node("Lamp Corner"), false))),
              &instance("Lamp Corner"));
    EXPECT_EQ(frame->tourGraph->entryLabelAt(label), nullptr);
}

// The page's exit "Edit" does the same in the deactivation mode; a Modify whose condition dialog is cancelled
// leaves the very condition stored.
TEST_F(TourEditingTest, TheExitEditButtonAsksInTheDeactivationMode)
{
    selectStop("Sculptures");
    {
        ScriptedDialogs dialogs{
            DialogAnswer::act({DialogStep::choose(2), DialogStep::spin(7), DialogStep::press("Ok")})};
        click(frame->m_buttonEditExit);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "Deactivation Condition");
        EXPECT_EQ(dialogs.shown()[0].text, "If active, the stop \"Sculptures\" becomes inactive:");
    }
    const Condition* stored = instance("Sculptures").getExit();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->encode(), "6#Sculptures#7.0");
    EXPECT_EQ(exitText(), stored->describe());

    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Modify")}),
                                DialogAnswer::act({DialogStep::check([](wxDialog& d) {
                                                       EXPECT_EQ(d.GetTitle(), "Deactivation Condition");
                                                   }),
                                                   DialogStep::press("Cancel")})};
        click(frame->m_buttonEditExit);
        EXPECT_EQ(dialogs.shown().at(0).kind, "DialogEditCondition");
        EXPECT_EQ(dialogs.shown().at(1).kind, "DialogCondition");
    }
    EXPECT_EQ(instance("Sculptures").getExit(), stored);

    {
        ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::press("Delete")})};
        click(frame->m_buttonEditExit);
    }
    EXPECT_EQ(instance("Sculptures").getExit(), nullptr);
    EXPECT_EQ(exitText(), "");
}

} // namespace
