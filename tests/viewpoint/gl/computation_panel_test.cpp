// The computation panel in full, as the expert dialog shows it, on the fixture exhibition: the evaluation's
// rows and report, the search, the enable rule; the result rows; the preview rendered in memory.

#include "CaseNames.h"
#include "ViewpointScene.h"

#include "PanelComputation.h"
#include "PanelProgress.h"
#include "RenderPreview.h"

#include "Cameras.h"
#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using qem::test::click;
using qem::test::ViewpointSceneTest;
using ::testing::ElementsAre;

/// A problem over item A of the fixture whose constraints the test adds: the camera stands at eye height in
/// Room A and looks at the items. It owns what it points to.
struct OwnedProblem
{
    // The position box spans only 1.70 to 1.71 in height, so the camera stays at eye height while
    // moving freely across the room's floor area.
    OwnedProblem(Ogre::Entity* entity, const Ogre::AxisAlignedBox& lookAtBox)
        : target(entity), position(Ogre::Vector3(0.3f, 1.7f, 0.3f), Ogre::Vector3(5.7f, 1.71f, 3.7f)),
          lookAt(lookAtBox)
    {
        // Roll is held at zero and the vertical field of view at 0.8 radians, since each range has
        // equal bounds.
        problem.setProblemBounds(&position, &lookAt, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(0.8f),
                                 Ogre::Radian(0.8f));
    }
    // Each constraint is freed after its soft evaluator, since that evaluator is reached through
    // the constraint.
    ~OwnedProblem()
    {
        // The destructor body runs before the members go, so the problem still holds its
        // constraints here.
        for (auto& entry : problem.constraints) {
            delete entry.second->softEvaluator;
            delete entry.second;
        }
    }
    // A copy would free the same constraints a second time.
    OwnedProblem(const OwnedProblem&) = delete;
    OwnedProblem& operator=(const OwnedProblem&) = delete;

    // For example inView(3) adds "InView 3"; each constraint points at this struct's target, so it
    // must not outlive it.
    void inView(int index)
    {
        problem.addConstraint(
            new InViewVolumeConstraint("InView " + std::to_string(index), &target, 1, 1, 0, 0));
    }

    // Declared before the problem, so target, position and lookAt are built before the problem
    // that points at them and destroyed after it.
    ZOVTarget target;
    Ogre::AxisAlignedBox position;
    Ogre::AxisAlignedBox lookAt;
    ZOVProblem problem;
};

class ComputationPanel : public ViewpointSceneTest
{
protected:
    // The base's setup loads the exhibition, so item A can be reached only after it.
    void SetUp() override
    {
        ViewpointSceneTest::SetUp();
        owned = std::make_unique<OwnedProblem>(item("A").getEntities().front(),
                                               getNodeBoundingBox(item("A").getNode()));
        // The user looks at A from the middle of the room.
        const Ogre::Vector3 eye(4.0f, 1.7f, 2.5f);
        // Points from the eye toward a point among Room A's items.
        const Ogre::Vector3 direction = (Ogre::Vector3(1.5f, 0.5f, 1.0f) - eye).normalisedCopy();
        // Ogre cameras look down negative Z, so rotating that axis onto the direction turns the
        // user's view toward the items.
        jumpToPose(eye, Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(direction));
    }
    // The base's teardown runs first, so its cleanup happens while the problem the panel was given
    // still exists.
    void TearDown() override
    {
        ViewpointSceneTest::TearDown();
        owned.reset();
    }

