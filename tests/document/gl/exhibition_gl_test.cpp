// A whole exhibition on a display: created, given the two-room environment, items of three model
// types, stops and tours, saved, loaded and saved again; destroyed without a trace. Stops' computed settings
// looking at pictures find them again after a load.

#include "DocumentGlTest.h"
#include "GuiHarness.h"

#include "Cameras.h"
#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneLighting.h"
#include "Snapshot.h"
#include "TwoRooms.h"

#include "EngineOwnership.h"
#include "MgrIntersectionTest.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <btBulletCollisionCommon.h>
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

/// What an exhibition leaves in the scene. The off-screen snapshots' camera and the thumbnails' light (with
/// its unnamed node) are the runtime's, made once and kept for the process, and are not counted.
struct SceneTrace
{
    qem::test::SceneRecord scene;
    int collisionObjects;

    bool operator==(const SceneTrace& other) const
    {
        return scene.nodes == other.scene.nodes && scene.entities == other.scene.entities &&
               scene.groups == other.scene.groups && scene.meshes == other.scene.meshes &&
               scene.materials == other.scene.materials && collisionObjects == other.collisionObjects;
    }
};

std::ostream& operator<<(std::ostream& out, const SceneTrace& trace)
{
    return out << trace.scene << "; collision objects " << trace.collisionObjects;
}

class ExhibitionGlTest : public qem::test::DocumentGlTest
{
protected:
    SceneTrace trace() const
    {
        return {qem::test::recordScene(sm),
                MgrIntersectionTest::GetCollisionWorld()->getNumCollisionObjects()};
    }

    std::unique_ptr<Exhibition> load()
    {
        return Exhibition::load(sm, root(), nullptr, document.string(), nullptr);
    }

    /// The models the author picks, outside the exhibition.
    void writeModels()
    {
        rooms = qem::test::writeTwoRoomsModel(sm, models / "rooms");
        fs::create_directories(models / "chair");
        fs::copy_file(qem::test::fixturesDir() / "loaders/textured.dae", models / "chair/chair.dae");
        qem::test::writePicture(models / "chair/wood.png", 16, 16, [](unsigned x, unsigned y) {
            return (x + y) % 2 ? Ogre::ColourValue(0.6f, 0.4f, 0.2f) : Ogre::ColourValue(0.4f, 0.25f, 0.1f);
        });
        qem::test::writePicture(models / "poster.png", 64, 32, [](unsigned x, unsigned) {
            return Ogre::ColourValue(x / 64.0f, 0.2f, 0.8f);
        });
        qem::test::writeBoxMesh(models / "crate/crate.mesh", "Crate/Plain", 0.5f);
        writeFile(
            models / "crate/crate.scene",
            "<scene formatVersion=\"1.0.0\"><nodes><node name=\"Crate\"><position x=\"0\" y=\"0\" z=\"0\"/>"
            "<entity name=\"Crate\" meshFile=\"crate.mesh\"/></node></nodes></scene>\n");
    }

    /// A stop taken where the visitor stands.
    void addStop(const char* name, const Ogre::Vector3& position, float headingDegrees)
    {
        jumpToPose(position, Ogre::Quaternion(Ogre::Degree(headingDegrees), Ogre::Vector3::UNIT_Y));
        ASSERT_TRUE(doc->addStop(name));
    }

    /// The errors reported to the user so far, as "title: text".
    std::string reported() const
    {
        std::string all;
        for (const auto& [title, text] : errors->list)
            all += title + ": " + text + "\n";
        return all;
    }

    fs::path models = dir / "models";
    fs::path document = dir / "Show/Show.qem";
    fs::path rooms;
};

