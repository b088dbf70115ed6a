// The item list and the items, headless: import with its refusals, the reports to the editor, placement in
// front of the viewer and on surfaces, the document form, and removal that never deletes outside the
// exhibition folder.

#include "CaseNames.h"
#include "ElementScene.h"
#include "VectorExpect.h"

#include "Cameras.h"
#include "Items.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "MgrIntersectionTest.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using qem::test::collisionObjects;
using qem::test::expectVectorNear;
using qem::test::folderNames;
using qem::test::parseElement;
using qem::test::writeFile;
using qem::test::xmlShape;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ItemsTest : public qem::test::ElementTest
{
protected:
    void SetUp() override
    {
        qem::test::ElementTest::SetUp();
        items = std::make_unique<Items>(&listener, sm);
        box = qem::test::writeBoxScene(dir / "models" / "box", "box", Ogre::ColourValue::Red);
        // The viewer at eye height at the origin, looking along -Z.
        jumpToPose(Ogre::Vector3(0, 1.7f, 0), Ogre::Quaternion::IDENTITY);
    }
    void TearDown() override
    {
        items.reset();
        qem::test::ElementTest::TearDown();
    }

    Item* add(const std::string& name, const std::string& model)
    {
        return items->add(root(), sm, nullptr, name, files(), model);
    }
    Item* add(const std::string& name) { return add(name, box); }

    /// A wall 4 m wide across the view, `distance` in front of the eye, in the collision world.
    void addWall(float distance)
    {
        Ogre::Entity* wall =
            addCube("Wall", Ogre::Vector3(0, 1.7f, -distance - 0.01f), Ogre::Vector3(0.04f, 0.04f, 0.0002f));
        MgrIntersectionTest::Add(wall);
    }

    static Ogre::Root* root() { return &qem::test::HeadlessOgre::instance().root(); }

    qem::test::RecordingListener listener;
    std::unique_ptr<Items> items;
    std::string box; ///< a box 1 m a side
};

TEST_F(ItemsTest, ImportedItemsJoinTheListInOrderAndAreReported)
{
    Item* first = add("Vase");
    Item* second = add("Vase");
    Item* third = add("Chair");
    ASSERT_TRUE(first && second && third);
    EXPECT_THAT(listener.calls, ElementsAre("itemAdded(Vase)", "itemAdded(Vase)", "itemAdded(Chair)"));
    EXPECT_THAT(items->getNames(), ElementsAre("Vase", "Vase", "Chair"));
    EXPECT_EQ(second->getFile(), "Vase_0/box.scene");
    EXPECT_EQ(second->getNode()->getParentSceneNode(), sm->getSceneNode("Items"));
    EXPECT_EQ(second->restSide, qem::RestNone);
    EXPECT_TRUE(reported().empty());

    EXPECT_EQ(items->indexOf("Vase"), 0);
    EXPECT_EQ(items->indexOf("Chair"), 2);
    EXPECT_EQ(items->indexOf("vase"), -1) << "letter case counts";
    EXPECT_EQ(items->find("Chair"), third);
    EXPECT_EQ(items->find("chair"), nullptr);
    EXPECT_EQ(items->findByNode(second->getNode()), second);
    EXPECT_EQ(items->findByNode(nullptr), nullptr);
    EXPECT_EQ(items->findByNode(static_cast<Ogre::SceneNode*>(second->getNode()->getChild(0))), nullptr);
}

// Each item's model is one object for the camera engine, imported or read: its parts do not hide one another
// from the occlusion measures, while another item's parts, or the environment's, are other things.
TEST_F(ItemsTest, AnItemsPartsAreOneObjectForTheCameraEngine)
{
    const fs::path folder = dir / "models" / "pair";
    qem::test::writeBoxScene(folder, "box", Ogre::ColourValue::Red);
    writeFile(folder / "pair.scene",
              R"(<scene formatVersion="1.1"><nodes>
                   <node name="left"><position x="-1" y="0" z="0"/><entity name="left" meshFile="box.mesh"/></node>
                   <node name="right"><position x="1" y="0" z="0"/><entity name="right" meshFile="box.mesh"/></node>
                 </nodes></scene>)");
    Item* pair = add("Pair", (folder / "pair.scene").string());
    Item* vase = add("Vase");
    ASSERT_EQ(pair->getEntities().size(), 2u);
    Ogre::Entity* left = pair->getEntities()[0];
    Ogre::Entity* right = pair->getEntities()[1];
    Ogre::Entity* other = vase->getEntities().front();
    Ogre::Entity* loose = addCube("Loose", Ogre::Vector3::ZERO);
    EXPECT_EQ(scopelet::otherParts(*left), std::vector<Ogre::Entity*>{right});
    EXPECT_EQ(scopelet::otherParts(*right), std::vector<Ogre::Entity*>{left});
    EXPECT_TRUE(scopelet::otherParts(*other).empty()) << "another item's model is an object of its own";
    EXPECT_TRUE(scopelet::otherParts(*loose).empty());

    const std::unique_ptr<TiXmlElement> written(items->toXml());
    items.reset();
    items = std::make_unique<Items>(written.get(), root(), sm, nullptr, exhibition(), &listener);
    const Item* read = items->find("Pair");
    ASSERT_EQ(read->getEntities().size(), 2u);
    EXPECT_EQ(scopelet::otherParts(*read->getEntities()[0]),
              std::vector<Ogre::Entity*>{read->getEntities()[1]});
}