    PanelComputation& makePanel(ZOVProblem* problem)
    {
        qem::RuntimeState& state = qem::runtime();
        // The panel reads the user's first-person camera, drives the engine camera, and reports to
        // the recording listener `computed`.
        auto* panel = new PanelComputation(host, state.engineCamera, state.view.firstPersonCamera,
                                           state.engine.get(), problem, &computed);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND, 0);
        host->SetSizer(sizer);
        // Set after the sizer so the panel is laid out at 300 by 360 pixels, whatever its own best
        // size.
        host->SetClientSize(300, 360);
        host->Layout();
        host->Show();
        qem::test::pumpEvents(50);
        return *panel;
    }

    // Reads the rows in sizer order, which is the order the panel added them; an entry that is not
    // a row gives a null pointer.
    static std::vector<PanelProgress*> rows(const PanelComputation& panel)
    {
        std::vector<PanelProgress*> result;
        for (wxSizerItem* entry : panel.m_sizerRows->GetChildren())
            result.push_back(dynamic_cast<PanelProgress*>(entry->GetWindow()));
        return result;
    }

    // Splits on newlines; a final newline adds no empty line at the end.
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

    std::unique_ptr<OwnedProblem> owned;
};

// Eleven constraints make "InView 10" sort between "InView 1" and "InView 2", which tells byte
// order from numeric order.
TEST_F(ComputationPanel, AnEvaluationListsOneRowAConstraintInByteOrderAndReportsThem)
{
    for (int i = 0; i <= 10; ++i)
        owned->inView(i);
    PanelComputation& panel = makePanel(&owned->problem);
    panel.problemChanged(&owned->problem);
    click(panel.m_buttonEvaluateCamera);

    const std::vector<PanelProgress*> shown = rows(panel);
    std::vector<std::string> ids;
    for (PanelProgress* row : shown)
        ids.push_back(row->m_textLabel->GetLabel().utf8_string());
    EXPECT_THAT(ids, ElementsAre("InView 0", "InView 1", "InView 10", "InView 2", "InView 3", "InView 4",
                                 "InView 5", "InView 6", "InView 7", "InView 8", "InView 9"));
    EXPECT_TRUE(panel.m_panelRows->IsShown());
    // Each row is expected to add 30 pixels to the scrolled area, so 11 rows give 330.
    EXPECT_EQ(panel.m_panelRows->GetVirtualSize().y, 30 * 11);

    // One click must make one report, not one per constraint.
    ASSERT_EQ(computed.calls.size(), 1u);
    const auto& call = computed.calls[0];
    EXPECT_EQ(call.name, "cameraEvaluated");
    EXPECT_EQ(call.camera, qem::runtime().engineCamera);
    const std::vector<std::string> report = lines(call.report);
    ASSERT_EQ(report.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(report[i]);
        // "<id> <value>", the value whole, the same as the row's.
        ASSERT_EQ(report[i].rfind(ids[i] + " ", 0), 0u);
        const std::string value = report[i].substr(ids[i].size() + 1);
        char* end = nullptr;
        const double parsed = std::strtod(value.c_str(), &end);
        // The value must be the whole rest of the line, with nothing left unparsed after the
        // number.
        EXPECT_EQ(*end, '\0');
        EXPECT_EQ(shown[i]->m_textValue->GetLabel(), qem::qualityText(parsed));
        EXPECT_EQ(shown[i]->m_gauge->GetValue(), qem::gaugePercent(parsed));
    }
    EXPECT_GT(call.quality, 0.0f) << "the user looks at A";
    EXPECT_EQ(panel.m_gaugeQuality->GetValue(), qem::gaugePercent(call.quality));
    EXPECT_EQ(panel.m_textQualityValue->GetLabel(), qem::qualityText(call.quality));

    // The computed camera took the user's view, through its own node.
    Ogre::Camera* user = qem::runtime().view.firstPersonCamera;
    Ogre::Camera* engineCamera = qem::runtime().engineCamera;
    // The engine camera's pose is read through scopelet's helpers, which include its node, and
    // must equal the user's derived pose.
    EXPECT_TRUE(scopelet::cameraPosition(engineCamera).positionEquals(user->getDerivedPosition(), 1e-4f));
    EXPECT_TRUE(
        scopelet::cameraOrientation(engineCamera).equals(user->getDerivedOrientation(), Ogre::Degree(0.01f)));
    EXPECT_EQ(engineCamera->getFOVy(), user->getFOVy());
    EXPECT_EQ(qem::runtime().engine->problem, nullptr) << "the problem was passed, not left in the record";
}

