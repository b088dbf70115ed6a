// Times the VRML97 and X3D scene writers on a generated entity of about 250 000 triangles in 4 sub-meshes,
// each with 2 texture units (2 coordinate sets): the text of each form and its file, the megabytes written
// and the peak memory. Beside them, the like-for-like floor: the same numbers (positions, coordinates,
// indices) formatted the same way into one buffer with no scene around them. Guide: each form, file
// included, under 5 s.
//
// Usage: scene_writers [triangles per sub-mesh, default 62 500]

#include "BenchScene.h"
#include "NodeWriters.h"
#include "NumberFormat.h"
#include "TextureFiles.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <tinyxml.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::secondsSince;

/// A wavy grid of `side` x `side` vertices with positions and two coordinate sets.
void addGridSubMesh(Ogre::Mesh& mesh, int side, const std::string& material)
{
    // Each sub-mesh gets its own vertex data rather than the mesh's shared data, so each holds a
    // full copy of the grid.
    Ogre::SubMesh* sub = mesh.createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    declaration->addElement(0, 20, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 1);
    std::vector<float> vertices;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            // Dividing by side - 1 makes u and v run from 0 to exactly 1. main keeps side at 2 or
            // more, so the divisor is never zero.
            const float u = float(x) / (side - 1), v = float(z) / (side - 1);
            // x and z span 0 to 100 m, and y comes from terrainHeight. The second coordinate set
            // repeats 8 times across the grid.
            vertices.insert(vertices.end(), {u * 100, qem::bench::terrainHeight(u * 100, v * 100), v * 100, u,
                                             v, u * 8, v * 8});
        }
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // The final true asks for a shadow buffer, a system-memory copy, which the read-only locks in
    // formatNumbersOnly read from despite the write-only usage.
    auto vertexBuffer = buffers.createVertexBuffer(28, std::size_t(side) * side,
                                                   Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    sub->vertexData->vertexCount = std::size_t(side) * side;

    std::vector<std::uint32_t> indices;
    // Each square between rows z, z+1 and columns x, x+1 gives triangles (a, c, b) and (b, c, d).
    // With side 3, the first square has a = 0, b = 1, c = 3, d = 4, and the grid gives 8
    // triangles, 24 indices.
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            const std::uint32_t a = z * side + x, b = a + 1, c = a + side, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    // 32-bit indices let larger arguments pass 65 536 vertices a sub-mesh. The default of 177 x
    // 177 = 31 329 stays below that.
    sub->indexData->indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, indices.size(),
                                  Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    sub->indexData->indexBuffer->writeData(0, sub->indexData->indexBuffer->getSizeInBytes(), indices.data(),
                                           true);
    sub->indexData->indexCount = indices.size();
    sub->setMaterialName(material, "Bench");
}

double megabytes(const fs::path& file)
{
    return double(fs::file_size(file)) / (1024 * 1024);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is read as kilobytes, as Linux reports it, and divided down to megabytes.
    return double(usage.ru_maxrss) / 1024;
}

