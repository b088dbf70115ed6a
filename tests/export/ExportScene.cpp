/*
 * Builds the fixtures that the scene-writer tests read from. ExportTest::SetUp readies a headless
 * scene, an offline texture manager with image codecs, a resource group kGroup over the source
 * folder, and TextureFiles between the source and destination folders. makeMesh turns each
 * SubMeshSpec into an Ogre sub-mesh: makeVertexData lays out one interleaved vertex buffer, and
 * fillIndexData writes 16- or 32-bit indices. Both pad with a foreign part in front of the spec's
 * start, so a reader that uses the wrong offset picks up far-away values. The remaining helpers
 * print XML, locate the build folder and compare text with golden files.
 */
#include "ExportScene.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreTextureManager.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qem::test {
namespace {

Ogre::VertexData* makeVertexData(const SubMeshSpec& spec)
{
    // Each call makes a fresh VertexData whose elements all sit in source 0, interleaved: the
    // position (3 floats), then one 2-float element per texture-coordinate list, in list order.
    auto* data = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
    std::size_t offset = 0;
    declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    offset += Ogre::VertexElement::getTypeSize(Ogre::VET_FLOAT3);
    for (unsigned short set = 0; set < spec.texCoords.size(); ++set) {
        declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, set);
        offset += Ogre::VertexElement::getTypeSize(Ogre::VET_FLOAT2);
    }
    // Floats per vertex: with two texture-coordinate sets, offset is 12 + 8 + 8 = 28 bytes, so 7
    // floats.
    const std::size_t floats = offset / sizeof(float);
    // The buffer holds the padding vertices before the spec's own. For example, vertexStart 2 with
    // 3 positions gives 5 vertices, and the first two sit at (1000, 1000, 1000) with UV (9, 9).
    const std::size_t total = spec.vertexStart + spec.positions.size();
    std::vector<float> values;
    values.reserve(total * floats);
    for (std::size_t i = 0; i < total; ++i) {
        const bool own = i >= spec.vertexStart;
        const Ogre::Vector3 p = own ? spec.positions[i - spec.vertexStart] : Ogre::Vector3(1000, 1000, 1000);
        values.insert(values.end(), {p.x, p.y, p.z});
        for (const auto& set : spec.texCoords) {
            // Each texture-coordinate list is indexed like the positions, so it needs at least as
            // many entries as there are positions.
            const Ogre::Vector2 uv = own ? set[i - spec.vertexStart] : Ogre::Vector2(9, 9);
            values.insert(values.end(), {uv.x, uv.y});
        }
    }
    data->vertexStart = spec.vertexStart;
    // vertexCount leaves out the padding, and vertexStart tells readers where this part's vertices
    // begin.
    data->vertexCount = spec.positions.size();
    // With no vertices at all, no buffer is created or bound.
    if (total > 0) {
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            offset, total, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        buffer->writeData(0, buffer->getSizeInBytes(), values.data(), true);
        data->vertexBufferBinding->setBinding(0, buffer);
    }
    return data;
}