TEST_F(ExhibitionGlTest, ASavedShowLoadsAndSavesAgainByteForByteAndGoesWithoutATrace)
{
    writeModels();
    const SceneTrace empty = trace();

    // A new exhibition: everything but an environment.
    jumpToPose({1.5f, 1.7f, 2}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y)); // looking +X
    const std::string templates = fs::canonical("/proc/self/exe").parent_path();
    doc = Exhibition::create(sm, root(), nullptr, "Show", templates, dir.path().string(), nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(qem::test::rootChildren(readFile(document)),
              (std::vector<std::string>{"navigation", "zov", "items", "stops", "tours"}));

    ASSERT_TRUE(doc->changeEnvironment(rooms.string()));
    ASSERT_TRUE(doc->getEnvironment());
    EXPECT_TRUE(doc->getEnvironment()->structureDefined);

    jumpToPose({1.5f, 1.7f, 2}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    ASSERT_TRUE(doc->addItem("Chair", (models / "chair/chair.dae").string()));
    Item* poster = doc->addItem("Poster", (models / "poster.png").string());
    ASSERT_TRUE(poster);
    poster->hide();
    Item* crate = doc->addItem("Crate", (models / "crate/crate.scene").string());
    ASSERT_TRUE(crate);
    crate->restSide = qem::RestBottom;
    crate->placeOnSurface({9, 0, 1}, Ogre::Vector3::UNIT_Y);
    for (const char* item : {"Chair", "Poster", "Crate"})
        EXPECT_EQ(doc->findItem(item)->getThumbnail().getWidth(), 96u) << item;

    addStop("Hall", {1.5f, 1.7f, 2}, -90);
    addStop("Door", {5.5f, 1.7f, 2}, -90);
    addStop("Far room", {10, 1.7f, 3}, 90);
    EXPECT_EQ(doc->findStop("Door")->getViewpoint().getImage().getWidth(), 128u);

    ASSERT_TRUE(doc->addTour("Main"));
    ASSERT_TRUE(doc->addTour("Back"));
    for (const char* stop : {"Hall", "Door", "Far room"})
        ASSERT_TRUE(doc->addTourStop("Main", stop));
    for (const char* stop : {"Far room", "Hall"})
        ASSERT_TRUE(doc->addTourStop("Back", stop));
    Tour* main = doc->findTour("Main");
    StopInstance* hall = main->findInstance("Hall");
    StopInstance* door = main->findInstance("Door");
    hall->setEntry(Condition::fromString("1#0.0"));
    hall->setExit(Condition::fromString("2#Chair"));
    hall->addTransition(Condition::fromString("5#Door#1.5"), Action::fromString("6#Door"), door);
    door->addTransition(Condition::fromString("1#30.0"), Action::fromString("7#Far room"),
                        main->findInstance("Far room"));
    door->setExit(Condition::fromString("6#Door#3.0"));
    Tour* back = doc->findTour("Back");
    back->findInstance("Far room")
        ->addTransition(Condition::fromString("3#Crate#2.0"), Action::fromString("5#Hall"),
                        back->findInstance("Hall"));
    doc->findStop("Hall")->getBehaviors().add(
        std::make_unique<Behavior>(Condition::fromString("2#Poster"), Action::fromString("3#Poster")));

    ASSERT_TRUE(doc->save());
    const std::string saved = readFile(document);
    EXPECT_EQ(qem::test::rootChildren(saved),
              (std::vector<std::string>{"navigation", "zov", "environment", "items", "stops", "tours"}));
    EXPECT_EQ(reported(), "");
    const SceneTrace made = trace();

    // Destroyed, nothing of it stays; loaded again, the same names come back and save the same bytes.
    doc.reset();
    EXPECT_EQ(trace(), empty);
    jumpToPose(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    doc = load();
    ASSERT_TRUE(doc);
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(getAvatarPosition(), Ogre::Vector3(1.5f, 1.7f, 2)); // at the entry stop
    EXPECT_TRUE(doc->findItem("Poster")->isHidden());
    EXPECT_EQ(doc->findItem("Crate")->restSide, qem::RestBottom);
    EXPECT_EQ(doc->findStop("Door")->getViewpoint().getImage().getWidth(), 128u);
    EXPECT_EQ(doc->findTour("Main")->findInstance("Hall")->getRadius(), 82.0);
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document), saved);
    EXPECT_EQ(trace().scene.nodes, made.scene.nodes);

    // What the visitor sees from the hall, kept with the test artefacts for a look.
    fs::create_directories(qem::test::artefactsDir());
    renderOffScreen(sm, (qem::test::artefactsDir() / "ExhibitionGlTest.hall.png").string(), {1, 1.7f, 2},
                    0.05f, 500, Ogre::Degree(60), 480, 360, true, true,
                    Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));

    // Children in another order with a second "stops", and no "zov": the same exhibition, the engine kept.
    doc.reset();
    ASSERT_TRUE(writeFile(document, qem::test::reorderedDocument(saved, true)));
    ZOVSolver* solver = qem::runtime().engine->getSolver();
    doc = load();
    ASSERT_TRUE(doc);
    EXPECT_EQ(qem::runtime().engine->getSolver(), solver);
    EXPECT_EQ(doc->getStops().size(), 4u);
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document), saved);

    doc.reset();
    EXPECT_EQ(trace(), empty);
}

