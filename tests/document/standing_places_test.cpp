// Where a computed camera may stand (qem::StandingPlaces), in the two rooms of the structure tests: at a
// visitor's eye height over the floor, clear of the walls and the pillar by the avatar's radius, on ground a
// walk from the entry reaches (room B through the door), with nothing hanging within the radius above the
// eye; and every place it allows is one the Stops page accepts.

#include "StandingPlaces.h"
#include "TwoRoomsTest.h"

#include "AvatarBody.h"
#include "MgrIntersectionTest.h"
#include "structure/Polyline.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>
#include <string>

namespace {

/// Where the visitor enters: eye high in room A, west of the pillar.
const Ogre::Vector3 kEnteredAt{1, 1.7f, 2};
const float kEyeHigh = 1.705f;

/// The two rooms' structure, its cells joined by the door or not.
const char* const kStructure = R"(<structure><avatar x="0.3" y="1.7" z="0.4"/><cells>
    <cell name="Room A" accuracy="0.25"><min x="0" y="0" z="0"/><max x="6" y="3" z="4"/></cell>
    <cell name="Room B" accuracy="0.25"><min x="6.2" y="0" z="0"/><max x="12.2" y="3" z="4"/></cell>
    </cells><connections>%s</connections></structure>)";
const char* const kDoor = R"(<connection><from x="6.7" y="1" z="2"/><to x="5.5" y="1" z="2"/></connection>)";

class StandingPlacesTest : public qem::test::TwoRoomsTest
{
protected:
    /// The rooms' structure, with or without the door's connection.
    std::unique_ptr<Connectivity> rooms(bool door)
    {
        qem::test::copyTwoRooms(dir.path());
        char xml[1024];
        std::snprintf(xml, sizeof xml, kStructure, door ? kDoor : "");
        writeStructure(xml);
        return readStructure();
    }

    /// A box of the prefab cube between the corners, in the scene and in the collision world.
    void addBox(const std::string& name, const Ogre::Vector3& low, const Ogre::Vector3& high)
    {
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name);
        node->attachObject(sm->createEntity(name, Ogre::SceneManager::PT_CUBE));
        node->setPosition((low + high) / 2);
        node->setScale((high - low) / 100);
        node->_update(true, false);
        MgrIntersectionTest::Add(node);
    }
};

TEST_F(StandingPlacesTest, AnEyeStandsClearOverGroundAWalkFromTheEntryReaches)
{
    std::unique_ptr<Connectivity> structure = rooms(true);
    ASSERT_TRUE(structure);
    qem::StandingPlaces places(*structure, kEnteredAt, 1.7f);
    const struct
    {
        const char* name;
        Ogre::Vector3 eye;
        bool stands;
    } cases[] = {
        {"eye high in room A", {1.5f, kEyeHigh, 2}, true},
        {"knee high there", {1.5f, 1.0f, 2}, false},
        {"above the eye", {1.5f, 1.72f, 2}, false},
        {"in room B, through the door", {9, kEyeHigh, 2}, true},
        {"in the doorway, between the cells", {6.1f, kEyeHigh, 2}, false},
        {"nearer the pillar than the radius", {2.8f, kEyeHigh, 2}, false},
        {"ten centimetres beyond the radius from the pillar", {2.6f, kEyeHigh, 2}, true},
        {"in the pillar", {3.25f, kEyeHigh, 2}, false},
        {"against the south wall", {1.5f, kEyeHigh, 0.1f}, false},
        {"outside the rooms", {-1, kEyeHigh, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(places.allows(c.eye), c.stands);
    }

    // Every place it allows the Stops page accepts: a visitor stands there, is reached from the walkable
    // squares around it and walks there from the entry.
    int allowed = 0;
    for (float z = 0.125f; z < 4; z += 0.25f) {
        for (float x = 0.125f; x < 12.2f; x += 0.25f) {
            const Ogre::Vector3 eye(x, kEyeHigh, z);
            if (!places.allows(eye))
                continue;
            ++allowed;
            EXPECT_EQ(structure->reach(eye), qem::Reach::Reached) << eye;
            EXPECT_TRUE(structure->walkableRoute(kEnteredAt, eye)) << eye;
        }
    }
    EXPECT_GT(allowed, 300);
}

TEST_F(StandingPlacesTest, NoWalkLeadsIntoARoomNoConnectionJoinsUnlessTheEntryItselfIsUnreached)
{
    std::unique_ptr<Connectivity> structure = rooms(false);
    ASSERT_TRUE(structure);
    qem::StandingPlaces fromA(*structure, kEnteredAt, 1.7f);
    EXPECT_TRUE(fromA.allows({1.5f, kEyeHigh, 2}));
    EXPECT_FALSE(fromA.allows({9, kEyeHigh, 2}));
    // From inside the pillar no walk starts: the Stops page then asks only that a place be reached from the
    // squares around it, and so does this.
    qem::StandingPlaces fromThePillar(*structure, {3.25f, 1.7f, 2}, 1.7f);
    EXPECT_TRUE(fromThePillar.allows({1.5f, kEyeHigh, 2}));
    EXPECT_TRUE(fromThePillar.allows({9, kEyeHigh, 2}));
    EXPECT_FALSE(fromThePillar.allows({3.25f, kEyeHigh, 2}));
}

TEST_F(StandingPlacesTest, SomethingHangingWithinTheRadiusAboveTheEyeKeepsTheCameraAway)
{
    // A beam across room A 10 cm above the eye, which the grids, looking no higher than the eye, do not see.
    addBox("Beam", {0, 1.8f, 2.5f}, {6, 1.9f, 2.7f});
    std::unique_ptr<Connectivity> structure = rooms(true);
    ASSERT_TRUE(structure);
    qem::StandingPlaces places(*structure, kEnteredAt, 1.7f);
    const Ogre::Vector3 underTheBeam(1.5f, kEyeHigh, 2.6f);
    ASSERT_TRUE(qem::standsInside(underTheBeam, structure->bodySize()));
    EXPECT_FALSE(places.allows(underTheBeam));
    EXPECT_TRUE(places.allows({1.5f, kEyeHigh, 1.5f}));
}

TEST_F(StandingPlacesTest, ARangeNarrowsToTheEyeSlabsItHolds)
{
    std::unique_ptr<Connectivity> structure = rooms(true);
    ASSERT_TRUE(structure);
    qem::StandingPlaces places(*structure, kEnteredAt, 1.7f);
    const struct
    {
        const char* name;
        Ogre::AxisAlignedBox range;
        Ogre::AxisAlignedBox narrowed;
    } cases[] = {
        {"the rooms' box", {-0.2f, 0, -0.2f, 12.4f, 3, 4.2f}, {0, 1.7f, 0, 12.2f, 1.71f, 4}},
        {"room B's middle, floor to ceiling", {7, 0, 1, 8, 3, 2}, {7, 1.7f, 1, 8, 1.71f, 2}},
        {"above the eyes", {0, 2, 0, 12, 3, 4}, Ogre::AxisAlignedBox()},
        {"beside the rooms", {20, 0, 0, 30, 3, 4}, Ogre::AxisAlignedBox()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ogre::AxisAlignedBox narrowed = places.within(c.range);
        ASSERT_EQ(narrowed.isNull(), c.narrowed.isNull()) << narrowed;
        if (!narrowed.isNull()) {
            EXPECT_TRUE(narrowed.getMinimum().positionEquals(c.narrowed.getMinimum(), 1e-4f)) << narrowed;
            EXPECT_TRUE(narrowed.getMaximum().positionEquals(c.narrowed.getMaximum(), 1e-4f)) << narrowed;
        }
    }
}

} // namespace
