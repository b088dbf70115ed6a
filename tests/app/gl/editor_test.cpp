// The editor frame with its 3-D view, under the virtual X server: start, creating and loading, the pages, the
// listener's calls and closing.

#include "Cameras.h"
#include "EditorTest.h"
#include "CaseNames.h"
#include "EditorSupport.h"
#include "Cursors.h"
#include "Configuration.h"
#include "Exhibition.h"
#include "FrontEnds.h"
#include "GuiHarness.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "WizardDriver.h"

#include <gtest/gtest.h>

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::EditorTest;
using qem::test::entries;
using qem::test::kEntryStop;
using qem::test::ScriptedDialogs;
using qem::test::WizardDriver;

/// A camera of a fixture environment: its name, where it stands and which way it looks.
struct FixtureCamera
{
    std::string name;
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
};

const FixtureCamera kEntrance{"Entrance", {0.0f, 1.7f, 7.0f}, {0.0f, 0.0f, -1.0f}};
const FixtureCamera kBalcony{"Balcony", {5.0f, 2.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}};

/// A shape of the fixture room: its vertices, its triangles (indices into them) and its colour, which glows
/// of its own so that no light is needed.
struct RoomShape
{
    std::string name;
    std::string vertices;
    int vertexCount;
    std::string triangles;
    int triangleCount;
    std::string colour;
};

/// A room in COLLADA: a grey floor from -4 to 6 along x and from -2 to 8 along z, and a red pillar 3 m high
/// between x 0 and 2, z -1 and 1 (so the whole room's box has its centre at 1, 1.5, 3), with `cameras`.
std::string roomModel(const std::vector<FixtureCamera>& cameras)
{
    const RoomShape shapes[] = {
        {"floor", "-4 0 -2  6 0 -2  6 0 8  -4 0 8", 4, "0 2 1 0 3 2", 2, "0.6 0.6 0.6 1"},
        {"pillar", "0 0 -1  2 0 -1  0 3 -1  2 3 -1  0 0 1  2 0 1  0 3 1  2 3 1", 8,
         "0 2 3 0 3 1  4 5 7 4 7 6  0 1 5 0 5 4  2 6 7 2 7 3  0 4 6 0 6 2  1 3 7 1 7 5", 12, "0.8 0.1 0.1 1"},
    };
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         << "  <asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n  "
            "<library_cameras>\n";
    for (const FixtureCamera& camera : cameras)
        text << "    <camera id=\"" << camera.name << "-optics\" name=\"" << camera.name << "\"><optics>"
             << "<technique_common><perspective><yfov>45</yfov><aspect_ratio>1.333</aspect_ratio>"
             << "<znear>0.1</znear><zfar>500</zfar></perspective></technique_common></optics></camera>\n";
    text << "  </library_cameras>\n  <library_effects>\n";
    for (const RoomShape& shape : shapes)
        text << "    <effect id=\"" << shape.name
             << "-fx\"><profile_COMMON><technique sid=\"common\"><lambert>"
             << "<emission><color>" << shape.colour << "</color></emission><diffuse><color>" << shape.colour
             << "</color></diffuse></lambert></technique></profile_COMMON></effect>\n";
    text << "  </library_effects>\n  <library_materials>\n";
    for (const RoomShape& shape : shapes)
        text << "    <material id=\"" << shape.name << "-material\"><instance_effect url=\"#" << shape.name
             << "-fx\"/></material>\n";
    text << "  </library_materials>\n  <library_geometries>\n";
    for (const RoomShape& shape : shapes)
        text << "    <geometry id=\"" << shape.name << "\"><mesh>\n"
             << "      <source id=\"" << shape.name << "-pos\"><float_array id=\"" << shape.name
             << "-pos-array\" count=\"" << 3 * shape.vertexCount << "\">" << shape.vertices
             << "</float_array>\n"
             << "        <technique_common><accessor source=\"#" << shape.name << "-pos-array\" count=\""
             << shape.vertexCount << "\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
             << "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor>"
             << "</technique_common></source>\n"
             << "      <vertices id=\"" << shape.name << "-vtx\"><input semantic=\"POSITION\" source=\"#"
             << shape.name << "-pos\"/></vertices>\n"
             << "      <triangles material=\"mat\" count=\"" << shape.triangleCount << "\"><input semantic="
             << "\"VERTEX\" source=\"#" << shape.name << "-vtx\" offset=\"0\"/><p>" << shape.triangles
             << "</p></triangles>\n    </mesh></geometry>\n";
    text << "  </library_geometries>\n  <library_visual_scenes><visual_scene id=\"scene\">\n";
    for (const RoomShape& shape : shapes)
        text << "    <node id=\"" << shape.name << "-node\" name=\"" << shape.name
             << "\"><instance_geometry url=\"#" << shape.name
             << "\"><bind_material><technique_common><instance_material symbol=\"mat\" target=\"#"
             << shape.name << "-material\"/></technique_common></bind_material></instance_geometry></node>\n";
    for (const FixtureCamera& camera : cameras) {
        // A camera looks along -z; the turn about y brings it to its direction.
        const Ogre::Radian yaw = Ogre::Math::ATan2(-camera.direction.x, -camera.direction.z);
        text << "    <node id=\"" << camera.name << "\" name=\"" << camera.name << "\"><translate>"
             << camera.position.x << " " << camera.position.y << " " << camera.position.z
             << "</translate><rotate>0 1 0 " << yaw.valueDegrees() << "</rotate><instance_camera url=\"#"
             << camera.name << "-optics\"/></node>\n";
    }
    text << "  </visual_scene></library_visual_scenes>\n  <scene><instance_visual_scene "
            "url=\"#scene\"/></scene>\n"
         << "</COLLADA>\n";
    return text.str();
}

