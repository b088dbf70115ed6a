// The automatic structure (one cell over the environment's ground plan), the weights of route legs, and the
// drawing of a path in the scene.

#include "DrawPolyline.h"
#include "FolderWriter.h"
#include "StandingGround.h"
#include "TwoRoomsTest.h"
#include "VectorExpect.h"

#include "OccupancyCount.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <tinyxml.h>

#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;

TEST(AutomaticAccuracy, KeepsTheLongerSideWithin512Squares)
{
    struct Case
    {
        float x, z;
        float accuracy;
    };
    // The accuracy is the smallest multiple of 0.25 m that fits the longer horizontal side into at
    // most 512 squares. 128 / 0.25 = 512 keeps 0.25, while 128.1 needs 0.5. 1000 / 1.75 is about
    // 571, so 1000 gets 2.0 (500 squares). 1024.1 / 2 = 512.05, so it gets 2.25. An empty box
    // still gets 0.25.
    const Case cases[] = {
        {128, 40, 0.25f}, {40, 128, 0.25f}, {128.1f, 40, 0.5f}, {40, 128.1f, 0.5f},
        {200, 200, 0.5f}, {256, 1, 0.5f},   {256.1f, 1, 0.75f}, {10, 3, 0.25f},
        {0, 0, 0.25f},    {1000, 0, 2.0f},  {1000.1f, 0, 2.0f}, {1024.1f, 0, 2.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.z);
        // The box's height of 3 never changes the answer; x and z alone decide it, whichever is
        // longer.
        EXPECT_EQ(Cell::automaticAccuracy(Ogre::AxisAlignedBox(0, 0, 0, c.x, 3, c.z)), c.accuracy);
    }
    // Counting up a quarter at a time would take forever on an absurd box; the answer still bounds the side.
    const Ogre::AxisAlignedBox huge(0, 0, 0, 1e30f, 3, 1);
    // Only the 512-square bound is checked here, not an exact value.
    EXPECT_LE(1e30f / Cell::automaticAccuracy(huge), 512.0f);
}

/// Where a visitor enters: eye high in room A.
const Ogre::Vector3 kEntry{1, 1.7f, 2};

// Two-room fixture whose temporary folder also holds the environment's map picture, which the
// automatic cell takes as its top view.
class AutomaticStructure : public qem::test::TwoRoomsTest
{
protected:
    void SetUp() override
    {
        TwoRoomsTest::SetUp();
        // The map is shipped: rendering needs a display.
        fs::copy_file(qem::test::twoRoomsFixture() / "Environment.png", dir / "Environment.png");
    }
};

TEST_F(AutomaticStructure, OneCellOverTheGroundPlanOneAvatarHeightAboveTheFloor)
{
    const qem::test::OccupancyCount count;
    // The cell box is worked out from the entry alone, with no items and an avatar 1.7 m tall.
    Connectivity structure(folder(), environment, qem::automaticCellBox(environment, kEntry, {}, 1.7f),
                           {0.3f, 1.7f, 0.4f});
    ASSERT_EQ(structure.getCellCount(), 1u);
    EXPECT_EQ(structure.getConnectionCount(), 0u);
    EXPECT_EQ(structure.getNodeCount(), 2u);
    const Cell& cell = *structure.getCell(0);
    EXPECT_EQ(cell.getName(), "Environment");
    EXPECT_EQ(cell.getAccuracy(), 0.25f);
    qem::test::expectVectorNear(cell.getMinimum(), {-0.2f, 0, -0.2f}, 1e-4f);
    qem::test::expectVectorNear(cell.getMaximum(), {12.4f, 1.7f, 4.2f}, 1e-4f);
    // 12.6 m x 4.4 m at 0.25 m: every square tested once, and the grid written.
    EXPECT_EQ(count.asked, 51u * 18u);
    EXPECT_TRUE(fs::exists(dir / "Environment.bmp"));
    EXPECT_EQ(cell.getTopView().getWidth(), 128u); // the cell's top view is the map's file

    // Start and goal in the one cell: the grid path between them, start first, its turns at the floor plus
    // the avatar height.
    structure.setGoal(qem::test::goalInB);
    const std::unique_ptr<Polyline> route = structure.findRoute(qem::test::startInA);
    ASSERT_GE(route->getPointCount(), 3u);
    EXPECT_EQ(route->getPoint(0), qem::test::startInA);
    EXPECT_EQ(route->getPoint(route->getPointCount() - 1), qem::test::goalInB);
    // Only the inner points lie at 1.7 m; the two ends keep the start's and the goal's own height
    // of 1 m.
    for (std::uint32_t i = 1; i + 1 < route->getPointCount(); ++i)
        EXPECT_FLOAT_EQ(route->getPoint(i).y, 1.7f);
    // The weight is the route length in centimetres, truncated to an integer; a 10.456 m route
    // gives 1045.
    EXPECT_EQ(structure.getWeight(0, 1), std::int32_t(route->getLength() * 100)); // a direct leg counts once

    std::unique_ptr<TiXmlElement> written(structure.toXml());
    // The written form keeps an empty connections element rather than leaving it out when there
    // are none.
    EXPECT_TRUE(written->FirstChildElement("connections"));
    EXPECT_FALSE(written->FirstChildElement("connections")->FirstChildElement());
}

