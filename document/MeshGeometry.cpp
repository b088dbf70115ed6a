/*
 * Reads one vertex element (positions or one texture-coordinate set) and the triangle indices of a
 * sub-mesh straight out of its hardware buffers into plain float and integer lists. readGeometry
 * picks the sub-mesh's own or the shared vertex data. readElement then locks the vertex buffer
 * read-only and converts each vertex through readFloats and convert. readTriangles reads or builds
 * the index list for the vertex count that readElement settled on. Counts the mesh claims beyond
 * what its buffers hold are cut to what is there, and a renderer exception while reading empties
 * the whole result.
 */
#include "MeshGeometry.h"

#include "ErrorReport.h"

#include <OgreException.h>
#include <OgreHardwareBuffer.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Copies the bytes instead of casting the pointer, so vertex and index data need no particular
// alignment.
template <class T> T load(const unsigned char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Up to `wanted` components of type T at `bytes` into `out`, each times `scale`, no lower than `least`.
template <class T>
void convert(const unsigned char* bytes, int count, int wanted, float scale, float least, float* out)
{
    // Reads min(count, wanted) components. With kAny as least nothing is clamped; for a normalised
    // signed byte of -128, -128 / 127 is about -1.008, which is clamped to -1.
    for (int k = 0; k < std::min(count, wanted); ++k)
        out[k] = std::max(float(load<T>(bytes + k * sizeof(T))) * scale, least);
}

/// The first `wanted` components of one vertex element of `type` at `bytes`, as floats; components the type
/// lacks stay as they are in `out`.
void readFloats(const unsigned char* bytes, Ogre::VertexElementType type, int wanted, float* out)
{
    // The lowest float, so the clamp in convert never changes a value of an unnormalised type.
    constexpr float kAny = -std::numeric_limits<float>::max();
    const int count = Ogre::VertexElement::getTypeCount(type);
    // A type not listed here writes nothing, so out keeps the zeros that readElement filled in.
    switch (type) {
    case Ogre::VET_FLOAT1:
    case Ogre::VET_FLOAT2:
    case Ogre::VET_FLOAT3:
    case Ogre::VET_FLOAT4:
        convert<float>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_DOUBLE1:
    case Ogre::VET_DOUBLE2:
    case Ogre::VET_DOUBLE3:
    case Ogre::VET_DOUBLE4:
        convert<double>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_SHORT1:
    case Ogre::VET_SHORT2:
    case Ogre::VET_SHORT3:
    case Ogre::VET_SHORT4:
        convert<std::int16_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_USHORT1:
    case Ogre::VET_USHORT2:
    case Ogre::VET_USHORT3:
    case Ogre::VET_USHORT4:
        convert<std::uint16_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_INT1:
    case Ogre::VET_INT2:
    case Ogre::VET_INT3:
    case Ogre::VET_INT4:
        convert<std::int32_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_UINT1:
    case Ogre::VET_UINT2:
    case Ogre::VET_UINT3:
    case Ogre::VET_UINT4:
        convert<std::uint32_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_BYTE4:
        convert<std::int8_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_UBYTE4:
        convert<std::uint8_t>(bytes, count, wanted, 1, kAny, out);
        break;
    case Ogre::VET_BYTE4_NORM:
        convert<std::int8_t>(bytes, count, wanted, 1.0f / 127, -1, out);
        break;
    case Ogre::VET_SHORT2_NORM:
    case Ogre::VET_SHORT4_NORM:
        convert<std::int16_t>(bytes, count, wanted, 1.0f / 32767, -1, out);
        break;
    case Ogre::VET_USHORT2_NORM:
    case Ogre::VET_USHORT4_NORM:
        convert<std::uint16_t>(bytes, count, wanted, 1.0f / 65535, 0, out);
        break;
    // The four colour bytes are read in memory order, each scaled to 0..1: 255 becomes 1 and 51
    // becomes 0.2.
    case Ogre::VET_COLOUR:
    case Ogre::VET_COLOUR_ARGB:
    case Ogre::VET_COLOUR_ABGR:
    case Ogre::VET_UBYTE4_NORM:
        convert<std::uint8_t>(bytes, count, wanted, 1.0f / 255, 0, out);
        break;
    }
}

/// `dimension` floats per vertex of the element `semantic`/`index` of `data`, from the data's first vertex
/// on; false when there is no such element or it is not bound to a buffer.
bool readElement(const Ogre::VertexData& data, Ogre::VertexElementSemantic semantic, unsigned short index,
                 int dimension, std::vector<float>& points, std::size_t& vertexCount)
{
    const Ogre::VertexElement* element =
        data.vertexDeclaration ? data.vertexDeclaration->findElementBySemantic(semantic, index) : nullptr;
    if (!element || !data.vertexBufferBinding ||
        !data.vertexBufferBinding->isBufferBound(element->getSource()))
        return false;
    const Ogre::HardwareVertexBufferSharedPtr& buffer =
        data.vertexBufferBinding->getBuffer(element->getSource());
    // A damaged mesh may claim more vertices than its buffer holds; those are not read.
    const std::size_t available =
        buffer->getNumVertices() > data.vertexStart ? buffer->getNumVertices() - data.vertexStart : 0;
    // Example: a buffer of 100 vertices with vertexStart 90 and vertexCount 20 leaves 10
    // available, so 10 vertices are read. A start past the buffer's end gives 0 and an empty but
    // successful result.
    vertexCount = std::min(data.vertexCount, available);
    // Zero-filled so that components the element type lacks read as 0.
    points.assign(vertexCount * dimension, 0.0f);
    if (vertexCount == 0)
        return true;
    // The stride is the buffer's whole vertex size, so interleaved elements sharing the buffer are
    // stepped over. Only the range of the vertices read is locked, and the guard unlocks it even
    // when reading throws.
    const std::size_t stride = buffer->getVertexSize();
    Ogre::HardwareBufferLockGuard lock(buffer, data.vertexStart * stride, vertexCount * stride,
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* vertex = static_cast<const unsigned char*>(lock.pData) + element->getOffset();
    float* point = points.data();
    for (std::size_t i = 0; i < vertexCount; ++i, vertex += stride, point += dimension)
        readFloats(vertex, element->getType(), dimension, point);
    return true;
}

std::vector<std::uint32_t> readTriangles(const Ogre::IndexData* data, std::size_t vertexCount)
{
    std::vector<std::uint32_t> indices;
    // No index data, no index buffer or a zero index count all mean the sub-mesh is drawn without
    // indices.
    if (!data || !data->indexBuffer || data->indexCount == 0) {
        // Drawn without indices: every three vertices make a triangle.
        indices.resize(vertexCount / 3 * 3);
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint32_t>(i);
        return indices;
    }
    const Ogre::HardwareIndexBufferSharedPtr& buffer = data->indexBuffer;
    const std::size_t available =
        buffer->getNumIndexes() > data->indexStart ? buffer->getNumIndexes() - data->indexStart : 0;
    // Cut to the indices the buffer holds past indexStart, then rounded down to whole triangles: 8
    // indices give 6.
    const std::size_t count = std::min(data->indexCount, available) / 3 * 3;
    if (count == 0)
        return indices;
    const std::size_t width = buffer->getIndexSize();
    Ogre::HardwareBufferLockGuard lock(buffer, data->indexStart * width, count * width,
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    indices.resize(count);
    if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
        // 32-bit indices are copied as they are; 16-bit ones are widened one by one below.
        std::memcpy(indices.data(), lock.pData, count * sizeof(std::uint32_t));
    } else {
        const auto* bytes = static_cast<const unsigned char*>(lock.pData);
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = load<std::uint16_t>(bytes + i * sizeof(std::uint16_t));
    }
    return indices;
}

SubMeshGeometry readGeometry(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh,
                             Ogre::VertexElementSemantic semantic, unsigned short index, int dimension)
{
    SubMeshGeometry geometry;
    // Null vertex data gives an empty geometry with a vertex count of 0.
    const Ogre::VertexData* data = subMesh.useSharedVertices ? mesh.sharedVertexData : subMesh.vertexData;
    if (!data)
        return geometry;
    try {
        // A missing or unbound element leaves the default empty geometry, since readElement
        // returns before touching its outputs.
        if (!readElement(*data, semantic, index, dimension, geometry.points, geometry.vertexCount))
            return geometry;
        geometry.indices = readTriangles(subMesh.indexData, geometry.vertexCount);
    } catch (const Ogre::Exception& e) {
        // A buffer kept only on the graphics card may refuse to be read back.
        qem::logMessage("The geometry of the mesh '" + mesh.getName() +
                        "' cannot be read: " + e.getDescription());
        // Cleared so that points already read are not returned without their triangles when the
        // index read fails.
        geometry = SubMeshGeometry();
    }
    return geometry;
}

} // namespace

SubMeshGeometry readPositions(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh)
{
    return readGeometry(mesh, subMesh, Ogre::VES_POSITION, 0, 3);
}

SubMeshGeometry readTexCoords(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh, unsigned short set)
{
    // Every second float, starting at the second, is the v coordinate: a v of 0.25 becomes 0.75.
    // An empty result skips the loop.
    SubMeshGeometry geometry = readGeometry(mesh, subMesh, Ogre::VES_TEXTURE_COORDINATES, set, 2);
    for (std::size_t i = 1; i < geometry.points.size(); i += 2)
        geometry.points[i] = 1 - geometry.points[i];
    return geometry;
}

bool sameIndexLists(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    // Vector equality: the same length and equal entries in the same order.
    return a == b;
}