// "Yes" in the start dialog: the program's editor opens the sample with the pages split in on the left and
// the document commands enabled; the Advanced menu is not there; the lists hold the sample's items, stops and
// tours; the title names the exhibition; the window's inside takes the stored width and the default height.
TEST_F(EditorTest, SampleOpensWithThePagesSplitIn)
{
    wxConfigBase::Get()->Write("width", 1100);
    ASSERT_NE(startEditor(true), nullptr);
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(frame->exhibition->getFilePath(), qem::sampleExhibitionPath(appFolder));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM");
    EXPECT_EQ(frame->GetClientSize(), wxSize(1100, 768));

    EXPECT_TRUE(frame->m_splitter->IsSplit());
    EXPECT_TRUE(frame->m_panelLeft->IsShown());
    // The pages come in as wide as their controls need, at least 250 pixels.
    EXPECT_GE(frame->m_pagesWidth, 250);
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), frame->m_pagesWidth);
    EXPECT_EQ(enabledDocumentCommands(), allDocumentCommands());
    EXPECT_EQ(frame->m_menubar->FindMenu("Advanced"), wxNOT_FOUND);
    EXPECT_EQ(frame->m_menubar->GetMenuCount(), 4u);
    EXPECT_FALSE(frame->expertMode);

    EXPECT_EQ(entries(frame->m_listItems), frame->exhibition->getItems().getNames());
    EXPECT_EQ(entries(frame->m_listStops), frame->exhibition->getStops().getNames());
    EXPECT_EQ(entries(frame->m_listTours), frame->exhibition->getTours().getNames());
    EXPECT_EQ(frame->m_listStops->GetString(0), kEntryStop);
    EXPECT_EQ(frame->m_listItems->GetSelection(), wxNOT_FOUND);

    // The 3-D view fills the right pane and runs; the graph waits hidden; the behaviours are not laid out.
    EXPECT_TRUE(frame->renderView->IsShown());
    EXPECT_TRUE(frame->renderView->isRunning());
    EXPECT_NE(frame->m_sizerRight->GetItem(frame->renderView), nullptr);
    EXPECT_FALSE(frame->tourGraph->IsShown());
    EXPECT_FALSE(frame->m_listBehaviors->IsShown());
    EXPECT_EQ(frame->m_pageStops->GetSizer()->GetItem(frame->m_sizerBehaviors, true), nullptr);
    EXPECT_EQ(qem::runtime().editing.editorListener, static_cast<Listener*>(frame));
    takeScreenshot("sample", frame);
}

