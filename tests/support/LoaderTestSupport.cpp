/*
 * Makes the files loader tests read and the snapshots they check afterwards. Box meshes, pictures
 * and stored zip archives are written to disk, either through the renderer's managers or byte by
 * byte; renderPixels draws a camera into a throwaway texture and reads it back. recordScene
 * snapshots the names a scene and the global managers hold, so that two states can be compared.
 * NewGroupSweeper, which LoaderTest makes after its scene manager and drops before it, destroys
 * every resource group a test added.
 */
#include "LoaderTestSupport.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreManualObject.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <OgreMesh.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreOverlaySystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdint>
#include <fstream>
#include <ostream>

namespace qem::test {

void writeBoxMesh(const std::filesystem::path& file, const std::string& material, float size)
{
    // Counts calls so that each object and mesh name is new, since the managers refuse a name
    // twice.
    static unsigned made = 0;
    const float h = size / 2;
    // The mesh file names its material; a stand-in of that name lets the mesh take the name.
    auto& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr standIn;
    if (!materials.resourceExists(material, Ogre::RGN_DEFAULT))
        standIn = materials.create(material, Ogre::RGN_DEFAULT);
    Ogre::ManualObject box("test box " + std::to_string(made));
    box.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_DEFAULT);
    const Ogre::Vector3 normals[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                      Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                      Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
    Ogre::uint32 base = 0;
    for (const Ogre::Vector3& n : normals) {
        // perpendicular() gives a unit vector, so u, v and n are orthonormal with u × v = n; the
        // corners (a, b) then run counter-clockwise seen from outside, and the faces point
        // outward.
        const Ogre::Vector3 u = n.perpendicular(), v = n.crossProduct(u);
        for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            // For n = +X and size 2, h = 1, so this face lies at x = 1.
            box.position(n * h + u * (a * h) + v * (b * h));
            box.normal(n);
            box.textureCoord((a + 1) / 2.0f, (b + 1) / 2.0f);
        }
        box.triangle(base, base + 1, base + 2);
        box.triangle(base, base + 2, base + 3);
        // Four vertices per face: 24 vertices and 12 triangles for the six faces.
        base += 4;
    }
    box.end();
    const std::string meshName = "test box mesh " + std::to_string(made++);
    Ogre::MeshPtr mesh = box.convertToMesh(meshName, Ogre::RGN_DEFAULT);
    std::filesystem::create_directories(file.parent_path());
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    // The mesh leaves the manager once it is written; only the file remains.
    Ogre::MeshManager::getSingleton().remove(mesh->getHandle());
    if (standIn)
        materials.remove(standIn);
}