// Two items made from one picture, the first renamed before the second came in: the second one's node took a
// numbered name ("r2skin (1)", its entities "r2skin (1) Front" and "r2skin (1) Rear"), which a load of the
// document no longer gives it. A stop's computed settings looking at both find them again, without a word,
// and the document saves the same bytes.
TEST_F(ExhibitionGlTest, ComputedSettingsFindTwoPicturesOfOneFileAfterARenameAndAReload)
{
    writeModels();
    const std::string templates = fs::canonical("/proc/self/exe").parent_path();
    doc = Exhibition::create(sm, root(), nullptr, "Show", templates, dir.path().string(), nullptr);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->changeEnvironment(rooms.string()));
    jumpToPose({1.5f, 1.7f, 2}, Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    ASSERT_TRUE(doc->addItem("r2skin", (models / "poster.png").string()));
    ASSERT_TRUE(doc->renameItem("r2skin", "Left"));
    Item* second = doc->addItem("r2skin", (models / "poster.png").string());
    ASSERT_TRUE(second);
    ASSERT_EQ(second->getEntities().front()->getName(), "r2skin (1) Front");
    addStop("Picture Stop", {1.5f, 1.7f, 2}, -90);
    const auto lookAt = [this](const std::string& item, std::size_t place) {
        ZOVProblem& problem = *doc->findStop("Picture Stop")->getViewpoint().getProblem();
        ZOVTarget* target = new ZOVTarget(doc->findItem(item)->getEntities().at(place));
        scopelet::addConstraint(problem, scopelet::ConstraintPtr(new OcclusionConstraint(
                                             "Occlusion " + item, target, 0, 0, 1, 1, 0, 0)));
    };
    lookAt("r2skin", 0);
    lookAt("Left", 1);
    ASSERT_TRUE(doc->save());
    const std::string saved = readFile(document);

    doc.reset();
    doc = load();
    ASSERT_TRUE(doc);
    EXPECT_EQ(reported(), "");
    const ZOVProblem& problem = *doc->findStop("Picture Stop")->getViewpoint().getProblem();
    ASSERT_EQ(problem.constraints.size(), 2u);
    EXPECT_EQ(problem.constraints.at("Occlusion r2skin")->targets.at(0)->entity,
              doc->findItem("r2skin")->getEntities().at(0));
    EXPECT_EQ(problem.constraints.at("Occlusion Left")->targets.at(0)->entity,
              doc->findItem("Left")->getEntities().at(1));
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document), saved);
}

/// `text` without its first element `<tag ...>...</tag>` whose opening holds `mark`.
std::string without(std::string text, const std::string& mark, const std::string& tag)
{
    const std::size_t at = text.rfind("<" + tag, text.find(mark));
    const std::size_t end = text.find("</" + tag + ">", at);
    return text.erase(at, end + tag.size() + 3 - at);
}

/// The mean of the red, green and blue bytes of the first-person view, rendered on black.
double meanBrightness()
{
    const std::vector<unsigned char> pixels =
        qem::test::renderPixels(qem::runtime().view.firstPersonCamera, 160, 120, Ogre::ColourValue::Black);
    double sum = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return sum / (3.0 * pixels.size() / 4);
}

// An environment that brings no light of its own is lit by the default light, which the log names: its
// surfaces and an item show. An item's own lights are left out whether it brings any or not, so that the
// view is the same.
TEST_F(ExhibitionGlTest, ALightlessEnvironmentIsLitTheSameWhateverTheItemsBring)
{
    const std::string hall = readFile(qem::test::fixturesDir() / "editor/hall/Environment/hall.dae");
    const std::string lamp = readFile(qem::test::fixturesDir() / "editor/lamp/lamp.dae");
    ASSERT_TRUE(writeFile(models / "hall" / "hall.dae", without(hall, "#sky-light\"/>", "node")));
    ASSERT_TRUE(writeFile(models / "lamp" / "lamp.dae", lamp));
    ASSERT_TRUE(writeFile(models / "dark" / "lamp.dae", without(lamp, "#lamp-light\"/>", "node")));
    const std::string templates = fs::canonical("/proc/self/exe").parent_path();
    doc = Exhibition::create(sm, root(), nullptr, "Show", templates, dir.path().string(), nullptr);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->changeEnvironment((models / "hall" / "hall.dae").string()));
    EXPECT_TRUE(sm->hasLight(qem::kDefaultLight));

    // Seen from a corner of the hall, toward the item in the middle of it.
    const auto lookWith = [&](const fs::path& model) {
        if (doc->findItem("Lamp"))
            doc->removeItem("Lamp");
        jumpToPose({3.5f, 1.7f, 3.5f}, Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Y) *
                                           Ogre::Quaternion(Ogre::Degree(-20), Ogre::Vector3::UNIT_X));
        EXPECT_TRUE(doc->addItem("Lamp", model.string()));
        return meanBrightness();
    };
    const double lit = lookWith(models / "lamp" / "lamp.dae");
    const double dark = lookWith(models / "dark" / "lamp.dae");
    EXPECT_GT(lit, 40.0) << "the hall shows";
    EXPECT_NEAR(lit, dark, 0.01);
    EXPECT_EQ(reported(), "");
}

} // namespace