// The first evaluation gives a positive quality that the empty evaluation must leave shown.
TEST_F(ComputationPanel, AnEvaluationWithoutConstraintsMakesNoRowsAndKeepsTheQualityShown)
{
    owned->inView(0);
    PanelComputation& panel = makePanel(&owned->problem);
    click(panel.m_buttonEvaluateCamera);
    const int gauge = panel.m_gaugeQuality->GetValue();
    const wxString number = panel.m_textQualityValue->GetLabel();
    ASSERT_GT(gauge, 0);

    ZOVProblem empty;
    empty.setProblemBounds(&owned->position, &owned->lookAt, Ogre::Radian(0), Ogre::Radian(0),
                           Ogre::Radian(0.8f), Ogre::Radian(0.8f));
    panel.problemChanged(&empty);
    // Called directly because the buttons are disabled while the problem has no constraint, and
    // click fails on a disabled button.
    panel.onEvaluateCamera();
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_EQ(panel.m_panelRows->GetChildren().size(), 0u) << "the old rows were deleted";
    ASSERT_EQ(computed.calls.size(), 2u);
    // An empty problem still produces a report: empty text with quality 0.
    EXPECT_EQ(computed.calls[1].report, "");
    EXPECT_EQ(computed.calls[1].quality, 0.0f);
    EXPECT_EQ(panel.m_gaugeQuality->GetValue(), gauge);
    EXPECT_EQ(panel.m_textQualityValue->GetLabel(), number);
}

// The preview must be 128 by 96 and not a single colour, which shows that the scene was actually
// drawn.
TEST_F(ComputationPanel, ASearchShowsItsQualityAndPreviewAndHidesTheRows)
{
    for (int i = 0; i < 4; ++i)
        owned->inView(i);
    PanelComputation& panel = makePanel(&owned->problem);
    click(panel.m_buttonEvaluateCamera);
    ASSERT_EQ(rows(panel).size(), 4u);
    ASSERT_TRUE(panel.m_panelRows->IsShown());

    // A search replaces the evaluation's rows with no rows and hides their panel.
    click(panel.m_buttonFindBestCamera);
    EXPECT_FALSE(panel.m_panelRows->IsShown());
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_EQ(panel.m_panelRows->GetChildren().size(), 0u);
    ASSERT_EQ(computed.calls.size(), 2u);
    const auto& call = computed.calls[1];
    EXPECT_EQ(call.name, "cameraComputed");
    EXPECT_EQ(call.camera, qem::runtime().engineCamera);
    EXPECT_GT(call.quality, 0.5f);
    EXPECT_EQ(panel.m_gaugeQuality->GetValue(), qem::gaugePercent(call.quality));
    EXPECT_EQ(panel.m_textQualityValue->GetLabel(), qem::qualityText(call.quality));
    // The found camera must lie within the problem's position box.
    EXPECT_TRUE(owned->position.contains(scopelet::cameraPosition(call.camera)));

    const wxBitmap preview = panel.m_bitmapPreview->GetBitmap();
    ASSERT_TRUE(preview.IsOk());
    EXPECT_EQ(preview.GetSize(), wxSize(128, 96));
    EXPECT_FALSE(qem::test::isOneColour(preview.ConvertToImage()));
}

