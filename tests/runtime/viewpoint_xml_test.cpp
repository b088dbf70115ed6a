// A stop's viewpoint in the document: pose, thumbnail and camera problem, and what happens when a part of it
// cannot be used.

#include "ViewpointScene.h"

#include "FolderWriter.h"
#include "HeadlessOgre.h"
#include "ImageFile.h"
#include "RuntimeState.h"
#include "ZOVProblem.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qem::test::ViewpointSceneTest;

// Collects the names of the direct child elements in document order; text and comment nodes are
// skipped.
std::vector<std::string> childNames(const TiXmlElement& element)
{
    std::vector<std::string> names;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->ValueStr());
    return names;
}

// Adds image codecs and two distant cubes to the viewpoint scene, fixing the scene's bounding box
// that the default problem copies.
class ViewpointXmlTest : public ViewpointSceneTest
{
protected:
    void SetUp() override
    {
        ViewpointSceneTest::SetUp();
        // Lets the tests write and read PNG thumbnails.
        qem::test::HeadlessOgre::instance().loadImageCodecs();
        // Two large boxes: the scene's box is (-15, -5, -15) to (15, 5, 15), whatever else stands near the
        // origin.
        addCube("Vase", Ogre::Vector3(-10, 0, -10), Ogre::Vector3(0.1f));
        addCube("Column", Ogre::Vector3(10, 0, 10), Ogre::Vector3(0.1f));
    }
};

TEST_F(ViewpointXmlTest, ReadsThePoseTheThumbnailAndTheProblem)
{
    // The thumbnail holds PNG data whatever its name says.
    Ogre::Image thumbnail(Ogre::PF_BYTE_RGBA, 128, 96);
    // The thumbnail is placed where hall.xml's image attribute points, relative to the exhibition
    // folder.
    std::filesystem::create_directories(folder / "Stops/Hall");
    qem::writeImageFile(thumbnail, (folder / "Stops/Hall/screen.bmp").string(), "png");

    auto viewpoint = read("hall.xml");
    EXPECT_EQ(viewpoint->getPose().position, Ogre::Vector3(1.5f, 1.7f, -2.0f));
    EXPECT_TRUE(viewpoint->getPose().orientation.equals(
        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.01f)));
    // The path is kept as the document writes it, with backslashes, while the file itself is still
    // found and read at 128 by 96.
    EXPECT_EQ(viewpoint->getImageFile(), "Stops\\Hall\\screen.bmp");
    EXPECT_EQ(viewpoint->getImage().getWidth(), 128u);
    EXPECT_EQ(viewpoint->getImage().getHeight(), 96u);
    ASSERT_NE(viewpoint->getProblem(), nullptr);
    EXPECT_EQ(viewpoint->getProblem()->id, "Hall");
    // The problem's constraints are keyed by name; hall.xml holds one called "Size 0".
    EXPECT_EQ(viewpoint->getProblem()->constraints.count("Size 0"), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewpointXmlTest, WritesTheImageThePoseAndThenTheProblem)
{
    auto viewpoint = read("hall.xml");
    std::unique_ptr<TiXmlElement> element(viewpoint->toXml());
    EXPECT_EQ(element->ValueStr(), "viewpoint");
    EXPECT_STREQ(element->Attribute("image"), "Stops\\Hall\\screen.bmp");
    // The child order is fixed as position, orientation, problem, with the image as an attribute
    // of the viewpoint element itself.
    EXPECT_EQ(childNames(*element), std::vector<std::string>({"position", "orientation", "problem"}));
    EXPECT_STREQ(element->FirstChildElement("position")->Attribute("z"), "-2");
    EXPECT_STREQ(element->FirstChildElement("problem")->Attribute("id"), "Hall");

    // Releasing the first viewpoint takes its marker out before the element is read back into a
    // new one.
    viewpoint.reset();
    // fromXml takes the element, the node the markers go under, and the exhibition folder that
    // image paths are taken relative to.
    auto again = StopViewpoint::fromXml(element.get(), stops, folder.path().string());
    EXPECT_EQ(again->getPose().position, Ogre::Vector3(1.5f, 1.7f, -2.0f));
    EXPECT_EQ(again->getProblem()->id, "Hall");
}

