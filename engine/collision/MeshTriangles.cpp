#include "MeshTriangles.h"

#include "OgreBulletConvert.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <OgreHardwareBuffer.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace scopelet {
namespace {

bool isTriangleKind(Ogre::RenderOperation::OperationType type)
{
    return type == Ogre::RenderOperation::OT_TRIANGLE_LIST ||
           type == Ogre::RenderOperation::OT_TRIANGLE_STRIP || type == Ogre::RenderOperation::OT_TRIANGLE_FAN;
}

/// The position element of `data` when it holds readable 3- or 4-float positions in a bound buffer.
const Ogre::VertexElement* positionsOf(const Ogre::VertexData& data)
{
    const Ogre::VertexElement* position =
        data.vertexDeclaration ? data.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION) : nullptr;
    if (!position || !data.vertexBufferBinding ||
        !data.vertexBufferBinding->isBufferBound(position->getSource()))
        return nullptr;
    if (position->getType() != Ogre::VET_FLOAT3 && position->getType() != Ogre::VET_FLOAT4)
        return nullptr;
    return position;
}

/// How many positions of `data` can be read: none when it has no readable positions, and never past the end
/// of the bound buffer (a damaged mesh).
size_t readableVertexCount(const Ogre::VertexData& data)
{
    const Ogre::VertexElement* position = positionsOf(data);
    if (!position)
        return 0;
    const Ogre::HardwareVertexBufferSharedPtr& buffer =
        data.vertexBufferBinding->getBuffer(position->getSource());
    const size_t available =
        buffer->getNumVertices() > data.vertexStart ? buffer->getNumVertices() - data.vertexStart : 0;
    return std::min(data.vertexCount, available);
}

/// Appends the transformed positions of `data` to `out` and returns how many (readableVertexCount).
size_t readPositions(const Ogre::VertexData& data, const Ogre::Affine3& transform, btTriangleMesh& out)
{
    const size_t count = readableVertexCount(data);
    if (count == 0)
        return 0;
    const Ogre::VertexElement* position = positionsOf(data);
    const Ogre::HardwareVertexBufferSharedPtr& buffer =
        data.vertexBufferBinding->getBuffer(position->getSource());
    const size_t stride = buffer->getVertexSize();
    Ogre::HardwareBufferLockGuard lock(buffer, data.vertexStart * stride, count * stride,
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* vertex = static_cast<const unsigned char*>(lock.pData) + position->getOffset();
    for (size_t i = 0; i < count; ++i, vertex += stride) {
        float xyz[3];
        std::memcpy(xyz, vertex, sizeof xyz);
        out.findOrAddVertex(toBullet(transform * Ogre::Vector3(xyz[0], xyz[1], xyz[2])), false);
    }
    return count;
}

/// How many indices of `data` can be read: a sub-mesh without indices draws its `vertexCount` vertices in
/// order, and indices past the end of the bound buffer are not read.
size_t readableIndexCount(const Ogre::IndexData* data, size_t vertexCount)
{
    if (!data || data->indexCount == 0 || !data->indexBuffer)
        return vertexCount;
    const size_t available = data->indexBuffer->getNumIndexes() > data->indexStart
                                 ? data->indexBuffer->getNumIndexes() - data->indexStart
                                 : 0;
    return std::min(data->indexCount, available);
}

/// The most triangles `indices` indices of a sub-mesh of kind `type` can draw.
size_t triangleCount(Ogre::RenderOperation::OperationType type, size_t indices)
{
    if (type == Ogre::RenderOperation::OT_TRIANGLE_LIST)
        return indices / 3;
    return indices > 2 ? indices - 2 : 0;
}

/// The vertex indices a sub-mesh draws, relative to its vertex data's start; a sub-mesh without indices draws
/// its vertices in order. Indices past the end of the bound buffer are not read.
std::vector<uint32_t> readIndices(const Ogre::IndexData* data, size_t vertexCount)
{
    std::vector<uint32_t> indices;
    if (!data || data->indexCount == 0 || !data->indexBuffer) {
        indices.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i)
            indices[i] = static_cast<uint32_t>(i);
        return indices;
    }
    const Ogre::HardwareIndexBufferSharedPtr& buffer = data->indexBuffer;
    const size_t count = readableIndexCount(data, vertexCount);
    if (count == 0)
        return indices;

    const size_t width = buffer->getIndexSize();
    Ogre::HardwareBufferLockGuard lock(buffer, data->indexStart * width, count * width,
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    indices.resize(count);
    if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
        std::memcpy(indices.data(), lock.pData, count * sizeof(uint32_t));
    } else {
        const auto* bytes = static_cast<const unsigned char*>(lock.pData);
        for (size_t i = 0; i < count; ++i) {
            uint16_t index;
            std::memcpy(&index, bytes + i * sizeof index, sizeof index);
            indices[i] = index;
        }
    }
    return indices;
}

} // namespace

