// The editor's change mark against what the document's file holds: after every command that can change the
// document, the title marks it changed exactly when it differs from its file; a tour preview leaves the
// document as it was; a load that resets what it could not keep leaves the file as it was and says so.

#include "EditorTest.h"

#include "FindWindow.h"

#include "BehaviourDialogs.h"
#include "Cameras.h"
#include "Exhibition.h"
#include "FrameOSD.h"
#include "FrameStop.h"
#include "RenderGraph.h"
#include "ScriptedBehaviourDialogs.h"
#include "ViewpointReach.h"

#include "PanelProblem.h"

#include "EngineOwnership.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;

namespace {

using qem::test::clickButton;
using qem::test::DialogAnswer;
using qem::test::Reply;
using qem::test::ScriptedBehaviourDialogs;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;
using qem::test::tick;

const char* const kTitle = "Sample Exhibition - QEM";

class ChangeMarkTest : public qem::test::EditorTest
{
protected:
    /// The title for the sample's document, marked changed or not.
    static std::string title(bool changed) { return std::string(changed ? "*" : "") + kTitle; }

    Exhibition& exhibition() { return *frame->exhibition; }
    Item& item(const std::string& name) { return *exhibition().findItem(name); }

    /// The stop's problem made to look at the vase, and a camera reported, as a computation does.
    void computeFor(Stop& stop)
    {
        ZOVProblem& problem = *stop.getViewpoint().getProblem();
        Ogre::Entity* vase = item("Vase").getEntities().front();
        scopelet::addConstraint(problem, scopelet::ConstraintPtr(new SizeConstraint(
                                             "Size 0", new ZOVTarget(vase), 0.75f, 0, 1, 2, 0, 0)));
        Ogre::Camera* camera = qem::runtime().engineCamera;
        camera->getParentSceneNode()->setPosition(1.0f, 1.7f, 1.0f);
        frame->cameraComputed(camera, 0.9f);
    }

    /// A left click on the tour graph where it shows the transition leaving the stop `from`.
    void pressTransitionFrom(const std::string& from)
    {
        RenderGraph& graph = *frame->tourGraph;
        for (int y = 0; y < 1000; y += 2)
            for (int x = 0; x < 1000; x += 2) {
                const StopInstance* source = graph.transitionAt({x, y}).first;
                if (!source || source->getStopName() != from)
                    continue;
                const wxPoint at = graph.CalcScrolledPosition(wxPoint(x, y));
                for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                    wxMouseEvent event(type);
                    event.SetPosition(at);
                    event.SetEventObject(&graph);
                    event.SetId(graph.GetId());
                    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
                    graph.ProcessWindowEvent(event);
                }
                return;
            }
        ADD_FAILURE() << "the tour graph shows no transition from " << from;
    }
};

struct Command
{
    const char* name;
    std::function<void()> run;
    bool changes; ///< the document differs from its file afterwards
};