TEST_F(AutomaticStructure, AReplacedStructureComputesItsImagesAnew)
{
    auto structure = std::make_unique<Connectivity>(folder(), environment,
                                                    qem::automaticCellBox(environment, kEntry, {}, 1.7f),
                                                    Ogre::Vector3(0.3f, 1.7f, 0.4f));
    qem::FolderWriter files(dir.path().parent_path().string());
    // Both the grid image written at construction and the copied map go, so the next structure has
    // nothing to reuse and must test the squares again.
    structure->deleteImageFiles(files);
    structure.reset();
    EXPECT_FALSE(fs::exists(dir / "Environment.bmp"));
    EXPECT_FALSE(fs::exists(dir / "Environment.png"));

    const qem::test::OccupancyCount count;
    structure = std::make_unique<Connectivity>(folder(), environment,
                                               qem::automaticCellBox(environment, kEntry, {}, 1.7f),
                                               Ogre::Vector3(0.3f, 1.7f, 0.4f));
    // The same 918 queries as the first build, and the grid image is written again.
    EXPECT_EQ(count.asked, 51u * 18u);
    EXPECT_TRUE(fs::exists(dir / "Environment.bmp"));
}

TEST_F(AutomaticStructure, ABoxOfNoGroundGivesNoCell)
{
    // A null box has no ground, so the structure starts with no cells and logs it; routing then
    // yields no route rather than failing.
    Connectivity structure(folder(), environment, Ogre::AxisAlignedBox(), {0.3f, 1.7f, 0.4f});
    EXPECT_EQ(structure.getCellCount(), 0u);
    EXPECT_TRUE(logged("No automatic cell"));
    structure.setGoal({1, 1, 1});
    EXPECT_EQ(structure.findRoute({0, 0, 0}), nullptr);

    // An avatar of no height stands nowhere.
    EXPECT_TRUE(qem::automaticCellBox(environment, kEntry, {}, -1.7f).isNull());
    EXPECT_TRUE(qem::automaticCellBox(environment, kEntry, {}, 0.0f).isNull());
}