/// The numbers the writers write for `mesh` (each vertex's position and two coordinate pairs, each triangle's
/// indices), formatted the same way into one buffer with nothing else: what the writing cannot go below.
std::size_t formatNumbersOnly(const Ogre::Mesh& mesh)
{
    std::string text;
    for (const Ogre::SubMesh* sub : mesh.getSubMeshes()) {
        const auto& vertexBuffer = sub->vertexData->vertexBufferBinding->getBuffer(0);
        Ogre::HardwareBufferLockGuard vertices(vertexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* values = static_cast<const float*>(vertices.pData);
        // Reads the whole interleaved buffer in order, 7 floats a vertex, exactly the values
        // written by addGridSubMesh.
        for (std::size_t i = 0; i < sub->vertexData->vertexCount * 7; ++i) {
            text += scopelet::formatReal(values[i]);
            text += ' ';
        }
        Ogre::HardwareBufferLockGuard indices(sub->indexData->indexBuffer,
                                              Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* index = static_cast<const std::uint32_t*>(indices.pData);
        for (std::size_t i = 0; i < sub->indexData->indexCount; ++i) {
            text += std::to_string(index[i]);
            text += ' ';
        }
    }
    // Only the length is returned: the text stands for the work, and its size is reported as the
    // floor's megabytes.
    return text.size();
}

} // namespace

int main(int argc, char** argv)
{
    const long perSubMesh = argc > 1 ? std::atol(argv[1]) : 62500;
    // Two triangles per grid square, so the grid has about sqrt(perSubMesh / 2) squares a side and
    // one more vertex. With 62 500: sqrt(31 250) = 176.8, truncated to 176, so side = 177. A
    // missing or non-numeric argument gives 0 from atol, and the floor of 2 then keeps one square
    // and a non-zero divisor in addGridSubMesh.
    const int side = std::max(2, int(std::sqrt(double(perSubMesh) / 2)) + 1);

    Ogre::SceneManager* scene = qem::bench::headlessScene("scene_writers.log");
    new Ogre::DefaultTextureManager();
    // The FreeImage codec is loaded before the pictures below are saved as PNG.
    Ogre::Root::getSingleton().loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");

    const fs::path folder = fs::temp_directory_path() / "qem-bench-scene-writers";
    // Clears anything left from an earlier run, so the sizes measured are those of this run's
    // files.
    fs::remove_all(folder);
    fs::create_directories(folder / "source");
    fs::create_directories(folder / "out");
    Ogre::Image picture(Ogre::PF_BYTE_RGB, 4, 4);
    picture.save((folder / "source" / "stone.png").string());
    picture.save((folder / "source" / "moss.png").string());

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("Bench", true);
    groups.addResourceLocation((folder / "source").string(), "FileSystem", "Bench");
    // The source folder must be a location of "Bench" before initialisation, so the material's
    // textures and the sub-meshes' material resolve in that group.
    groups.initialiseResourceGroup("Bench");
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("Stone", "Bench");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->createTextureUnitState("stone.png", 0);
    // The second argument picks the coordinate set, so unit 1 reads the repeated set written at
    // byte 20.
    pass->createTextureUnitState("moss.png", 1)->setTextureScale(0.5f, 0.5f);

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("Terrain", "Bench");
    for (int i = 0; i < 4; ++i)
        addGridSubMesh(*mesh, side, "Stone");
    // A manual mesh computes no bounds, so they are set before load.
    mesh->_setBounds(Ogre::AxisAlignedBox(0, -1, 0, 100, 1, 100), false);
    mesh->_setBoundingSphereRadius(150);
    mesh->load();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode("Terrain");
    node->attachObject(scene->createEntity("Terrain", mesh));
    // With side 177: 4 x 2 x 176 x 176 = 247 808 triangles.
    const long triangles = 4L * 2 * (side - 1) * (side - 1);
    std::printf("scene: 1 entity, 4 sub-meshes, 2 texture units each, %ld triangles, %d vertices\n",
                triangles, 4 * side * side);

    qem::TextureFiles textures((folder / "source").string(), (folder / "out").string());

    Clock::time_point start = Clock::now();
    // The floor is timed first, on the same mesh the writers read.
    const std::size_t floor = formatNumbersOnly(*mesh);
    const double floorSeconds = secondsSince(start);

    start = Clock::now();
    const std::string vrml = vrmlTransform(*node, textures);
    const double vrmlText = secondsSince(start);
    {
        std::ofstream out(folder / "out" / "Terrain.wrl", std::ios::binary);
        out << "#VRML V2.0 utf8\n\n" << vrml;
    }
    // Taken from the same start as vrmlText, so it includes the text. The ofstream is closed at
    // the end of the block, which puts its flush inside this time.
    const double vrmlTotal = secondsSince(start);

    start = Clock::now();
    TiXmlDocument document;
    auto* root = new TiXmlElement("X3D");
    document.LinkEndChild(root);
    // release hands the subtree to the document, which then owns it. The tree time is taken before
    // SaveFile, so x3dTotal includes the tree.
    root->LinkEndChild(new TiXmlElement("Scene"))->LinkEndChild(x3dTransform(*node, textures).release());
    const double x3dTree = secondsSince(start);
    document.SaveFile((folder / "out" / "Terrain.x3d").string());
    const double x3dTotal = secondsSince(start);

    std::printf("numbers alone (the floor): %.3f s for %.1f MB of text\n", floorSeconds,
                double(floor) / (1024 * 1024));
    std::printf("VRML97: text %.3f s, with the file %.3f s, %.1f MB (%.2f x the floor)\n", vrmlText,
                vrmlTotal, megabytes(folder / "out" / "Terrain.wrl"), vrmlTotal / floorSeconds);
    std::printf("X3D:    tree %.3f s, with the file %.3f s, %.1f MB (%.2f x the floor)\n", x3dTree, x3dTotal,
                megabytes(folder / "out" / "Terrain.x3d"), x3dTotal / floorSeconds);
    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    std::printf("guide: each form, file included, under 5 s\n");
    // The written scenes are removed, so only the printed figures remain.
    fs::remove_all(folder);
    return 0;
}
