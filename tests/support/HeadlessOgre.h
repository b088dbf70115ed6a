#pragma once

#include <gtest/gtest.h>

#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <memory>

namespace qem::test {

/// A renderer root with no render system: default hardware buffers in system memory, material and mesh
/// managers ready, so scenes, entities of prefab meshes, cameras and bounding boxes work without a display.
/// One root serves the whole test process (Ogre allows one); each test gets a fresh scene manager.
class HeadlessOgre
{
public:
    /// Creates the process's root on first use.
    static HeadlessOgre& instance();

    Ogre::Root& root() { return *mRoot; }

    /// Loads the image codec plug-in once. The program uses FreeImage alone: it reads and writes PNG, JPEG
    /// and BMP, while stb_image writes PNG only, and whichever of the two loads first owns the formats both
    /// know.
    void loadImageCodecs();

    /// Makes the managers the renderer's script compiler hands textures and GPU programs to, which a render
    /// system would make: stand-ins that declare them and load nothing, so that every kind of script the
    /// compiler reads (materials, programs, compositors, particle systems) is compiled whole without a
    /// display. Once per process; an executable that calls it has textures from then on (pictures and the
    /// like then behave as with a render system up to their loading).
    void enableScriptCompiling();

    /// A new generic scene manager; destroy it with destroySceneManager.
    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

private:
    HeadlessOgre();
    Ogre::Root* mRoot = nullptr;
};

/// Test fixture: `sm` is a fresh scene manager for every test, destroyed after it.
class HeadlessOgreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// An entity of one of the prefab meshes ("Prefab_Cube": 100 units a side, centred) on a new node
    /// under the root, at `position` with `scale`; the node's world transform is brought up to date.
    Ogre::Entity* addCube(const std::string& name, const Ogre::Vector3& position,
                          const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE);

    Ogre::SceneManager* sm = nullptr;
};

} // namespace qem::test
