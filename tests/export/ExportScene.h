#pragma once

// What the scene-writer tests share: a headless scene whose resources (meshes, materials, textures) live in
// one resource group over a temporary source folder, meshes built vertex by vertex, and a destination folder
// for the copied pictures.

#include "LoaderTestSupport.h"
#include "SceneReader.h"
#include "TempDir.h"
#include "TextureFiles.h"

#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreRenderOperation.h>
#include <OgreVector.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

namespace qem::test {

/// One sub-mesh of a test mesh: its vertices (positions and any number of texture-coordinate sets, 2 floats
/// each), its indices and how they are stored.
struct SubMeshSpec
{
    std::vector<Ogre::Vector3> positions;
    std::vector<std::vector<Ogre::Vector2>> texCoords; // one list per set
    std::vector<std::uint32_t> indices;
    bool indexed = true;         // false: drawn without an index buffer
    bool wideIndices = false;    // 32-bit indices
    std::size_t vertexStart = 0; // vertices of other parts in front of this one's, in the same buffer
    std::size_t indexStart = 0;  // likewise for indices
    bool sharedVertices = false; // the mesh's shared vertex data (the first sub-mesh's vertices)
    Ogre::RenderOperation::OperationType operation = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    std::string material;
};

/// Texture units name pictures only through a texture manager: without a render system the renderer's
/// offline one serves (made once, it lives until the process ends), and the image codecs read the pictures
/// it is asked to load.
void ensureOfflineTextures();

/// A headless scene with a source folder `dir` (the resource group kGroup reads from it) and a destination
/// folder `destination`; `textures` copies pictures from one to the other.
class ExportTest : public LoaderTest
{
public:
    static constexpr const char* kGroup = "ExportCase";

    void SetUp() override;

    /// A mesh of kGroup made of `subMeshes`; vertices in front of a sub-mesh's start hold far-away points and
    /// indices in front of its start point at them, so that reading from the wrong place shows.
    Ogre::MeshPtr makeMesh(const std::string& name, const std::vector<SubMeshSpec>& subMeshes);
    /// A material of kGroup with one technique and one pass.
    Ogre::MaterialPtr makeMaterial(const std::string& name);
    /// An entity of `mesh` named `name` attached to `node`.
    Ogre::Entity* addEntity(Ogre::SceneNode* node, const std::string& name, const Ogre::MeshPtr& mesh);
    /// Writes a small PNG picture at `relative` in the source folder; its path.
    std::string writeSourcePicture(const std::string& relative);

protected:
    TempDir destination;
    std::unique_ptr<TextureFiles> textures;
};

/// An element as TinyXML prints it (four blanks a level, one element a line).
std::string printed(const TiXmlElement& element);

/// The folder the build lays the program and its media in (the application folder of the tests).
std::filesystem::path binFolder();

/// Compares `written` with the golden file `file`; with QEM_UPDATE_GOLDENS=1 in the environment it first
/// writes the golden from `written` (read the goldens before committing them).
void expectGolden(const std::filesystem::path& file, const std::string& written);

} // namespace qem::test
