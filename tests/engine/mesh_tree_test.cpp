/*
 * Checks scopelet::buildMeshTree against Bullet's own quantised bounding-volume tree over a range
 * of triangle sets. Each case's triangles go into one btTriangleMesh in SetUp, with brute-force
 * bounds. The first test compares the built tree field by field with a btOptimizedBvh built from
 * the same mesh and bounds. The second casts random rays at two shapes over the mesh: one builds
 * its own tree, the other is handed the built one. Both must report the same hits. The cases range
 * from a single triangle to thousands of random ones of mixed sizes.
 */
#include "MeshTree.h"

#include <btBulletCollisionCommon.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<btVector3, 3>;

// The name also becomes the test's name through the instantiation's lambda, so it keeps to
// letters, digits and underscores, as gtest requires.
struct TreeCase
{
    std::string name;
    std::vector<Triangle> triangles;
};

// gtest prints a failing parameter through this; printing only the name keeps thousands of
// triangles out of the message.
void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.name;
}

/// A rolling surface of `quads` x `quads` quads over 10 m, two triangles each.
std::vector<Triangle> surface(int quads)
{
    std::vector<Triangle> triangles;
    // Grid index to a point: x and z run over [-5, 5], with height at most 0.3 either way. For
    // quads = 50, i = 25 gives x = 10 * 25 / 50 - 5 = 0.
    const auto at = [quads](int i, int j) {
        const float x = 10.0f * float(i) / float(quads) - 5, z = 10.0f * float(j) / float(quads) - 5;
        return btVector3(x, 0.3f * std::sin(x) * std::cos(z), z);
    };
    for (int i = 0; i < quads; ++i)
        for (int j = 0; j < quads; ++j) {
            // Each quad is cut along its diagonal from (i, j) to (i + 1, j + 1), giving two
            // triangles. So surface(50) yields 2 * 50 * 50 = 5000 and surface(1) yields two.
            triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return triangles;
}

// The fixed seed makes every run build the same triangles. Centres fall in a cube of half-width
// `spread`, and each corner lies within `size` of its centre on every axis.
std::vector<Triangle> randomTriangles(int count, float spread, float size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-spread, spread), corner(-size, size);
    std::vector<Triangle> triangles;
    for (int i = 0; i < count; ++i) {
        const btVector3 centre(place(random), place(random), place(random));
        Triangle t;
        for (btVector3& c : t)
            c = centre + btVector3(corner(random), corner(random), corner(random));
        triangles.push_back(t);
    }
    return triangles;
}

std::vector<TreeCase> treeCases()
{
    std::vector<TreeCase> cases;
    cases.push_back({"one_triangle", {{btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0)}}});
    cases.push_back({"two_triangles", surface(1)});
    cases.push_back({"surface_of_5000", surface(50)});
    // Flat in y: every leaf box is widened on that axis.
    std::vector<Triangle> floor;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            floor.push_back({btVector3(float(i), 0, float(j)), btVector3(float(i) + 1, 0, float(j)),
                             btVector3(float(i), 0, float(j) + 1)});
    cases.push_back({"flat_floor", floor});
    // All centres alike: no leaf lies above the mean, so every split falls back to the middle.
    cases.push_back(
        {"one_triangle_many_times",
         std::vector<Triangle>(300, {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 1)})});
    // 3000 small triangles, centres within 50 of the origin and corners within 0.5 of their
    // centre.
    cases.push_back({"random_small", randomTriangles(3000, 50, 0.5f, 7)});
    // Small triangles far apart beside large ones: coarse quantisation and uneven splits.
    std::vector<Triangle> mixed = randomTriangles(1500, 2000, 0.05f, 11);
    // 200 large triangles whose corners reach up to 300 from centres near the origin, so they
    // overlap the spread-out small ones.
    const std::vector<Triangle> large = randomTriangles(200, 10, 300, 13);
    mixed.insert(mixed.end(), large.begin(), large.end());
    cases.push_back({"random_mixed_sizes", mixed});
    return cases;
}

/// The case's triangles in one mesh, with their bounds.
class MeshTreeTest : public ::testing::TestWithParam<TreeCase>
{
protected:
    // Both trees are built from the same min and max, so any difference in quantisation comes from
    // the builder, not from the bounds.
    void SetUp() override
    {
        for (const Triangle& t : GetParam().triangles)
            mesh.addTriangle(t[0], t[1], t[2]);
        mesh.calculateAabbBruteForce(min, max);
    }

    // The arguments ask for 32-bit indices and three-component vertices.
    btTriangleMesh mesh{true, false};
    btVector3 min, max;
};