TEST_F(ItemsTest, RemovingAnItemDeletesItsFolderAndReportsItAfterwards)
{
    add("Vase");
    add("Chair");
    ASSERT_TRUE(fs::exists(dir / "Show" / "Vase"));
    items->remove("Vase", files());
    EXPECT_THAT(items->getNames(), ElementsAre("Chair"));
    EXPECT_FALSE(fs::exists(dir / "Show" / "Vase"));
    EXPECT_FALSE(sm->hasSceneNode("Vase"));
    EXPECT_EQ(collisionObjects(), 1);
    EXPECT_THAT(listener.calls, ElementsAre("itemAdded(Vase)", "itemAdded(Chair)", "itemRemoved(Vase)"));

    items->remove("Nobody", files());
    EXPECT_EQ(listener.calls.size(), 3u) << "an unknown name does nothing";
}

TEST_F(ItemsTest, DestroyingTheListKeepsTheFilesAndTakesItsNode)
{
    add("Vase");
    items.reset();
    EXPECT_TRUE(fs::exists(dir / "Show" / "Vase" / "box.scene"));
    EXPECT_FALSE(sm->hasSceneNode("Items"));
    EXPECT_FALSE(sm->hasSceneNode("Vase"));
    EXPECT_EQ(collisionObjects(), 0);
}

