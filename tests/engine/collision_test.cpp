/*
 * Exercises the collision service in MgrIntersectionTest against a Bullet world: adding and
 * removing entities and node trees, ray and capsule queries, the enclosure and box occupancy
 * checks, switching and emptying worlds, and the grid OccupancyQuery, which must give the same
 * answers as the service. Helpers build manual Ogre meshes from Part lists laid out by a Layout.
 * The real vertices and indices are placed after unused ones, so a reader that starts at the
 * buffer's beginning instead of vertexStart or indexStart produces extra or far-away triangles.
 * trianglesOf and canonical turn Bullet triangle meshes into sorted lists whose corners are
 * rotated into a fixed order, so comparisons ignore emission order and starting corner. The
 * CollisionTest fixture records every mesh it makes and removes them from the MeshManager after
 * the base teardown.
 */
#include "CollisionWorldTest.h"
#include "HeadlessOgre.h"
#include "MeshTriangles.h"
#include "MgrIntersectionTest.h"
#include "OccupancyCount.h"
#include "OccupancyQuery.h"
#include "VectorExpect.h"

#include <btBulletCollisionCommon.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using OpType = Ogre::RenderOperation::OperationType;

namespace {

// Tolerance for distances and vector components. It is small against the half-metre and metre
// sizes the tests compare.
constexpr float kEps = 1e-4f;

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float eps = kEps)
{
    qem::test::expectVectorNear(actual, expected, eps);
}

/// The primitives of one sub-mesh. An empty index list draws the positions in order.
struct Part
{
    OpType type;
    std::vector<Ogre::Vector3> positions;
    // Indices refer to this part's own positions. makeMesh shifts them when the parts share one
    // vertex buffer.
    std::vector<uint32_t> indices;
};

/// How the parts are laid out in hardware buffers.
struct Layout
{
    int indexBits = 16;     ///< 16 or 32; ignored by parts without indices
    bool shared = false;    ///< all parts draw from the mesh's shared vertex data
    size_t vertexStart = 0; ///< unused vertices (far away) before the first real one
    size_t indexStart = 0;  ///< unused indices before the first real one
};

/// Vertex data whose position follows a normal in one interleaved buffer, after `pad` vertices far away.
Ogre::VertexData* makeVertexData(const std::vector<Ogre::Vector3>& positions, size_t pad)
{
    auto* data = new Ogre::VertexData();
    // vertexStart skips the pad vertices, so only a reader that honours it sees just the real
    // positions.
    data->vertexStart = pad;
    data->vertexCount = positions.size();
    // The normal comes first and the position sits at byte offset 12 of a 24-byte vertex, so the
    // position must be found through its element's offset.
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    data->vertexDeclaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    std::vector<float> values;
    // Each vertex adds six floats: an up normal, then the position.
    auto put = [&](const Ogre::Vector3& p) { values.insert(values.end(), {0.f, 1.f, 0.f, p.x, p.y, p.z}); };
    // Pad vertices lie at (1000 + i, 1000, 1000). With a pad of 2 they are (1000, 1000, 1000) and
    // (1001, 1000, 1000), far outside every real triangle, so reading them shows up in any
    // comparison.
    for (size_t i = 0; i < pad; ++i)
        put(Ogre::Vector3(1000.f + float(i), 1000, 1000));
    for (const Ogre::Vector3& p : positions)
        put(p);
    // With no positions and no pad, no buffer is created and the binding stays empty; the
    // "triangles without vertices" case relies on this.
    if (values.empty())
        return data;
    // 24 bytes per vertex are the two FLOAT3 elements, and the count includes the pad.
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        24, pad + positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, buffer->getSizeInBytes(), values.data(), true);
    data->vertexBufferBinding->setBinding(0, buffer);
    return data;
}

/// Fills `data` with the indices after `pad` unused ones (which would draw a real triangle if read).
void fillIndexData(Ogre::IndexData* data, std::vector<uint32_t> indices, int bits, size_t pad)
{
    // Without indices no index buffer is made and the part is drawn from its positions in order.
    if (indices.empty())
        return;
    // Each pass puts a value at the front, so the pad ends up as 0, 1, 2, 0, ... For a pad of 3: i
    // = 0 puts 2, i = 1 puts 1 before it, i = 2 puts 0, giving 0 1 2, which is a real triangle if
    // someone reads from the buffer's start.
    for (size_t i = 0; i < pad; ++i)
        indices.insert(indices.begin(), static_cast<uint32_t>(pad - 1 - i) % 3);
    // Any width other than 32 gives a 16-bit buffer.
    const auto type = bits == 32 ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT;
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        type, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (bits == 32) {
        buffer->writeData(0, buffer->getSizeInBytes(), indices.data(), true);
    } else {
        // The test indices are small, so narrowing them to 16 bits keeps their values.
        std::vector<uint16_t> narrow(indices.begin(), indices.end());
        buffer->writeData(0, buffer->getSizeInBytes(), narrow.data(), true);
    }
    data->indexBuffer = buffer;
    // indexStart skips the pad, and indexCount covers only the real indices.
    data->indexStart = pad;
    data->indexCount = indices.size() - pad;
}

