// A computed view stands where a visitor can stand and sees a picture from its front. The real computation
// runs as an author runs it, with each evaluator on a seeded swarm, from the stop-viewpoint dialog or from
// the expert's problem settings, the camera free in the whole environment: on a picture moved into a doorway
// of the sample, and among tall letters (tests/fixtures/viewpoint/Hole) on a picture behind the letter O, a
// duck inside a larger duck and a picture inside a closed case. The camera never stands inside something nor
// nearer to it than the avatar's radius (the test the Stops page makes, and a measure of its own); a picture
// is seen within its orientation constraint's limit of its face's normal, in three dimensions; what the view
// cannot show is named, and where no place a visitor can stand lies in the camera's range, the dialog says
// so.

#include "GeometryDistance.h"
#include "ViewFraming.h"
#include "ViewpointComputation.h"

#include "ExpertDialogs.h"
#include "ItemConstraints.h"
#include "PanelComputation.h"
#include "ViewCheck.h"

#include "Env.h"
#include "ViewpointReach.h"

#include "AvatarBody.h"
#include "MgrIntersectionTest.h"
#include "SceneHelpers.h"

#include "CameraPose.h"
#include "EngineOwnership.h"
#include "ZOVProblem.h"

#include <OgreSceneNode.h>

#include <wx/stattext.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

using qem::test::click;
using qem::test::Evaluator;
using qem::test::ExhibitionCopy;
using qem::test::SeededEngine;

/// Where the computation runs.
enum class Dialog
{
    StopViewpoint, ///< "Compute Viewpoint" of the stop-viewpoint dialog
    Expert,        ///< "Find Best Camera" of the expert's problem settings, on the problem the dialog made
};

struct StandingCase
{
    const char* name;
    const char* exhibition; ///< "Sample" or "Hole"
    const char* item;
    Evaluator evaluator;
    Dialog dialog;
    /// The item around the included one, inside which no camera stands; none.
    const char* enclosing = nullptr;
    /// What the dialog must say of the view: that the item is "hidden", or nothing (none).
    const char* said = nullptr;
};

void PrintTo(const StandingCase& c, std::ostream* out)
{
    *out << c.name;
}

const StandingCase kStandingCases[] = {
    {"DoorwayPictureGeometric", "Sample", "Sunset", Evaluator::Geometric, Dialog::StopViewpoint},
    {"DoorwayPicturePixelAccurate", "Sample", "Sunset", Evaluator::PixelAccurate, Dialog::StopViewpoint},
    {"DoorwayPictureExpert", "Sample", "Sunset", Evaluator::Geometric, Dialog::Expert},
    {"PictureBehindTheOGeometric", "Hole", "Duck picture", Evaluator::Geometric, Dialog::StopViewpoint},
    {"PictureBehindTheOPixelAccurate", "Hole", "Duck picture", Evaluator::PixelAccurate,
     Dialog::StopViewpoint},
    {"PictureBehindTheOExpert", "Hole", "Duck picture", Evaluator::Geometric, Dialog::Expert},
    {"DuckInADuckGeometric", "Hole", "Small duck", Evaluator::Geometric, Dialog::StopViewpoint, "Big duck",
     "hidden"},
    {"DuckInADuckPixelAccurate", "Hole", "Small duck", Evaluator::PixelAccurate, Dialog::StopViewpoint,
     "Big duck", "hidden"},
    {"DuckInADuckExpert", "Hole", "Small duck", Evaluator::Geometric, Dialog::Expert, "Big duck", "hidden"},
    {"PictureInACaseGeometric", "Hole", "Boxed picture", Evaluator::Geometric, Dialog::StopViewpoint, "Case",
     "hidden"},
    {"PictureInACasePixelAccurate", "Hole", "Boxed picture", Evaluator::PixelAccurate, Dialog::StopViewpoint,
     "Case", "hidden"},
    {"PictureInACaseExpert", "Hole", "Boxed picture", Evaluator::PixelAccurate, Dialog::Expert, "Case",
     "hidden"},
};

/// The sample's picture "Sunset" stands in the doorway between the sculpture gallery and the picture room
/// (1.2 m wide, 2.2 m high, under a lintel), upright, a metre wide, its face toward the gallery (-X), as a
/// new picture may land there.
void standInTheDoorway(Item& picture)
{
    Ogre::SceneNode* node = picture.getNode();
    MgrIntersectionTest::Remove(node);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    node->setPosition(14.3f, 1.0f, 3.0f);
    node->_update(true, false);
    MgrIntersectionTest::Add(node);
}

class StandingViews : public ::testing::TestWithParam<StandingCase>
{
protected:
    static void SetUpTestSuite() { qem::test::ComputedViewsSuite(); }
};