TEST_F(ViewpointXmlTest, WithoutProblemTheViewpointGetsTheDefaultOne)
{
    auto viewpoint = read("no_problem.xml");
    EXPECT_TRUE(errors.empty());
    // A missing thumbnail file is no error; the image simply stays empty.
    EXPECT_EQ(viewpoint->getImage().getWidth(), 0u) << "the thumbnail's file is missing";
    // The default problem has both bounds equal to the scene's box, a roll fixed at 0, a vertical
    // FOV fixed at the first-person camera's, and no constraints.
    const ZOVProblem* problem = viewpoint->getProblem();
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->id, "ZOV Problem");
    ASSERT_NE(problem->positionBox, nullptr);
    ASSERT_NE(problem->lookAtBox, nullptr);
    EXPECT_NE(problem->lookAtBox, problem->positionBox) << "a box of its own for each bound";
    for (const Ogre::AxisAlignedBox* box : {problem->positionBox, problem->lookAtBox}) {
        EXPECT_EQ(box->getMinimum(), Ogre::Vector3(-15, -5, -15));
        EXPECT_EQ(box->getMaximum(), Ogre::Vector3(15, 5, 15));
    }
    EXPECT_EQ(problem->minRoll, 0.0f);
    EXPECT_EQ(problem->maxRoll, 0.0f);
    const float fov = qem::runtime().view.firstPersonCamera->getFOVy().valueRadians();
    EXPECT_FLOAT_EQ(problem->minFOVy, fov);
    EXPECT_FLOAT_EQ(problem->maxFOVy, fov);
    EXPECT_TRUE(problem->constraints.empty());
}

TEST_F(ViewpointXmlTest, APoseOfNumbersNoFloatHoldsReadsAsItsDefaults)
{
    // The markers are shown, so the default problem's box takes in the marker at the pose read: a pose of
    // such numbers would make that box infinite or inverted.
    stops->setVisible(true, true);
    // Each pose holds a component too large for a float, not a number, or infinite. That component
    // reads as 0, and an orientation with any such part, or with all parts zero, reads as the
    // identity. The other components keep their values.
    const char* const kPoses[] = {
        R"(<viewpoint><position x="1e39" y="1.5" z="-2"/><orientation w="0" x="0" y="0" z="0"/></viewpoint>)",
        R"(<viewpoint><position x="nan" y="1.5" z="-2"/><orientation w="nan" x="0" y="1" z="0"/></viewpoint>)",
        R"(<viewpoint><position x="-inf" y="1.5" z="-2"/><orientation w="1" x="inf" y="0" z="0"/></viewpoint>)",
    };
    for (const char* xml : kPoses) {
        SCOPED_TRACE(xml);
        TiXmlDocument document;
        // parseXmlText fills the document from the text and reports whether it parsed.
        ASSERT_TRUE(scopelet::parseXmlText(document, xml));
        auto viewpoint = StopViewpoint::fromXml(document.RootElement(), stops, folder.path().string());
        EXPECT_EQ(viewpoint->getPose().position, Ogre::Vector3(0, 1.5f, -2));
        EXPECT_EQ(viewpoint->getPose().orientation, Ogre::Quaternion::IDENTITY);
        ASSERT_NE(viewpoint->getProblem(), nullptr);
        // The box stays the scene's box, with the marker at (0, 1.5, -2) lying inside it.
        ASSERT_TRUE(viewpoint->getProblem()->positionBox->isFinite());
        EXPECT_EQ(viewpoint->getProblem()->positionBox->getMinimum(), Ogre::Vector3(-15, -5, -15));
        EXPECT_EQ(viewpoint->getProblem()->positionBox->getMaximum(), Ogre::Vector3(15, 5, 15));
    }
    EXPECT_TRUE(errors.empty());
}