// Makes one sub-mesh per part, either with its own padded vertex data or drawing from one padded
// shared buffer built after all parts are known.
Ogre::MeshPtr makeMesh(const std::string& name, const std::vector<Part>& parts, const Layout& layout)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    std::vector<Ogre::Vector3> all;
    for (const Part& part : parts) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->operationType = part.type;
        sub->useSharedVertices = layout.shared;
        // Copied, because shared layouts shift the indices.
        std::vector<uint32_t> indices = part.indices;
        if (layout.shared) {
            // In the shared buffer this part's positions come after those of the earlier parts.
            // For the second square, its indices 0..3 become 4..7.
            for (uint32_t& index : indices)
                index += static_cast<uint32_t>(all.size());
        } else {
            sub->vertexData = makeVertexData(part.positions, layout.vertexStart);
        }
        // All positions are gathered in every layout, but only the shared layout uses them.
        all.insert(all.end(), part.positions.begin(), part.positions.end());
        // Every sub-mesh gets the same indexStart padding, so each one's index data starts past
        // unused entries.
        fillIndexData(sub->indexData, indices, layout.indexBits, layout.indexStart);
    }
    if (layout.shared)
        mesh->sharedVertexData = makeVertexData(all, layout.vertexStart);
    // Bounds are set by hand to a ±10 box, which holds every real position but not the pad
    // vertices.
    mesh->_setBounds(Ogre::AxisAlignedBox(-10, -10, -10, 10, 10, 10));
    mesh->load();
    return mesh;
}

/// A triangle as its three corners, turned so that its smallest corner comes first (the winding stays).
using Triangle = std::array<std::array<float, 3>, 3>;

// Rotating to the lexicographically smallest corner keeps the cyclic order and so the winding. For
// example (b, a, c) with a smallest becomes (a, c, b), which lets triangles listed from different
// corners compare equal.
Triangle canonical(const std::array<Ogre::Vector3, 3>& corners)
{
    Triangle t;
    for (int i = 0; i < 3; ++i)
        t[i] = {corners[i].x, corners[i].y, corners[i].z};
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::vector<Triangle> trianglesOf(btTriangleMesh& mesh)
{
    struct Collect : btInternalTriangleIndexCallback
    {
        std::vector<Triangle> found;
        // The part and triangle indices are ignored; only the corner positions are compared.
        void internalProcessTriangleIndex(btVector3* t, int, int) override
        {
            found.push_back(canonical({Ogre::Vector3(t[0].x(), t[0].y(), t[0].z()),
                                       Ogre::Vector3(t[1].x(), t[1].y(), t[1].z()),
                                       Ogre::Vector3(t[2].x(), t[2].y(), t[2].z())}));
        }
    } collect;
    // The huge box keeps Bullet from skipping any triangle.
    mesh.InternalProcessAllTriangles(&collect, btVector3(-1e30f, -1e30f, -1e30f),
                                     btVector3(1e30f, 1e30f, 1e30f));
    // Sorted, so the order in which the mesh hands out triangles does not matter.
    std::sort(collect.found.begin(), collect.found.end());
    return collect.found;
}

/// A unit square in the plane y = `height`, corners counter-clockwise seen from above.
std::vector<Ogre::Vector3> square(float height)
{
    // Corner 0 is the lexicographically smallest, so canonical puts it first. Seen from above, (0
    // 1 2) turns counter-clockwise with its normal pointing up.
    return {{0, height, 0}, {0, height, 1}, {1, height, 1}, {1, height, 0}};
}

/// The square's two triangles (0 1 2) and (0 2 3) drawn as `type`, with or without indices.
Part squarePart(OpType type, float height, bool indexed)
{
    // The list gives (0 1 2) and (0 2 3), and the fan around 0 gives the same two. For the strip 1
    // 2 0 3, the first triangle (1 2 0) is (0 1 2) turned. The second, (2 0 3), is an odd strip
    // triangle, so its winding must be flipped to give (0 2 3).
    std::vector<uint32_t> order;
    switch (type) {
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
        order = {1, 2, 0, 3};
        break;
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
        order = {0, 1, 2, 3};
        break;
    default:
        order = {0, 1, 2, 0, 2, 3};
        break;
    }
    const std::vector<Ogre::Vector3> corners = square(height);
    // Indexed parts keep the four corners and draw them through the order list.
    if (indexed)
        return {type, corners, order};
    // Unindexed parts repeat the corners in draw order, six positions for a list.
    std::vector<Ogre::Vector3> drawn;
    for (uint32_t i : order)
        drawn.push_back(corners[i]);
    return {type, drawn, {}};
}

} // namespace

