// Computed viewpoints in new exhibitions made on other programs' models (Debian's assimp-testmodels, as
// the wizard makes them): the view the wizard leaves (the model's first camera, or the middle of its box),
// items imported through the document, and a new stop per item computed as an author computes it. The
// environments differ in size (16 mm to 400 m), units (inches, centimetres, metres) and up axis, and in
// their ground: a floor reaching beyond everything that stands on it, seen from a camera off its edge; models
// standing in the void, seen from their camera or from the middle of their box; a closed cube around the
// view; lights and nothing else. Every camera found stands where a visitor stands (eye high over the floor,
// or where no floor is, at the entry's eye height around what stands there), clear of the scene by the
// avatar's radius and reached by a walk from the entry; it sees its item, and the dialog says of the item
// what its rendering shows.
//
// Each environment computes three stops, one each way (the stop-viewpoint dialog with the geometric and with
// the pixel-accurate evaluator, and the expert's Find Best Camera), on three of the seven items, so that
// over the seven environments every item is computed once each way. The pixel-accurate swarm is small: it
// renders every candidate in software, and a standing place is found all the same.

#include "GeometryDistance.h"
#include "PackagedModels.h"
#include "ViewpointComputation.h"

#include "ExpertDialogs.h"
#include "ItemConstraints.h"
#include "PanelComputation.h"
#include "ViewCheck.h"

#include "Connectivity.h"
#include "Env.h"
#include "ViewpointReach.h"

#include "AvatarBody.h"
#include "Cameras.h"
#include "LoaderTestSupport.h"
#include "SceneHelpers.h"

#include "CameraPose.h"

#include "FormKit.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <wx/stattext.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using qem::test::click;
using qem::test::Evaluator;
using qem::test::SeededEngine;

/// The items an author imports.
enum class Kind
{
    Duck,       ///< duck.dae: centimetres, its origin away from its middle
    ZippedDuck, ///< duck.zae, the same zipped
    Human,      ///< human.zae
    Concave,    ///< ConcavePolygon.dae: a flat shape about 3.3 m from its origin
    Robot,      ///< a dotScene 100 m tall, as Ogre's example robot
    Poster,     ///< pictures
    Sign,
};
constexpr int kKinds = 7;

/// How a stop's viewpoint is computed.
enum class Way
{
    Geometric,     ///< "Compute Viewpoint" of the stop-viewpoint dialog, the geometric evaluator
    PixelAccurate, ///< the same, the pixel-accurate evaluator
    Expert,        ///< "Find Best Camera" of the expert's problem settings, on the problem the dialog made
};
constexpr std::array<Way, 3> kWays{Way::Geometric, Way::PixelAccurate, Way::Expert};

struct PackagedEnvironment
{
    const char* name;
    const char* file; ///< in the package's Collada folder
};

void PrintTo(const PackagedEnvironment& environment, std::ostream* out)
{
    *out << environment.file;
}

const PackagedEnvironment kEnvironments[] = {
    // Centimetres, Y up: letters on a floor 8 m by 4 m, its two cameras 4 m beyond the floor's edge, 2.8 m
    // up.
    {"Letters", "COLLADA.dae"},
    // Centimetres, Z up: three teapots a metre across in the void, no camera.
    {"Teapots", "teapots.DAE"},
    // Centimetres, Y up: a duck 1.6 m long in the void, its camera 4.6 m up.
    {"Duck", "duck.dae"},
    // Metres, Y up: shapes scattered over 400 m, no camera.
    {"Cinema4D", "Cinema4D.dae"},
    // Inches, Z up: a closed cube 1 m a side, the view in its middle.
    {"Cube", "kwxport_test_vcolors.dae"},
    // Centimetres, Z up: a part 16 mm tall.
    {"Tiny", "regr01.dae"},
    // Metres, Z up: lights only, nothing to stand on or see.
    {"Lights", "lights.dae"},
};

/// The item computed the way `way` in the environment at `index`: every item once each way over the
/// environments.
Kind kindOf(std::size_t index, std::size_t way)
{
    return Kind((index + 3 * way) % kKinds);
}

class PackagedViews : public ::testing::TestWithParam<PackagedEnvironment>
{
protected:
    static void SetUpTestSuite() { qem::test::ComputedViewsSuite(); }

    /// The model's file as the author picks it.
    std::string modelFile(Kind kind)
    {
        const fs::path models = dir.path() / "models";
        switch (kind) {
        case Kind::Duck:
            return qem::test::packagedModel("Collada/duck.dae").string();
        case Kind::ZippedDuck:
            return qem::test::packagedModel("Collada/duck.zae").string();
        case Kind::Human:
            return qem::test::packagedModel("Collada/human.zae").string();
        case Kind::Concave:
            return qem::test::packagedModel("Collada/ConcavePolygon.dae").string();
        case Kind::Robot:
            return qem::test::writeOffsetModel(models / "robot", "robot", 100.0f).string();
        case Kind::Poster:
        case Kind::Sign: {
            const fs::path file = models / (kind == Kind::Poster ? "poster.png" : "sign.png");
            qem::test::writePoster(file);
            return file.string();
        }
        }
        return {};
    }

    /// A new exhibition on the environment, with the view the wizard leaves in it and its entry stop there.
    void createOn(const std::string& environment)
    {
        qem::test::TestPanel& panel = qem::test::startedRuntime(640, 480);
        // The view of an editor just started.
        jumpToPose(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        doc = Exhibition::create(panel.getSceneManager(), panel.getRoot(), panel.getRenderWindow(), "Show",
                                 fs::canonical("/proc/self/exe").parent_path().string(), dir.path().string(),
                                 nullptr);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->changeEnvironment(environment));
        // The model's one camera, or the first the author is offered; without one, the middle of its box.
        const std::vector<std::string> cameras = listCameras();
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(doc->getEnvironment()->getNode());
        if (!cameras.empty())
            goToCamera(cameras.front(), true);
        else if (box.isFinite())
            goToPose(box.getCenter(), true, Ogre::Quaternion::IDENTITY);
        doc->setViewpoint(*doc->getEntryStop(), qem::currentView().pose);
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
    const std::size_t index = std::size_t(
        std::find_if(std::begin(kEnvironments), std::end(kEnvironments), named) - std::begin(kEnvironments));
    ASSERT_NO_FATAL_FAILURE(createOn(qem::test::packagedModel(std::string("Collada/") + environment.file)));

    std::vector<Item*> items;
    for (std::size_t way = 0; way < kWays.size(); ++way) {
        const Kind kind = kindOf(index, way);
        items.push_back(doc->addItem("Item " + std::to_string(int(kind)), modelFile(kind)));
        ASSERT_TRUE(items.back()) << int(kind);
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

INSTANTIATE_TEST_SUITE_P(Collada, PackagedViews, ::testing::ValuesIn(kEnvironments),
                         [](const ::testing::TestParamInfo<PackagedEnvironment>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
