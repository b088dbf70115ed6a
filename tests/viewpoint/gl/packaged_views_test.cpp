// Computed viewpoints in new exhibitions made on other programs' models (Debian's assimp-testmodels, as
// the wizard makes them: PackagedScenes.h): the view the wizard leaves, the imports an author makes, and a
// new stop per item computed as an author computes it. The environments differ in size, units and up axis,
// and in their ground: a floor reaching beyond everything that stands on it, seen from a camera off its edge;
// models standing in the void, seen from their camera or from the middle of their box; a closed box around
// the view; lights and a plane. Every camera found stands where a visitor stands (eye high over the floor,
// or where no floor is, at the entry's eye height around what stands there), clear of the scene by the
// avatar's radius and reached by a walk from the entry; it sees its item, and the dialog says of the item
// what its rendering shows.
//
// Each environment computes three stops, one each way (the stop-viewpoint dialog with the geometric and with
// the pixel-accurate evaluator, and the expert's Find Best Camera), on three of the seven imports, so that
// over the seven environments every import is computed once each way. The pixel-accurate swarm is small: it
// renders every candidate in software, and a standing place is found all the same.

#include "CaseNames.h"
#include "GeometryDistance.h"
#include "PackagedScenes.h"
#include "ViewpointComputation.h"

#include "ExpertDialogs.h"
#include "ItemConstraints.h"
#include "PanelComputation.h"
#include "ViewCheck.h"

#include "ViewpointReach.h"

#include "AvatarBody.h"
#include "SceneHelpers.h"

#include "CameraPose.h"

#include "FormKit.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <wx/stattext.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using qem::test::click;
using qem::test::Evaluator;
using qem::test::Import;
using qem::test::PackagedEnvironment;
using qem::test::SeededEngine;

/// How a stop's viewpoint is computed.
enum class Way
{
    Geometric,     ///< "Compute Viewpoint" of the stop-viewpoint dialog, the geometric evaluator
    PixelAccurate, ///< the same, the pixel-accurate evaluator
    Expert,        ///< "Find Best Camera" of the expert's problem settings, on the problem the dialog made
};
constexpr std::array<Way, 3> kWays{Way::Geometric, Way::PixelAccurate, Way::Expert};

/// The import computed the way `way` in the environment at `index`: every import once each way over the
/// environments.
Import importOf(std::size_t index, std::size_t way)
{
    constexpr std::size_t imports = std::size(qem::test::kImports);
    return qem::test::kImports[(index + 3 * way) % imports];
}

class PackagedViews : public ::testing::TestWithParam<PackagedEnvironment>
{
protected:
    static void SetUpTestSuite() { qem::test::ComputedViewsSuite(); }

    /// A new exhibition on the environment, with the view the wizard leaves in it and its entry stop there.
    void createOn(const std::string& environment)
    {
        qem::test::TestPanel& panel = qem::test::startedRuntime(640, 480);
        // The view of an editor just started.
        jumpToPose(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        doc = qem::test::newExhibitionAsWizardLeavesIt(
            panel.getSceneManager(), panel.getRoot(), dir.path(), environment,
            fs::canonical("/proc/self/exe").parent_path().string());
        ASSERT_TRUE(doc);
        host = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(700, 40), wxSize(400, 300));
    }

    void TearDown() override
    {
        if (host)
            host->Destroy();
        qem::test::pumpEvents(20);
        doc.reset();
        resetScene();
    }

    qem::test::TempDir dir;
    std::unique_ptr<Exhibition> doc;
    wxFrame* host = nullptr;
};