// The cell lies where a visitor entering at the entry stands: on the floor under the whole environment,
// however high or far aside the entry looks onto it from (a model's camera, say); where no floor spreads
// under the environment, at the entry's eye height, around everything there with room to step back.
TEST_F(AutomaticStructure, TheCellStandsWhereAVisitorEnteringStands)
{
    // A node with nothing attached; with no geometry the box is the entry alone, widened by 3 m: x
    // -2 to 4 and z -1 to 5.
    Ogre::SceneNode* empty = sm->getRootSceneNode()->createChildSceneNode("Empty");
    // An item outside the rooms; it widens the box only when no floor is found, so the
    // beside-the-rooms case keeps the floor box.
    const Ogre::AxisAlignedBox duck({20, 0, 1}, {21, 1, 2});
    const Ogre::AxisAlignedBox onTheFloor({-0.2f, 0, -0.2f}, {12.4f, 1.7f, 4.2f});
    // Where no floor is found, the box spans everything present plus the entry, widened 3 m on
    // each horizontal side, from the entry's height down by 1.7 m. Below the floor, entry y -1
    // gives -2.7 to -1, and x -0.2 to 12.4 becomes -3.2 to 15.4. Inside the pillar, the duck's x
    // of 21 stretches the top to 24.
    const struct
    {
        const char* name;
        Ogre::SceneNode* environment;
        Ogre::Vector3 entry;
        std::vector<Ogre::AxisAlignedBox> items;
        Ogre::AxisAlignedBox cell;
    } cases[] = {
        {"eye high in a room", environment, kEntry, {}, onTheFloor},
        {"high above the rooms", environment, {6, 8, 2}, {}, onTheFloor},
        {"beside the rooms, outside their ground plan", environment, {-5, 2.8f, 2}, {duck}, onTheFloor},
        {"inside the pillar, a closed model",
         environment,
         {3.25f, 1.2f, 2},
         {duck},
         Ogre::AxisAlignedBox({-3.2f, -0.5f, -3.2f}, {24, 1.2f, 7.2f})},
        {"an environment of nothing", empty, kEntry, {}, Ogre::AxisAlignedBox({-2, 0, -1}, {4, 1.7f, 5})},
        {"below the floor",
         environment,
         {6, -1, 2},
         {},
         Ogre::AxisAlignedBox({-3.2f, -2.7f, -3.2f}, {15.4f, -1, 7.2f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ogre::AxisAlignedBox cell = qem::automaticCellBox(c.environment, c.entry, c.items, 1.7f);
        ASSERT_FALSE(cell.isNull());
        qem::test::expectVectorNear(cell.getMinimum(), c.cell.getMinimum(), 1e-4f);
        qem::test::expectVectorNear(cell.getMaximum(), c.cell.getMaximum(), 1e-4f);
    }
}

// ---- legs -------------------------------------------------------------------------------------------------

TEST_F(AutomaticStructure, LegsWeighTheirLengthTimesTheirFactorTimes100)
{
    Connectivity structure(folder(), environment, qem::automaticCellBox(environment, kEntry, {}, 1.7f),
                           {0.3f, 1.7f, 0.4f});
    struct Case
    {
        float length;
        int factor;
        std::int32_t weight;
    };
    // Weight = length x factor x 100, truncated. 0.0099 m gives 0.99, so 0. 0.006 m at factor 2
    // gives 1.2, so 1. 3e7 m gives 3e9, beyond the int32 range, so it is clamped to the largest
    // int32.
    const Case cases[] = {
        {1.5f, 1, 150},
        {1.5f, 2, 300},
        {0.0099f, 1, 0},
        {0.0049f, 2, 0},
        {0.011f, 1, 1},
        {0.006f, 2, 1},
        {3e7f, 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.factor);
        structure.setLeg(std::make_unique<Polyline>(Ogre::Vector3::ZERO, Ogre::Vector3(c.length, 0, 0)), 0, 1,
                         c.factor);
        EXPECT_EQ(structure.getWeight(0, 1), c.weight);
        // Setting the leg from 0 to 1 also sets 1 to 0, with the same weight and the path
        // reversed.
        EXPECT_EQ(structure.getWeight(1, 0), c.weight);
        ASSERT_TRUE(structure.getPath(1, 0));
        EXPECT_EQ(structure.getPath(1, 0)->getPoint(0), Ogre::Vector3(c.length, 0, 0)); // walks back
    }
    const Polyline* kept = structure.getPath(0, 1);
    // A null leg clears both weights to 0 but leaves the stored path in place, the same pointer as
    // before.
    structure.setLeg(nullptr, 0, 1, 1);
    EXPECT_EQ(structure.getWeight(0, 1), 0);
    EXPECT_EQ(structure.getWeight(1, 0), 0);
    EXPECT_EQ(structure.getPath(0, 1), kept);
}

// ---- drawing ----------------------------------------------------------------------------------------------

TEST_F(AutomaticStructure, DrawingAgainUnderOneNameReusesTheLineAndItsMaterial)
{
    Ogre::SceneNode* first = sm->getRootSceneNode()->createChildSceneNode();
    Ogre::SceneNode* second = sm->getRootSceneNode()->createChildSceneNode();
    const Polyline path(std::vector<Ogre::Vector3>{{0, 1, 0}, {1, 1, 0}, {1, 1, 2}});

    // Draws with a material named "Material " plus the given name, as a single line strip through
    // the path's three points, coloured red.
    Ogre::ManualObject* line = drawPolyline(path, first, "Path", 1, 0, 0);
    EXPECT_EQ(line->getParentSceneNode(), first);
    ASSERT_EQ(line->getSections().size(), 1u);
    EXPECT_EQ(line->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_LINE_STRIP);
    EXPECT_EQ(line->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 3u);
    EXPECT_EQ(line->getSections()[0]->getMaterialName(), "Material Path");

    const Polyline shorter(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    // A second draw under the same name returns the same object, moves it to the new node, and
    // refills it with the new path's two points.
    EXPECT_EQ(drawPolyline(shorter, second, "Path", 0, 0.5f, 1), line);
    EXPECT_EQ(line->getParentSceneNode(), second);
    EXPECT_TRUE(first->getAttachedObjects().empty());
    ASSERT_EQ(line->getSections().size(), 1u);
    EXPECT_EQ(line->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 2u);

    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("Material Path");
    ASSERT_TRUE(material);
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // The material takes the last colour drawn: diffuse with alpha 0, and ambient and
    // self-illumination in the same colour, opaque.
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0, 0.5f, 1, 0));
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue(0, 0.5f, 1));
    EXPECT_EQ(pass->getSelfIllumination(), Ogre::ColourValue(0, 0.5f, 1));
    EXPECT_TRUE(pass->getLightingEnabled());
    EXPECT_FALSE(material->getReceiveShadows());

    // A path without points draws nothing, and does not fail.
    const Polyline none(std::vector<Ogre::Vector3>{});
    // The empty path still returns the line already under that name.
    EXPECT_EQ(drawPolyline(none, second, "Path", 1, 1, 1), line);
    // The material manager outlives the test, so the material is removed and later tests start
    // without it.
    Ogre::MaterialManager::getSingleton().remove("Material Path", Ogre::RGN_DEFAULT);
}

} // namespace