// The wizard cancelled and the close question answered no: the frame stays with its empty state alone (no
// pages, no black 3-D view, but the commands that bring an exhibition), no exhibition and the document
// commands disabled.
TEST_F(EditorTest, CancelledWizardAndRefusedCloseLeaveAnEmptyFrame)
{
    ASSERT_NE(startEmpty(), nullptr);
    ASSERT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown()[2].text, "Do you want to close the application?");
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_FALSE(frame->m_splitter->IsSplit());
    EXPECT_FALSE(frame->m_panelLeft->IsShown());
    EXPECT_FALSE(frame->renderView->IsShown());
    EXPECT_TRUE(qem::test::showsLabel(frame->m_panelRight, "No exhibition is open."));
    EXPECT_GT(frame->m_panelRight->GetSize().x, frame->GetClientSize().x - 20);
    EXPECT_EQ(frame->GetTitle(), "QEM");
    EXPECT_TRUE(enabledDocumentCommands().empty());
    for (int id : {WxQEMCMS::IdNewExhibition, WxQEMCMS::IdLoadExhibition, WxQEMCMS::IdExit})
        EXPECT_TRUE(frame->m_menubar->IsEnabled(id)) << id;
    takeScreenshot("empty", frame);
}

// The close question agreed from the wizard's Cancel: the frame goes without a save question; it kept the
// size it was given and stayed out of expert mode, so it writes no setting. The program's editor entry then
// reports no front end.
TEST_F(EditorTest, CancelledWizardAndAgreedCloseEndTheEditor)
{
    EXPECT_EQ(
        startEditor(false, {DialogAnswer::run([](wxDialog& wizard) { WizardDriver(wizard).cancel(); }),
                            DialogAnswer::yes().titled("Question"), DialogAnswer::yes().titled("Quit")}),
        nullptr);
    EXPECT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(storedSetting("width"), "");
    EXPECT_EQ(storedSetting("height"), "");
    EXPECT_EQ(storedSetting("expertMode"), "");
}

// A renderer that cannot start from the files beside the program: the editor says why and makes no front end.
TEST_F(EditorTest, RendererThatCannotStartLeavesNoEditor)
{
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    const std::string emptyFolder = temp.path().string() + "/";
    EXPECT_EQ(qem::programFrontEnds(noClose).editor(emptyFolder, true), nullptr);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, "message");
    EXPECT_NE(dialogs->shown()[0].text.find("plugins.cfg"), std::string::npos) << dialogs->shown()[0].text;
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

struct CreateCase
{
    const char* name;
    std::vector<FixtureCamera> cameras;
    std::vector<DialogAnswer> choice; ///< the answer to the camera question, when one is asked
    Ogre::Vector3 position;           ///< where the view must stand
    Ogre::Vector3 direction;          ///< and which way it must look
};

std::ostream& operator<<(std::ostream& out, const CreateCase& c)
{
    return out << c.name;
}

class CreateExhibition : public EditorTest, public ::testing::WithParamInterface<CreateCase>
{
};

