// Reading a sub-mesh's vertices whatever type the mesh stores them in; the common layouts and the start
// offsets are covered by the golden scenes.

#include "CaseNames.h"
#include "HeadlessOgre.h"
#include "MeshGeometry.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <cstring>

namespace qem::test {
namespace {

/// One vertex of `type` whose bytes are `bytes`, read as texture coordinates and as a position.
struct TypeCase
{
    std::string name;
    Ogre::VertexElementType type;
    std::vector<unsigned char> bytes;
    float u, v; // as stored (the writer writes 1 - v)
    Ogre::Vector3 position;
};

// Lets gtest name each case by its name in test output rather than by its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Copies the values' bytes in the host's byte order, so bytesOf<float>({0.25f, 0.5f}) gives eight
// bytes, exactly one VET_FLOAT2 element.
template <class T> std::vector<unsigned char> bytesOf(std::initializer_list<T> values)
{
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

class VertexTypeTest : public HeadlessOgreTest, public ::testing::WithParamInterface<TypeCase>
{
protected:
    /// A mesh of one sub-mesh with three vertices, each holding the case's bytes as element `semantic`.
    Ogre::MeshPtr meshWith(Ogre::VertexElementSemantic semantic)
    {
        const TypeCase& c = GetParam();
        // The semantic's number is part of the name, so the texture-coordinate mesh and the
        // position mesh made for one case get different names in the mesh manager.
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
            "Typed " + c.name + std::to_string(int(semantic)), Ogre::RGN_DEFAULT);
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        sub->vertexData->vertexDeclaration->addElement(0, 0, c.type, semantic);
        const std::size_t size = Ogre::VertexElement::getTypeSize(c.type);
        std::vector<unsigned char> vertices;
        for (int i = 0; i < 3; ++i) {
            std::vector<unsigned char> one = c.bytes;
            // Keeps each vertex exactly one element wide: short input is padded with zero bytes
            // and long input is cut. For the cases listed, the bytes already match the type's
            // size.
            one.resize(size);
            vertices.insert(vertices.end(), one.begin(), one.end());
        }
        // The declaration holds one element at offset 0, so the vertex size is the element's size.
        // The final true keeps a shadow copy in system memory, which lets this write-only buffer
        // be locked for reading.
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            size, 3, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        buffer->writeData(0, buffer->getSizeInBytes(), vertices.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, buffer);
        sub->vertexData->vertexCount = 3;
        sub->indexData->indexCount = 0; // drawn in order: one triangle
        return mesh;
    }
};

TEST_P(VertexTypeTest, ReadsAsFloats)
{
    const TypeCase& c = GetParam();
    {
        Ogre::MeshPtr mesh = meshWith(Ogre::VES_TEXTURE_COORDINATES);
        const SubMeshGeometry read = readTexCoords(*mesh, *mesh->getSubMesh(0), 0);
        ASSERT_EQ(read.vertexCount, 3u);
        EXPECT_FLOAT_EQ(read.points[0], c.u);
        // The reader flips v. For example, "ubyte4 normalised" stores 51/255 = 0.2 and reads back
        // as 0.8.
        EXPECT_FLOAT_EQ(read.points[1], 1 - c.v);
        // With no index buffer and an index count of 0, the reader numbers the vertices in order.
        EXPECT_EQ(read.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    }
    Ogre::MeshPtr mesh = meshWith(Ogre::VES_POSITION);
    const SubMeshGeometry read = readPositions(*mesh, *mesh->getSubMesh(0));
    ASSERT_EQ(read.vertexCount, 3u);
    // Components the type lacks read as 0 (float2 gives z = 0), and a fourth component such as
    // float4's w is dropped.
    EXPECT_FLOAT_EQ(read.points[0], c.position.x);
    EXPECT_FLOAT_EQ(read.points[1], c.position.y);
    EXPECT_FLOAT_EQ(read.points[2], c.position.z);
}

// Normalised signed types map their minimum to -1, as in short4's -32768 and byte4's -128, and
// their maximum to 1. Unsigned types divide by their maximum, so 51 becomes 0.2.
INSTANTIATE_TEST_SUITE_P(
    Types, VertexTypeTest,
    ::testing::ValuesIn(std::vector<TypeCase>{
        {"float2", Ogre::VET_FLOAT2, bytesOf<float>({0.25f, 0.5f}), 0.25f, 0.5f, {0.25f, 0.5f, 0}},
        {"float4", Ogre::VET_FLOAT4, bytesOf<float>({1, 2, 3, 1}), 1, 2, {1, 2, 3}},
        {"float1", Ogre::VET_FLOAT1, bytesOf<float>({0.5f}), 0.5f, 0, {0.5f, 0, 0}},
        {"double2", Ogre::VET_DOUBLE2, bytesOf<double>({0.125, 0.75}), 0.125f, 0.75f, {0.125f, 0.75f, 0}},
        {"short2", Ogre::VET_SHORT2, bytesOf<std::int16_t>({3, -2}), 3, -2, {3, -2, 0}},
        {"short4 normalised",
         Ogre::VET_SHORT4_NORM,
         bytesOf<std::int16_t>({32767, -32768, 0, 0}),
         1,
         -1,
         {1, -1, 0}},
        {"ushort2 normalised", Ogre::VET_USHORT2_NORM, bytesOf<std::uint16_t>({65535, 0}), 1, 0, {1, 0, 0}},
        {"ubyte4 normalised",
         Ogre::VET_UBYTE4_NORM,
         bytesOf<std::uint8_t>({255, 51, 0, 0}),
         1,
         0.2f,
         {1, 0.2f, 0}},
        {"byte4 normalised",
         Ogre::VET_BYTE4_NORM,
         bytesOf<std::int8_t>({-128, 127, 0, 0}),
         -1,
         1,
         {-1, 1, 0}},
        {"uint2", Ogre::VET_UINT2, bytesOf<std::uint32_t>({7, 9}), 7, 9, {7, 9, 0}},
    }),
    CaseName());

class DamagedMeshTest : public HeadlessOgreTest
{
};

TEST_F(DamagedMeshTest, VerticesAndIndicesBeyondTheirBuffersAreNotRead)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("Damaged", Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    sub->vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // Twelve bytes per vertex for three vertices: 36 bytes, exactly the size of positions.
    auto vertices = buffers.createVertexBuffer(12, 3, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertices->writeData(0, sizeof positions, positions, true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertices);
    sub->vertexData->vertexCount = 100; // more than the buffer holds
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 0};
    sub->indexData->indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    sub->indexData->indexBuffer->writeData(0, sizeof indices, indices, true);
    // Starting at index 2 of six leaves 2, 2, 1, 0 within the buffer, even though indexCount asks
    // for six.
    sub->indexData->indexStart = 2;
    sub->indexData->indexCount = 6; // four from the start: one whole triangle

    const SubMeshGeometry read = readPositions(*mesh, *sub);
    // The vertex count is cut to the three vertices the buffer really holds, giving 3 × 3 = 9
    // coordinates.
    EXPECT_EQ(read.vertexCount, 3u);
    EXPECT_EQ(read.points.size(), 9u);
    // The trailing 0 forms no whole triangle and is dropped; the degenerate triangle 2, 2, 1 is
    // kept as it stands.
    EXPECT_EQ(read.indices, (std::vector<std::uint32_t>{2, 2, 1}));
    // The declaration has no texture-coordinate element, so reading set 0 yields nothing instead
    // of failing.
    EXPECT_TRUE(readTexCoords(*mesh, *sub, 0).points.empty()) << "no coordinates of set 0";
}

} // namespace
} // namespace qem::test
