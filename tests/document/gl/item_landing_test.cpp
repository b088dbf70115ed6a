// Where imported items land in whole exhibitions: one after another, the view never moved, in the sample,
// in a scene of tall letters (one with a hole) on a floor that ends, and in a hall a hundred times larger
// than the others; the same model twice, a model far larger than the scene, two pictures and models whose
// origin lies far from their geometry. Each rests on the surface under it, in view, apart from every item
// before it and hiding none of them; each picture faces the viewer and is seen whole; each but the large
// model lands inside the scene, and the large model stands on the viewer's floor in front of the viewer
// without widening the range new stops' cameras are sought in.

#include "CaseNames.h"
#include "DocumentGlTest.h"
#include "ExhibitionFiles.h"
#include "PackagedScenes.h"

#include "Cameras.h"
#include "Connectivity.h"
#include "DefaultEngine.h"
#include "Env.h"
#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "MgrIntersectionTest.h"
#include "ZOVProblem.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using qem::test::fixturesDir;
using qem::test::readFile;
using qem::test::writeFile;

namespace {

/// The models an author imports, as a folder of downloads holds them.
enum class Model
{
    Duck,       ///< COLLADA, Z up, in centimetres, its origin away from its middle
    ZippedDuck, ///< the same zipped
    Statue,     ///< a dotScene 2 m tall whose mesh stands away from the model's origin
    Robot,      ///< the same 100 m tall, as Ogre's example scene has its robot
    Poster,     ///< pictures
    Sign,
};

enum class Scene
{
    Sample,           ///< a copy of the sample, the view at its entry stop
    Letters,          ///< tall letters on a floor 16 m by 12 m, the view 7.5 m before the floor's end
    LettersFloorsEnd, ///< the same, the view 4 m before the floor's end, looking past it, down
    LargeHall,        ///< a hall a hundred times larger than the others: 1 km square, 300 m high
};

struct LandingCase
{
    std::string name;
    Scene scene;
    std::vector<Model> models;
    /// Models imported before, where they land unchecked (one larger than the scene, say).
    std::vector<Model> standing = {};
    /// The view's width over its height, when not the window's: the editor's view is often taller than wide.
    float aspect = 0;
    /// The floor in view is too shallow a strip for the items to rest on it side by side: on the screen they
    /// stand one before another (never before the middle of another).
    bool crowded = false;
};

void PrintTo(const LandingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ItemLandingTest : public qem::test::DocumentGlTest
{
protected:
    /// Where the build lays the description templates: beside the test executable, as beside the program.
    static std::string templateFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

    /// The model's file, written where the author keeps it.
    std::string modelFile(Model model)
    {
        const fs::path models = dir.path() / "models";
        const fs::path duck = fixturesDir() / "viewpoint" / "Pond" / "Duck" / "duck.dae";
        switch (model) {
        case Model::Duck:
            fs::create_directories(models / "duck");
            fs::copy_file(duck, models / "duck" / "duck.dae", fs::copy_options::overwrite_existing);
            return (models / "duck" / "duck.dae").string();
        case Model::ZippedDuck:
            qem::test::writeZip(models / "zipped" / "duck.zae", {{"duck.dae", readFile(duck)}});
            return (models / "zipped" / "duck.zae").string();
        case Model::Statue:
            return qem::test::writeOffsetScene(models / "statue", "statue", 2.0f);
        case Model::Robot:
            return qem::test::writeOffsetScene(models / "robot", "robot", 100.0f);
        case Model::Poster:
        case Model::Sign: {
            const fs::path file = models / "pictures" / (model == Model::Poster ? "poster.png" : "sign.png");
            // The poster lies, the sign stands.
            const bool poster = model == Model::Poster;
            qem::test::writePicture(file, poster ? 64 : 48, poster ? 48 : 64, [](unsigned x, unsigned) {
                return Ogre::ColourValue(float(x) / 64.0f, 0.5f, 0.2f);
            });
            return file.string();
        }
        }
        return {};
    }

    /// Opens the scene, the viewer standing where the case says, eye high over the floor.
    void open(Scene scene)
    {
        if (scene == Scene::Sample) {
            fs::copy(fs::current_path() / "Samples" / "Sample Exhibition", dir.path() / "Sample",
                     fs::copy_options::recursive);
            doc = Exhibition::load(sm, root(), nullptr,
                                   (dir.path() / "Sample" / "Sample Exhibition.qem").string(), nullptr);
            ASSERT_TRUE(doc);
            return;
        }
        fs::path environment = fixturesDir() / "viewpoint" / "Letters" / "Environment" / "letters.dae";
        if (scene == Scene::LargeHall) {
            std::string hall = readFile(fixturesDir() / "editor" / "hall" / "Environment" / "hall.dae");
            const std::string metre = "<unit name=\"meter\" meter=\"1\"/>";
            ASSERT_NE(hall.find(metre), std::string::npos);
            hall.replace(hall.find(metre), metre.size(), "<unit name=\"hectometre\" meter=\"100\"/>");
            environment = dir.path() / "big" / "hall.dae";
            writeFile(environment, hall);
        }
        doc = Exhibition::create(sm, root(), nullptr, "Show", templateFolder(), dir.path().string(), nullptr);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->changeEnvironment(environment.string()));
        // Where the editor puts the viewer in a scene without a camera: the middle of its box (among the
        // letters, farther back, so that the letter O stands in the view).
        Ogre::Vector3 spot = sceneBounds().getCenter();
        Ogre::Quaternion view = Ogre::Quaternion::IDENTITY;
        if (scene == Scene::Letters) {
            spot.z = sceneBounds().getMinimum().z + 7.5f;
        } else if (scene == Scene::LettersFloorsEnd) {
            // Looking down enough that the floor before its end shows 1.8 m deep, where the five items rest,
            // and the tall statue still shows whole.
            spot.z = sceneBounds().getMinimum().z + 4.0f;
            view = Ogre::Quaternion(Ogre::Degree(-15), Ogre::Vector3::UNIT_X);
        }
        const auto floor = MgrIntersectionTest::RayCheck(spot, spot - Ogre::Vector3(0, 1e5f, 0));
        ASSERT_TRUE(floor.hit);
        jumpToPose(floor.point + Ogre::Vector3(0, 1.7f, 0), view);
    }

    Ogre::AxisAlignedBox sceneBounds() const { return getNodeBoundingBox(doc->getEnvironment()->getNode()); }

    /// Points every 5 cm along the doorways of the environment's structure, where every visitor between two
    /// rooms passes.
    std::vector<Ogre::Vector3> doorwayPoints() const
    {
        std::vector<Ogre::Vector3> points;
        const Connectivity* structure = doc->getEnvironment()->getStructure();
        for (std::uint32_t i = 0; structure && i < structure->getConnectionCount(); ++i) {
            const Polyline* doorway = structure->getConnection(i)->getPolyline();
            const std::vector<Ogre::Vector3> line =
                doorway ? doorway->getPoints() : std::vector<Ogre::Vector3>();
            for (std::size_t p = 0; p < line.size(); ++p) {
                const Ogre::Vector3 next = p + 1 < line.size() ? line[p + 1] : line[p];
                const int steps = 1 + int(line[p].distance(next) / 0.05f);
                for (int step = 0; step < steps; ++step)
                    points.push_back(line[p] + (next - line[p]) * (float(step) / float(steps)));
            }
        }
        return points;
    }

    static Ogre::Vector3 eye() { return qem::runtime().view.avatarNode->getPosition(); }

    /// Whether the viewer sees the middle of `box`: nothing stands between them.
    static bool seen(const Ogre::AxisAlignedBox& box)
    {
        const Ogre::Ray ray(eye(), (box.getCenter() - eye()).normalisedCopy());
        const std::pair<bool, float> entry = ray.intersects(box);
        return entry.first && !MgrIntersectionTest::RayCheck(ray, entry.second * 0.999f).hit;
    }

    /// Whether the viewer sees all of `box`: its middle and each corner (a little inside, so that a ray to a
    /// corner on the floor does not graze it) with nothing in front.
    static bool seenWhole(const Ogre::AxisAlignedBox& box)
    {
        std::vector<Ogre::Vector3> points{box.getCenter()};
        for (const Ogre::Vector3& corner : box.getAllCorners())
            points.push_back(box.getCenter() + (corner - box.getCenter()) * 0.9f);
        return std::all_of(points.begin(), points.end(), [&box](const Ogre::Vector3& point) {
            const Ogre::Ray ray(eye(), (point - eye()).normalisedCopy());
            const std::pair<bool, float> entry = ray.intersects(box);
            return entry.first && !MgrIntersectionTest::RayCheck(ray, entry.second * 0.999f).hit;
        });
    }

    /// The height of what lies below the middle of `box`, when something does.
    static std::optional<float> floorBelow(const Ogre::AxisAlignedBox& box)
    {
        const Ogre::Vector3 middle = box.getCenter();
        const auto floor = MgrIntersectionTest::RayCheck(
            Ogre::Vector3(middle.x, box.getMinimum().y, middle.z), Ogre::Vector3(middle.x, -1e5f, middle.z));
        return floor.hit ? std::optional<float>(floor.point.y) : std::nullopt;
    }

    /// Where `box` shows on the screen, from -1 to 1 across and up, as far as it lies in front of the eye.
    static Ogre::AxisAlignedBox onScreen(const Ogre::AxisAlignedBox& box)
    {
        const Ogre::Camera& camera = *qem::runtime().view.firstPersonCamera;
        Ogre::AxisAlignedBox shown;
        for (const Ogre::Vector3& corner : box.getAllCorners()) {
            const Ogre::Vector4 clip = camera.getProjectionMatrix() * camera.getViewMatrix() *
                                       Ogre::Vector4(corner.x, corner.y, corner.z, 1.0f);
            if (clip.w > 0)
                shown.merge(Ogre::Vector3(std::clamp(clip.x / clip.w, -1.0f, 1.0f),
                                          std::clamp(clip.y / clip.w, -1.0f, 1.0f), 0));
        }
        return shown;
    }
    static float area(const Ogre::AxisAlignedBox& shown)
    {
        return shown.isFinite() ? shown.getSize().x * shown.getSize().y : 0.0f;
    }
    static float overlap(const Ogre::AxisAlignedBox& a, const Ogre::AxisAlignedBox& b)
    {
        if (!a.isFinite() || !b.isFinite())
            return 0.0f;
        const auto along = [&](int axis) {
            return std::max(std::min(a.getMaximum()[axis], b.getMaximum()[axis]) -
                                std::max(a.getMinimum()[axis], b.getMinimum()[axis]),
                            0.0f);
        };
        return along(0) * along(1);
    }
};

class ItemLandingCases : public ItemLandingTest, public ::testing::WithParamInterface<LandingCase>
{
};

TEST_P(ItemLandingCases, EachItemRestsOnTheFloorInViewApartFromTheOthersAndHidingNone)
{
    const LandingCase& c = GetParam();
    open(c.scene);
    if (HasFatalFailure())
        return;
    Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    const Ogre::AxisAlignedBox scene = sceneBounds();
    const Ogre::Vector3 hair(0.01f);
    const Ogre::AxisAlignedBox inside(scene.getMinimum() - hair, scene.getMaximum() + hair);
    const std::optional<float> viewersFloor = floorBelow(Ogre::AxisAlignedBox(eye(), eye()));
    // The sample's rooms are joined by doorways, and there is room for every item out of them.
    const std::vector<Ogre::Vector3> doorways = doorwayPoints();
    if (c.scene == Scene::Sample) {
        EXPECT_FALSE(doorways.empty()) << "the sample's structure has no doorways";
    }
    const float reach = qem::bodyOfVisitor().radius;
    ASSERT_TRUE(viewersFloor) << "the viewer stands over the floor";
    if (c.aspect > 0)
        qem::runtime().view.firstPersonCamera->setAspectRatio(c.aspect);
    // The range a new stop's camera is sought in, before any item stands in the scene.
    const Stop* before = doc->addStop("Before");
    ASSERT_TRUE(before);
    const Ogre::AxisAlignedBox stopRange = *before->getViewpoint().getProblem()->positionBox;
    for (const Model model : c.standing)
        ASSERT_TRUE(doc->addItem("Standing " + std::to_string(int(model)), modelFile(model)));
    std::vector<Ogre::AxisAlignedBox> placed;
    for (const std::unique_ptr<Item>& item : doc->getItems().getItems())
        placed.push_back(getNodeBoundingBox(item->getNode()));

    for (const Model model : c.models) {
        const std::string file = modelFile(model);
        SCOPED_TRACE(file);
        std::vector<Ogre::AxisAlignedBox> seenBefore;
        for (const Ogre::AxisAlignedBox& box : placed)
            if (seen(box))
                seenBefore.push_back(box);
        Item* item = doc->addItem("Item " + std::to_string(placed.size()), file);
        ASSERT_TRUE(item);
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(item->getNode());
        ASSERT_TRUE(box.isFinite());
        // A model larger than the scene fits nowhere inside it.
        const Ogre::Vector3 size = box.getSize(), room = scene.getSize();
        const bool large = size.x > room.x || size.y > room.y || size.z > room.z;
        for (const Ogre::Vector3& corner : item->getBounds().getAllCorners()) {
            const Ogre::Vector3 world = item->getPosition() + item->getOrientation() * corner;
            EXPECT_TRUE(large || camera->isVisible(world)) << world << " out of view";
        }
        // On the first surface under it, within a centimetre; the large model on the viewer's floor.
        const std::optional<float> floor = large ? viewersFloor : floorBelow(box);
        ASSERT_TRUE(floor) << box << " stands over nothing";
        EXPECT_NEAR(box.getMinimum().y, *floor, 0.01f) << box << " does not rest on the floor";
        if (large) {
            // In front of the viewer, reaching into the scene, not far beyond it.
            EXPECT_FALSE(box.contains(eye())) << box;
            EXPECT_GT((box.getCenter() - eye()).dotProduct(camera->getDerivedDirection()), 0) << box;
            EXPECT_TRUE(scene.intersects(box)) << box;
            EXPECT_LT((box.getCenter() - eye()).length(), 2 * box.getSize().length()) << box;
        } else {
            EXPECT_TRUE(inside.contains(box.getMinimum()) && inside.contains(box.getMaximum()))
                << box << " outside the scene " << scene;
        }
        for (const Ogre::AxisAlignedBox& earlier : placed)
            EXPECT_FALSE(earlier.intersects(box)) << box << " overlaps " << earlier;
        // Out of the doorways, a visitor's reach from every point a visitor passes there.
        for (const Ogre::Vector3& passed : doorways)
            EXPECT_FALSE(!large && (std::abs(passed.x - box.getCenter().x) < box.getHalfSize().x + reach &&
                                    std::abs(passed.z - box.getCenter().z) < box.getHalfSize().z + reach))
                << box << " stands in the doorway at " << passed;
        if (modelTypeOf(file) == qem::ModelPicture) {
            // Its face toward the viewer, and nothing in front of any of it.
            const Ogre::Vector3 face = item->getOrientation().zAxis();
            EXPECT_GT(face.dotProduct((eye() - box.getCenter()).normalisedCopy()),
                      std::cos(Ogre::Degree(75).valueRadians()))
                << "faces away from the viewer";
            EXPECT_TRUE(seenWhole(box)) << box << " is hidden in part";
        }
        for (const Ogre::AxisAlignedBox& earlier : seenBefore) {
            EXPECT_TRUE(seen(earlier)) << box << " hides the middle of " << earlier;
            // Nor does it cover much of one the viewer sees whole on the screen, or stand mostly behind it.
            const Ogre::AxisAlignedBox a = onScreen(earlier), b = onScreen(box);
            const std::array<Ogre::Vector3, 8> corners = earlier.getAllCorners();
            if (!large && !c.crowded &&
                std::all_of(corners.begin(), corners.end(),
                            [camera](const Ogre::Vector3& corner) { return camera->isVisible(corner); })) {
                EXPECT_LT(overlap(a, b), 0.25f * std::min(area(a), area(b))) << box << " covers " << earlier;
            }
        }
        placed.push_back(box);
    }
    const Stop* after = doc->addStop("After");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after->getViewpoint().getProblem()->positionBox, stopRange)
        << "the items widen the range new stops' cameras are sought in";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ItemLandingCases,
                         ::testing::Values(LandingCase{"sample",
                                                       Scene::Sample,
                                                       {Model::Duck, Model::ZippedDuck, Model::Robot,
                                                        Model::Poster, Model::Sign, Model::Statue}},
                                           LandingCase{"letters",
                                                       Scene::Letters,
                                                       {Model::Duck, Model::ZippedDuck, Model::Robot,
                                                        Model::Poster, Model::Sign, Model::Statue}},
                                           LandingCase{"letters at the floor's end",
                                                       Scene::LettersFloorsEnd,
                                                       {Model::Duck, Model::ZippedDuck, Model::Statue,
                                                        Model::Poster, Model::Sign},
                                                       {},
                                                       0,
                                                       true},
                                           LandingCase{"a hall a hundred times larger",
                                                       Scene::LargeHall,
                                                       {Model::Duck, Model::ZippedDuck, Model::Robot,
                                                        Model::Poster, Model::Sign, Model::Statue}},
                                           LandingCase{"letters after a model larger than the scene",
                                                       Scene::Letters,
                                                       {Model::Poster, Model::Sign},
                                                       {Model::Duck, Model::ZippedDuck, Model::Robot},
                                                       0.92f}),
                         qem::test::CaseName());

} // namespace
