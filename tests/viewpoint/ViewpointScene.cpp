/*
 * Gives each viewpoint display test its own copy of the Expo fixture, loaded with real thumbnails,
 * plus a host frame, and offers helpers that drive and read the dialog's controls. TearDown
 * destroys the frame, detaches the engine's problem, drops the exhibition and resets the scene, in
 * that order. The event helpers call handlers through ProcessWindowEvent as the toolkit would,
 * without real input.
 */
#include "ViewpointScene.h"

#include "TestPanel.h"
#include "TwoRooms.h"

#include "DialogVOI.h"

#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "ZovCore.h"

#include <OgreSceneNode.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

namespace qem::test {

namespace {

TestPanel& panel()
{
    return startedRuntime(640, 480);
}

void listBoxEvent(wxListBox* list, int index, wxEventType type)
{
    // Selecting before sending lets handlers that read the selection see the new entry.
    list->SetSelection(index);
    wxCommandEvent event(type, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->ProcessWindowEvent(event);
}

} // namespace

void ViewpointSceneTest::SetUpTestSuite()
{
    startGuiTests();
    panel();
}

void ViewpointSceneTest::SetUp()
{
    namespace fs = std::filesystem;
    const fs::path expo = dir.path() / "Expo";
    fs::copy(fixturesDir() / "viewpoint" / "Expo", expo, fs::copy_options::recursive);
    for (const char* name : {"A", "B", "C"}) {
        fs::create_directories(expo / name);
        // Each item folder gets the box model; the folder must exist before copy_file.
        fs::copy_file(fixturesDir() / "visit" / "box.dae", expo / name / "box.dae");
    }
    writeTwoRoomsModel(sceneManager(), expo / "Environment");
    exhibition = Exhibition::load(sceneManager(), panel().getRoot(), panel().getRenderWindow(),
                                  (expo / "Expo.qem").string(), nullptr);
    // A failed load ends the test here, before anything uses the exhibition.
    ASSERT_NE(exhibition, nullptr) << "the fixture exhibition loads";
    // Real thumbnails, as the editor has them, for the icon views.
    // (The rendering takes the item to a stage of its own; it goes back to its place.)
    for (const char* name : {"A", "B", "C"}) {
        const Ogre::Vector3 place = item(name).getNode()->getPosition();
        item(name).renderThumbnail(*exhibition);
        // Only the position is saved and put back; orientation and scale are not.
        item(name).getNode()->setPosition(place);
    }
    host = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(700, 40), wxSize(400, 300));
}

void ViewpointSceneTest::TearDown()
{
    if (host)
        host->Destroy();
    pumpEvents(20);
    // The engine may still point at a stop's problem, which goes with the exhibition that is reset
    // next.
    if (ZovCore* engine = runtime().engine.get())
        engine->problem = nullptr;
    exhibition.reset();
    resetScene();
}

Ogre::SceneManager* ViewpointSceneTest::sceneManager() const
{
    return panel().getSceneManager();
}

Item& ViewpointSceneTest::item(const std::string& name) const
{
    // A missing item throws with its name rather than returning null.
    Item* found = exhibition->findItem(name);
    if (!found)
        throw std::runtime_error("the fixture has no item " + name);
    return *found;
}

ZOVProblem* ViewpointSceneTest::hallProblem() const
{
    return exhibition->findStop("Hall")->getViewpoint().getProblem();
}

std::unique_ptr<DialogVOI> ViewpointSceneTest::openDialog(ZOVProblem* problem)
{
    RuntimeState& state = runtime();
    auto dialog =
        std::make_unique<DialogVOI>(host, exhibition.get(), state.engineCamera, state.view.firstPersonCamera,
                                    state.engine.get(), problem ? problem : hallProblem(), &computed);
    dialog->Move(620, 540);
    dialog->Show();
    // Pumping lets the events queued by showing run before the test acts on the dialog.
    pumpEvents(50);
    return dialog;
}

void click(wxWindow* button)
{
    // A disabled button fails the test and gets no event, as a user could not press it; the
    // assertion returns from this helper only.
    ASSERT_TRUE(button->IsEnabled()) << "\"" << button->GetLabel().utf8_string() << "\" is disabled";
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void select(wxListBox* list, int index)
{
    listBoxEvent(list, index, wxEVT_LISTBOX);
}

void doubleClick(wxListBox* list, int index)
{
    listBoxEvent(list, index, wxEVT_LISTBOX_DCLICK);
}

void listEvent(wxListCtrl* view, wxEventType type, long index)
{
    // Unlike the list box helpers, this leaves the selection as it is and only sends the event
    // with its index.
    wxListEvent event(type, view->GetId());
    event.SetEventObject(view);
    event.SetIndex(index);
    view->ProcessWindowEvent(event);
}

std::vector<std::string> entries(const wxListBox* list)
{
    std::vector<std::string> result;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        result.push_back(list->GetString(i).utf8_string());
    return result;
}

std::vector<std::string> labels(const wxListCtrl* view)
{
    std::vector<std::string> result;
    for (long i = 0; i < view->GetItemCount(); ++i)
        result.push_back(view->GetItemText(i).utf8_string());
    return result;
}

} // namespace qem::test