// Created through the wizard: the exhibition's folder and document below the chosen folder, the entry stop
// listed and selected nowhere; the view at the environment's one camera, at the centre of the environment
// when it has none, at the camera chosen when it has several; the entry stop takes that view.
TEST_P(CreateExhibition, PutsTheViewAtTheEnvironmentsCamera)
{
    const CreateCase& c = GetParam();
    // The model in a folder of its own, which the import copies whole.
    const fs::path environment = temp / "room" / "room.dae";
    qem::test::writeFile(environment, roomModel(c.cameras));
    const fs::path folder = temp / "exhibitions";
    fs::create_directories(folder);
    dialogs = std::make_unique<ScriptedDialogs>();
    std::vector<DialogAnswer> answers{DialogAnswer::run(
        [&](wxDialog& wizard) { WizardDriver(wizard).create(folder, "Expo", environment); })};
    answers.insert(answers.end(), c.choice.begin(), c.choice.end());
    for (DialogAnswer& answer : answers)
        dialogs->answer(std::move(answer));
    frame = dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(qem::applicationDir(), false));
    alive = frame;
    ASSERT_NE(frame, nullptr);
    qem::test::pumpEvents(300);

    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(frame->exhibition->getFilePath(), (folder / "Expo" / "Expo.qem").string());
    EXPECT_TRUE(fs::exists(folder / "Expo" / "Expo.qem"));
    EXPECT_TRUE(frame->m_splitter->IsSplit());
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), frame->m_pagesWidth);
    EXPECT_EQ(entries(frame->m_listStops), std::vector<std::string>{kEntryStop});
    EXPECT_TRUE(entries(frame->m_listItems).empty());
    EXPECT_EQ(enabledDocumentCommands(), allDocumentCommands());
    if (c.cameras.size() == 2) {
        ASSERT_EQ(dialogs->shown().size(), 2u);
        EXPECT_EQ(dialogs->shown()[1].kind, "choice");
        // The scene's cameras, in the order the renderer keeps them: by name.
        EXPECT_EQ(dialogs->shown()[1].choices, (std::vector<std::string>{"Balcony", "Entrance"}));
    } else {
        EXPECT_EQ(dialogs->shown().size(), 1u);
    }

    const Ogre::Vector3 position = getAvatarPosition();
    EXPECT_LT(position.distance(c.position), 0.01f) << position;
    const Ogre::Vector3 looking = getViewOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    EXPECT_LT(looking.distance(c.direction), 0.01f) << looking;
    const StopViewpoint& entry = frame->exhibition->getEntryStop()->getViewpoint();
    EXPECT_LT(entry.getPose().position.distance(c.position), 0.01f) << entry.getPose().position;
    takeScreenshot(c.name, frame);

    // The View menu's Choose Camera: with cameras it asks whenever there is one, and a cancelled choice
    // leaves the view where it stands; without, it goes back to the environment's centre unasked.
    jumpToPose({-3.0f, 1.7f, -1.0f}, Ogre::Quaternion::IDENTITY);
    dialogs = std::make_unique<ScriptedDialogs>();
    if (!c.cameras.empty())
        dialogs->answer(DialogAnswer::cancel().titled("QEM"));
    wxCommandEvent chooseCamera(wxEVT_MENU, WxQEMCMS::IdChooseCamera);
    frame->ProcessWindowEvent(chooseCamera);
    EXPECT_EQ(dialogs->shown().size(), c.cameras.empty() ? 0u : 1u);
    const Ogre::Vector3 after = getAvatarPosition();
    EXPECT_LT(after.distance(c.cameras.empty() ? c.position : Ogre::Vector3(-3.0f, 1.7f, -1.0f)), 0.01f)
        << after;
}

const CreateCase createCases[] = {
    {"one camera", {kEntrance}, {}, kEntrance.position, kEntrance.direction},
    {"no camera", {}, {}, {1.0f, 1.5f, 3.0f}, {0.0f, 0.0f, -1.0f}},
    {"two cameras",
     {kEntrance, kBalcony},
     {DialogAnswer::choice("Balcony").titled("QEM")},
     kBalcony.position,
     kBalcony.direction},
};
INSTANTIATE_TEST_SUITE_P(Table, CreateExhibition, ::testing::ValuesIn(createCases), qem::test::CaseName());