class CollisionTest : public qem::test::CollisionWorldTest
{
protected:
    void TearDown() override
    {
        // The base teardown runs first, and only then are the meshes the test made removed by
        // name.
        CollisionWorldTest::TearDown();
        for (const std::string& name : meshes)
            Ogre::MeshManager::getSingleton().remove(name,
                                                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }

    static int objectCount() { return MgrIntersectionTest::GetCollisionWorld()->getNumCollisionObjects(); }

    /// A box of the given full size, centre and orientation, made of the prefab cube.
    Ogre::Entity* addBox(const std::string& name, const Ogre::Vector3& centre, const Ogre::Vector3& size,
                         const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY)
    {
        // The prefab cube is 100 units a side, so scaling by size / 100 gives the full size asked.
        // For example, {10, 1, 10} becomes a scale of (0.1, 0.01, 0.1). A negative component turns
        // the cube inside out.
        Ogre::Entity* entity = addCube(name, centre, size / 100);
        entity->getParentSceneNode()->setOrientation(orientation);
        // Updates the derived transforms now, so Add sees the new orientation.
        sm->getRootSceneNode()->_update(true, false);
        return entity;
    }

    Ogre::MeshPtr mesh(const std::string& name, const std::vector<Part>& parts, const Layout& layout = {})
    {
        // Recorded so TearDown can remove the mesh from the MeshManager.
        meshes.push_back(name);
        return makeMesh(name, parts, layout);
    }

    std::vector<std::string> meshes;
};

// Each Add makes its own object, and each Remove by name takes away just one. An unknown name
// changes nothing.
TEST_F(CollisionTest, AnEntityAddedTwiceLosesOnlyOneObjectPerRemoval)
{
    Ogre::Entity* crate = addBox("crate", {0, 0, 0}, {1, 1, 1});
    MgrIntersectionTest::Add(crate);
    MgrIntersectionTest::Add(crate);
    ASSERT_EQ(objectCount(), 2);

    MgrIntersectionTest::Remove("crate");
    EXPECT_EQ(objectCount(), 1);
    // The remaining copy still answers rays.
    EXPECT_TRUE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);

    MgrIntersectionTest::Remove("no such entity");
    EXPECT_EQ(objectCount(), 1);
    MgrIntersectionTest::Remove("crate");
    EXPECT_EQ(objectCount(), 0);
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);
}

TEST_F(CollisionTest, NodesAreWalkedDepthFirstAndOnlyEntitiesCount)
{
    // The tree holds three entities, a light and a manual object. Only the entities are expected
    // to become collision objects.
    Ogre::SceneNode* top = sm->getRootSceneNode()->createChildSceneNode("top");
    top->attachObject(sm->createEntity("a", Ogre::SceneManager::PT_CUBE));
    top->attachObject(sm->createLight("lamp"));
    // Child cubes are 300 units away, so each ray column meets only one cube.
    Ogre::SceneNode* child = top->createChildSceneNode("child", {300, 0, 0});
    child->attachObject(sm->createEntity("b", Ogre::SceneManager::PT_CUBE));
    Ogre::ManualObject* lines = sm->createManualObject("lines");
    lines->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    lines->position(0, 0, 0);
    lines->position(1, 0, 0);
    lines->position(0, 1, 0);
    lines->end();
    child->attachObject(lines);
    child->createChildSceneNode("grandchild", {0, 300, 0})
        ->attachObject(sm->createEntity("c", Ogre::SceneManager::PT_CUBE));
    sm->getRootSceneNode()->_update(true, false);

    MgrIntersectionTest::Add(top);
    EXPECT_EQ(objectCount(), 3);

    // Removing a node takes its whole subtree, b and c, and leaves a.
    MgrIntersectionTest::Remove(child);
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(MgrIntersectionTest::RayCheck({0, 500, 0}, {0, -500, 0}).entity,
              static_cast<Ogre::Entity*>(top->getAttachedObject("a")));
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({300, 500, 0}, {300, -500, 0}).hit);
}

// The entity is destroyed after Add, so Remove must work from the stored name alone.
TEST_F(CollisionTest, RemovingByNameNeedsNoLongerTheEntity)
{
    Ogre::Entity* ghost = addBox("ghost", {0, 0, 0}, {1, 1, 1});
    MgrIntersectionTest::Add(ghost);
    sm->destroyEntity(ghost);

    MgrIntersectionTest::Remove("ghost");
    EXPECT_EQ(objectCount(), 0);
}

struct RayCase
{
    const char* name;
    Ogre::Vector3 from;
    Ogre::Vector3 to; ///< the segment's end; for ray cases the direction
    // A negative length selects RayCheck(from, to). Otherwise the test calls RayCheck(Ogre::Ray,
    // length), where to is the direction.
    float length;     ///< < 0: the segment form; otherwise the ray form with this length
    bool hit;
    float distance;
    Ogre::Vector3 point;
    Ogre::Vector3 normal;
    const char* entity;
    bool backFace = false; ///< met from the side its winding turns away from
};