std::unique_ptr<btTriangleMesh> meshTriangles(const Ogre::Mesh& mesh, const Ogre::Affine3& transform)
{
    // 32-bit indices; 3-float vertices suffice for a static shape.
    auto triangles = std::make_unique<btTriangleMesh>(true, false);

    // Where each vertex data's positions begin in `triangles`: shared vertex data is read once for all the
    // sub-meshes that draw from it.
    struct ReadVertices
    {
        const Ogre::VertexData* data;
        int first;
        uint32_t count;
    };
    std::vector<ReadVertices> read;
    int vertexTotal = 0;

    const auto vertexDataOf = [&mesh](const Ogre::SubMesh* sub) -> const Ogre::VertexData* {
        if (!isTriangleKind(sub->operationType))
            return nullptr;
        return sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
    };

    // Room for every position and triangle is made at once: grown one at a time, the arrays would be copied
    // again and again into fresh memory.
    {
        std::vector<const Ogre::VertexData*> counted;
        size_t positions = 0, corners = 0;
        for (const Ogre::SubMesh* sub : mesh.getSubMeshes()) {
            const Ogre::VertexData* data = vertexDataOf(sub);
            if (!data)
                continue;
            const size_t readable = readableVertexCount(*data);
            if (std::find(counted.begin(), counted.end(), data) == counted.end()) {
                counted.push_back(data);
                positions += readable;
            }
            // Unindexed corners past the readable positions make no triangle.
            corners += 3 * triangleCount(sub->operationType, readableIndexCount(sub->indexData, readable));
        }
        constexpr size_t most = size_t(std::numeric_limits<int>::max());
        if (3 * positions <= most && corners <= most) {
            triangles->preallocateVertices(static_cast<int>(3 * positions)); // counted in floats
            triangles->preallocateIndices(static_cast<int>(corners));
        }
    }

    for (const Ogre::SubMesh* sub : mesh.getSubMeshes()) {
        const Ogre::VertexData* data = vertexDataOf(sub);
        if (!data)
            continue;

        auto known =
            std::find_if(read.begin(), read.end(), [&](const ReadVertices& r) { return r.data == data; });
        if (known == read.end()) {
            const auto count = static_cast<uint32_t>(readPositions(*data, transform, *triangles));
            known = read.insert(read.end(), {data, vertexTotal, count});
            vertexTotal += static_cast<int>(count);
        }
        const ReadVertices vertices = *known;
        const std::vector<uint32_t> indices = readIndices(sub->indexData, data->vertexCount);

        auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
            if (a >= vertices.count || b >= vertices.count || c >= vertices.count || a == b || b == c ||
                a == c)
                return;
            triangles->addTriangleIndices(vertices.first + static_cast<int>(a),
                                          vertices.first + static_cast<int>(b),
                                          vertices.first + static_cast<int>(c));
        };
        const size_t n = indices.size();
        switch (sub->operationType) {
        case Ogre::RenderOperation::OT_TRIANGLE_LIST:
            for (size_t i = 0; i + 2 < n; i += 3)
                add(indices[i], indices[i + 1], indices[i + 2]);
            break;
        case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
            // Every second triangle of a strip runs the other way round; swapping its first two corners keeps
            // one winding over the whole strip.
            for (size_t i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0)
                    add(indices[i], indices[i + 1], indices[i + 2]);
                else
                    add(indices[i + 1], indices[i], indices[i + 2]);
            }
            break;
        case Ogre::RenderOperation::OT_TRIANGLE_FAN:
            for (size_t i = 1; i + 1 < n; ++i)
                add(indices[0], indices[i], indices[i + 1]);
            break;
        default:
            break;
        }
    }

    if (triangles->getNumTriangles() == 0)
        return nullptr;
    return triangles;
}

} // namespace scopelet