// The Tours page shows the tour graph in the 3-D view's place and stops the view's tick; back on the Items
// page the view returns and runs. While a preview runs, the notebook keeps the Tours page.
TEST_F(EditorTest, ToursPageSwapsTheViewForTheGraph)
{
    ASSERT_NE(startEditor(true), nullptr);
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    qem::test::pumpEvents(200);
    EXPECT_EQ(frame->m_notebook->GetSelection(), WxQEMCMS::PageTours);
    EXPECT_TRUE(frame->tourGraph->IsShown());
    EXPECT_FALSE(frame->renderView->IsShown());
    EXPECT_FALSE(frame->renderView->isRunning());
    EXPECT_NE(frame->m_sizerRight->GetItem(frame->tourGraph), nullptr);
    EXPECT_EQ(frame->m_sizerRight->GetItem(frame->renderView), nullptr);
    EXPECT_GT(frame->tourGraph->GetSize().x, 300);
    EXPECT_EQ(qem::runtime().editing.editMode, 0);
    takeScreenshot("tours", frame);

    frame->m_notebook->SetSelection(WxQEMCMS::PageItems);
    qem::test::pumpEvents(200);
    EXPECT_TRUE(frame->renderView->IsShown());
    EXPECT_TRUE(frame->renderView->isRunning());
    EXPECT_FALSE(frame->tourGraph->IsShown());
    EXPECT_NE(frame->m_sizerRight->GetItem(frame->renderView), nullptr);
    EXPECT_EQ(qem::runtime().editing.editMode, 1);
    EXPECT_FALSE(frame->exhibition->getStops().markersShown());

    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    frame->m_buttonStartPreview->SetLabel(_("Stop Preview"));
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    qem::test::pumpEvents(100);
    EXPECT_EQ(frame->m_notebook->GetSelection(), WxQEMCMS::PageTours);
    EXPECT_EQ(frame->m_notebook->GetCurrentPage(), frame->m_pageTours);
    EXPECT_EQ(qem::runtime().editing.editMode, 0);
    frame->m_buttonStartPreview->SetLabel(_("Start Preview"));
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    EXPECT_EQ(frame->m_notebook->GetSelection(), WxQEMCMS::PageStops);
    EXPECT_TRUE(frame->renderView->IsShown());
    EXPECT_TRUE(frame->renderView->isRunning());
    EXPECT_EQ(qem::runtime().editing.editMode, 2);
    // The stop markers follow the Show check box, unticked at first; Compute needs an item, which the sample
    // has.
    EXPECT_FALSE(frame->exhibition->getStops().markersShown());
    EXPECT_TRUE(frame->m_buttonCompute->IsEnabled());
}

// What lies under the pointer: an item is highlighted and gets the hand, nothing gets the arrow, and a
// manipulation mode keeps its own cursor on the Items page; a stop marker shows its box on the Stops page.
// Undo and Redo follow the stacks, and a change on the undo stack marks the structure out of date.
TEST_F(EditorTest, HoversAndTheUndoHistoryShowInTheFrame)
{
    ASSERT_NE(startEditor(true), nullptr);
    Exhibition& sample = *frame->exhibition;
    Item* vase = sample.findItem("Vase");
    ASSERT_NE(vase, nullptr);
    Listener& listener = *frame;
    const auto cursorIs = [&](const wxCursor& cursor) {
        return frame->renderView->GetCursor().IsSameAs(cursor);
    };

    listener.itemHovered(vase->getNode());
    EXPECT_EQ(qem::runtime().editing.highlightedItem, vase);
    EXPECT_TRUE(cursorIs(qem::handCursor()));
    listener.itemHovered(nullptr);
    EXPECT_EQ(qem::runtime().editing.highlightedItem, nullptr);
    EXPECT_TRUE(cursorIs(qem::standardCursor()));
    qem::runtime().editing.manipulationMode = 1;
    const wxCursor moving(wxCURSOR_SIZING);
    frame->renderView->SetCursor(moving);
    listener.itemHovered(vase->getNode());
    EXPECT_EQ(qem::runtime().editing.highlightedItem, vase);
    EXPECT_TRUE(cursorIs(moving));
    qem::runtime().editing.manipulationMode = 0;

    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    Stop* hall = sample.findStop("Hall");
    ASSERT_NE(hall, nullptr);
    Ogre::SceneNode* marker = hall->getViewpoint().getMarker();
    listener.stopHovered(marker);
    EXPECT_EQ(qem::runtime().editing.highlightedStop, hall);
    EXPECT_TRUE(marker->getShowBoundingBox());
    EXPECT_TRUE(cursorIs(qem::handCursor()));
    listener.stopHovered(nullptr);
    EXPECT_EQ(qem::runtime().editing.highlightedStop, nullptr);
    EXPECT_FALSE(marker->getShowBoundingBox());
    EXPECT_TRUE(cursorIs(qem::standardCursor()));

    Env* environment = sample.getEnvironment();
    ASSERT_NE(environment, nullptr);
    environment->structureOutdated = false;
    listener.undoRedoChanged(true, false);
    EXPECT_FALSE(frame->m_buttonUndo->IsEnabled());
    EXPECT_TRUE(frame->m_buttonRedo->IsEnabled());
    EXPECT_FALSE(environment->structureOutdated);
    listener.undoRedoChanged(false, true);
    EXPECT_TRUE(frame->m_buttonUndo->IsEnabled());
    EXPECT_FALSE(frame->m_buttonRedo->IsEnabled());
    EXPECT_TRUE(environment->structureOutdated);
    // Never cleared here: only a save makes the structure again.
    listener.undoRedoChanged(true, true);
    EXPECT_TRUE(environment->structureOutdated);
}