TEST_F(CollisionTest, RaysReportTheClosestHitWithinTheirLength)
{
    // The crate's top lies at y = 0.5. The floor spans y -3.5 to -2.5 and x, z -5 to 5.
    addBox("crate", {0, 0, 0}, {1, 1, 1});
    addBox("floor", {0, -3, 0}, {10, 1, 10});
    MgrIntersectionTest::Add(sm->getRootSceneNode());

    // From y = 5 the crate top is 4.5 m away, and at x = 3 the floor top is 7.5 m away. A ray of
    // length 4 stops short of 4.5. A direction of length 2 with a length of 3 reaches 6 m, so it
    // still hits at 4.5 m.
    const RayCase cases[] = {
        {"segment ending before the surface", {0, 5, 0}, {0, 1, 0}, -1, false, 0, {}, {}, nullptr},
        {"segment reaching the crate",
         {0, 5, 0},
         {0, -10, 0},
         -1,
         true,
         4.5f,
         {0, 0.5f, 0},
         {0, 1, 0},
         "crate"},
        {"segment beside the crate",
         {3, 5, 0},
         {3, -10, 0},
         -1,
         true,
         7.5f,
         {3, -2.5f, 0},
         {0, 1, 0},
         "floor"},
        {"sideways into the crate",
         {-4, 0, 0},
         {4, 0, 0},
         -1,
         true,
         3.5f,
         {-0.5f, 0, 0},
         {-1, 0, 0},
         "crate"},
        {"ray too short", {0, 5, 0}, {0, -1, 0}, 4, false, 0, {}, {}, nullptr},
        {"ray long enough", {0, 5, 0}, {0, -1, 0}, 6, true, 4.5f, {0, 0.5f, 0}, {0, 1, 0}, "crate"},
        // The length counts in direction units; the distance is in metres.
        {"ray of a longer direction", {0, 5, 0}, {0, -2, 0}, 3, true, 4.5f, {0, 0.5f, 0}, {0, 1, 0}, "crate"},
        {"ray of zero length", {0, 0.5f, 0}, {0, -1, 0}, 0, false, 0, {}, {}, nullptr},
        // From inside the crate its walls are met from behind; the normal still turns toward the start.
        {"out of the crate", {0, 0, 0}, {0, 5, 0}, -1, true, 0.5f, {0, 0.5f, 0}, {0, -1, 0}, "crate", true},
        {"out of the floor, down",
         {3, -3, 0},
         {0, -1, 0},
         9,
         true,
         0.5f,
         {3, -3.5f, 0},
         {0, 1, 0},
         "floor",
         true},
        {"up onto the floor's underside",
         {3, -5, 0},
         {3, 0, 0},
         -1,
         true,
         1.5f,
         {3, -3.5f, 0},
         {0, -1, 0},
         "floor",
         false},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosestRayCastHit hit = c.length < 0
                                          ? MgrIntersectionTest::RayCheck(c.from, c.to)
                                          : MgrIntersectionTest::RayCheck(Ogre::Ray(c.from, c.to), c.length);
        ASSERT_EQ(hit.hit, c.hit);
        // A miss must also report no entity; the other fields are not checked.
        if (!c.hit) {
            EXPECT_EQ(hit.entity, nullptr);
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        expectNear(hit.point, c.point);
        expectNear(hit.normal, c.normal);
        // The expected entity is looked up by the case's name in the scene manager.
        EXPECT_EQ(hit.entity, sm->getEntity(c.entity));
        EXPECT_EQ(hit.backFace, c.backFace);
    }
}

// A point is enclosed when what it looks out at, all around, it meets from behind: inside a closed solid,
// however far from its walls, but not in a room whose walls face into it, nor under a surface seen from its
// back alone.
TEST_F(CollisionTest, APointIsEnclosedInsideAClosedSolidOnly)
{
    // A room 20 m a side whose walls face inward (a box turned inside out), a closed crate 4 m a side in it,
    // and a slab and a plane facing up, each with open space below.
    addBox("room", {0, 0, 0}, {-20, 20, 20});
    // The crate spans x -7 to -3, so the point at -2.9 lies just outside its wall. The slab spans
    // y -0.25 to 0.25.
    addBox("crate", {-5, 0, 0}, {4, 4, 4});
    addBox("slab", {5, 0, 0}, {4, 0.5f, 4});
    // A square at height 0, scaled by 4 and placed at (0, 5, 5), covers x 0..4 and z 5..9 at y =
    // 5, facing up. The point (2, 3, 7) lies beneath it.
    const Ogre::MeshPtr plane = mesh("plane", {squarePart(Ogre::RenderOperation::OT_TRIANGLE_LIST, 0, true)});
    Ogre::SceneNode* planeNode = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 5, 5));
    planeNode->setScale(4, 1, 4);
    planeNode->attachObject(sm->createEntity("plane", plane));
    sm->getRootSceneNode()->_update(true, false);
    // Checked before Add, so the world is still empty.
    EXPECT_FALSE(MgrIntersectionTest::IsEnclosed({-5, 0, 0})) << "an empty world encloses nothing";
    MgrIntersectionTest::Add(sm->getRootSceneNode());

    const struct
    {
        const char* name;
        Ogre::Vector3 point;
        bool enclosed;
    } cases[] = {
        {"the middle of the crate, 2 m from its walls", {-5, 0, 0}, true},
        {"near a corner inside the crate", {-3.1f, 1.9f, -1.9f}, true},
        {"inside the slab", {5, 0, 0}, true},
        {"in the room, beside the crate", {0, 0, 0}, false},
        {"in the room, just outside the crate's wall", {-2.9f, 0, 0}, false},
        {"under the slab", {5, -3, 0}, false},
        {"under the plane, which is seen from behind", {2, 3, 7}, false},
        {"outside the room", {0, 0, 30}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MgrIntersectionTest::IsEnclosed(c.point), c.enclosed);
    }
}

