// The grids' occupancy test against the collision-query service: the same answer as the service's own for
// every box, while skipping the service's sweeps where nothing comes near.

#include "grid_maps.h"

#include "structure/CollisionOccupancy.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <random>

namespace {

class CollisionOccupancyTest : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
    }
    void TearDown() override
    {
        for (btCollisionObject* object : mOwnObjects)
            MgrIntersectionTest::GetCollisionWorld()->removeCollisionObject(object);
        MgrIntersectionTest::Reset();
        HeadlessOgreTest::TearDown();
    }

    /// A box added through the service: `size` metres, turned by `yaw` about y.
    void addBox(const Ogre::Vector3& centre, const Ogre::Vector3& size, Ogre::Degree yaw = Ogre::Degree(0))
    {
        Ogre::Entity* cube = addCube("box " + std::to_string(mBoxes++), centre, size / 100);
        cube->getParentSceneNode()->yaw(yaw);
        sm->getRootSceneNode()->_update(true, false);
        MgrIntersectionTest::Add(cube);
    }

    /// An object put into the world directly, not through the service.
    void addOwn(btCollisionShape* shape, const btTransform& transform)
    {
        auto* object = new btCollisionObject();
        object->setCollisionShape(shape);
        object->setWorldTransform(transform);
        MgrIntersectionTest::GetCollisionWorld()->addCollisionObject(object);
        mOwnObjects.push_back(object);
    }

    std::vector<btCollisionObject*> mOwnObjects;
    int mBoxes = 0;
};

TEST_F(CollisionOccupancyTest, AnswersAsTheServiceDoesForEveryBox)
{
    // Walls whose faces lie on square boundaries, turned crates, a ramp, a low step and a beam overhead.
    addBox({2, 1.5f, 0.1f}, {4, 3, 0.2f});
    addBox({0.1f, 1.5f, 2}, {0.2f, 3, 4});
    addBox({3, 0.5f, 3}, {1, 1, 1}, Ogre::Degree(30));
    addBox({1.3f, 0.1f, 1.3f}, {0.5f, 0.2f, 0.5f});
    addBox({2.5f, 2.5f, 1.5f}, {3, 0.2f, 0.2f});
    addBox({1.6f, 0.3f, 3.4f}, {1.5f, 0.1f, 0.8f}, Ogre::Degree(-12));

    // Objects of the world's owner that the service did not add: a convex shape, and a turned triangle mesh.
    btBoxShape crate(btVector3(0.3f, 0.3f, 0.3f));
    addOwn(&crate, btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(3.4f, 1, 1.2f)));
    btTriangleMesh triangles;
    triangles.addTriangle(btVector3(-0.5f, 0, -0.5f), btVector3(0.5f, 0, -0.5f), btVector3(0, 1.5f, 0.5f));
    btBvhTriangleMeshShape mesh(&triangles, true);
    addOwn(&mesh, btTransform(btQuaternion(btVector3(0, 1, 0), 1.1f), btVector3(0.9f, 0.2f, 3.1f)));

    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    qem::CollisionOccupancy occupied;
    int occupiedBoxes = 0, compared = 0;
    for (float accuracy : {0.25f, 0.2f}) {
        const Ogre::Vector3 size(accuracy, 1.3f, accuracy);
        for (float x = accuracy / 2; x < 4.2f; x += accuracy) {
            for (float z = accuracy / 2; z < 4.2f; z += accuracy) {
                for (const Ogre::Vector3& centre :
                     {Ogre::Vector3(x, 1.05f, z),
                      Ogre::Vector3(x + jitter(random), 1.05f, z + jitter(random))}) {
                    SCOPED_TRACE(testing::Message() << "box at " << centre << " of " << size);
                    const bool expected = MgrIntersectionTest::isOccupied(centre, size);
                    ASSERT_EQ(occupied(centre, size), expected);
                    occupiedBoxes += expected;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(occupiedBoxes, compared / 10); // the scene is not empty around the boxes
    EXPECT_LT(occupiedBoxes, compared - compared / 10);
}

TEST_F(CollisionOccupancyTest, SweepsOnlyWhereSomethingComesNear)
{
    addBox({5, 1, 5}, {0.5f, 2, 0.5f});
    addBox({5, -0.1f, 5}, {10, 0.2f, 10}); // the floor, below every box asked

    const std::uint64_t asked = qem::CollisionOccupancy::asked();
    const std::uint64_t swept = qem::CollisionOccupancy::swept();
    qem::CollisionOccupancy occupied;
    int blocked = 0, expected = 0;
    for (int x = 0; x < 40; ++x) {
        for (int z = 0; z < 40; ++z) {
            const Ogre::Vector3 centre(0.125f + 0.25f * float(x), 1.05f, 0.125f + 0.25f * float(z));
            blocked += occupied(centre, {0.25f, 1.3f, 0.25f});
            expected += MgrIntersectionTest::isOccupied(centre, {0.25f, 1.3f, 0.25f});
        }
    }
    EXPECT_EQ(qem::CollisionOccupancy::asked() - asked, 1600u);
    EXPECT_EQ(blocked, expected);
    EXPECT_GE(blocked, 4); // at least the pillar's own 2 x 2 squares
    // Only the squares within reach of the pillar were swept: 4 x 4 with those touching its faces.
    EXPECT_LE(qem::CollisionOccupancy::swept() - swept, 16u);
}

TEST_F(CollisionOccupancyTest, GridsComputeFromTheServiceWorld)
{
    addBox({1.125f, 1, 0.625f}, {0.25f, 2, 0.25f}); // square (4, 2) of a grid at 0.25 m
    OccupancyGrid grid(qem::test::boxOf(8, 5, 0.25), 0.25, qem::test::avatar, "");
    grid.computeFromCollisions();
    EXPECT_FALSE(grid.isFree(4, 2));
    EXPECT_TRUE(grid.isFree(0, 0));
    EXPECT_TRUE(grid.isFree(7, 4));
}

} // namespace