void writePicture(const std::filesystem::path& file, unsigned width, unsigned height,
                  const std::function<Ogre::ColourValue(unsigned, unsigned)>& colour)
{
    // Four bytes per pixel, row after row; width * height * 4 is computed in unsigned.
    std::vector<Ogre::uint8> pixels(width * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            Ogre::PixelUtil::packColour(colour(x, y), Ogre::PF_BYTE_RGBA, &pixels[(y * width + x) * 4]);
    Ogre::Image image;
    image.loadDynamicImage(pixels.data(), width, height, 1, Ogre::PF_BYTE_RGBA);
    std::filesystem::create_directories(file.parent_path());
    image.save(file.string());
}

namespace {

std::uint32_t crc32(const std::string& bytes)
{
    // Bitwise CRC-32 with the reflected polynomial zip uses: it starts from all ones, works one
    // byte at a time without a table, and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// Little-endian fields of a zip header.
struct ZipBytes
{
    std::string bytes;
    ZipBytes& u16(unsigned value)
    {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
        return *this;
    }
    // Low half first: 0x04034b50 is written as the bytes 50 4b 03 04.
    ZipBytes& u32(std::uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
};

} // namespace

void writeZip(const std::filesystem::path& file,
              const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Version 2.0, no flags, stored, 1 January 1980.
    const auto common = [](ZipBytes& out, const std::string& name, const std::string& content) {
        // Fields that the local header and the central directory entry share: version needed,
        // flags, method 0 for stored, time, date and CRC, then the compressed and plain sizes
        // (equal, since nothing is compressed), the name length and no extra field.
        out.u16(20).u16(0).u16(0).u16(0).u16(0x21).u32(crc32(content));
        out.u32(static_cast<std::uint32_t>(content.size())).u32(static_cast<std::uint32_t>(content.size()));
        out.u16(static_cast<unsigned>(name.size())).u16(0);
    };
    ZipBytes archive, directory;
    for (const auto& [name, content] : entries) {
        // Where this entry's local header starts; its directory entry points back here.
        const auto offset = static_cast<std::uint32_t>(archive.bytes.size());
        archive.u32(0x04034b50);
        common(archive, name, content);
        archive.bytes += name + content;
        // A directory entry adds "version made by" before the shared fields.
        directory.u32(0x02014b50).u16(20);
        common(directory, name, content);
        // Comment length, disk number, internal and external attributes, all zero, then the local
        // header's offset.
        directory.u16(0).u16(0).u16(0).u32(0).u32(offset);
        directory.bytes += name;
    }
    const auto directoryAt = static_cast<std::uint32_t>(archive.bytes.size());
    archive.bytes += directory.bytes;
    // End record: disk numbers, the entry counts on this disk and in all, the directory's size and
    // offset, and an empty comment.
    archive.u32(0x06054b50).u16(0).u16(0);
    archive.u16(static_cast<unsigned>(entries.size())).u16(static_cast<unsigned>(entries.size()));
    archive.u32(static_cast<std::uint32_t>(directory.bytes.size())).u32(directoryAt).u16(0);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << archive.bytes;
}

std::vector<unsigned char> renderPixels(Ogre::Camera* camera, unsigned width, unsigned height,
                                        const Ogre::ColourValue& background)
{
    static unsigned made = 0;
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "loader test target " + std::to_string(made++), Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, width, height,
        0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    // The render loop does not update this target: only the explicit update below draws into it.
    target->setAutoUpdated(false);
    Ogre::Viewport* viewport = target->addViewport(camera);
    viewport->setBackgroundColour(background);
    viewport->setOverlaysEnabled(false);
    // The camera keeps this aspect ratio after the call: 320 by 240 leaves it at 1.333.
    camera->setAspectRatio(static_cast<float>(width) / height);
    target->update();
    std::vector<unsigned char> pixels(width * height * 4);
    // Copies the pixels back as RGBA, four bytes per pixel, rows in order.
    texture->getBuffer()->blitToMemory(Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    // The viewport goes first, then the texture that holds the target is removed from the manager.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture->getHandle());
    return pixels;
}

void ensureOverlaySystem()
{
    // Made on the first call only; making it creates the overlay manager that the loading overlay
    // needs.
    static Ogre::OverlaySystem* overlays = new Ogre::OverlaySystem(); // lives until the process ends
    (void)overlays;
}

void ensureLoadingOverlay()
{
    ensureOverlaySystem();
    auto& overlays = Ogre::OverlayManager::getSingleton();
    if (overlays.getByName("Core/LoadOverlay"))
        return;
    // The elements outlive an overlay that a test destroyed; a new overlay takes them up again.
    if (!overlays.hasOverlayElement("Core/LoadPanel")) {
        // A panel measured in pixels, a bar inside it holding a progress element, and two more
        // elements; all are looked up by name.
        auto* panel =
            static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Core/LoadPanel"));
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setDimensions(300, 100);
        auto* bar = static_cast<Ogre::OverlayContainer*>(
            overlays.createOverlayElement("Panel", "Core/LoadPanel/Bar"));
        bar->setMetricsMode(Ogre::GMM_PIXELS);
        bar->setDimensions(200, 20);
        panel->addChild(bar);
        Ogre::OverlayElement* progress =
            overlays.createOverlayElement("Panel", "Core/LoadPanel/Bar/Progress");
        progress->setMetricsMode(Ogre::GMM_PIXELS);
        bar->addChild(progress);
        panel->addChild(overlays.createOverlayElement("Panel", "Core/LoadPanel/Description"));
        panel->addChild(overlays.createOverlayElement("Panel", "Core/LoadPanel/Comment"));
    }
    // A new overlay takes the panel as its 2D container.
    overlays.create("Core/LoadOverlay")
        ->add2D(static_cast<Ogre::OverlayContainer*>(overlays.getOverlayElement("Core/LoadPanel")));
}

void dropLoadingOverlay()
{
    // Does nothing without an overlay manager or without the overlay; the elements stay for
    // ensureLoadingOverlay to take up again.
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
        if (overlays->getByName("Core/LoadOverlay"))
            overlays->destroy("Core/LoadOverlay");
}

bool SceneRecord::operator==(const SceneRecord& o) const
{
    // Compares every field, materials, ambient light and fog mode included, although the output
    // operator leaves those out.
    return nodes == o.nodes && entities == o.entities && lights == o.lights && cameras == o.cameras &&
           animations == o.animations && groups == o.groups && materials == o.materials &&
           meshes == o.meshes && unnamedNodes == o.unnamedNodes && ambient == o.ambient &&
           fogMode == o.fogMode;
}

namespace {

void recordNodes(const Ogre::SceneNode* node, SceneRecord& record)
{
    // A set cannot hold several empty names, so unnamed nodes are only counted.
    if (node->getName().empty())
        ++record.unnamedNodes;
    else
        record.nodes.insert(node->getName());
    // Walks the whole tree depth first, the root node included.
    for (const Ogre::Node* child : node->getChildren())
        recordNodes(static_cast<const Ogre::SceneNode*>(child), record);
}

template <class Manager> std::set<std::string> resourceNames(Manager& manager)
{
    std::set<std::string> names;
    auto it = manager.getResourceIterator();
    while (it.hasMoreElements())
        names.insert(it.getNext()->getName());
    return names;
}

std::ostream& operator<<(std::ostream& out, const std::set<std::string>& names)
{
    for (const std::string& name : names)
        out << " '" << name << "'";
    return out;
}

} // namespace

SceneRecord recordScene(Ogre::SceneManager* sceneManager)
{
    SceneRecord record;
    recordNodes(sceneManager->getRootSceneNode(), record);
    for (const char* type : {"Entity", "Light"}) {
        std::set<std::string>& names = std::string(type) == "Entity" ? record.entities : record.lights;
        for (const auto& [name, object] : sceneManager->getMovableObjects(type))
            names.insert(name);
    }
    for (const auto& [name, camera] : sceneManager->getCameras())
        record.cameras.insert(name);
    for (const auto& [name, animation] : sceneManager->getAnimations())
        record.animations.insert(name);
    // Resource groups, materials and meshes belong to the process's managers, not to the scene
    // manager, so every scene shares them.
    for (const std::string& group : Ogre::ResourceGroupManager::getSingleton().getResourceGroups())
        record.groups.insert(group);
    record.materials = resourceNames(Ogre::MaterialManager::getSingleton());
    record.meshes = resourceNames(Ogre::MeshManager::getSingleton());
    record.ambient = sceneManager->getAmbientLight();
    record.fogMode = sceneManager->getFogMode();
    return record;
}

std::ostream& operator<<(std::ostream& out, const SceneRecord& r)
{
    return out << "nodes" << r.nodes << "; unnamed " << r.unnamedNodes << "; entities" << r.entities
               << "; lights" << r.lights << "; cameras" << r.cameras << "; animations" << r.animations
               << "; groups" << r.groups << "; meshes" << r.meshes;
}

NewGroupSweeper::NewGroupSweeper()
{
    // Remembers the groups that exist when it is made.
    for (const std::string& group : Ogre::ResourceGroupManager::getSingleton().getResourceGroups())
        mGroups.insert(group);
}

NewGroupSweeper::~NewGroupSweeper()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Destroys each group it did not remember; groups destroyed in the meantime are not made
    // again.
    for (const std::string& group : groups.getResourceGroups())
        if (!mGroups.count(group))
            groups.destroyResourceGroup(group);
}

void LoaderTest::SetUp()
{
    HeadlessOgreTest::SetUp();
    // Made after the scene manager; TearDown resets it first, so new groups are destroyed while
    // the scene manager still exists.
    mSweeper = std::make_unique<NewGroupSweeper>();
}

void LoaderTest::TearDown()
{
    mSweeper.reset();
    HeadlessOgreTest::TearDown();
}

Ogre::SceneNode* LoaderTest::addNode(const std::string& name)
{
    return sm->getRootSceneNode()->createChildSceneNode(name);
}

std::string LoaderTest::write(const std::string& relative, const std::string& content)
{
    const std::filesystem::path file = dir / relative;
    // A failed write fails the test without stopping it; the path is returned either way.
    if (!writeFile(file, content))
        ADD_FAILURE() << "cannot write " << file;
    return file.string();
}

std::vector<std::string> childNames(const Ogre::SceneNode* node)
{
    std::vector<std::string> names;
    for (const Ogre::Node* child : node->getChildren())
        names.push_back(child->getName());
    return names;
}

} // namespace qem::test
