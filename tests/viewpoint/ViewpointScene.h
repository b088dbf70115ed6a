#pragma once

// What the display tests of the viewpoint computation share: the started runtime under the GUI harness, the
// fixture exhibition (tests/fixtures/viewpoint: items A, B and C in "Room A" of the two rooms, and D, whose
// model is missing) loaded afresh for every test, a host frame for the panels and dialogs, events sent as the
// toolkit sends them, and a recording computation listener.

#include "GuiHarness.h"
#include "TempDir.h"

#include "Listener.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <memory>
#include <string>
#include <vector>

class DialogVOI;
class Exhibition;
class Item;
class ZOVProblem;
class wxFrame;
class wxListBox;
class wxListCtrl;
class wxWindow;

namespace Ogre {
class Camera;
class SceneManager;
} // namespace Ogre

namespace qem::test {

/// The computation panel's reports, in order.
class RecordingComputation : public ListenerComputation
{
public:
    struct Call
    {
        std::string name; ///< "cameraComputed" or "cameraEvaluated"
        Ogre::Camera* camera;
        float quality;
        std::string report;
    };

    void cameraComputed(Ogre::Camera* camera, float quality) override
    {
        calls.push_back({"cameraComputed", camera, quality, {}});
    }
    void cameraEvaluated(Ogre::Camera* camera, float quality, std::string report) override
    {
        calls.push_back({"cameraEvaluated", camera, quality, std::move(report)});
    }

    std::vector<Call> calls;
};

/// A button's click; fails when the button is disabled, as no one could click it then.
void click(wxWindow* button);
/// A list entry selected, or double-clicked, by the user.
void select(wxListBox* list, int index);
void doubleClick(wxListBox* list, int index);
/// An icon view's event for an entry (wxEVT_LIST_ITEM_SELECTED or wxEVT_LIST_ITEM_ACTIVATED).
void listEvent(wxListCtrl* view, wxEventType type, long index);
/// The entries of a text list.
std::vector<std::string> entries(const wxListBox* list);
/// The labels of an icon view.
std::vector<std::string> labels(const wxListCtrl* view);

class ViewpointSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    Ogre::SceneManager* sceneManager() const;
    Item& item(const std::string& name) const;
    /// The stop "Hall"'s problem, the default one at first.
    ZOVProblem* hallProblem() const;
    /// The dialog over the problem (Hall's by default), shown beside the host frame without its modal run.
    std::unique_ptr<DialogVOI> openDialog(ZOVProblem* problem = nullptr);

    TempDir dir;
    std::unique_ptr<Exhibition> exhibition;
    wxFrame* host = nullptr;
    RecordingComputation computed;
};

} // namespace qem::test
