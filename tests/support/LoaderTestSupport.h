#pragma once

// What the loader tests share: meshes and overlays made in code, and a record of a scene to tell whether a
// failed load left it as it was.

#include "HeadlessOgre.h"
#include "TempDir.h"

#include <OgreColourValue.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace qem::test {

/// Writes a mesh file: a box of `size` a side centred on the origin whose one sub-mesh uses `material`.
void writeBoxMesh(const std::filesystem::path& file, const std::string& material, float size = 1.0f);

/// Writes a PNG picture of `width` x `height` pixels whose pixel (x, y) is `colour(x, y)` (needs an image
/// codec).
void writePicture(const std::filesystem::path& file, unsigned width, unsigned height,
                  const std::function<Ogre::ColourValue(unsigned, unsigned)>& colour);

/// Writes a zip archive holding `entries` (each a path inside the archive and the file's bytes), stored
/// without compression, as a zipped model is.
void writeZip(const std::filesystem::path& file,
              const std::vector<std::pair<std::string, std::string>>& entries);

/// Renders the scene of `camera` off screen on `background` (needs a render system): the pixels as bytes R,
/// G, B, A, top row first.
std::vector<unsigned char> renderPixels(Ogre::Camera* camera, unsigned width, unsigned height,
                                        const Ogre::ColourValue& background);

/// The process's overlay system, made on first use.
void ensureOverlaySystem();
/// The loading overlay "Core/LoadOverlay" with its bar, progress, description and comment, made in code
/// (once per process); makes the overlay system first.
void ensureLoadingOverlay();
/// Destroys that overlay again (its elements stay for the next ensureLoadingOverlay).
void dropLoadingOverlay();

/// Everything a model load may add to a scene and to the resources.
struct SceneRecord
{
    std::set<std::string> nodes, entities, lights, cameras, animations, groups, materials, meshes;
    unsigned unnamedNodes = 0;
    Ogre::ColourValue ambient;
    int fogMode;
    bool operator==(const SceneRecord& other) const;
};
SceneRecord recordScene(Ogre::SceneManager* sceneManager);
std::ostream& operator<<(std::ostream& out, const SceneRecord& record);

/// Destroys, when it goes, the resource groups made while it lived.
class NewGroupSweeper
{
public:
    NewGroupSweeper();
    ~NewGroupSweeper();
    NewGroupSweeper(const NewGroupSweeper&) = delete;
    NewGroupSweeper& operator=(const NewGroupSweeper&) = delete;

private:
    std::set<std::string> mGroups;
};

/// A headless scene with a temporary folder; the resource groups a test makes are destroyed after it.
class LoaderTest : public HeadlessOgreTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new child of the root node.
    Ogre::SceneNode* addNode(const std::string& name);
    /// Writes `content` to `relative` in the temporary folder; its path.
    std::string write(const std::string& relative, const std::string& content);

    TempDir dir;

private:
    std::unique_ptr<NewGroupSweeper> mSweeper;
};

/// The names of the child nodes of `node`, in order.
std::vector<std::string> childNames(const Ogre::SceneNode* node);

} // namespace qem::test