TEST_F(CollisionTest, CapsuleSweepsReportAHorizontalNormal)
{
    // The floor's top is at y = 0, and the wall's near face lies at x = 2.5.
    addBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    addBox("wall", {3, 1, -6}, {1, 4, 4});
    // A square beam turned 45 degrees about z: its upper left face slopes up at 45 degrees.
    addBox("ramp", {4, 0, 6}, {2, 2, 4}, Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z));
    MgrIntersectionTest::Add(sm->getRootSceneNode());
    // Bullet's capsule takes radius 0.3 and cylinder height 0.7.
    const btCapsuleShape capsule(0.3f, 0.7f);

    struct Case
    {
        const char* name;
        Ogre::Vector3 from, to;
        bool hit;
        Ogre::Vector3 normal;
    };
    // cos 45°. The slope's unit normal is (-h, h, 0). Its horizontal part (-h, 0, 0) is expected
    // as it is, without renormalising. A flat floor has no horizontal part, so it expects zero.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"landing on the floor", {0, 2, 0}, {0, -1, 0}, true, {0, 0, 0}},
        {"walking into the wall", {0, 1, -6}, {5, 1, -6}, true, {-1, 0, 0}},
        {"walking onto the slope", {0, 1, 6}, {5, 1, 6}, true, {-h, 0, 0}},
        {"walking in the open", {-5, 1, 0}, {-1, 1, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosestConvexHit hit = MgrIntersectionTest::CapsuleCheck(&capsule, c.from, c.to);
        ASSERT_EQ(hit.hit, c.hit);
        expectNear(hit.horizontalNormal, c.normal, 1e-3f);
    }
    // The floor is touched where the capsule's lower cap meets it.
    expectNear(MgrIntersectionTest::CapsuleCheck(&capsule, {0, 2, 0}, {0, -1, 0}).point, {0, 0, 0}, 1e-3f);
}

