#include "MeshTree.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <utility>
#include <vector>

namespace scopelet {
namespace {

/// Bullet's tree over a mesh, built the way `btOptimizedBvh::build` builds a quantised one. Bullet finds
/// every split from each leaf's box read back from its quantised form (six divisions), on every level of the
/// tree; here what a leaf contributes is worked out once per leaf, with the same arithmetic, and carried
/// along as the leaves are sorted.
class MeshTree : public btOptimizedBvh
{
public:
    void build(btStridingMeshInterface& mesh, const btVector3& aabbMin, const btVector3& aabbMax)
    {
        setQuantizationValues(aabbMin, aabbMax);
        m_quantizedLeafNodes.reserve(triangleCount(mesh));
        LeafMaker leaves(*this);
        mesh.InternalProcessAllTriangles(&leaves, m_bvhAabbMin, m_bvhAabbMax);

        const int count = m_quantizedLeafNodes.size();
        mLeaves.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const btQuantizedBvhNode& node = m_quantizedLeafNodes[i];
            const btVector3 min = unQuantize(node.m_quantizedAabbMin);
            const btVector3 max = unQuantize(node.m_quantizedAabbMax);
            Leaf& leaf = mLeaves[std::size_t(i)];
            leaf.centre = btScalar(0.5) * (max + min);
            quantize(leaf.mergeMin, min, 0);
            quantize(leaf.mergeMax, max, 1);
        }

        m_quantizedContiguousNodes.resize(2 * count);
        m_curNodeIndex = 0;
        if (count > 0)
            buildTree(0, count);

        // A tree smaller than one subtree gets one header for the whole of it.
        if (m_SubtreeHeaders.size() == 0 && count > 0) {
            btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
            subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
            subtree.m_rootNodeIndex = 0;
            subtree.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode()
                                        ? 1
                                        : m_quantizedContiguousNodes[0].getEscapeIndex();
        }
        m_subtreeHeaderCount = m_SubtreeHeaders.size();
        m_quantizedLeafNodes.clear();
        mLeaves = {};
    }

private:
    /// What a leaf gives the splits (its box's centre) and its parents' boxes (its box quantised again).
    struct Leaf
    {
        btVector3 centre;
        unsigned short mergeMin[3];
        unsigned short mergeMax[3];
    };

    /// Makes the quantised leaf of each triangle, as Bullet's build does.
    class LeafMaker : public btInternalTriangleIndexCallback
    {
    public:
        explicit LeafMaker(MeshTree& tree) : mTree(tree) {}

        void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override
        {
            btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 max(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
            for (int i = 0; i < 3; ++i) {
                min.setMin(triangle[i]);
                max.setMax(triangle[i]);
            }
            // A flat box is widened a little on that axis.
            const btScalar least = btScalar(0.002), half = btScalar(0.001);
            for (int axis = 0; axis < 3; ++axis) {
                if (max[axis] - min[axis] < least) {
                    max[axis] = max[axis] + half;
                    min[axis] = min[axis] - half;
                }
            }
            btQuantizedBvhNode& node = mTree.m_quantizedLeafNodes.expandNonInitializing();
            mTree.quantize(node.m_quantizedAabbMin, min, 0);
            mTree.quantize(node.m_quantizedAabbMax, max, 1);
            node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
        }

    private:
        MeshTree& mTree;
    };

    static int triangleCount(const btStridingMeshInterface& mesh)
    {
        int count = 0;
        for (int part = 0; part < mesh.getNumSubParts(); ++part) {
            const unsigned char* vertices = nullptr;
            const unsigned char* indices = nullptr;
            int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
            PHY_ScalarType vertexType, indexType;
            mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices,
                                                  indexStride, faces, indexType, part);
            mesh.unLockReadOnlyVertexBase(part);
            count += faces;
        }
        return count;
    }

    void swapLeaves(int a, int b)
    {
        std::swap(m_quantizedLeafNodes[a], m_quantizedLeafNodes[b]);
        std::swap(mLeaves[std::size_t(a)], mLeaves[std::size_t(b)]);
    }

    btVector3 meanCentre(int start, int end) const
    {
        btVector3 means(0, 0, 0);
        for (int i = start; i < end; ++i)
            means += mLeaves[std::size_t(i)].centre;
        means *= btScalar(1.) / btScalar(end - start);
        return means;
    }

    /// The axis along which the leaves' centres vary most.
    int splittingAxis(int start, int end, const btVector3& means) const
    {
        btVector3 variance(0, 0, 0);
        for (int i = start; i < end; ++i) {
            btVector3 difference = mLeaves[std::size_t(i)].centre - means;
            difference = difference * difference;
            variance += difference;
        }
        variance *= btScalar(1.) / (btScalar(end - start) - btScalar(1));
        return variance.maxAxis();
    }

    /// Moves the leaves whose centres lie above the mean on `axis` to the front and returns where the second
    /// half begins; the middle when that would leave a third or less on one side.
    int sortAndSplit(int start, int end, int axis, const btVector3& means)
    {
        const btScalar split = means[axis];
        int index = start;
        for (int i = start; i < end; ++i) {
            if (mLeaves[std::size_t(i)].centre[axis] > split) {
                swapLeaves(i, index);
                ++index;
            }
        }
        const int count = end - start;
        const int balanced = count / 3;
        if (index <= start + balanced || index >= end - 1 - balanced)
            index = start + (count >> 1);
        return index;
    }

    void buildTree(int start, int end)
    {
        const int count = end - start;
        const int current = m_curNodeIndex;
        if (count == 1) {
            assignInternalNodeFromLeafNode(m_curNodeIndex, start);
            ++m_curNodeIndex;
            return;
        }
        const btVector3 means = meanCentre(start, end);
        const int split = sortAndSplit(start, end, splittingAxis(start, end, means), means);

        const int internal = m_curNodeIndex;
        btQuantizedBvhNode& node = m_quantizedContiguousNodes[internal];
        // Begun empty (as far as quantised boxes go) and grown by every leaf below it.
        quantize(node.m_quantizedAabbMin, m_bvhAabbMax, 0);
        quantize(node.m_quantizedAabbMax, m_bvhAabbMin, 1);
        for (int i = start; i < end; ++i) {
            const Leaf& leaf = mLeaves[std::size_t(i)];
            for (int axis = 0; axis < 3; ++axis) {
                if (node.m_quantizedAabbMin[axis] > leaf.mergeMin[axis])
                    node.m_quantizedAabbMin[axis] = leaf.mergeMin[axis];
                if (node.m_quantizedAabbMax[axis] < leaf.mergeMax[axis])
                    node.m_quantizedAabbMax[axis] = leaf.mergeMax[axis];
            }
        }
        ++m_curNodeIndex;

        const int left = m_curNodeIndex;
        buildTree(start, split);
        const int right = m_curNodeIndex;
        buildTree(split, end);

        const int escape = m_curNodeIndex - current;
        if (escape * int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
            updateSubtreeHeaders(left, right);
        setInternalNodeEscapeIndex(internal, escape);
    }

    std::vector<Leaf> mLeaves;
};

} // namespace

std::unique_ptr<btOptimizedBvh> buildMeshTree(btStridingMeshInterface& mesh, const btVector3& aabbMin,
                                              const btVector3& aabbMax)
{
    auto tree = std::make_unique<MeshTree>();
    tree->build(mesh, aabbMin, aabbMax);
    return tree;
}

} // namespace scopelet