// Every command that can change the document, one after the other, each from a saved document: the title's
// mark is the exact comparison of the document with its file's text, and each command changes it or leaves
// it as expected. Commands that save leave it clean.
TEST_F(ChangeMarkTest, EveryCommandMarksTheDocumentExactlyWhenItDiffersFromItsFile)
{
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const fs::path models = temp / "models";
    fs::create_directories(models);
    fs::copy_file(fs::path(exhibition().getFolder()) / "Sunset/sunset.png", models / "poster.png");
    const fs::path environment = qem::test::fixturesDir() / "player" / "one-camera.dae";
    const fs::path duck = qem::test::fixturesDir() / "viewpoint" / "Pond" / "Duck" / "duck.dae";

    // clang-format off
    const Command commands[] = {
        {"an item added", [&] {
            toPage(WxQEMCMS::PageItems);
            script({DialogAnswer::file(models / "poster.png"), DialogAnswer::text("Poster")});
            clickButton(frame->m_buttonAddItem); }, true},
        {"an addition cancelled", [&] {
            script({DialogAnswer::cancel()});
            clickButton(frame->m_buttonAddItem); }, false},
        {"an item renamed", [&] {
            selectEntry(frame->m_listItems, "Poster");
            script({DialogAnswer::text("Placard")});
            clickButton(frame->m_buttonRenameItem); }, true},
        {"an item cloned", [&] {
            script({DialogAnswer::text("Placard copy")});
            clickButton(frame->m_buttonCloneItem); }, true},
        {"an item moved", [&] { qem::test::drag(item("Vase"), 0.5f); }, true},
        {"the move undone", [&] { clickButton(frame->m_buttonUndo); }, true},
        {"the move redone", [&] { clickButton(frame->m_buttonRedo); }, true},
        {"an item hidden", [&] {
            selectEntry(frame->m_listItems, "Vase");
            tick(frame->m_checkHideItem, true); }, true},
        {"a hidden item ticked hidden again", [&] { tick(frame->m_checkHideItem, true); }, false},
        {"a hidden item shown", [&] { tick(frame->m_checkHideItem, false); }, true},
        {"a model imported while a move is not saved", [&] {
            qem::test::drag(item("Column"), 0.5f);
            script({DialogAnswer::file(duck), DialogAnswer::text("Duck")});
            clickButton(frame->m_buttonAddItem); }, true},
        {"an item removed, which saves", [&] {
            selectEntry(frame->m_listItems, "Placard copy");
            script({DialogAnswer::yes()});
            clickButton(frame->m_buttonRemoveItem); }, false},
        {"a stop created", [&] {
            toPage(WxQEMCMS::PageStops);
            script({DialogAnswer::text("Cellar")});
            clickButton(frame->m_buttonCreateStop); }, true},
        {"a stop renamed", [&] {
            selectEntry(frame->m_listStops, "Cellar");
            script({DialogAnswer::text("Vault")});
            clickButton(frame->m_buttonRenameStop); }, true},
        {"a stop's viewpoint set", [&] {
            jumpToPose({2.0f, 1.7f, 3.0f}, Ogre::Quaternion::IDENTITY);
            clickButton(frame->m_buttonSet); }, true},
        {"a computed camera refused", [&] {
            frame->viewpointDialogStandIn = [this](Stop& stop) { computeFor(stop); };
            script({DialogAnswer::no().titled("Stop")});
            clickButton(frame->m_buttonCompute); }, false},
        {"a computed camera taken", [&] {
            script({DialogAnswer::yes().titled("Stop")});
            clickButton(frame->m_buttonCompute); }, true},
        {"the computation closed without a camera", [&] {
            frame->viewpointDialogStandIn = [](Stop&) {};
            clickButton(frame->m_buttonCompute); }, false},
        {"a description's address", [&] {
            script({DialogAnswer::text("https://example.org/vault")});
            qem::test::chooseEntry(frame->m_choiceSource, StopDescription::SourceUrl); }, true},
        {"display settings", [&] {
            script({DialogAnswer::run([](wxDialog& shown) {
                auto& settings = dynamic_cast<FrameOSD&>(shown);
                tick(settings.m_checkTransparent, !settings.m_checkTransparent->GetValue());
                shown.EndModal(wxID_OK);
            })});
            clickButton(frame->m_buttonSettings); }, true},
        {"display settings closed as they were", [&] {
            script({DialogAnswer::run([](wxDialog& shown) { shown.EndModal(wxID_OK); })});
            clickButton(frame->m_buttonSettings); }, false},
        {"a stop deleted, which saves", [&] {
            script({DialogAnswer::yes()});
            clickButton(frame->m_buttonDeleteStop); }, false},
        {"a stop's behaviour deleted", [&] {
            selectEntry(frame->m_listStops, "Sculptures");
            ASSERT_GT(frame->m_listBehaviors->GetCount(), 0u);
            frame->m_listBehaviors->SetSelection(0);
            clickButton(frame->m_buttonDeleteBehavior); }, true},
        {"a tour created", [&] {
            toPage(WxQEMCMS::PageTours);
            script({DialogAnswer::text("Evening")});
            clickButton(frame->m_buttonCreateTour); }, true},
        {"a tour renamed", [&] {
            script({DialogAnswer::text("Night")});
            clickButton(frame->m_buttonRenameTour); }, true},
        {"a stop added to the tour", [&] {
            script({DialogAnswer::run([](wxDialog& shown) {
                auto& dialog = dynamic_cast<FrameStop&>(shown);
                dialog.m_checkListStops->Check(0);
                clickButton(dialog.m_sdbSizerOK);
            })});
            clickButton(frame->m_buttonAddTourStop);
            selectEntry(frame->m_listTourStops, "Hall"); }, true},
        {"an entry condition", [&] {
            frame->setBehaviourDialogs(std::make_unique<ScriptedBehaviourDialogs>(
                std::initializer_list<Reply>{Reply::accept("1#4.0")}));
            clickButton(frame->m_buttonEditEntry); }, true},
        {"the entry condition given again as it was", [&] {
            frame->setBehaviourDialogs(std::make_unique<ScriptedBehaviourDialogs>(
                std::initializer_list<Reply>{Reply::accept("1#4.0")}));
            clickButton(frame->m_buttonEditEntry); }, false},
        {"a stop removed from the tour", [&] { clickButton(frame->m_buttonRemoveTourStop); }, true},
        {"a tour deleted", [&] {
            script({DialogAnswer::yes()});
            clickButton(frame->m_buttonDeleteTour); }, true},
        {"a transition's action", [&] {
            selectEntry(frame->m_listTours, "Sculptures");
            frame->setBehaviourDialogs(std::make_unique<ScriptedBehaviourDialogs>(
                std::initializer_list<Reply>{Reply::accept("", "7#Sculptures")}));
            pressTransitionFrom("Hall"); }, true},
        {"the transition given again as it was", [&] {
            frame->setBehaviourDialogs(std::make_unique<ScriptedBehaviourDialogs>(
                std::initializer_list<Reply>{Reply::accept("1#12.0", "7#Sculptures")}));
            pressTransitionFrom("Hall"); }, false},
        {"a preview running every kind of action", [&] {
            clickButton(frame->m_buttonStartPreview);
            for (const char* action : {"8#Sculptures", "1#Bust", "2#Bust", "4#Vase", "3#Vase", "4#Lamp",
                                       "4#Column", "3#Column", "5#Lamp Corner", "7#Hall", "6#Sculptures"})
                frame->runAction(action);
            qem::test::pumpEvents(500);
            clickButton(frame->m_buttonStartPreview); }, false},
        {"the environment changed, which saves", [&] {
            script({DialogAnswer::yes(), DialogAnswer::file(environment)});
            qem::test::menuCommand(frame, WxQEMCMS::IdChangeEnvironment); }, false},
        {"a change saved", [&] {
            qem::test::drag(item("Column"), 0.25f);
            qem::test::menuCommand(frame, WxQEMCMS::IdSaveExhibition); }, false},
        {"a stop's picture taken anew where it stands, in another light", [&] {
            toPage(WxQEMCMS::PageStops);
            selectEntry(frame->m_listStops, "Hall");
            const StopViewpoint& viewpoint = exhibition().findStop("Hall")->getViewpoint();
            const auto picture = [&viewpoint] {
                const Ogre::Image& image = viewpoint.getImage();
                return std::string(reinterpret_cast<const char*>(image.getData()), image.getSize());
            };
            const std::string before = picture();
            qem::test::menuCommand(frame, WxQEMCMS::IdHeadlight);
            jumpToPose(viewpoint.getPose().position, viewpoint.getPose().orientation);
            // Where no carry reaches, the word on it comes after the picture is taken.
            if (qem::viewpointReach(exhibition(), viewpoint.getPose().position) == qem::Reach::Reached)
                script({});
            else
                script({DialogAnswer::ok().titled("Stop")});
            clickButton(frame->m_buttonSet);
            qem::test::menuCommand(frame, WxQEMCMS::IdHeadlight);
            ASSERT_NE(picture(), before) << "the light changes the picture"; }, true},
    };
    // clang-format on

    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        command.run();
        qem::test::pumpEvents(50);
        ASSERT_NE(frame->exhibition, nullptr);
        const bool modified = exhibition().isModified();
        EXPECT_EQ(modified, command.changes);
        EXPECT_EQ(frame->GetTitle(), title(modified));
        dialogs.reset();
        if (modified) {
            ASSERT_TRUE(frame->saveExhibition());
            EXPECT_EQ(frame->GetTitle(), title(false));
        }
        if (HasFatalFailure())
            return;
    }
}