TEST_F(CollisionTest, BoxesAreOccupiedWhenSomethingPassesThroughThem)
{
    // The walls lie at ±5, so a box 9.9 wide reaches ±4.95 and still touches no wall.
    addBox("room", {0, 0, 0}, {10, 10, 10}); // a closed shell: its inside is empty
    addBox("crate", {20, 0, 0}, {0.5f, 0.5f, 0.5f});
    MgrIntersectionTest::Add(sm->getRootSceneNode());

    struct Case
    {
        const char* name;
        Ogre::Vector3 centre, size;
        bool occupied;
    };
    const Case cases[] = {
        {"inside the room", {0, 0, 0}, {4, 4, 4}, false},
        {"inside, almost touching the walls", {0, 0, 0}, {9.9f, 9.9f, 9.9f}, false},
        {"straddling a side wall", {5, 0, 0}, {1, 1, 1}, true},
        {"straddling the front wall", {0, 0, -5}, {1, 1, 1}, true},
        {"straddling the floor", {0, -5, 0}, {1, 1, 1}, true},
        {"holding the crate whole", {20, 0, 0}, {2, 2, 2}, true},
        {"flat across the crate", {20, 0, 0}, {2, 0, 2}, true},
        {"in the open", {-20, 0, 0}, {4, 4, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MgrIntersectionTest::isOccupied(c.centre, c.size), c.occupied);
    }
}

// ---- the grids' occupancy queries: the service's answer, skipping its sweeps where nothing comes near ----

/// An object put into the service's world directly, not through the service; taken out again when it goes.
struct OwnObject
{
    // Registers the object's address in the world, so copying is deleted and the destructor takes
    // it out.
    OwnObject(btCollisionShape* shape, const btTransform& transform)
    {
        object.setCollisionShape(shape);
        object.setWorldTransform(transform);
        MgrIntersectionTest::GetCollisionWorld()->addCollisionObject(&object);
    }
    ~OwnObject() { MgrIntersectionTest::GetCollisionWorld()->removeCollisionObject(&object); }
    OwnObject(const OwnObject&) = delete;
    OwnObject& operator=(const OwnObject&) = delete;

    btCollisionObject object;
};

TEST_F(CollisionTest, OccupancyQueriesAnswerAsTheServiceDoesForEveryBox)
{
    int boxes = 0;
    // The boxes are named "box 0", "box 1" and so on, each turned by its yaw about the y axis.
    const auto add = [&](const Ogre::Vector3& centre, const Ogre::Vector3& size, float yawDegrees = 0) {
        MgrIntersectionTest::Add(addBox("box " + std::to_string(boxes++), centre, size,
                                        Ogre::Quaternion(Ogre::Degree(yawDegrees), Ogre::Vector3::UNIT_Y)));
    };
    // Walls whose faces lie on square boundaries, turned crates, a ramp, a low step and a beam overhead.
    add({2, 1.5f, 0.1f}, {4, 3, 0.2f});
    add({0.1f, 1.5f, 2}, {0.2f, 3, 4});
    add({3, 0.5f, 3}, {1, 1, 1}, 30);
    add({1.3f, 0.1f, 1.3f}, {0.5f, 0.2f, 0.5f});
    add({2.5f, 2.5f, 1.5f}, {3, 0.2f, 0.2f});
    add({1.6f, 0.3f, 3.4f}, {1.5f, 0.1f, 0.8f}, -12);

    // Objects of the world's owner that the service did not add: a convex shape, and a turned triangle mesh.
    btBoxShape crate(btVector3(0.3f, 0.3f, 0.3f));
    // These are added straight to the world, so the service only learns of them through the world
    // itself.
    const OwnObject ownCrate(&crate,
                             btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(3.4f, 1, 1.2f)));
    btTriangleMesh triangles;
    triangles.addTriangle(btVector3(-0.5f, 0, -0.5f), btVector3(0.5f, 0, -0.5f), btVector3(0, 1.5f, 0.5f));
    btBvhTriangleMeshShape mesh(&triangles, true);
    const OwnObject ownMesh(&mesh,
                            btTransform(btQuaternion(btVector3(0, 1, 0), 1.1f), btVector3(0.9f, 0.2f, 3.1f)));

    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    scopelet::OccupancyQuery occupied;
    int occupiedBoxes = 0, compared = 0;
    // Two cell sizes. Each square's exact centre and a centre jittered by up to 0.02 are both
    // asked. The boxes span y 0.4 to 1.7.
    for (float accuracy : {0.25f, 0.2f}) {
        const Ogre::Vector3 size(accuracy, 1.3f, accuracy);
        for (float x = accuracy / 2; x < 4.2f; x += accuracy) {
            for (float z = accuracy / 2; z < 4.2f; z += accuracy) {
                for (const Ogre::Vector3& centre :
                     {Ogre::Vector3(x, 1.05f, z),
                      Ogre::Vector3(x + jitter(random), 1.05f, z + jitter(random))}) {
                    SCOPED_TRACE(testing::Message() << "box at " << centre << " of " << size);
                    const bool expected = MgrIntersectionTest::isOccupied(centre, size);
                    // ASSERT stops at the first box where the grid query and the service disagree,
                    // and the trace names that box.
                    ASSERT_EQ(occupied(centre, size), expected);
                    occupiedBoxes += expected;
                    ++compared;
                }
            }
        }
    }
    // Between a tenth and nine tenths must be occupied, so that both answers are compared.
    EXPECT_GT(occupiedBoxes, compared / 10); // the scene is not empty around the boxes
    EXPECT_LT(occupiedBoxes, compared - compared / 10);
}

TEST_F(CollisionTest, OccupancyQueriesSweepOnlyWhereSomethingComesNear)
{
    // The pillar spans x and z 4.75 to 5.25, which are two 0.25 squares each way.
    MgrIntersectionTest::Add(addBox("pillar", {5, 1, 5}, {0.5f, 2, 0.5f}));
    // Its top is at y = 0, below the boxes' lowest point at y = 0.4.
    MgrIntersectionTest::Add(addBox("floor", {5, -0.1f, 5}, {10, 0.2f, 10})); // below every box asked

    const qem::test::OccupancyCount count;
    scopelet::OccupancyQuery occupied;
    int blocked = 0, expected = 0;
    for (int x = 0; x < 40; ++x) {
        for (int z = 0; z < 40; ++z) {
            // A 40 × 40 grid of 0.25 squares covers 0..10, giving 1600 questions.
            const Ogre::Vector3 centre(0.125f + 0.25f * float(x), 1.05f, 0.125f + 0.25f * float(z));
            blocked += occupied(centre, {0.25f, 1.3f, 0.25f});
            expected += MgrIntersectionTest::isOccupied(centre, {0.25f, 1.3f, 0.25f});
        }
    }
    EXPECT_EQ(count.asked, 1600u);
    EXPECT_EQ(blocked, expected);
    EXPECT_GE(blocked, 4); // at least the pillar's own 2 x 2 squares
    // Only the squares within reach of the pillar were swept: 4 x 4 with those touching its faces.
    EXPECT_LE(count.swept, 16u);
}

