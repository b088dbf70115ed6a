/*
 * Builds the scene the expert panel tests share, and drives controls with the events the toolkit
 * would send. The suite starts the GUI harness and the runtime once. Each test clears the
 * remembered target names, hangs three cubes under one turned and scaled parent node, and opens a
 * host frame; TearDown undoes this in reverse.
 */
#include "ExpertScene.h"

#include "TestPanel.h"

#include "PanelConstraint.h"
#include "TargetHighlight.h"

#include "SceneServices.h"

#include "EngineOwnership.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace qem::test {

namespace {

TestPanel& panel()
{
    return startedRuntime(640, 480);
}

// Entity names, also used for the node names and at teardown; "chair" and "Chair" differ only in
// case, so every lookup must match case.
const char* const names[] = {"table", "chair", "Chair"};

} // namespace

HeapProblem::HeapProblem()
{
    problem.setProblemBounds(new Ogre::AxisAlignedBox(Ogre::Vector3(0, 1, 0), Ogre::Vector3(4, 2, 3)),
                             new Ogre::AxisAlignedBox(Ogre::Vector3(-1, 0, -1), Ogre::Vector3(1, 1, 1)),
                             Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(0.5f), Ogre::Radian(0.785398f));
}

HeapProblem::~HeapProblem()
{
    scopelet::releaseConstraints(problem);
    delete problem.positionBox;
    // Deleted only when it is a box of its own, so a problem that uses one box for both frees it
    // once.
    if (problem.lookAtBox != problem.positionBox)
        delete problem.lookAtBox;
}

void ExpertSceneTest::SetUpTestSuite()
{
    startGuiTests();
    panel();
}

void ExpertSceneTest::SetUp()
{
    qem::rememberedTargetName(0).clear();
    qem::rememberedTargetName(1).clear();
    Ogre::SceneManager* scene = sceneManager();
    // Children land in world space through this node: (3, 0, 1) is scaled to (6, 0, 2), turned to
    // (2, 0, -6) and moved to (12, 0, -11).
    furniture = scene->getRootSceneNode()->createChildSceneNode("Furniture", Ogre::Vector3(10, 0, -5));
    furniture->yaw(Ogre::Degree(90));
    furniture->setScale(2, 2, 2);
    // The prefab cube is 100 units wide; each node shrinks it to one unit in the world.
    const Ogre::Vector3 places[] = {{-2, 1, 4}, {0, 0, 0}, {3, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Ogre::SceneNode* node = furniture->createChildSceneNode(std::string(names[i]) + " Node", places[i]);
        // 0.005 times the parent's scale of 2 gives 0.01.
        node->setScale(0.005f, 0.005f, 0.005f);
        node->attachObject(scene->createEntity(names[i], Ogre::SceneManager::PT_CUBE));
    }
    host = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(700, 40), wxSize(300, 520));
}

void ExpertSceneTest::TearDown()
{
    qem::clearTargetHighlights();
    if (host)
        host->Destroy();
    // Destroy on a frame is deferred to idle time; pumping events lets the frame actually close
    // before the scene is torn down.
    pumpEvents(20);
    Ogre::SceneManager* scene = sceneManager();
    for (const char* name : names)
        scene->destroyEntity(name);
    furniture->removeAndDestroyAllChildren();
    scene->destroySceneNode(furniture);
}

Ogre::SceneManager* ExpertSceneTest::sceneManager() const
{
    return panel().getSceneManager();
}

Ogre::Entity* ExpertSceneTest::entity(const std::string& name) const
{
    return sceneManager()->getEntity(name);
}

std::vector<Ogre::Entity*> ExpertSceneTest::candidates() const
{
    return {entity("table"), entity("chair"), entity("Chair")};
}

// Sets the selection first, since SetSelection sends no event, then runs the choice's handlers
// with the event a user's pick carries; a failed lookup returns from this helper only, not from
// the test.
void choose(wxChoice* choice, const std::string& entry)
{
    const int index = choice->FindString(wxString::FromUTF8(entry), true);
    ASSERT_NE(index, wxNOT_FOUND) << "the choice offers " << entry;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    event.SetString(choice->GetString(index));
    choice->ProcessWindowEvent(event);
}

void type(wxTextCtrl* field, const std::string& text)
{
    field->SetValue(wxString::FromUTF8(text));
}

void leave(wxTextCtrl* field)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
    event.SetEventObject(field);
    field->ProcessWindowEvent(event);
}

std::vector<std::string> choiceEntries(const wxChoice* choice)
{
    std::vector<std::string> result;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        result.push_back(choice->GetString(i).utf8_string());
    return result;
}

} // namespace qem::test