// The computation's dialogs read what they show and write it back only when the author computes or changes a
// value: each opened and closed without either leaves the document as its file holds it, after a load and
// after a Change Environment, whose new box no stop's stored bounds take until a computation. Numbers shown
// with two decimals keep their other digits (the entry stop's bounds 1.55004 and 1.25036, a solver's c1 of
// 0.333).
TEST_F(ChangeMarkTest, TheComputationsDialogsOpenedAndClosedChangeNothing)
{
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    auto* swarm = dynamic_cast<PSOSolver*>(qem::runtime().engine->solver);
    ASSERT_NE(swarm, nullptr);
    swarm->setPSOParameters(300, 0.333f, 0.5f, 1.0f, 0.5f, 200, "any");
    ASSERT_TRUE(frame->saveExhibition());
    const fs::path environment = qem::test::fixturesDir() / "player" / "one-camera.dae";
    const auto closeWhenShown = [](wxDialog& shown) {
        qem::test::pumpEvents(50);
        shown.EndModal(wxID_CANCEL);
    };
    const auto computeOn = [&](const char* stop, bool expert) {
        toPage(WxQEMCMS::PageStops);
        selectEntry(frame->m_listStops, stop);
        frame->setExpertMode(expert);
        script({DialogAnswer::run([&](wxDialog& shown) {
            // The expert goes through every field of the problem and leaves each as it shows.
            if (auto* panel = qem::test::findDescendant<PanelProblem>(shown))
                for (wxTextCtrl* field : qem::test::findDescendants<wxTextCtrl>(*panel)) {
                    wxFocusEvent left(wxEVT_KILL_FOCUS, field->GetId());
                    left.SetEventObject(field);
                    field->ProcessWindowEvent(left);
                }
            closeWhenShown(shown);
        })});
        clickButton(frame->m_buttonCompute);
        frame->setExpertMode(false);
    };
    // clang-format off
    const Command opened[] = {
        {"the Compute dialog of a stop", [&] { computeOn("Sculptures", false); }, false},
        {"the Compute dialog of the entry stop", [&] { computeOn("--- Entry ---", false); }, false},
        {"the expert problem settings", [&] { computeOn("--- Entry ---", true); }, false},
        {"the engine settings", [&] {
            frame->setExpertMode(true);
            script({DialogAnswer::run(closeWhenShown)});
            qem::test::menuCommand(frame, WxQEMCMS::IdZovParameters);
            frame->setExpertMode(false); }, false},
    };
    // clang-format on
    for (const char* after : {"a load", "a Change Environment"}) {
        SCOPED_TRACE(after);
        if (std::string(after) == "a Change Environment") {
            script({DialogAnswer::yes(), DialogAnswer::file(environment)});
            qem::test::menuCommand(frame, WxQEMCMS::IdChangeEnvironment);
            ASSERT_FALSE(exhibition().isModified()) << "the change saves";
        }
        const std::string file = qem::test::readFile(exhibition().getFilePath());
        for (const Command& command : opened) {
            SCOPED_TRACE(command.name);
            command.run();
            qem::test::pumpEvents(50);
            ASSERT_NE(frame->exhibition, nullptr);
            EXPECT_EQ(dialogs->shown().size(), 1u);
            EXPECT_FALSE(exhibition().isModified());
            EXPECT_EQ(frame->GetTitle(), title(false));
            dialogs.reset();
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(exhibition().toText(), file);
        EXPECT_NE(file.find("positionUpperCorner=\"1.55004 1.25036 3.3\""), std::string::npos);
        EXPECT_NE(file.find("c1=\"0.333\""), std::string::npos);
    }
}

// A preview runs the visit's actions on the exhibition in the 3-D view: the items it hides and shows are
// hidden and shown for the visit alone. The document's text after the preview is the one before, the items'
// hidden flags the author's; and the visitor walks through what the visit hid, as much as before.
TEST_F(ChangeMarkTest, APreviewThatHidesAndShowsItemsLeavesTheDocumentAsItWas)
{
    openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    toPage(WxQEMCMS::PageItems);
    selectEntry(frame->m_listItems, "Lamp");
    tick(frame->m_checkHideItem, true);
    ASSERT_TRUE(frame->saveExhibition());
    const std::string before = exhibition().toText();
    const auto colliding = [this] {
        std::vector<bool> states;
        for (const std::unique_ptr<Item>& it : exhibition().getItems().getItems())
            states.push_back(it->isColliding());
        return states;
    };
    const std::vector<bool> collidingBefore = colliding();

    toPage(WxQEMCMS::PageTours);
    selectEntry(frame->m_listTours, "Sculptures");
    clickButton(frame->m_buttonStartPreview);
    for (const char* action : {"8#Sculptures", "4#Vase", "4#Bust", "3#Lamp", "3#Bust"})
        frame->runAction(action);
    qem::test::pumpEvents(200);
    EXPECT_FALSE(item("Vase").isColliding()) << "hidden for the visit";
    EXPECT_FALSE(item("Vase").isHidden());
    EXPECT_TRUE(item("Lamp").isHidden());
    EXPECT_EQ(exhibition().toText(), before) << "during the preview";
    EXPECT_EQ(frame->GetTitle(), title(false));
    clickButton(frame->m_buttonStartPreview);

    EXPECT_EQ(exhibition().toText(), before);
    EXPECT_EQ(colliding(), collidingBefore);
    EXPECT_EQ(frame->GetTitle(), title(false));
    script({DialogAnswer::yes().titled("Quit")});
    frame->Close();
    qem::test::pumpEvents(200);
    EXPECT_FALSE(alive) << "closed without asking to save";
}

// A stop's computed settings that look at an item no longer in the exhibition are reset on the load, which
// says so, naming the stop and the item. The load writes nothing: the file keeps its bytes and its time, and
// the title marks the reset as a change for the author to save or not.
TEST_F(ChangeMarkTest, ALoadResettingAProblemWritesNothingAndSaysWhatItReset)
{
    const fs::path document = copyOfSample();
    std::string text = qem::test::readFile(document);
    const std::string empty = "<constraints />";
    const std::size_t hall = text.find("<stop name=\"Hall\"");
    const std::size_t constraints = text.find(empty, hall);
    ASSERT_NE(constraints, std::string::npos);
    text.replace(
        constraints, empty.size(),
        "<constraints><constraint id=\"Size 0\" type=\"Size\" weight=\"2\" fromTime=\"0\" toTime=\"0\" "
        "min=\"0\" max=\"1\" value=\"0.75\" object0=\"r2skin\" entity0=\"0\" /></constraints>");
    ASSERT_TRUE(qem::test::writeFile(document, text));
    const fs::file_time_type before = fs::last_write_time(document);

    ASSERT_NE(startEmpty(), nullptr);
    script({DialogAnswer::ok()});
    frame->loadExhibition(document.string());
    qem::test::pumpEvents(200);
    ASSERT_NE(frame->exhibition, nullptr);
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(shownDialogs()[0],
              "Stop viewpoints: The stop 'Hall' looked at the item 'r2skin', which is no longer "
              "in the exhibition: its computed settings were reset.\n\nSaving the exhibition "
              "stores the settings as they are now.");
    EXPECT_EQ(frame->GetTitle(), title(true));
    EXPECT_EQ(qem::test::readFile(document), text);
    EXPECT_EQ(fs::last_write_time(document), before);
    takeScreenshot("reset on load", frame);

    // Closing asks whether to save the reset; no keeps the file as it was.
    script({DialogAnswer::yes().titled("Quit"), DialogAnswer::no().titled("Virtual Exhibition")});
    frame->Close();
    qem::test::pumpEvents(200);
    EXPECT_FALSE(alive);
    EXPECT_EQ(qem::test::readFile(document), text);
}

} // namespace