// Both buttons start enabled and then follow problemChanged: a null problem or a problem without
// constraints disables them.
TEST_F(ComputationPanel, BothButtonsAreEnabledExactlyWhileTheProblemHasAConstraint)
{
    PanelComputation& panel = makePanel(&owned->problem);
    EXPECT_TRUE(panel.m_buttonFindBestCamera->IsEnabled()) << "both start enabled";
    EXPECT_TRUE(panel.m_buttonEvaluateCamera->IsEnabled());
    ZOVProblem empty;
    const struct
    {
        const char* name;
        ZOVProblem* problem;
        int constraints;
        bool enabled;
    } cases[] = {{"none", nullptr, 0, false},
                 {"no constraint", &empty, 0, false},
                 {"one constraint", &owned->problem, 1, true},
                 {"none again", nullptr, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The constraint is added only once, the first time a case needs it.
        if (c.constraints && owned->problem.constraints.empty())
            owned->inView(0);
        panel.problemChanged(c.problem);
        EXPECT_EQ(panel.getProblem(), c.problem);
        EXPECT_EQ(panel.m_buttonFindBestCamera->IsEnabled(), c.enabled);
        EXPECT_EQ(panel.m_buttonEvaluateCamera->IsEnabled(), c.enabled);
    }
}

// ---------------------------------------------------------------------------------------------------------

TEST_F(ComputationPanel, AResultRowShowsItsValueOnAGaugeThatCannotShowMoreThanFull)
{
    // 3.0 fills the gauge to 100 instead of going past it; 0.8746 gives gauge 87 while its number
    // is rounded to three places, 0.875.
    const struct
    {
        const char* label;
        double value;
        int gauge;
        const char* number;
    } cases[] = {{"", 0.5, 50, "0.500"},
                 {"Size 0", 3.0, 100, "3.000"},
                 {"InView 2", 0.8746, 87, "0.875"},
                 {"A & B", 0.0, 0, "0.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* row = new PanelProgress(host, wxString::FromUTF8(c.label), c.value);
        // An empty label hides the label text.
        EXPECT_EQ(row->m_textLabel->IsShown(), *c.label != '\0');
        // GetLabelText drops mnemonic markers, so "A & B" must read back unchanged, its ampersand
        // shown as written.
        EXPECT_EQ(row->m_textLabel->GetLabelText(), wxString::FromUTF8(c.label));
        EXPECT_EQ(row->m_gauge->GetValue(), c.gauge);
        EXPECT_EQ(row->m_textValue->GetLabel(), c.number);
        // Every row must be 25 pixels tall, whatever its label or value.
        EXPECT_EQ(row->GetSize().y, 25);
        row->Destroy();
    }
}

// ---------------------------------------------------------------------------------------------------------

class Preview : public ViewpointSceneTest
{
protected:
    // A 90 degree turn about Y takes Ogre's default view direction, negative Z, to negative X, so
    // the camera at x 5.5 looks west across the room.
    wxImage render(Ogre::SceneManager* sm)
    {
        // From Room A's east side toward its items.
        const Ogre::Quaternion turn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
        // The quaternion is passed as w, x, y, z, then near 0.1, far 100 and a 0.8 radian field of
        // view.
        return renderPreview(sm, 5.5f, 1.7f, 2.0f, turn.w, turn.x, turn.y, turn.z, 0.1f, 100.0f, 0.8f);
    }
};

TEST_F(Preview, IsRenderedInMemoryThroughTheProgramsOwnCamera)
{
    namespace fs = std::filesystem;
    qem::test::TempDir folder;
    const fs::path before = fs::current_path();
    // An empty working directory shows whether rendering writes any file.
    fs::current_path(folder.path());
    const wxImage first = render(sceneManager());
    const std::size_t cameras = sceneManager()->getCameras().size();
    const wxImage second = render(sceneManager());
    // Restored before the assertions, since a failing ASSERT would return early and leave the
    // directory changed.
    fs::current_path(before);

    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.GetSize(), wxSize(128, 96));
    EXPECT_FALSE(qem::test::isOneColour(first));
    // 128 by 96 pixels at three bytes each, compared in full.
    EXPECT_EQ(std::memcmp(first.GetData(), second.GetData(), 128 * 96 * 3), 0) << "the same view again";
    EXPECT_EQ(sceneManager()->getCameras().size(), cameras) << "the camera is made once";
    EXPECT_TRUE(fs::is_empty(folder.path())) << "no file is written";
    // The aspect ratio matches the 128 by 96 image.
    EXPECT_EQ(sceneManager()->getCamera(qem::kPreviewCamera)->getAspectRatio(), 4.0f / 3.0f);
    const std::vector<std::string> listed = listCameras();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), qem::kPreviewCamera), 0)
        << "never offered as one of the scene's cameras";
}

TEST_F(Preview, ThatCannotBeMadeIsEmpty)
{
    // A null scene manager must give an invalid image rather than a rendered one.
    EXPECT_FALSE(render(nullptr).IsOk());
}

} // namespace