// The document's lists report by name: an addition appends and selects, even a name listed already; a
// removal or a selection finds the name whatever its letter case; a name not listed changes nothing.
TEST_F(EditorTest, ListenerListCallsFindEntriesByName)
{
    ASSERT_NE(startEmpty(), nullptr);
    Listener& listener = *frame;
    struct Step
    {
        std::function<void()> call;
        wxListBox* list;
        std::vector<std::string> entries;
        int selection;
    };
    const Step steps[] = {
        {[&] { listener.itemAdded("Vase"); }, frame->m_listItems, {"Vase"}, 0},
        {[&] { listener.itemAdded("Bust"); }, frame->m_listItems, {"Vase", "Bust"}, 1},
        {[&] { listener.itemAdded("Vase"); }, frame->m_listItems, {"Vase", "Bust", "Vase"}, 2},
        {[&] { listener.itemSelected("BUST"); }, frame->m_listItems, {"Vase", "Bust", "Vase"}, 1},
        {[&] { listener.itemRemoved("vase"); }, frame->m_listItems, {"Bust", "Vase"}, 0},
        {[&] { listener.itemRemoved("Lamp"); }, frame->m_listItems, {"Bust", "Vase"}, 0},
        {[&] { listener.stopAdded("Hall"); }, frame->m_listStops, {"Hall"}, 0},
        {[&] { listener.stopAdded("Door"); }, frame->m_listStops, {"Hall", "Door"}, 1},
        {[&] { listener.stopSelected("hall"); }, frame->m_listStops, {"Hall", "Door"}, 0},
        {[&] { listener.stopSelected("Garden"); }, frame->m_listStops, {"Hall", "Door"}, 0},
        {[&] { listener.stopRemoved("DOOR"); }, frame->m_listStops, {"Hall"}, 0},
        {[&] { listener.tourAdded("Main"); }, frame->m_listTours, {"Main"}, 0},
        {[&] { listener.tourAdded("Short"); }, frame->m_listTours, {"Main", "Short"}, 1},
        {[&] { listener.tourRemoved("main"); }, frame->m_listTours, {"Short"}, 0},
        {[&] { frame->tourChanged("short"); }, frame->m_listTours, {"Short"}, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].call();
        EXPECT_EQ(entries(steps[i].list), steps[i].entries);
        EXPECT_EQ(steps[i].list->GetSelection(), steps[i].selection);
    }
}

// Closing with a changed exhibition: yes to both questions saves the document and writes the window's new
// size to the configuration, and the expert flag only where it changed; the frame goes.
TEST_F(EditorTest, CloseWithYesAndYesSavesAndStoresTheSettings)
{
    const fs::path document = copyOfSample();
    wxConfigBase::Get()->Write("expertMode", true); // the last run ended in expert mode
    ASSERT_NE(startEmpty(), nullptr);
    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);
    frame->SetClientSize(wxSize(900, 650));
    qem::test::pumpEvents(100);
    fs::remove(document);
    // A change to save.
    frame->exhibition->getItems().getItems().front()->getNode()->translate(0.5f, 0, 0);

    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::yes().titled("Quit"), DialogAnswer::yes().titled("Virtual Exhibition")});
    EXPECT_TRUE(frame->Close());
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].text, "Do you want to save the virtual exhibition?");
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_TRUE(fs::exists(document));
    EXPECT_EQ(storedSetting("width"), "900");
    EXPECT_EQ(storedSetting("height"), "650");
    EXPECT_EQ(storedSetting("expertMode"), "0") << "the last run ended in expert mode, this one did not";
    qem::test::pumpEvents(200);
    EXPECT_FALSE(alive);
}

