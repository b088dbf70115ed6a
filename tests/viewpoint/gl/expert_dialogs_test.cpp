// The editor's two expert windows on the fixture exhibition: the problem settings of a stop ("ZOV Problem
// Settings") with the computation panel beside the problem panel, and the engine settings ("ZOV Settings"),
// whose changes reach the document's "zov" element; screenshots of both.

#include "ScriptedDialogs.h"
#include "FindWindow.h"
#include "ViewpointScene.h"

#include "ExpertDialogs.h"
#include "PanelComputation.h"
#include "PanelProblem.h"
#include "PanelSolverEvaluator.h"
#include "TargetHighlight.h"

#include "Exhibition.h"
#include "RuntimeState.h"
#include "XmlRead.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <OgreEntity.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::ViewpointSceneTest;

using ExpertDialogs = ViewpointSceneTest;

TEST_F(ExpertDialogs, CandidatesAreTheItemsEntitiesInListOrder)
{
    std::vector<std::string> names;
    for (const Ogre::Entity* entity : qem::candidateEntities(*exhibition))
        names.push_back(entity->getName());
    std::vector<std::string> expected;
    for (const char* item : {"A", "B", "C"})
        for (const Ogre::Entity* entity : exhibition->findItem(item)->getEntities())
            expected.push_back(entity->getName());
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(names.empty());
}

TEST_F(ExpertDialogs, ProblemSettingsLeaveNoHighlight)
{
    ZOVProblem* problem = hallProblem();
    // The stop owns what its problem points to.
    problem->addConstraint(
        new InViewVolumeConstraint("InView A", new ZOVTarget(item("A").getEntities().front()), 1, 1, 0, 0));
    bool ran = false;
    ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& dialog) {
        ran = true;
        EXPECT_EQ(dialog.GetTitle(), "ZOV Problem Settings");
        // 600 x 500, grown to hold both panels whole.
        EXPECT_GE(dialog.GetSize().x, 600);
        EXPECT_GE(dialog.GetSize().y, 500);
        EXPECT_GE(dialog.GetClientSize().x, dialog.GetSizer()->GetMinSize().x);
        EXPECT_GE(dialog.GetClientSize().y, dialog.GetSizer()->GetMinSize().y);
        auto* problemPanel = qem::test::findDescendant<PanelProblem>(dialog);
        auto* computation = qem::test::findDescendant<PanelComputation>(dialog);
        if (!problemPanel || !computation) {
            ADD_FAILURE() << "both panels are in the dialog";
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        EXPECT_EQ(problemPanel->getProblem(), problem);
        EXPECT_EQ(computation->getProblem(), problem) << "the problem panel told the computation panel";
        EXPECT_GE(problemPanel->m_listBoxConstraints->GetCount(), 1u);
        qem::test::select(problemPanel->m_listBoxConstraints, 0);
        EXPECT_FALSE(qem::highlightedTargets().empty());
        EXPECT_TRUE(computation->m_buttonFindBestCamera->IsEnabled());
        qem::test::pumpEvents(200);
        qem::test::screenshot("dialog", &dialog);
        dialog.Close();
    })};
    qem::runProblemSettingsDialog(host, exhibition.get(), problem, &computed);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(qem::highlightedTargets().empty());
}

} // namespace