TEST_P(StandingViews, StandWhereAVisitorCanAndSeeAPictureFromItsFront)
{
    const StandingCase& c = GetParam();
    ExhibitionCopy copy(c.exhibition);
    ASSERT_NE(copy.exhibition, nullptr);
    Item& item = *copy.exhibition->findItem(c.item);
    if (std::string(c.exhibition) == "Sample")
        standInTheDoorway(item);
    SeededEngine engine(c.evaluator);
    qem::test::RecordingComputation computed;
    ZOVProblem* problem = copy.exhibition->getEntryStop()->getViewpoint().getProblem();
    auto dialog = qem::test::openWithItems(copy, problem,
                                           {c.name, c.exhibition, "Entire Environment", {c.item}}, &computed);
    std::string said;
    if (c.dialog == Dialog::StopViewpoint) {
        click(dialog->getPanel()->m_buttonFindBestCamera);
        dialog->Move(620, 300);
        qem::test::pumpEvents(50);
        qem::test::screenshot("standing", dialog.get());
        said = dialog->m_textViewWarning->GetLabel().utf8_string();
    } else {
        dialog.reset();
        qem::ProblemSettingsDialog settings(copy.host, *copy.exhibition, problem, &computed);
        settings.Move(620, 300);
        settings.Show();
        click(settings.getComputation()->m_buttonFindBestCamera);
        qem::test::pumpEvents(50);
        qem::test::screenshot("standing-expert", &settings);
        said = settings.getViewWarning().utf8_string();
    }
    ASSERT_EQ(computed.calls.size(), 1u);

    const Ogre::Camera& camera = *qem::runtime().engineCamera;
    const Ogre::Vector3 eye = scopelet::cameraPosition(&camera);
    EXPECT_EQ(qem::viewpointReach(*copy.exhibition, eye), qem::Reach::Reached)
        << eye << " is where the Stops page finds no visitor is carried";
    const float radius = qem::bodyOfVisitor().radius;
    EXPECT_GE(qem::test::distanceToGeometry(eye, radius), radius - qem::kBodySkin - 0.001f)
        << eye << " is nearer the scene than the avatar's radius";
    if (modelTypeOf(item.getFile()) == qem::ModelPicture && !c.enclosing) {
        EXPECT_LE(qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(),
                                             getNodeBoundingBox(item.getNode()).getCenter()),
                  75.0)
            << "seen from " << eye;
    }
    // What the dialog says of the item is what its rendering shows: hidden exactly when a tenth of it or more
    // is, whichever evaluator found the view and whichever dialog ran it.
    EXPECT_EQ(said.find("No place"), std::string::npos) << said;
    Ogre::Entity* seen = item.getEntities().front();
    const qem::ItemInView shown = qem::renderedInView(c.item, qem::runtime().engineCamera, seen, {seen});
    const std::string name = std::string("\"") + c.item + "\"";
    // From outside what encloses it, nothing of the item shows; from inside, it would.
    if (c.enclosing) {
        EXPECT_TRUE(shown.hidden < 0 || shown.hidden >= 0.995f)
            << eye << " sees into " << c.enclosing << ": " << shown.hidden << " of " << c.item << " hidden";
    }
    if (shown.hidden < 0) {
        EXPECT_NE(said.find(name + " is not in this view."), std::string::npos) << said;
    } else {
        EXPECT_EQ(said.find(name + " is hidden") != std::string::npos, shown.hidden >= qem::kAcceptablyHidden)
            << said << " (" << shown.hidden << " of it hidden)";
    }
    if (c.said) {
        EXPECT_NE(said.find(std::string("\"") + c.item + "\""), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleAndHole, StandingViews, ::testing::ValuesIn(kStandingCases),
                         [](const ::testing::TestParamInfo<StandingCase>& info) { return info.param.name; });

// Where the camera's whole range lies inside something (here inside the large duck, as an expert may type
// it), no place a visitor can stand is there: the search still ends, and the problem settings say so before
// the author is asked to take the view.
class NoPlaceToStand : public ::testing::TestWithParam<Evaluator>
{
protected:
    static void SetUpTestSuite() { qem::test::ComputedViewsSuite(); }
};

TEST_P(NoPlaceToStand, IsSaidInTheProblemSettings)
{
    ExhibitionCopy copy("Hole");
    ASSERT_NE(copy.exhibition, nullptr);
    SeededEngine engine(GetParam());
    qem::test::RecordingComputation computed;
    ZOVProblem* problem = copy.exhibition->getEntryStop()->getViewpoint().getProblem();
    qem::test::openWithItems(copy, problem, {"NoPlace", "Hole", "Entire Environment", {"Small duck"}},
                             &computed)
        .reset();
    const Ogre::AxisAlignedBox duck = getNodeBoundingBox(copy.exhibition->findItem("Big duck")->getNode());
    const Ogre::Vector3 middle = duck.getCenter();
    scopelet::replaceProblemBounds(
        *problem, new Ogre::AxisAlignedBox(middle - Ogre::Vector3(0.3f), middle + Ogre::Vector3(0.3f)),
        new Ogre::AxisAlignedBox(*problem->lookAtBox), Ogre::Radian(problem->minRoll),
        Ogre::Radian(problem->maxRoll), Ogre::Radian(problem->minFOVy), Ogre::Radian(problem->maxFOVy));
    qem::ProblemSettingsDialog settings(copy.host, *copy.exhibition, problem, &computed);
    settings.Move(620, 300);
    settings.Show();
    click(settings.getComputation()->m_buttonFindBestCamera);
    ASSERT_EQ(computed.calls.size(), 1u);
    qem::test::pumpEvents(50);
    qem::test::screenshot("no-place", &settings);
    const std::string said = settings.getViewWarning().utf8_string();
    EXPECT_EQ(said.rfind("No place where a visitor can stand was found for this view", 0), 0u) << said;
    EXPECT_NE(said.find("You may still use this view."), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Hole, NoPlaceToStand,
                         ::testing::Values(Evaluator::Geometric, Evaluator::PixelAccurate),
                         [](const ::testing::TestParamInfo<Evaluator>& info) {
                             return info.param == Evaluator::Geometric ? std::string("Geometric")
                                                                       : std::string("PixelAccurate");
                         });

} // namespace