// Placement in front of the viewer: ln(4m + 1) + 2 metres for the largest half size m, shrunk by 0.85 while
// a ray along the view meets something within that distance, nearer still while the item's box would reach
// into what the ray met, but never nearer than the whole item shows: for a box of side a facing the viewer,
// a/2 + (a/2) / (0.98 tan(22.5 degrees)) with the camera's 45-degree field of view, 1.73174 m for 1 m, and
// its near face beyond the camera's near plane (0.1 m). Where nothing nearer shows it whole, it stays there,
// behind the wall.
struct PlacementCase
{
    const char* name;
    float size;     ///< of the box, metres
    float wall;     ///< distance of a wall in front of the eye; 0: no wall
    float distance; ///< where the item lands
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

const PlacementCase kPlacements[] = {
    {"nothing in the way", 1, 0, 3.09861f},
    {"a bigger item farther", 2, 0, 3.60944f},
    {"wall at 2.5 m: clear of it", 1, 2.5f, 1.90294f},
    {"wall at 1 m: as near as it shows whole", 1, 1, 1.73174f},
    {"a small item before a wall at 5 cm: beyond the near plane", 0.05f, 0.05f, 0.125f},
    {"a large item as far as it shows whole", 100, 0, 173.174f},
};

class PlacementTest : public ItemsTest, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(PlacementTest, TheItemLandsInFrontOfTheViewerFacingIt)
{
    const PlacementCase& c = GetParam();
    if (c.wall > 0)
        addWall(c.wall);
    const std::string model =
        qem::test::writeBoxScene(dir / "models" / "sized", "sized", Ogre::ColourValue::Red, c.size);
    Item* item = add("Vase", model);
    ASSERT_TRUE(item);
    expectVectorNear(item->getPosition(), Ogre::Vector3(0, 1.7f, -c.distance),
                     std::max(1e-4f, c.distance * 1e-5f));
    // Its front (-Z) looks back at the viewer, and it stands upright.
    expectVectorNear(item->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Z, 1e-5f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kPlacements), qem::test::CaseName());

// However large the model, in whatever units, and wherever its box lies about its own origin, it lands with
// its whole box in view, the middle of the box on the line of view.
struct WholeInViewCase
{
    std::string name;
    std::string model; ///< in the fixtures, or "box <size>" for a box of that size centred on its origin
};

void PrintTo(const WholeInViewCase& c, std::ostream* out)
{
    *out << c.name;
}

class WholeInViewTest : public ItemsTest, public ::testing::WithParamInterface<WholeInViewCase>
{
};

TEST_P(WholeInViewTest, TheItemsBoxLiesInsideTheView)
{
    // Looking a little down and to the side, as an author does.
    const Ogre::Quaternion view = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Degree(-15), Ogre::Vector3::UNIT_X);
    jumpToPose(Ogre::Vector3(1, 1.7f, 2), view);
    const std::string& model = GetParam().model;
    const std::string file =
        model.rfind("box ", 0) == 0
            ? qem::test::writeBoxScene(dir / "models" / "sized", "sized", Ogre::ColourValue::Red,
                                       std::stof(model.substr(4)))
            : (qem::test::fixturesDir() / model).string();
    Item* item = add("Vase", file);
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->getEntities().empty());

    // The item's own box, turned and placed with its node.
    Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    const Ogre::AxisAlignedBox& box = item->getBounds();
    ASSERT_TRUE(box.isFinite());
    const auto world = [item](const Ogre::Vector3& point) {
        return item->getPosition() + item->getOrientation() * point;
    };
    for (const Ogre::Vector3& corner : box.getAllCorners())
        EXPECT_TRUE(camera->isVisible(world(corner))) << world(corner);
    const Ogre::Vector3 toMiddle = (world(box.getCenter()) - camera->getDerivedPosition()).normalisedCopy();
    expectVectorNear(toMiddle, camera->getDerivedDirection(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Models, WholeInViewTest,
    ::testing::Values(WholeInViewCase{"small", "box 0.02"}, WholeInViewCase{"very large", "box 400"},
                      WholeInViewCase{"in centimetres, standing on its origin", "editor/lamp/lamp.dae"},
                      WholeInViewCase{"far from its origin", "editor/far-box.dae"}),
    qem::test::CaseName());

TEST_F(ItemsTest, LookingDownTheItemLandsAlongTheViewButStandsUpright)
{
    const Ogre::Quaternion view(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion down = view * Ogre::Quaternion(Ogre::Degree(-30), Ogre::Vector3::UNIT_X);
    jumpToPose(Ogre::Vector3(2, 1.7f, 0), down);
    Item* item = add("Vase");
    const Ogre::Vector3 direction = down * Ogre::Vector3::NEGATIVE_UNIT_Z;
    expectVectorNear(item->getPosition(), Ogre::Vector3(2, 1.7f, 0) + direction * 3.09861f, 1e-4f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_X, 1e-5f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y, 1e-5f);
}

TEST_F(ItemsTest, ItemsAddedOneAfterAnotherStandClearOfEachOtherAndEachInViewUnhidden)
{
    // Looking a little down and to the side, as an author does, and not moving between the imports.
    const Ogre::Quaternion view = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Degree(-10), Ogre::Vector3::UNIT_X);
    jumpToPose(Ogre::Vector3(1, 1.7f, 2), view);
    // Of different sizes: a small one would land in front of a larger one, short of its box.
    const std::string small =
        qem::test::writeBoxScene(dir / "models" / "small", "small", Ogre::ColourValue::Green, 0.3f);
    const std::string large =
        qem::test::writeBoxScene(dir / "models" / "large", "large", Ogre::ColourValue::Blue, 2.0f);
    const std::vector<Item*> added = {add("First"), add("Second", small), add("Third", large), add("Fourth")};
    Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    std::vector<Ogre::AxisAlignedBox> boxes;
    for (Item* item : added) {
        ASSERT_TRUE(item);
        SCOPED_TRACE(item->getName());
        for (const Ogre::Vector3& corner : item->getBounds().getAllCorners()) {
            const Ogre::Vector3 world = item->getPosition() + item->getOrientation() * corner;
            EXPECT_TRUE(camera->isVisible(world)) << world;
        }
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(item->getNode());
        ASSERT_TRUE(box.isFinite());
        for (const Ogre::AxisAlignedBox& before : boxes) {
            EXPECT_FALSE(before.intersects(box)) << before << " " << box;
            // Nor does it stand between the viewer and an earlier one.
            const Ogre::Vector3 eye = camera->getDerivedPosition();
            const Ogre::Vector3 toBefore = before.getCenter() - eye;
            const std::pair<bool, float> hit = Ogre::Ray(eye, toBefore.normalisedCopy()).intersects(box);
            EXPECT_FALSE(hit.first && hit.second < toBefore.length()) << box << " hides " << before;
        }
        boxes.push_back(box);
    }
}

// In a view too narrow for two side by side at the distance they land at (the editor's view, taller than
// wide), the next still lands clear of the first and whole in view, beside it farther away or nearer, and
// the two show apart on the screen: neither stands mostly behind the other.
TEST_F(ItemsTest, InANarrowViewTheNextItemStillLandsClearOfTheFirstAndInView)
{
    Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    camera->setAspectRatio(0.9f);
    const std::string small =
        qem::test::writeBoxScene(dir / "models" / "small", "small", Ogre::ColourValue::Green, 0.3f);
    for (const std::string& model : {box, small}) {
        SCOPED_TRACE(model);
        items.reset();
        items = std::make_unique<Items>(&listener, sm);
        Item* first = add("First");
        Item* second = add("Second", model);
        ASSERT_TRUE(first && second);
        const Ogre::AxisAlignedBox before = getNodeBoundingBox(first->getNode());
        const Ogre::AxisAlignedBox after = getNodeBoundingBox(second->getNode());
        EXPECT_FALSE(before.intersects(after)) << before << " " << after;
        for (const Ogre::Vector3& corner : after.getAllCorners())
            EXPECT_TRUE(camera->isVisible(corner)) << corner;
        // Nor does it stand mostly behind the first, or in front of it: the two pictures on the screen
        // cover little of one another.
        const auto onScreen = [camera](const Ogre::AxisAlignedBox& box) {
            Ogre::AxisAlignedBox shown;
            for (const Ogre::Vector3& corner : box.getAllCorners()) {
                const Ogre::Vector3 at = camera->getProjectionMatrix() * (camera->getViewMatrix() * corner);
                shown.merge(Ogre::Vector3(at.x, at.y, 0));
            }
            return shown;
        };
        const Ogre::AxisAlignedBox a = onScreen(before), b = onScreen(after);
        const auto overlap = [&](int axis) {
            return std::max(std::min(a.getMaximum()[axis], b.getMaximum()[axis]) -
                                std::max(a.getMinimum()[axis], b.getMinimum()[axis]),
                            0.0f);
        };
        const float smaller = std::min(a.getSize().x * a.getSize().y, b.getSize().x * b.getSize().y);
        EXPECT_LT(overlap(0) * overlap(1), 0.25f * smaller) << a << " " << b;
    }
}

TEST_F(ItemsTest, AfterPlacementTheCollisionObjectStandsWhereTheItemStands)
{
    Item* item = add("Vase");
    ASSERT_EQ(collisionObjects(), 1);
    // A ray down through the item's place meets it; one through the origin, where it was loaded, does not.
    const Ogre::Vector3 at = item->getPosition();
    EXPECT_TRUE(MgrIntersectionTest::RayCheck(at + Ogre::Vector3(0, 5, 0), at - Ogre::Vector3(0, 5, 0)).hit);
    EXPECT_FALSE(MgrIntersectionTest::RayCheck(Ogre::Vector3(0, 5, 0), Ogre::Vector3(0, -5, 0)).hit);
}

// Resting on surfaces.
TEST_F(ItemsTest, OnItsBottomOnTheFloorTheItemStandsHalfItsHeightAndAMillimetreUp)
{
    Item* item = add("Vase");
    item->restSide = qem::RestBottom;
    item->placeOnSurface(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
    expectVectorNear(item->getPosition(), Ogre::Vector3(0, 0.501f, 0), 1e-5f);
    expectVectorNear(item->contactPoint, Ogre::Vector3::ZERO, 0);
    expectVectorNear(item->surfaceNormal, Ogre::Vector3::UNIT_Y, 0);

    // Moved onto a wall facing +X, the item turns with the surface: its bottom's axis follows the normal.
    item->placeOnSurface(Ogre::Vector3(3, 1, 0), Ogre::Vector3::UNIT_X);
    expectVectorNear(item->getPosition(), Ogre::Vector3(3.501f, 1, 0), 1e-5f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X, 1e-5f);
}

TEST_F(ItemsTest, WithoutARestSideTheItemIsNotTurnedAndStandsAMillimetreOff)
{
    Item* item = add("Vase");
    const Ogre::Quaternion before = item->getOrientation();
    item->placeOnSurface(Ogre::Vector3(1, 0, 1), Ogre::Vector3::UNIT_Y);
    expectVectorNear(item->getPosition(), Ogre::Vector3(1, 0.001f, 1), 1e-6f);
    EXPECT_TRUE(item->getOrientation().equals(before, Ogre::Radian(1e-5f)));
}

TEST_F(ItemsTest, ScaledUpAgainstAWallTheItemStillTouchesIt)
{
    Item* item = add("Vase");
    item->restSide = qem::RestBack;
    item->contactPoint = Ogre::Vector3(0, 1, -5);
    item->surfaceNormal = Ogre::Vector3::UNIT_Z;
    item->setUniformScale(2);
    expectVectorNear(item->getScale(), Ogre::Vector3(2, 2, 2), 1e-6f);
    expectVectorNear(item->getHalfSize(), Ogre::Vector3(1, 1, 1), 1e-6f);
    expectVectorNear(item->getPosition(), Ogre::Vector3(0, 1, -4), 1e-5f);

    item->restSide = qem::RestNone;
    const Ogre::Vector3 before = item->getPosition();
    item->setUniformScale(0.5f);
    expectVectorNear(item->getPosition(), before, 0);
}

TEST_F(ItemsTest, TurningAboutTheNormalUsesTheRestSidesAxis)
{
    Item* item = add("Vase");
    item->getNode()->setOrientation(Ogre::Quaternion::IDENTITY);
    item->restSide = qem::RestLeft; // its +X axis points away from the surface
    item->rotateAboutNormal(Ogre::Math::HALF_PI, 1.0f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_X, 1e-5f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z, 1e-5f);

    // Without a side: a yaw about the world's vertical, then a pitch about its own horizontal axis.
    item->getNode()->setOrientation(Ogre::Quaternion::IDENTITY);
    item->restSide = qem::RestNone;
    item->rotateAboutNormal(Ogre::Math::HALF_PI, Ogre::Math::HALF_PI);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z, 1e-5f);
    expectVectorNear(item->getOrientation() * Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X, 1e-5f);
}

TEST_F(ItemsTest, SetTransformGivesBackAWholeTransformAndTheHalfSizeFollows)
{
    Item* item = add("Vase");
    qem::StartTransform transform;
    transform.position = Ogre::Vector3(1, 2, 3);
    transform.orientation = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    transform.scale = Ogre::Vector3(3, 3, 3);
    transform.contactPoint = Ogre::Vector3(1, 0, 3);
    transform.normal = Ogre::Vector3::UNIT_Y;
    transform.restSide = qem::RestBottom;
    Item::setTransform(*item, transform);
    expectVectorNear(item->getPosition(), transform.position, 0);
    EXPECT_TRUE(item->getOrientation().equals(transform.orientation, Ogre::Radian(1e-6f)));
    expectVectorNear(item->getScale(), transform.scale, 0);
    expectVectorNear(item->contactPoint, transform.contactPoint, 0);
    expectVectorNear(item->surfaceNormal, transform.normal, 0);
    EXPECT_EQ(item->restSide, qem::RestBottom);
    expectVectorNear(item->getHalfSize(), Ogre::Vector3(1.5f, 1.5f, 1.5f), 1e-6f);
}

// The document form.
TEST(SideNamesTest, SidesAreReadByTheirExactNames)
{
    struct Case
    {
        const char* name;
        int side;
    };
    const Case cases[] = {{"none", 0},  {"top", 1},     {"bottom", 2}, {"left", 3}, {"right", 4},
                          {"front", 5}, {"back", 6},    {"Top", 0},    {"BACK", 0}, {"", 0},
                          {" top", 0},  {"bottom ", 0}, {"2", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(qem::sideFromName(c.name), c.side) << '"' << c.name << '"';
    for (int side = 0; side <= 6; ++side)
        EXPECT_EQ(qem::sideFromName(qem::sideName(side)), side);
    EXPECT_EQ(qem::sideName(7), "none");
    EXPECT_EQ(qem::sideName(-1), "none");
}

TEST_F(ItemsTest, TheListIsReadInOrderWithEachItemsConstraintAndWrittenBack)
{
    add("Vase");
    add("Chair");
    items.reset();
    listener.calls.clear();

    const std::unique_ptr<TiXmlElement> element = parseElement(R"(<items>
        <item name="Vase" hidden="false" file="Vase/box.scene"><scale x="1" y="1" z="1"/>
          <constraint type="back"><contact x="0" y="1" z="-5"/><normal x="0" y="0" z="1"/></constraint></item>
        <item name="Chair" hidden="true" file="Chair/box.scene"><scale x="1" y="1" z="1"/>
          <constraint type="Top"><contact x="1" y="2" z="3"/></constraint></item>
        <item name="Lamp" hidden="false" file="Vase/box.scene"><scale x="1" y="1" z="1"/></item>
      </items>)");
    items = std::make_unique<Items>(element.get(), root(), sm, nullptr, exhibition(), &listener);

    EXPECT_THAT(listener.calls, ElementsAre("itemAdded(Vase)", "itemAdded(Chair)", "itemAdded(Lamp)"));
    const Item* vase = items->find("Vase");
    EXPECT_EQ(vase->restSide, qem::RestBack);
    expectVectorNear(vase->contactPoint, Ogre::Vector3(0, 1, -5), 0);
    expectVectorNear(vase->surfaceNormal, Ogre::Vector3::UNIT_Z, 0);
    const Item* chair = items->find("Chair");
    EXPECT_EQ(chair->restSide, qem::RestNone) << "\"Top\" is no side name";
    expectVectorNear(chair->contactPoint, Ogre::Vector3(1, 2, 3), 0);
    expectVectorNear(chair->surfaceNormal, Ogre::Vector3::ZERO, 0);
    EXPECT_TRUE(chair->isHidden());
    EXPECT_EQ(items->find("Lamp")->restSide, qem::RestNone);
    EXPECT_TRUE(vase->getThumbnail().getData() == nullptr) << "no renderer made a thumbnail here";

    std::unique_ptr<TiXmlElement> written(items->toXml());
    ASSERT_EQ(written->ValueStr(), "items");
    const TiXmlElement* first = written->FirstChildElement();
    EXPECT_THAT(xmlShape(*first), ElementsAre("item", "@name", "@hidden", "@file", "position", "scale",
                                              "orientation", "constraint"));
    EXPECT_THAT(xmlShape(*first->FirstChildElement("constraint")),
                ElementsAre("constraint", "@type", "contact", "normal"));
    EXPECT_STREQ(first->FirstChildElement("constraint")->Attribute("type"), "back");
    std::vector<std::string> names;
    for (const TiXmlElement* item = written->FirstChildElement(); item; item = item->NextSiblingElement())
        names.push_back(item->Attribute("name"));
    EXPECT_THAT(names, ElementsAre("Vase", "Chair", "Lamp"));
    EXPECT_STREQ(first->NextSiblingElement()->FirstChildElement("constraint")->Attribute("type"), "none");
}

TEST_F(ItemsTest, ReadWithoutAListenerNothingIsReported)
{
    items.reset();
    const std::unique_ptr<TiXmlElement> element =
        parseElement(R"(<items><item name="Vase" file="x/y.scene"/></items>)");
    Items read(element.get(), root(), sm->getRootSceneNode()->getCreator(), nullptr, exhibition(), nullptr);
    EXPECT_THAT(read.getNames(), ElementsAre("Vase"));
    EXPECT_THAT(listener.calls, IsEmpty());
}

// Refusals: nothing is made, and the user hears why once.
TEST_F(ItemsTest, ANameThatCannotBeAFolderNameIsRefused)
{
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "Hall#2", "../Show"}) {
        SCOPED_TRACE(std::string("\"") + name + '"');
        const std::size_t before = reported().size();
        EXPECT_EQ(add(name), nullptr);
        ASSERT_EQ(reported().size(), before + 1);
        EXPECT_EQ(reported().back().first, "Error");
        // An empty name is refused as empty.
        EXPECT_THAT(reported().back().second,
                    ::testing::HasSubstr(*name ? "cannot be a name" : "A name cannot be empty"));
    }
    EXPECT_THAT(folderNames(dir / "Show"), IsEmpty());
    EXPECT_THAT(folderNames(dir.path()), ElementsAre("Show", "models"));
    EXPECT_THAT(listener.calls, IsEmpty());
    EXPECT_EQ(sm->getSceneNode("Items")->numChildren(), 0u);
    EXPECT_EQ(collisionObjects(), 0);
}

// A model brings the files it needs, never its folder: one picked in a folder that holds the exhibition, or
// inside the exhibition itself, is imported with its own files alone.
TEST_F(ItemsTest, AModelFromAFolderThatHoldsTheExhibitionBringsItsOwnFilesAlone)
{
    const std::string inside = qem::test::writeBoxScene(dir / "Show", "inside", Ogre::ColourValue::Red);
    const std::string above = qem::test::writeBoxScene(dir.path(), "above", Ogre::ColourValue::Red);
    ASSERT_TRUE(add("Inside", inside));
    ASSERT_TRUE(add("Above", above));
    EXPECT_TRUE(add("Climbing", (dir / "Show" / ".." / "above.scene").string()));
    EXPECT_THAT(reported(), IsEmpty());
    EXPECT_THAT(folderNames(dir / "Show" / "Inside"),
                ElementsAre("inside.material", "inside.mesh", "inside.scene"));
    EXPECT_THAT(folderNames(dir / "Show" / "Above"),
                ElementsAre("above.material", "above.mesh", "above.scene"));
    EXPECT_THAT(folderNames(dir / "Show"),
                ElementsAre("Above", "Climbing", "Inside", "inside.material", "inside.mesh", "inside.scene"));

    // A model from another item's folder, too.
    EXPECT_TRUE(add("Copy", (dir / "Show" / "Inside" / "inside.scene").string()));
    EXPECT_THAT(folderNames(dir / "Show" / "Copy"),
                ElementsAre("inside.material", "inside.mesh", "inside.scene"));
}

class CorruptModelTest : public ItemsTest, public ::testing::WithParamInterface<qem::test::BrokenModel>
{
};

// A model that does not load makes no item: nothing joins the list, nothing is copied, nothing stays in the
// scene or the collision world, and the author hears why once.
TEST_P(CorruptModelTest, IsReportedOnceAndMakesNoItem)
{
    add("Before");
    const std::vector<std::string> folders = folderNames(dir / "Show");
    const std::size_t nodes = sm->getSceneNode("Items")->numChildren();
    const int objects = collisionObjects();
    listener.calls.clear();
    const fs::path model = dir / "models" / "corrupt" / GetParam().file;
    if (GetParam().content)
        writeFile(model, GetParam().content);

    EXPECT_EQ(add("Vase", model.string()), nullptr);
    ASSERT_EQ(reported().size(), 1u);
    EXPECT_EQ(reported().front().first, "Error");
    // The text names the file the author chose, not its copy in the item's folder.
    EXPECT_THAT(reported().front().second, ::testing::StartsWith("Error in loading the 3D model.\n"));
    EXPECT_THAT(reported().front().second, ::testing::HasSubstr(model.string()));
    EXPECT_THAT(items->getNames(), ElementsAre("Before"));
    EXPECT_THAT(listener.calls, IsEmpty());
    EXPECT_EQ(folderNames(dir / "Show"), folders);
    EXPECT_EQ(sm->getSceneNode("Items")->numChildren(), nodes);
    EXPECT_EQ(collisionObjects(), objects);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptModelTest, ::testing::ValuesIn(qem::test::kBrokenModels),
                         qem::test::CaseName());

// A model that cannot be read is told in one sentence naming the file once and what is wrong with it, in an
// author's words, without the loader's own text.
struct UnreadableCase
{
    std::string name;
    std::string file;
    std::string content;
    std::string fault; ///< what the sentence says after the file's name
};

void PrintTo(const UnreadableCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kText = "Thanks for downloading this model!\nUnzip it and enjoy.\n";
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20);

const UnreadableCase kUnreadableCases[] = {
    {"dae cut short", "duck.dae",
     "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><library_geometries><geometry id=\"g\">"
     "<mesh><source id=\"s\"><float_array id=\"a\" count=\"3\">0 0",
     "is cut short"},
    {"dae empty", "duck.dae", "", "is empty"},
    {"dae of text", "duck.dae", kText, "is not a COLLADA document"},
    {"dae of random bytes", "duck.dae", qem::test::randomBytes(512, 20240613), "is not a COLLADA document"},
    {"dae of other XML", "duck.dae", "<html><body>a web page</body></html>", "is not a COLLADA document"},
    {"zae cut short", "duck.zae", std::string("PK\x03\x04\x14\0\0\0\0\0", 10) + "duck.dae", "is cut short"},
    {"zae empty", "duck.zae", "", "is empty"},
    {"zae of text", "duck.zae", kText, "is not a zipped COLLADA document"},
    {"zae of random bytes", "duck.zae", qem::test::randomBytes(512, 20240613),
     "is not a zipped COLLADA document"},
    {"scene cut short", "hall.scene",
     "<scene formatVersion=\"1.1\"><nodes><node name=\"a\"><entity name=", "is cut short"},
    {"scene empty", "hall.scene", "  \n", "is empty"},
    {"scene of text", "hall.scene", kText, "is not a scene file"},
    {"scene of random bytes", "hall.scene", qem::test::randomBytes(512, 20240613), "is not a scene file"},
    {"osm cut short", "hall.osm", "<oe_scene><entities><entity name=", "is cut short"},
    {"osm empty", "hall.osm", "", "is empty"},
    {"osm of text", "hall.osm", kText, "is not a scene file"},
    {"osm of random bytes", "hall.osm", qem::test::randomBytes(512, 20240613), "is not a scene file"},
    {"png cut short", "photo.png", kPng, "is cut short"},
    {"png empty", "photo.png", "", "is empty"},
    {"png of text", "photo.png", kText, "is not a picture"},
    {"png of random bytes", "photo.png", qem::test::randomBytes(512, 20240613), "is not a picture"},
};

class UnreadableModelTest : public ItemsTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(UnreadableModelTest, IsToldInOneSentenceNamingTheFileAndItsFault)
{
    const fs::path model = dir / "downloads" / "model" / GetParam().file;
    writeFile(model, GetParam().content);
    EXPECT_FALSE(add("Model", model.string()));
    ASSERT_EQ(reported().size(), 1u);
    // The sentence alone: the path once, and nothing of the loader's own words.
    EXPECT_EQ(reported().front().second, "Error in loading the 3D model.\nThe file \"" + model.string() +
                                             "\" " + GetParam().fault + ".");
}

INSTANTIATE_TEST_SUITE_P(Formats, UnreadableModelTest, ::testing::ValuesIn(kUnreadableCases),
                         qem::test::CaseName());

// Removing never deletes outside the item's own folder inside the exhibition, whatever the document says.
struct RemovalCase
{
    const char* name;
    const char* file; ///< "{outside}" stands for the absolute path of the folder beside the exhibition
    bool deletes;     ///< the item's folder "Show/Vase" goes
};

void PrintTo(const RemovalCase& c, std::ostream* out)
{
    *out << c.name;
}

const RemovalCase kRemovals[] = {
    {"own folder", "Vase/box.scene", true},
    {"own folder written with a backslash", "Vase\\box.scene", true},
    {"no folder part", "v.osm", false},
    {"empty", "", false},
    {"dot folder", "./v.osm", false},
    {"parent folder", "../x/v.osm", false},
    {"absolute", "{outside}/v.osm", false},
    {"up and out again", "A/../../v.osm", false},
    {"down and up", "Vase/../Vase/box.scene", false},
    {"through a link to outside", "Link/sub/v.osm", false},
    {"a link itself", "Link/v.osm", false},
};

class RemovalTest : public ItemsTest, public ::testing::WithParamInterface<RemovalCase>
{
};

TEST_P(RemovalTest, LeavesEverythingOutsideTheItemsOwnFolderWhole)
{
    const RemovalCase& c = GetParam();
    writeFile(dir / "x" / "v.osm", "sentinel");
    writeFile(dir / "outside" / "sub" / "v.osm", "sentinel");
    writeFile(dir / "Show" / "keep.txt", "the exhibition's own");
    writeFile(dir / "Show" / "Vase" / "box.scene", "the item's own");
    fs::create_directory_symlink(dir / "outside", dir / "Show" / "Link");
    std::string file = c.file;
    if (const std::size_t at = file.find("{outside}"); at != std::string::npos)
        file.replace(at, 9, (dir / "outside").string());
    TiXmlElement list("items");
    TiXmlElement entry("item");
    entry.SetAttribute("name", "Vase");
    entry.SetAttribute("file", file);
    list.InsertEndChild(entry);
    items.reset();
    items = std::make_unique<Items>(&list, root(), sm, nullptr, exhibition(), &listener);

    items->remove("Vase", files());

    EXPECT_THAT(items->getNames(), IsEmpty());
    EXPECT_THAT(listener.calls, ElementsAre("itemAdded(Vase)", "itemRemoved(Vase)"));
    EXPECT_EQ(qem::test::readFile(dir / "x" / "v.osm"), "sentinel");
    EXPECT_EQ(qem::test::readFile(dir / "outside" / "sub" / "v.osm"), "sentinel");
    EXPECT_EQ(qem::test::readFile(dir / "Show" / "keep.txt"), "the exhibition's own");
    EXPECT_EQ(fs::exists(dir / "Show" / "Vase"), !c.deletes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalTest, ::testing::ValuesIn(kRemovals), qem::test::CaseName());

} // namespace