TEST_P(PackagedViews, EachStopIsComputedWhereAVisitorStandsAndSeesItsItem)
{
    const PackagedEnvironment& environment = GetParam();
    const auto named = [&environment](const PackagedEnvironment& other) {
        return std::string(other.name) == environment.name;
    };
    const std::size_t index = std::size_t(std::find_if(std::begin(qem::test::kPackagedEnvironments),
                                                       std::end(qem::test::kPackagedEnvironments), named) -
                                          std::begin(qem::test::kPackagedEnvironments));
    ASSERT_NO_FATAL_FAILURE(createOn(qem::test::packagedModel(environment.file).string()));

    std::vector<Item*> items;
    for (std::size_t way = 0; way < kWays.size(); ++way) {
        const Import import = importOf(index, way);
        items.push_back(doc->addItem(qem::test::importName(import),
                                     qem::test::importFile(import, dir.path() / "downloads")));
        ASSERT_TRUE(items.back()) << qem::test::importName(import);
    }
    const float radius = qem::bodyOfVisitor().radius;
    for (std::size_t way = 0; way < kWays.size(); ++way) {
        Item& item = *items[way];
        SCOPED_TRACE(item.getFile() + (way == 0   ? ", geometric"
                                       : way == 1 ? ", pixel-accurate"
                                                  : ", expert"));
        Stop* stop = doc->addStop("Stop " + std::to_string(way));
        ASSERT_TRUE(stop);
        ZOVProblem* problem = stop->getViewpoint().getProblem();
        // A new stop's range holds the places its visitors stand.
        const Ogre::AxisAlignedBox standing = doc->standingRange();
        ASSERT_FALSE(standing.isNull()) << "no visitor stands anywhere";
        EXPECT_TRUE(problem->positionBox->contains(standing)) << *problem->positionBox << " " << standing;

        const Way how = kWays[way];
        // The geometric evaluator's swarm is the engine's own; the pixel-accurate one's as small as still
        // finds a standing place.
        SeededEngine engine(how == Way::PixelAccurate ? Evaluator::PixelAccurate : Evaluator::Geometric,
                            qem::test::kSeed, how == Way::PixelAccurate ? 20 : 300,
                            how == Way::PixelAccurate ? 10 : 200);
        qem::test::RecordingComputation computed;
        qem::RuntimeState& state = qem::runtime();
        auto dialog =
            std::make_unique<DialogVOI>(host, doc.get(), state.engineCamera, state.view.firstPersonCamera,
                                        state.engine.get(), problem, &computed);
        dialog->Move(620, 300);
        dialog->Show();
        qem::test::select(dialog->m_listBoxAvailable,
                          dialog->m_listBoxAvailable->FindString(qem::toWx(item.getName()), true));
        click(dialog->m_buttonInclude);
        std::string said;
        if (how != Way::Expert) {
            click(dialog->getPanel()->m_buttonFindBestCamera);
            qem::test::pumpEvents(50);
            qem::test::screenshot(std::string("packaged-") + environment.name + "-" + std::to_string(way),
                                  dialog.get());
            said = dialog->m_textViewWarning->GetLabel().utf8_string();
            if (!dialog->m_textViewWarning->IsShown())
                said.clear();
        } else {
            dialog.reset();
            qem::ProblemSettingsDialog settings(host, *doc, problem, &computed);
            settings.Move(620, 300);
            settings.Show();
            click(settings.getComputation()->m_buttonFindBestCamera);
            qem::test::pumpEvents(50);
            qem::test::screenshot(std::string("packaged-") + environment.name + "-expert", &settings);
            said = settings.getViewWarning().utf8_string();
        }
        ASSERT_EQ(computed.calls.size(), 1u);

        // A standing place was found: eye high, clear of the scene by the radius, reached from the entry.
        Ogre::Camera* camera = state.engineCamera;
        const Ogre::Vector3 eye = scopelet::cameraPosition(camera);
        EXPECT_GT(computed.calls.front().quality, 0.0f) << eye;
        EXPECT_TRUE(standing.contains(eye)) << eye << " is not at a visitor's eye height " << standing;
        EXPECT_GE(qem::test::distanceToGeometry(eye, radius), radius - qem::kBodySkin - 0.001f)
            << eye << " is nearer the scene than the avatar's radius";
        EXPECT_EQ(qem::viewpointReach(*doc, eye), qem::Reach::Reached) << eye;
        EXPECT_EQ(said.find("No place"), std::string::npos) << said;

        // The item shows, and the dialog says of it what its rendering shows.
        // As the dialogs measure it: a picture by its face, a model by each of its parts.
        Ogre::Entity* seen = item.getEntities().front();
        const bool picture = modelTypeOf(item.getFile()) == qem::ModelPicture;
        const qem::ItemInView shown = qem::renderedInView(
            item.getName(), camera, seen, picture ? std::vector<Ogre::Entity*>{seen} : item.getEntities());
        EXPECT_GE(shown.hidden, 0.0f) << eye << " sees nothing of " << item.getName();
        EXPECT_GT(shown.inView, 0.0f) << eye << " sees nothing of " << item.getName();
        const std::string name = "\"" + item.getName() + "\"";
        EXPECT_EQ(said.find(name + " is not in this view."), std::string::npos) << said;
        EXPECT_EQ(said.find(name + " is hidden") != std::string::npos, shown.hidden >= qem::kAcceptablyHidden)
            << said << " (" << shown.hidden << " of it hidden)";
        EXPECT_EQ(said.find("Part of " + name + " lies outside the view.") != std::string::npos,
                  shown.inView < 0.98f && shown.inView > 0.0f)
            << said << " (" << shown.inView << " of it in view)";
    }
}

INSTANTIATE_TEST_SUITE_P(Collada, PackagedViews, ::testing::ValuesIn(qem::test::kPackagedEnvironments),
                         qem::test::CaseName());

} // namespace