/// The tree's node array, subtree headers and quantisation must be Bullet's own: queries walk them.
TEST_P(MeshTreeTest, TheTreeIsTheOneBulletBuilds)
{
    btOptimizedBvh reference;
    // The true argument asks for a quantised tree, which is what the rest of the test compares
    // against.
    reference.build(&mesh, true, min, max);
    const std::unique_ptr<btOptimizedBvh> tree = scopelet::buildMeshTree(mesh, min, max);

    // Only the quantised node array is compared below, so an unquantised tree must stop the test
    // here.
    ASSERT_TRUE(tree->isQuantized());
    const QuantizedNodeArray& expected = reference.getQuantizedNodeArray();
    const QuantizedNodeArray& actual = tree->getQuantizedNodeArray();
    // An equal size is asserted first so that the loop can index both arrays without running past
    // the shorter one.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(actual[i].m_quantizedAabbMin[axis], expected[i].m_quantizedAabbMin[axis]);
            EXPECT_EQ(actual[i].m_quantizedAabbMax[axis], expected[i].m_quantizedAabbMax[axis]);
        }
        // This one field holds either a leaf's triangle or an inner node's escape index. A
        // mismatch means the trees' shapes have diverged, so every later node would differ too and
        // the test stops.
        ASSERT_EQ(actual[i].m_escapeIndexOrTriangleIndex, expected[i].m_escapeIndexOrTriangleIndex);
    }

    // The subtree headers carry their own root index, size and quantised box. The query walk reads
    // these as well, so they must match just as the nodes do.
    const BvhSubtreeInfoArray& expectedHeaders = reference.getSubtreeInfoArray();
    const BvhSubtreeInfoArray& actualHeaders = tree->getSubtreeInfoArray();
    ASSERT_EQ(actualHeaders.size(), expectedHeaders.size());
    for (int i = 0; i < expectedHeaders.size(); ++i) {
        SCOPED_TRACE("subtree " + std::to_string(i));
        EXPECT_EQ(actualHeaders[i].m_rootNodeIndex, expectedHeaders[i].m_rootNodeIndex);
        EXPECT_EQ(actualHeaders[i].m_subtreeSize, expectedHeaders[i].m_subtreeSize);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(actualHeaders[i].m_quantizedAabbMin[axis], expectedHeaders[i].m_quantizedAabbMin[axis]);
            EXPECT_EQ(actualHeaders[i].m_quantizedAabbMax[axis], expectedHeaders[i].m_quantizedAabbMax[axis]);
        }
    }

    // The same quantisation: the corners of the quantised space read back alike.
    for (unsigned short q : {0, 32767, 65535}) {
        // Reading back the lowest, middle and highest quantised values ties the two trees to the
        // same origin and scale.
        const unsigned short corner[3] = {q, q, q};
        EXPECT_EQ(tree->unQuantize(corner), reference.unQuantize(corner));
    }
}

/// Rays through a shape walking the tree hit where and as they hit the shape that built its own.
TEST_P(MeshTreeTest, RaysHitAsOnBulletsOwnShape)
{
    // With premade bounds, both shapes take their bounds from min and max, the same box the handed
    // tree was built in.
    mesh.setPremadeAabb(min, max);

    // Built with its own tree, which is the reference for the rays.
    btBvhTriangleMeshShape own(&mesh, true);
    const std::unique_ptr<btOptimizedBvh> tree = scopelet::buildMeshTree(mesh, min, max);
    // The last argument stops this shape building a tree. Bullet does not take ownership of a tree
    // passed to setOptimizedBvh, so `tree` must outlive `given`; it is declared first and so is
    // destroyed after it.
    btBvhTriangleMeshShape given(&mesh, true, false);
    given.setOptimizedBvh(tree.get());
    btCollisionObject ownObject, givenObject;
    ownObject.setCollisionShape(&own);
    givenObject.setCollisionShape(&given);

    std::mt19937 random(3);
    // The added unit on each axis keeps the rays spread out for flat cases. For the floor, for
    // example, max - min is zero in y.
    const btVector3 centre = (min + max) / 2, reach = (max - min) + btVector3(1, 1, 1);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const btVector3 from = centre + reach * btVector3(unit(random), unit(random), unit(random));
        // Ends fall within a fifth of the reach of the centre, so most rays cross the mesh and
        // many hit.
        const btVector3 to = centre + reach * btVector3(unit(random), unit(random), unit(random)) * 0.2f;
        btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
        btCollisionWorld::ClosestRayResultCallback ownHit(from, to), givenHit(from, to);
        // Both objects sit at the identity, so the rays meet each mesh in its own coordinates.
        btCollisionWorld::rayTestSingle(start, end, &ownObject, &own, btTransform::getIdentity(), ownHit);
        btCollisionWorld::rayTestSingle(start, end, &givenObject, &given, btTransform::getIdentity(),
                                        givenHit);
        // Asserted so that a mismatch in hitting stops before the fraction and normal of a hit
        // that only one side has are compared.
        ASSERT_EQ(givenHit.hasHit(), ownHit.hasHit()) << "ray " << i;
        if (!ownHit.hasHit())
            continue;
        ++hits;
        // Exact equality holds only if both shapes visit the same triangles in the same order,
        // which the tree comparison above is meant to ensure.
        EXPECT_EQ(givenHit.m_closestHitFraction, ownHit.m_closestHitFraction) << "ray " << i;
        EXPECT_EQ(givenHit.m_hitNormalWorld, ownHit.m_hitNormalWorld) << "ray " << i;
    }
    // Guards against a case in which every ray misses, which would make the comparisons above pass
    // vacuously.
    EXPECT_GT(hits, 0);
}

// Each instantiation is named after its case, for example
// Meshes/MeshTreeTest.RaysHitAsOnBulletsOwnShape/flat_floor.
INSTANTIATE_TEST_SUITE_P(Meshes, MeshTreeTest, ::testing::ValuesIn(treeCases()),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

} // namespace
