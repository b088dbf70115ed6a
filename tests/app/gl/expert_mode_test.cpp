// The editor's expert mode on the sample exhibition: the switch and its hidden key put the "Advanced" menu on
// the menu bar and take it off; in expert mode the Stops page's Compute opens the stop's problem settings,
// which leave no highlight behind, and "ZOV Parameters" opens the engine settings, whose changes the saved
// document keeps.

#include "EditorTest.h"
#include "FindWindow.h"

#include "DialogVOI.h"
#include "PanelProblem.h"
#include "TargetHighlight.h"

#include "PanelSolverEvaluator.h"
#include "RuntimeState.h"
#include "XmlRead.h"

#include "ZOVSolver.h"
#include "ZovCore.h"

#include <tinyxml.h>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

using qem::test::DialogAnswer;
using qem::test::EditorTest;

class ExpertMode : public EditorTest
{
protected:
    // Sends a menu event for `id` through the frame's own event handling, so the frame reacts as
    // it would to a menu click or an accelerator.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Returns the enabled state of the three Advanced commands in a fixed order: show structure,
    // ZOV parameters, show log. Tests compare the result against a vector of three values.
    std::vector<bool> advancedCommandsEnabled() const
    {
        std::vector<bool> enabled;
        for (int id : {WxQEMCMS::IdShowStructure, WxQEMCMS::IdZovParameters, WxQEMCMS::IdShowLog})
            enabled.push_back(frame->m_menubar->IsEnabled(id));
        return enabled;
    }

    /// Selects the stop on the Stops page as the author does.
    void selectStop(const std::string& name)
    {
        // The stop list is on the Stops page, so that page is shown first, as an author would see
        // it.
        frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
        const int index = frame->m_listStops->FindString(qem::toWx(name), true);
        ASSERT_NE(index, wxNOT_FOUND);
        frame->m_listStops->SetSelection(index);
        // A programmatic SetSelection raises no wxWidgets event, so the list-box event that a
        // click would produce is sent by hand, with the index in its int field.
        wxCommandEvent event(wxEVT_LISTBOX, frame->m_listStops->GetId());
        event.SetEventObject(frame->m_listStops);
        event.SetInt(index);
        frame->m_listStops->ProcessWindowEvent(event);
    }

    void clickCompute()
    {
        ASSERT_TRUE(frame->m_buttonCompute->IsEnabled());
        wxCommandEvent event(wxEVT_BUTTON, frame->m_buttonCompute->GetId());
        event.SetEventObject(frame->m_buttonCompute);
        frame->m_buttonCompute->ProcessWindowEvent(event);
    }
};

TEST_F(ExpertMode, SwitchPutsTheAdvancedMenuOnAndOff)
{
    ASSERT_NE(startEditor(true), nullptr);
    // The menu count before expert mode tells where the Advanced menu must land. For example, with
    // 5 menus it must sit at index 5, and the count becomes 6.
    const size_t menus = frame->m_menubar->GetMenuCount();
    ASSERT_EQ(frame->m_menubar->FindMenu("Advanced"), wxNOT_FOUND);

    frame->setExpertMode(true);
    EXPECT_TRUE(frame->expertMode);
    ASSERT_EQ(frame->m_menubar->GetMenuCount(), menus + 1);
    EXPECT_EQ(frame->m_menubar->FindMenu("Advanced"), static_cast<int>(menus)) << "the last menu";
    EXPECT_EQ(advancedCommandsEnabled(), std::vector<bool>(3, true)) << "an exhibition is open";
    // Asking for expert mode while already in it must not add a second Advanced menu.
    frame->setExpertMode(true);
    EXPECT_EQ(frame->m_menubar->GetMenuCount(), menus + 1) << "once only";

    frame->setExpertMode(false);
    EXPECT_FALSE(frame->expertMode);
    EXPECT_EQ(frame->m_menubar->FindMenu("Advanced"), wxNOT_FOUND);

    // The hidden key: Ctrl+Shift+E gives the frame's toggle command, which switches back and forth.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'E';
    key.m_controlDown = true;
    key.m_shiftDown = true;
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    // The accelerator table maps the Ctrl+Shift+E key event to a command id. That id is then sent
    // as a menu command, as the key would send it.
    const int toggle = frame->GetAcceleratorTable()->GetCommand(key);
    EXPECT_EQ(toggle, frame->expertToggleId());
    command(toggle);
    EXPECT_TRUE(frame->expertMode);
    EXPECT_NE(frame->m_menubar->FindMenu("Advanced"), wxNOT_FOUND);
    command(toggle);
    EXPECT_FALSE(frame->expertMode);
    EXPECT_EQ(frame->m_menubar->FindMenu("Advanced"), wxNOT_FOUND);
}