// A document the model refuses: its error is shown. A file that is no whole exhibition document leaves the
// exhibition open before as it is; one refused half way (its engine settings cannot be read) leaves none open
// and the document commands off. The frame goes on working and opens the next document.
TEST_F(EditorTest, RefusedDocumentLeavesAUsableFrameWithNoExhibition)
{
    const fs::path document = copyOfSample();
    ASSERT_NE(startEmpty(), nullptr);
    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);
    const Exhibition* opened = frame->exhibition.get();

    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    frame->loadExhibition((qem::test::fixturesDir() / "editor" / "broken.qem").string());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, "message");
    EXPECT_NE(dialogs->shown()[0].text.find("broken.qem"), std::string::npos) << dialogs->shown()[0].text;
    EXPECT_EQ(frame->exhibition.get(), opened);

    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    frame->loadExhibition((qem::test::fixturesDir() / "document" / "broken" / "bad-zov.qem").string());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_NE(dialogs->shown()[0].text.find("bad-zov.qem"), std::string::npos) << dialogs->shown()[0].text;
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_TRUE(entries(frame->m_listItems).empty());
    EXPECT_TRUE(entries(frame->m_listStops).empty());
    EXPECT_TRUE(enabledDocumentCommands().empty());

    // A file that is not there changes nothing and says nothing.
    frame->loadExhibition((temp / "missing.qem").string());
    EXPECT_EQ(dialogs->shown().size(), 1u);

    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(enabledDocumentCommands(), allDocumentCommands());
    EXPECT_EQ(entries(frame->m_listStops), frame->exhibition->getStops().getNames());
}

// A document whose environment's model is missing opens, so that the author can change the environment, and
// the message names the missing file.
TEST_F(EditorTest, AMissingEnvironmentModelIsNamedAndTheDocumentOpens)
{
    const fs::path document = copyOfSample();
    const fs::path model = document.parent_path() / "Environment" / "rooms.dae";
    fs::remove(model);
    ASSERT_NE(startEmpty(), nullptr);
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{DialogAnswer::ok()});
    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const std::string& text = dialogs->shown()[0].text;
    EXPECT_EQ(text.rfind("Error in loading the 3D model.\n", 0), 0u) << text;
    EXPECT_NE(text.find("\"" + model.string() + "\""), std::string::npos) << text;
    ASSERT_NE(frame->exhibition->getEnvironment(), nullptr);
    EXPECT_TRUE(frame->exhibition->getEnvironment()->modelFailed());
    EXPECT_EQ(entries(frame->m_listStops), frame->exhibition->getStops().getNames());
}

// An environment the model refuses on the create branch (one whose second part is missing): its error names
// the file and the part, and no exhibition is open.
TEST_F(EditorTest, RefusedEnvironmentLeavesNoExhibition)
{
    const fs::path folder = temp / "exhibitions";
    fs::copy(qem::test::fixturesDir() / "import" / "missing-mesh", folder);
    const fs::path environment = folder / "hall.dae";
    ASSERT_NE(startEditor(false, {DialogAnswer::run([&](wxDialog& wizard) {
                                      WizardDriver(wizard).create(folder, "Expo", environment);
                                  }),
                                  DialogAnswer::ok()}),
              nullptr);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].kind, "message");
    EXPECT_NE(dialogs->shown()[1].text.find(environment.string()), std::string::npos)
        << dialogs->shown()[1].text;
    EXPECT_NE(dialogs->shown()[1].text.find("#pillar"), std::string::npos) << dialogs->shown()[1].text;
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_FALSE(frame->m_splitter->IsSplit());
    EXPECT_TRUE(enabledDocumentCommands().empty());
}

} // namespace