TEST_F(CollisionTest, AMovedNodeKeepsItsOldShapeUntilAddedAgain)
{
    Ogre::Entity* crate = addBox("crate", {0, 0, 0}, {1, 1, 1});
    MgrIntersectionTest::Add(crate);
    // The service keeps the transform it read at Add, so moving the node afterwards changes
    // nothing.
    crate->getParentSceneNode()->setPosition(10, 0, 0);

    EXPECT_TRUE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({10, 5, 0}, {10, -5, 0}).hit);

    // Removing and adding again reads the new position.
    MgrIntersectionTest::Remove(crate->getParentSceneNode());
    MgrIntersectionTest::Add(crate->getParentSceneNode());
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);
    EXPECT_TRUE(MgrIntersectionTest::RayCheck({10, 5, 0}, {10, -5, 0}).hit);
}

TEST_F(CollisionTest, ResetEmptiesTheWorldAndKeepsIt)
{
    btCollisionWorld* world = MgrIntersectionTest::GetCollisionWorld();
    MgrIntersectionTest::Add(addBox("a", {0, 0, 0}, {1, 1, 1}));
    MgrIntersectionTest::Add(addBox("b", {3, 0, 0}, {1, 1, 1}));

    // Reset empties the world but keeps the same world object.
    MgrIntersectionTest::Reset();
    EXPECT_EQ(MgrIntersectionTest::GetCollisionWorld(), world);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);

    MgrIntersectionTest::Add(sm->getEntity("a"));
    // ShutDown also leaves the same world, emptied.
    MgrIntersectionTest::ShutDown();
    EXPECT_EQ(MgrIntersectionTest::GetCollisionWorld(), world);
    EXPECT_EQ(objectCount(), 0);

    // Adding after ShutDown works again.
    MgrIntersectionTest::Add(sm->getEntity("a"));
    EXPECT_TRUE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);
}

