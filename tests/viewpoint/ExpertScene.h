#pragma once

// What the display tests of the expert panels share: the started runtime under the GUI harness and a small
// scene of three entities, "chair", "Chair" and "table" (cubes of one unit), each on a node of its own below
// a parent node turned 90 degrees about the vertical and scaled 2, so that a marker placed in the wrong space
// shows; a host frame for the panels; a problem over them that owns what it points to; events sent as the
// toolkit sends them.

#include "GuiHarness.h"

#include "ListenerProblem.h"

#include "ZOVProblem.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <string>
#include <vector>

class ZOVConstraint;
class wxChoice;
class wxFrame;
class wxTextCtrl;
class wxWindow;

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace qem::test {

/// Counts the problem panel's reports.
class CountingListener : public ListenerProblem
{
public:
    void problemChanged(ZOVProblem* problem) override
    {
        ++calls;
        last = problem;
    }

    int calls = 0;
    ZOVProblem* last = nullptr;
};

/// A problem whose boxes, constraints and targets are made on the heap, as a stop's are, and freed with it.
struct HeapProblem
{
    HeapProblem();
    ~HeapProblem();
    HeapProblem(const HeapProblem&) = delete;
    HeapProblem& operator=(const HeapProblem&) = delete;

    ZOVProblem problem;
};

class ExpertSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    Ogre::SceneManager* sceneManager() const;
    Ogre::Entity* entity(const std::string& name) const;
    /// The three entities, in the order "table", "chair", "Chair" (not sorted, as an exhibition gives them).
    std::vector<Ogre::Entity*> candidates() const;

    wxFrame* host = nullptr;
    Ogre::SceneNode* furniture = nullptr;
};

/// A choice's entry selected by the user (wxEVT_CHOICE); the entry by its text.
void choose(wxChoice* choice, const std::string& entry);
/// A field typed into: its text set, with the one text event typing gives.
void type(wxTextCtrl* field, const std::string& text);
/// A field left: it loses the focus.
void leave(wxTextCtrl* field);
/// The texts of a choice.
std::vector<std::string> choiceEntries(const wxChoice* choice);

} // namespace qem::test