TEST_F(ExpertMode, ComputeOpensTheProblemSettingsInExpertModeOnly)
{
    ASSERT_NE(startEditor(true), nullptr);
    selectStop("Hall");
    std::vector<std::string> titles;
    // Out of expert mode: the stop-viewpoint dialog, where every item goes into the stop's problem.
    dialogs->answer(DialogAnswer::run([&](wxDialog& dialog) {
        titles.push_back(dialog.GetTitle().utf8_string());
        if (auto* voi = dynamic_cast<DialogVOI*>(&dialog))
            voi->onIncludeAll();
        dialog.Close();
    }));
    clickCompute();
    // Expert mode changes between the two Compute clicks, so the stop and the button stay the same
    // and only the mode differs. The title list then shows which dialog each click opened.
    frame->setExpertMode(true);
    dialogs->answer(DialogAnswer::run([&](wxDialog& dialog) {
        titles.push_back(dialog.GetTitle().utf8_string());
        if (auto* problem = qem::test::findDescendant<PanelProblem>(dialog);
            problem && problem->m_listBoxConstraints->GetCount()) {
            // Selecting the row programmatically fires no event, so the panel's handler is called
            // directly. It must highlight the constraint's targets.
            problem->m_listBoxConstraints->SetSelection(0);
            problem->onConstraintSelected();
            EXPECT_FALSE(qem::highlightedTargets().empty());
            qem::test::pumpEvents(300);
            takeScreenshot("dialog", &dialog);
        } else {
            ADD_FAILURE() << "the problem panel shows the stop's constraints";
        }
        dialog.Close();
    }));
    clickCompute();
    EXPECT_EQ(titles, (std::vector<std::string>{"Compute Stop Viewpoint", "ZOV Problem Settings"}));
    // Closing the problem settings must clear the highlight that the selected constraint made.
    EXPECT_TRUE(qem::highlightedTargets().empty()) << "no highlight is left";
}

TEST_F(ExpertMode, EngineSettingsReachTheSavedDocument)
{
    ASSERT_NE(startEditor(true), nullptr);
    // A copy of the sample is loaded, so the save at the end writes to the copy and not to the
    // sample.
    const std::filesystem::path copy = copyOfSample();
    frame->loadExhibition(copy.string());
    ASSERT_NE(frame->exhibition, nullptr);
    frame->setExpertMode(true);
    // The engine's solver must be the particle-swarm solver, and its pointer is kept to read the
    // particle count after the dialog closes.
    auto* swarm = dynamic_cast<PSOSolver*>(qem::runtime().engine->solver);
    ASSERT_NE(swarm, nullptr);
    dialogs->answer(DialogAnswer::run([](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "ZOV Settings");
        if (auto* panel = qem::test::findDescendant<PanelSolverEvaluator>(dialog))
            panel->m_textCtrlParticles->SetValue("42");
        else
            ADD_FAILURE() << "the solver panel is in the dialog";
        dialog.Close();
    }));
    command(WxQEMCMS::IdZovParameters);
    // The value typed into the panel must reach the solver by the time the command returns.
    EXPECT_EQ(swarm->numParticles, 42);
    command(WxQEMCMS::IdSaveExhibition);

    TiXmlDocument document;
    // The saved copy is read back and the particle count is looked up at root, then zov, then
    // solver. It is parsed as a double, so the typed 42 compares as 42.0.
    ASSERT_TRUE(scopelet::readXmlFile(document, copy.string()));
    const TiXmlElement* zov = document.RootElement()->FirstChildElement("zov");
    ASSERT_NE(zov, nullptr);
    const TiXmlElement* solver = zov->FirstChildElement("solver");
    ASSERT_NE(solver, nullptr);
    double particles = 0.0;
    EXPECT_EQ(solver->QueryDoubleAttribute("numParticles", &particles), TIXML_SUCCESS);
    EXPECT_EQ(particles, 42.0);
}

} // namespace