TEST_F(CollisionTest, AGivenWorldIsUsedAndItsOwnObjectsAreLeftAlone)
{
    btCollisionWorld* own = MgrIntersectionTest::GetCollisionWorld();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    // Made from stack objects that must outlive given.
    btCollisionWorld given(&dispatcher, &broadphase, &configuration);
    btSphereShape ball(1);
    btCollisionObject foreign;
    foreign.setCollisionShape(&ball);
    foreign.getWorldTransform().setOrigin(btVector3(0, 10, 0));
    given.addCollisionObject(&foreign);

    // Init switches the service to the given world, which already holds one object of its own.
    MgrIntersectionTest::Init(&given);
    EXPECT_EQ(MgrIntersectionTest::GetCollisionWorld(), &given);
    MgrIntersectionTest::Add(addBox("crate", {0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(given.getNumCollisionObjects(), 2);
    EXPECT_EQ(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).entity, sm->getEntity("crate"));

    MgrIntersectionTest::Reset();
    // Reset removes only the crate and leaves the foreign ball; the fixture's world stays empty.
    EXPECT_EQ(given.getNumCollisionObjects(), 1);
    EXPECT_EQ(own->getNumCollisionObjects(), 0);

    // Without a world nothing is found and nothing is added.
    MgrIntersectionTest::Init(nullptr);
    MgrIntersectionTest::Add(sm->getEntity("crate"));
    EXPECT_FALSE(MgrIntersectionTest::RayCheck({0, 5, 0}, {0, -5, 0}).hit);
    EXPECT_FALSE(MgrIntersectionTest::isOccupied({0, 0, 0}, {2, 2, 2}));

    // The fixture's world is restored, and the ball is taken out of given before either goes out
    // of scope.
    MgrIntersectionTest::Init(own);
    given.removeCollisionObject(&foreign);
}

TEST_F(CollisionTest, MeshesWithoutTrianglesAddNothing)
{
    const std::vector<Ogre::Vector3> three = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    struct Case
    {
        const char* name;
        std::vector<Part> parts;
    };
    // Points and lines have no triangles, "too few indices" leaves an incomplete triangle,
    // repeated corners give only degenerate triangles, and index 7 points past three vertices. In
    // each case both meshTriangles and Add are expected to yield nothing.
    const Case cases[] = {
        {"no sub-meshes", {}},
        {"points", {{Ogre::RenderOperation::OT_POINT_LIST, three, {0, 1, 2}}}},
        {"lines", {{Ogre::RenderOperation::OT_LINE_LIST, three, {0, 1, 1, 2}}}},
        {"a line strip and points",
         {{Ogre::RenderOperation::OT_LINE_STRIP, three, {}},
          {Ogre::RenderOperation::OT_POINT_LIST, three, {}}}},
        {"triangles without vertices", {{Ogre::RenderOperation::OT_TRIANGLE_LIST, {}, {}}}},
        {"too few indices", {{Ogre::RenderOperation::OT_TRIANGLE_LIST, three, {0, 1}}}},
        {"only repeated corners", {{Ogre::RenderOperation::OT_TRIANGLE_LIST, three, {0, 0, 1, 1, 2, 2}}}},
        {"indices past the vertices", {{Ogre::RenderOperation::OT_TRIANGLE_LIST, three, {0, 1, 7}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own name, because mesh and entity names must be unique.
        const std::string name = "empty " + std::to_string(n++);
        Ogre::MeshPtr m = mesh(name, c.parts);
        EXPECT_EQ(scopelet::meshTriangles(*m, Ogre::Affine3::IDENTITY), nullptr);

        Ogre::Entity* entity = sm->createEntity(name, m);
        sm->getRootSceneNode()->attachObject(entity);
        MgrIntersectionTest::Add(entity);
        EXPECT_EQ(objectCount(), 0);
    }
}

struct LayoutCase
{
    std::string name;
    OpType type;
    bool indexed;
    Layout layout;
    // The lines lie at height 2, above the two squares; a ray hitting y = 4 shows that they add no
    // surface.
    bool withLines; ///< a sub-mesh of lines beside the triangles
};

class MeshLayoutTest : public CollisionTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(MeshLayoutTest, EveryLayoutGivesTheSameTriangles)
{
    const LayoutCase& c = GetParam();
    // Two sub-meshes, so that the second one's indices count from its own start in shared vertex data.
    std::vector<Part> parts = {squarePart(c.type, 0, c.indexed), squarePart(c.type, 1, c.indexed)};
    if (c.withLines)
        parts.push_back({Ogre::RenderOperation::OT_LINE_LIST, square(2), {0, 1, 2, 3}});
    Ogre::MeshPtr m = mesh("layout", parts, c.layout);

    // Powers of two and whole numbers keep the transformed corners exact.
    const Ogre::Affine3 transform(Ogre::Vector3(1, 2, 3), Ogre::Quaternion::IDENTITY, Ogre::Vector3(2, 2, 2));
    std::unique_ptr<btTriangleMesh> triangles = scopelet::meshTriangles(*m, transform);
    ASSERT_NE(triangles, nullptr);

    std::vector<Triangle> expected;
    // The expected triangles come from each triangle part's index p, which is also its square's
    // height.
    for (size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].type == Ogre::RenderOperation::OT_LINE_LIST)
            continue;
        const std::vector<Ogre::Vector3> corners = square(float(p));
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
            expected.push_back(
                canonical({transform * corners[t[0]], transform * corners[t[1]], transform * corners[t[2]]}));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trianglesOf(*triangles), expected);

    // The same triangles reach the world through an entity on a node with that transform.
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(1, 2, 3));
    node->setScale(2, 2, 2);
    node->attachObject(sm->createEntity("layout", m));
    MgrIntersectionTest::Add(node);
    // Going down at (2, 4), the ray meets the higher square first, at y = 4.
    const ClosestRayCastHit hit = MgrIntersectionTest::RayCheck({2, 10, 4}, {2, -10, 4});
    ASSERT_TRUE(hit.hit);
    expectNear(hit.point, {2, 4, 4});
}

// Three types × two index widths × own or shared × pad 0 or 2 give 24 indexed cases, plus one
// unindexed case per type and one with lines, 28 in all.
std::vector<LayoutCase> layoutCases()
{
    const std::pair<OpType, const char*> types[] = {{Ogre::RenderOperation::OT_TRIANGLE_LIST, "list"},
                                                    {Ogre::RenderOperation::OT_TRIANGLE_STRIP, "strip"},
                                                    {Ogre::RenderOperation::OT_TRIANGLE_FAN, "fan"}};
    std::vector<LayoutCase> cases;
    for (const auto& [type, typeName] : types) {
        for (int bits : {16, 32}) {
            for (bool shared : {false, true}) {
                for (size_t pad : {0, 2}) {
                    // indexStart is one more than vertexStart, so the unpadded layouts still start
                    // their indices at 1.
                    Layout layout{bits, shared, pad, pad + 1};
                    // For example, "strip_32bit_shared_offset"; the names become the test names.
                    cases.push_back({std::string(typeName) + "_" + std::to_string(bits) + "bit_" +
                                         (shared ? "shared" : "own") + (pad ? "_offset" : ""),
                                     type, true, layout, false});
                }
            }
        }
        cases.push_back(
            {std::string(typeName) + "_unindexed_offset", type, false, Layout{16, false, 2, 0}, false});
    }
    cases.push_back({"list_16bit_shared_with_lines", Ogre::RenderOperation::OT_TRIANGLE_LIST, true,
                     Layout{16, true, 0, 0}, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MeshLayoutTest, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