void fillIndexData(Ogre::IndexData& data, const SubMeshSpec& spec)
{
    // indexCount leaves out the padding. A non-indexed sub-mesh gets a count of 0 and no index
    // buffer.
    data.indexStart = spec.indexStart;
    data.indexCount = spec.indexed ? spec.indices.size() : 0;
    if (!spec.indexed)
        return;
    // In front of the sub-mesh's own indices: indices of "another part", pointing at its far-away vertices.
    std::vector<std::uint32_t> all(spec.indexStart, 0);
    all.insert(all.end(), spec.indices.begin(), spec.indices.end());
    // An indexed spec with no indices and an indexStart of 0 gets no buffer; its count stays 0.
    if (all.empty())
        return;
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // wideIndices picks 32-bit storage. Otherwise the conversion keeps only the low 16 bits of
    // each index, so narrow specs must keep their indices at or below 65535.
    if (spec.wideIndices) {
        data.indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, all.size(),
                                                     Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        data.indexBuffer->writeData(0, data.indexBuffer->getSizeInBytes(), all.data(), true);
    } else {
        std::vector<std::uint16_t> narrow(all.begin(), all.end());
        data.indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, narrow.size(),
                                                     Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        data.indexBuffer->writeData(0, data.indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
}

} // namespace

void ensureOfflineTextures()
{
    // The manager is created only when none exists, so repeated SetUp calls across tests reuse the
    // first one.
    if (!Ogre::TextureManager::getSingletonPtr())
        new Ogre::DefaultTextureManager(); // lives until the process ends, like the root
    // The codecs let the texture manager decode the PNG pictures the tests write.
    HeadlessOgre::instance().loadImageCodecs();
}

void ExportTest::SetUp()
{
    // The base setup runs first; the inherited dir and sm are used below.
    LoaderTest::SetUp();
    ensureOfflineTextures();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // kGroup is created, the source folder is added recursively, and the group is then
    // initialised. This order has the folder's files indexed before meshes and materials are made
    // in kGroup.
    groups.createResourceGroup(kGroup, true);
    groups.addResourceLocation(dir.path().string(), "FileSystem", kGroup, true);
    groups.initialiseResourceGroup(kGroup);
    // Pictures named by materials are copied from the source folder into the destination folder.
    textures = std::make_unique<TextureFiles>(dir.path().string(), destination.path().string());
}

Ogre::MeshPtr ExportTest::makeMesh(const std::string& name, const std::vector<SubMeshSpec>& subMeshes)
{
    // A manual mesh has no loader, so the sub-meshes added below are its whole content.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kGroup);
    for (const SubMeshSpec& spec : subMeshes) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->operationType = spec.operation;
        sub->useSharedVertices = spec.sharedVertices;
        // Only the first sharing spec supplies the shared vertices. Later sharing specs contribute
        // only their indices, operation and material.
        if (spec.sharedVertices) {
            if (!mesh->sharedVertexData)
                mesh->sharedVertexData = makeVertexData(spec);
        } else {
            sub->vertexData = makeVertexData(spec);
        }
        fillIndexData(*sub->indexData, spec);
        if (!spec.material.empty())
            sub->setMaterialName(spec.material, kGroup);
    }
    // The bounds are a fixed 2-unit cube with a sphere radius of 2, whatever the positions are.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1), false);
    mesh->_setBoundingSphereRadius(2);
    mesh->load();
    return mesh;
}

Ogre::MaterialPtr ExportTest::makeMaterial(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().create(name, kGroup);
}

Ogre::Entity* ExportTest::addEntity(Ogre::SceneNode* node, const std::string& name, const Ogre::MeshPtr& mesh)
{
    // The entity name must be unique within the fixture's scene manager sm.
    Ogre::Entity* entity = sm->createEntity(name, mesh);
    node->attachObject(entity);
    return entity;
}

std::string ExportTest::writeSourcePicture(const std::string& relative)
{
    const std::filesystem::path file = dir / relative;
    // A 2x2 picture in which pixel (x, y) has colour (x, y, 0.5). For example, (1, 0) is full red
    // with half blue.
    writePicture(file, 2, 2,
                 [](unsigned x, unsigned y) { return Ogre::ColourValue(float(x), float(y), 0.5f, 1.0f); });
    return file.string();
}

std::string printed(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

std::filesystem::path binFolder()
{
    // QEM_BIN_DIR must be defined by the build at compile time.
    return QEM_BIN_DIR;
}

void expectGolden(const std::filesystem::path& file, const std::string& written)
{
    const char* update = std::getenv("QEM_UPDATE_GOLDENS");
    // Any non-empty value other than "0" rewrites the golden first, so the comparison that follows
    // passes. An unset variable or "0" only compares.
    if (update && *update && std::string(update) != "0") {
        ASSERT_TRUE(writeFile(file, written)) << file;
    }
    // A missing golden fails with its path, rather than being compared as empty text.
    ASSERT_TRUE(std::filesystem::exists(file)) << "no golden text " << file;
    EXPECT_EQ(readFile(file), written) << "differs from " << file;
}

} // namespace qem::test