// A stored problem that cannot be read is not lost: the viewpoint works on the default problem and writes the
// stored one back as it was, whatever is done to the default meanwhile, until the author keeps a problem of
// their own. The document tells the author, not the viewpoint.
TEST_F(ViewpointXmlTest, AProblemThatCannotBeReadIsKeptAsStoredUntilAnotherIsKept)
{
    // The problem in missing_entity.xml has a constraint on an entity "Statue" that this scene
    // lacks.
    auto viewpoint = read("missing_entity.xml");
    EXPECT_TRUE(errors.empty());
    // problemFailure holds the message chained from the problem down to the constraint, while
    // errors stays empty.
    EXPECT_EQ(viewpoint->problemFailure(),
              "Error in parsing the problem 'Garden': Error in parsing the "
              "constraint 'Size 0': entity 'Statue' not found in the current scene");
    EXPECT_EQ(viewpoint->getProblem()->id, "ZOV Problem");
    EXPECT_TRUE(viewpoint->getProblem()->constraints.empty());
    EXPECT_EQ(viewpoint->getPose().position, Ogre::Vector3(3, 1.7f, 4)) << "the rest is read as usual";

    // Prints the problem element as toXml writes it at the moment of the call, for a textual
    // comparison with the fixture.
    const auto writtenProblem = [&viewpoint] {
        std::unique_ptr<TiXmlElement> written(viewpoint->toXml());
        TiXmlPrinter printer;
        written->FirstChildElement("problem")->Accept(&printer);
        return std::string(printer.CStr());
    };
    // The fixture is loaded again straight from disk to get the problem element exactly as stored.
    TiXmlDocument stored;
    ASSERT_TRUE(
        stored.LoadFile((qem::test::fixturesDir() / "runtime/viewpoints/missing_entity.xml").string()));
    TiXmlPrinter printer;
    stored.RootElement()->FirstChildElement("problem")->Accept(&printer);
    const std::string asStored = printer.CStr();
    EXPECT_EQ(writtenProblem(), asStored);

    scopelet::ProblemPtr edited(new ZOVProblem("Edited"));
    edited->setProblemBounds(new Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1),
                             new Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1), Ogre::Radian(0), Ogre::Radian(0),
                             Ogre::Radian(0.5f), Ogre::Radian(0.5f));
    // Replacing the working problem does not make it the one written; the stored text still goes
    // out.
    viewpoint->replaceProblem(std::move(edited));
    EXPECT_EQ(writtenProblem(), asStored) << "an edit put back";
    EXPECT_FALSE(viewpoint->problemFailure().empty());

    // keepProblem drops the stored text and the failure, and from then on the edited problem is
    // the one written.
    viewpoint->keepProblem();
    EXPECT_TRUE(viewpoint->problemFailure().empty());
    EXPECT_NE(writtenProblem().find("id=\"Edited\""), std::string::npos) << writtenProblem();
}

TEST_F(ViewpointXmlTest, AThumbnailIsNeverWrittenOutsideTheExhibition)
{
    // Read for a stop: the thumbnail moves into the stop's folder.
    auto forStop = read("outside.xml", "Stops/Porch");
    EXPECT_EQ(forStop->getImageFile(), "Stops/Porch/screen.bmp");
    forStop.reset();

    // Read alone: taking the view keeps the pose but writes nothing.
    auto alone = read("outside.xml");
    // Read with no stop, the path out of the folder is kept as it stands.
    EXPECT_EQ(alone->getImageFile(), "../escaped.bmp");
    jumpToPose(Ogre::Vector3(2, 1.7f, 3), Ogre::Quaternion::IDENTITY);
    qem::FolderWriter files(folder.path().string());
    // Taking the view with a path outside the folder throws, yet the pose and the marker have
    // already moved to the camera's pose.
    EXPECT_THROW(alone->setFromCamera(files), std::runtime_error);
    EXPECT_EQ(alone->getPose().position, Ogre::Vector3(2, 1.7f, 3));
    EXPECT_EQ(alone->getMarker()->getPosition(), Ogre::Vector3(2, 1.7f, 3));
    // No file appears beside the folder, where "../escaped.bmp" points.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.bmp"));
}

} // namespace
