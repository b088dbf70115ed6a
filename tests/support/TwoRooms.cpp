/*
 * Builds the two-room geometry in code as one mesh and keeps it in the mesh manager under kMesh,
 * so it is made once per process. The mesh is then either placed in a scene or exported with a
 * scene file and the fixture's structure and images. buildTwoRooms and writeTwoRoomsModel each
 * check the mesh manager and call makeMesh on first use. Later calls reuse the mesh whatever scene
 * manager they are given.
 */
#include "TwoRooms.h"

#include "TempDir.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

namespace qem::test {

namespace {

// Both the mesh's resource name and its file name when exported.
const char* const kMesh = "two-rooms.mesh";

// Creates the material only the first time a name is used. Later calls return the name and keep
// the first colour.
std::string flatMaterial(const std::string& name, const Ogre::ColourValue& colour)
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (!materials.resourceExists(name, Ogre::RGN_DEFAULT)) {
        // Black but for its own glow: the same colour under any light.
        Ogre::Pass* pass = materials.create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
        pass->setAmbient(Ogre::ColourValue::Black);
        pass->setDiffuse(0, 0, 0, 1);
        pass->setSelfIllumination(colour);
    }
    return name;
}

// The twelve triangles of the box from `lo` to `hi`, facing out.
void addBox(Ogre::ManualObject& mesh, const Ogre::Vector3& lo, const Ogre::Vector3& hi)
{
    // Vertex indices count from the start of the current section. Taking the count so far lets
    // several boxes share one section, each box using its own eight vertices.
    const Ogre::uint32 base = Ogre::uint32(mesh.getCurrentVertexCount());
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z. For example, vertex 5 (binary 101) is
    // (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        mesh.position(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    // The triangles come in pairs, one pair per face, in this order: z low, z high, y low, y high,
    // x low, x high.
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                              {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& face : faces)
        mesh.triangle(base + Ogre::uint32(face[0]), base + Ogre::uint32(face[1]),
                      base + Ogre::uint32(face[2]));
}

void makeMesh(Ogre::SceneManager* sceneManager)
{
    // The manual object is only a builder. It is destroyed once converted to a mesh.
    Ogre::ManualObject* mesh = sceneManager->createManualObject();
    // Each section becomes its own submesh with its own material, so every begin needs a matching
    // end.
    const auto section = [&](const std::string& material) {
        mesh->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_DEFAULT);
    };
    section(flatMaterial("TwoRooms/Floor", Ogre::ColourValue(0.8f, 0.8f, 0.75f)));
    // The floor is a slab 0.2 thick below y = 0. It reaches 0.2 past the room on every side, so
    // the outer walls stand on it.
    addBox(*mesh, {-0.2f, -0.2f, -0.2f}, {12.4f, 0, 4.2f});
    mesh->end();
    section(flatMaterial("TwoRooms/Wall", Ogre::ColourValue(0.3f, 0.3f, 0.4f)));
    addBox(*mesh, {-0.2f, 0, -0.2f}, {0, 3, 4.2f});     // west
    addBox(*mesh, {12.2f, 0, -0.2f}, {12.4f, 3, 4.2f}); // east
    addBox(*mesh, {0, 0, -0.2f}, {12.2f, 3, 0});        // south
    addBox(*mesh, {0, 0, 4}, {12.2f, 3, 4.2f});         // north
    addBox(*mesh, {6, 0, 0}, {6.2f, 3, 1.5f});          // between the rooms, either side of the door
    addBox(*mesh, {6, 0, 2.5f}, {6.2f, 3, 4});
    mesh->end();
    section(flatMaterial("TwoRooms/Pillar", Ogre::ColourValue(0.8f, 0.2f, 0.1f)));
    addBox(*mesh, {3, 0, 1}, {3.5f, 3, 3});
    mesh->end();
    // Registers kMesh in the default group. This registration is what the later resourceExists
    // checks find.
    mesh->convertToMesh(kMesh, Ogre::RGN_DEFAULT);
    sceneManager->destroyManualObject(mesh);
}

} // namespace

Ogre::SceneNode* buildTwoRooms(Ogre::SceneManager* sceneManager)
{
    if (!Ogre::MeshManager::getSingleton().resourceExists(kMesh, Ogre::RGN_DEFAULT))
        makeMesh(sceneManager);
    // The node and entity names are fixed, and Ogre rejects a duplicate name, so this is called at
    // most once per scene manager.
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("Environment");
    node->attachObject(sceneManager->createEntity("Two rooms", kMesh, Ogre::RGN_DEFAULT));
    // Updates the world transforms now, so positions and bounds are right before any frame is
    // drawn.
    sceneManager->getRootSceneNode()->_update(true, false);
    return node;
}

std::filesystem::path twoRoomsFixture()
{
    return fixturesDir() / "document" / "two-rooms";
}

std::filesystem::path writeTwoRoomsModel(Ogre::SceneManager* sceneManager,
                                         const std::filesystem::path& folder)
{
    if (!Ogre::MeshManager::getSingleton().resourceExists(kMesh, Ogre::RGN_DEFAULT))
        makeMesh(sceneManager);
    std::filesystem::create_directories(folder);
    // Writes the in-memory mesh out as kMesh inside the folder, which must exist first.
    Ogre::MeshSerializer().exportMesh(
        Ogre::MeshManager::getSingleton().getByName(kMesh, Ogre::RGN_DEFAULT).get(),
        (folder / kMesh).string());
    const std::filesystem::path scene = folder / "two-rooms.scene";
    // A minimal scene that places one entity of the exported mesh at the origin.
    writeFile(scene, std::string("<scene formatVersion=\"1.0.0\"><nodes><node name=\"Rooms\">"
                                 "<position x=\"0\" y=\"0\" z=\"0\"/><entity name=\"Rooms\" meshFile=\"") +
                         kMesh + "\"/></node></nodes></scene>\n");
    copyTwoRooms(folder);
    return scene;
}

void copyTwoRooms(const std::filesystem::path& folder, bool images)
{
    // copy_file with default options throws when the target already exists, so the folder must not
    // yet hold these files.
    std::filesystem::copy_file(twoRoomsFixture() / "structure.xml", folder / "structure.xml");
    if (images) {
        for (const char* image : twoRoomsImages)
            std::filesystem::copy_file(twoRoomsFixture() / image, folder / image);
    }
}

} // namespace qem::test
